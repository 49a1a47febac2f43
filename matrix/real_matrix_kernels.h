// Private to the real-matrix modules: loops that several of them share. Each
// module compiles its own copy, so no module exports or calls anything beyond
// its own routine.
#ifndef REAL_MATRIX_KERNELS_H
#define REAL_MATRIX_KERNELS_H

#include <stddef.h>

namespace {

// *sum = a[0] * b[0] + a[a_step] * b[b_step] + ... (n terms), starting at 0.0
// and adding one term at a time, the partial sum kept in *sum itself.
inline void accumulate_products(double *sum, const double *a, int a_step, const double *b,
                                int b_step, int n)
{
   *sum = 0.0;
   for (int k = 0; k < n; k++, a += a_step, b += b_step) *sum += *a * *b;
}

// *sum = a[0] + a[step] + ... (n terms), starting at 0.0, partial sums in *sum.
inline void accumulate_elements(double *sum, const double *a, int step, int n)
{
   *sum = 0.0;
   for (int k = 0; k < n; k++, a += step) *sum += *a;
}

// u^T * A * v for A nrows by ncols: per row an inner sum of A[i][j] * v[j]
// from 0.0, then the total from 0.0 receives u[i] times that inner sum.
inline double bilinear_sum(const double *u, const double *A, const double *v, int nrows,
                           int ncols)
{
   double total = 0.0;
   for (int i = 0; i < nrows; i++, A += ncols) {
      double row_sum;
      accumulate_products(&row_sum, A, 1, v, 1, ncols);
      total += u[i] * row_sum;
   }
   return total;
}

inline void add_elements(double *C, const double *A, const double *B, ptrdiff_t count)
{
   for (ptrdiff_t k = 0; k < count; k++) C[k] = A[k] + B[k];
}

inline void subtract_elements(double *C, const double *A, const double *B, ptrdiff_t count)
{
   for (ptrdiff_t k = 0; k < count; k++) C[k] = A[k] - B[k];
}

// Division callers pass the reciprocal, formed once before the first element.
inline void scale_elements(double *A, double x, ptrdiff_t count, int step)
{
   for (ptrdiff_t k = 0; k < count; k++, A += step) *A *= x;
}

}  // namespace

#endif
