// Shared by the real-matrix tests: output arrays with sentinels behind them,
// bit-exact comparison (so -0.0 and 0.0 differ), and the two kinds of table
// case, routines that write an array and routines that return a double.
#ifndef REAL_MATRIX_CASES_H
#define REAL_MATRIX_CASES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace real_matrix_test {

inline uint64_t bits_of(double x)
{
   uint64_t bits;
   std::memcpy(&bits, &x, sizeof bits);
   return bits;
}

// Bit for bit, so -0.0 and 0.0 differ; any NaN matches any NaN, as the
// platform picks the sign and payload of the NaN that 0 * inf makes.
inline ::testing::AssertionResult same_bits(double got, double want)
{
   if (bits_of(got) == bits_of(want) || (got != got && want != want))
      return ::testing::AssertionSuccess();
   char text[96];
   std::snprintf(text, sizeof text, "got %.17g, want %.17g", got, want);
   return ::testing::AssertionFailure() << text;
}

// An array as a routine finds it, followed by sentinels that no routine may
// touch: writing past the elements a routine owns changes one of them.
class GuardedArray {
 public:
   static constexpr int kGuards = 4;

   explicit GuardedArray(const std::vector<double> &initial)
      : size_(initial.size()), cells_(initial)
   {
      for (int g = 0; g < kGuards; g++) cells_.push_back(kSentinel);
   }

   double *data() { return cells_.data(); }

   // Every element equals `want` bit for bit, and every sentinel is intact.
   ::testing::AssertionResult holds(const std::vector<double> &want) const
   {
      if (want.size() != size_)
         return ::testing::AssertionFailure() << "table error: " << want.size()
                                              << " values expected for " << size_ << " elements";
      for (size_t k = 0; k < cells_.size(); k++) {
         double expected = k < size_ ? want[k] : kSentinel;
         auto same = same_bits(cells_[k], expected);
         if (!same)
            return ::testing::AssertionFailure()
                   << (k < size_ ? "element " : "sentinel behind the array, index ") << k << ": "
                   << same.message();
      }
      return ::testing::AssertionSuccess();
   }

 private:
   static constexpr double kSentinel = -12345.625;
   size_t size_;
   std::vector<double> cells_;
};

// A call that writes into one array: `before` is what the routine finds
// there, `after` what it must leave.
struct WriteCase {
   std::string name;
   std::vector<double> before;
   std::function<void(double *)> call;
   std::vector<double> after;
};

// A call that returns a double and writes nothing.
struct ValueCase {
   std::string name;
   std::function<double()> call;
   double want;
};

inline void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }
inline void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.name; }

inline void check(const WriteCase &c)
{
   GuardedArray out(c.before);
   c.call(out.data());
   EXPECT_TRUE(out.holds(c.after));
}

inline void check(const ValueCase &c) { EXPECT_TRUE(same_bits(c.call(), c.want)); }

// Case names become test names: letters, digits and underscores only.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case> &info)
{
   return info.param.name;
}

// What an output array holds before a routine that must overwrite it runs.
constexpr double kUnset = -7.5;
inline std::vector<double> unset(size_t n) { return std::vector<double>(n, kUnset); }
// 2^53: adding 1.0 to it rounds back to it, so sums of 2^53, 1, 1 show their order.
constexpr double k2to53 = 9007199254740992.0;

}  // namespace real_matrix_test

#endif
