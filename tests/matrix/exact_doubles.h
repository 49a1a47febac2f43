// Bitwise comparison of doubles for routines that fix their arithmetic: the
// sign of a zero counts, and an expected NaN accepts any NaN.
#ifndef EXACT_DOUBLES_H
#define EXACT_DOUBLES_H

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <vector>

inline uint64_t bits_of(double x)
{
   uint64_t b;
   memcpy(&b, &x, sizeof b);
   return b;
}

inline ::testing::AssertionResult Same(double actual, double expected)
{
   if (isnan(expected) ? isnan(actual) : bits_of(actual) == bits_of(expected))
      return ::testing::AssertionSuccess();
   return ::testing::AssertionFailure() << "got " << actual << " (bits " << std::hex << bits_of(actual)
                                        << "), expected " << expected << " (bits " << bits_of(expected) << ")";
}

inline ::testing::AssertionResult SameVector(const std::vector<double> &actual,
                                             const std::vector<double> &expected)
{
   if (actual.size() != expected.size())
      return ::testing::AssertionFailure() << "size " << actual.size() << " != " << expected.size();
   for (size_t i = 0; i < actual.size(); i++) {
      ::testing::AssertionResult r = Same(actual[i], expected[i]);
      if (!r) return ::testing::AssertionFailure() << "element " << i << ": " << r.message();
   }
   return ::testing::AssertionSuccess();
}

// A complex value from its parts (the C builtin for this is not there in C++).
inline double _Complex cx(double re, double im)
{
   double _Complex z = 0.0;
   __real__ z = re;
   __imag__ z = im;
   return z;
}

// A quiet NaN whose payload tells where it came from.
inline double tagged_nan(uint64_t tag)
{
   uint64_t b = 0x7ff8000000000000ull | tag;
   double x;
   memcpy(&x, &b, sizeof x);
   return x;
}

#endif
