// Offsets into matrices of more than 2^31 elements: a row or element index
// times a dimension passes the range of int. The arrays are reserved, not
// committed, so only the few pages that a case touches take memory.
#include <gtest/gtest.h>

#include <limits.h>
#include <stddef.h>
#include <sys/mman.h>

#include <functional>
#include <vector>

#include "matrix_routines.h"

namespace {

// Zero-filled doubles that the system backs only where they are touched.
class HugeArray {
 public:
   explicit HugeArray(size_t count) : bytes_(count * sizeof(double))
   {
      void *p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      data_ = p == MAP_FAILED ? nullptr : static_cast<double *>(p);
   }
   ~HugeArray()
   {
      if (data_) munmap(data_, bytes_);
   }
   HugeArray(const HugeArray &) = delete;
   HugeArray &operator=(const HugeArray &) = delete;
   double *data() const { return data_; }

 private:
   size_t bytes_;
   double *data_;
};

struct Case {
   const char *name;
   size_t elements;                      // doubles to reserve
   std::function<void(double *A)> run;   // sets up, calls and checks
};

#if PTRDIFF_MAX > INT_MAX

const ptrdiff_t kTall = (ptrdiff_t{1} << 20) + 1, kShort = 2048;   // (kTall - 1) * kShort = 2^31
const ptrdiff_t kWide = (ptrdiff_t{1} << 30) + 1;                  // 2 * kWide > 2^31
const int kPacked = 46342;   // (n - 1) * n > 2^31 in the packed upper offsets

const Case kCases[] = {
   {"Get_Column", 3 * kWide,
    [](double *A) {
       for (int i = 0; i < 3; i++) A[i * kWide + 1] = i + 1.5;
       double v[3] = {};
       Get_Column(v, A, 1, 3, kWide);
       EXPECT_EQ(v[2], 3.5);
       EXPECT_EQ(v[1], 2.5);
    }},
   {"Sum_over_Column", 3 * kWide,
    [](double *A) {
       for (int i = 0; i < 3; i++) A[i * kWide] = 1.0;
       EXPECT_EQ(Sum_over_Column(A, 3, kWide, 0), 3.0);
    }},
   {"Sum_over_CMatrix_Column", 2 * 3 * kWide,
    [](double *A) {
       double _Complex *C = reinterpret_cast<double _Complex *>(A);
       for (int i = 0; i < 3; i++) __imag__ C[i * kWide] = 2.0;
       EXPECT_EQ(__imag__ Sum_over_CMatrix_Column(C, 3, kWide, 0), 6.0);
    }},
   {"Multiply_Row_by_Scalar", kTall * kShort,
    [](double *A) {
       A[(kTall - 1) * kShort + 5] = 1.5;
       Multiply_Row_by_Scalar(A, 2.0, kTall - 1, kShort);
       EXPECT_EQ(A[(kTall - 1) * kShort + 5], 3.0);
    }},
   {"Interchange_Rows", kTall * kShort,
    [](double *A) {
       A[(kTall - 1) * kShort + 7] = 4.0;
       Interchange_Rows(A, 0, kTall - 1, kShort);
       EXPECT_EQ(A[7], 4.0);
       EXPECT_EQ(A[(kTall - 1) * kShort + 7], 0.0);
    }},
   // The last diagonal element is 2 and the one above it 0: the solve takes
   // x[n-1] from the last row, then stops on the zero.
   {"Upper_Triangular_Solve_ut", size_t{kPacked} * (kPacked + 1) / 2,
    [](double *U) {
       const ptrdiff_t n = kPacked, last = (n - 1) * n - (n - 1) * (n - 2) / 2;
       U[last] = 2.0;
       std::vector<double> B(n, 0.0), x(n, 0.0);
       B[n - 1] = 6.0;
       EXPECT_EQ(Upper_Triangular_Solve_ut(U, B.data(), x.data(), kPacked), -1);
       EXPECT_EQ(x[n - 1], 3.0);
    }},
};

TEST(WideOffsets, RoutinesReachElementsBeyondTheRangeOfInt)
{
   for (const Case &c : kCases) {
      SCOPED_TRACE(c.name);
      HugeArray A(c.elements);
      if (!A.data()) GTEST_SKIP() << "the system reserves no " << c.elements << " doubles";
      c.run(A.data());
   }
}

#else

TEST(WideOffsets, RoutinesReachElementsBeyondTheRangeOfInt)
{
   GTEST_SKIP() << "no array of this size fits a 32-bit address space";
}

#endif

}  // namespace
