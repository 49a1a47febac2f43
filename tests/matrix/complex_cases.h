// Shared by the complex-matrix tests: building complex values in C++, a
// comparison that tells -0 from 0 and takes any NaN for any NaN, arrays with
// sentinels behind them, and explicit transposes and conjugates for building
// the operands of reference products.
#ifndef COMPLEX_CASES_H
#define COMPLEX_CASES_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "matrix_routines.h"

namespace complex_test {

using cplx = double _Complex;
using CVec = std::vector<cplx>;

inline cplx cx(double re, double im = 0.0)
{
   cplx z;
   __real__ z = re;
   __imag__ z = im;
   return z;
}

inline double re(cplx z) { return __real__ z; }
inline double im(cplx z) { return __imag__ z; }

inline bool same_part(double got, double want)
{
   if (std::isnan(got) || std::isnan(want)) return std::isnan(got) && std::isnan(want);
   return got == want && std::signbit(got) == std::signbit(want);
}

inline bool same_value(cplx got, cplx want)
{
   return same_part(re(got), re(want)) && same_part(im(got), im(want));
}

inline std::string show(cplx z)
{
   char text[80];
   std::snprintf(text, sizeof text, "(%.17g, %.17g)", re(z), im(z));
   return text;
}

// Part by part: equal values, zeros of the same sign, NaN where NaN is due.
inline ::testing::AssertionResult same_complex(cplx got, cplx want)
{
   if (same_value(got, want)) return ::testing::AssertionSuccess();
   return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

inline ::testing::AssertionResult same_elements(const CVec &got, const CVec &want)
{
   if (got.size() != want.size())
      return ::testing::AssertionFailure() << got.size() << " elements, want " << want.size();
   for (size_t k = 0; k < got.size(); k++)
      if (!same_value(got[k], want[k]))
         return ::testing::AssertionFailure()
                << "element " << k << ": got " << show(got[k]) << ", want " << show(want[k]);
   return ::testing::AssertionSuccess();
}

// An array as a routine finds it, followed by sentinels that no routine may
// touch: writing past the elements that a routine owns changes one of them.
class GuardedCArray {
 public:
   static constexpr int kGuards = 3;

   explicit GuardedCArray(const CVec &initial) : size_(initial.size()), cells_(initial)
   {
      for (int g = 0; g < kGuards; g++) cells_.push_back(sentinel());
   }

   cplx *data() { return cells_.data(); }

   CVec elements() const { return CVec(cells_.begin(), cells_.begin() + size_); }

   ::testing::AssertionResult holds(const CVec &want) const
   {
      auto same = same_elements(elements(), want);
      if (!same) return same;
      for (size_t k = size_; k < cells_.size(); k++)
         if (!same_value(cells_[k], sentinel()))
            return ::testing::AssertionFailure() << "sentinel behind the array changed: index " << k;
      return ::testing::AssertionSuccess();
   }

 private:
   static cplx sentinel() { return cx(-12345.625, 777.5); }
   size_t size_;
   CVec cells_;
};

// n copies of one value, e.g. an output array full of garbage.
inline CVec filled(size_t n, cplx value) { return CVec(n, value); }

inline CVec transposed(const CVec &A, int nrows, int ncols)
{
   CVec At(A.size());
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++) At[j * nrows + i] = A[i * ncols + j];
   return At;
}

inline CVec conjugated(CVec A)
{
   for (cplx &z : A) z = cx(re(z), -im(z));
   return A;
}

// A real matrix as a complex one with imaginary parts +0.
inline CVec promoted(const std::vector<double> &A)
{
   CVec C;
   for (double x : A) C.push_back(cx(x));
   return C;
}

inline std::vector<double> transposed(const std::vector<double> &A, int nrows, int ncols)
{
   std::vector<double> At(A.size());
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++) At[j * nrows + i] = A[i * ncols + j];
   return At;
}

// A call that writes into one array: `before` is what the routine finds there,
// `after` what it must leave.
struct WriteCase {
   std::string name;
   CVec before;
   std::function<void(cplx *)> call;
   CVec after;
};

inline void run_write_cases(const std::vector<WriteCase> &cases)
{
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      GuardedCArray out(c.before);
      c.call(out.data());
      EXPECT_TRUE(out.holds(c.after));
   }
}

}  // namespace complex_test

#endif
