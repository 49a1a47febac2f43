#include "quadfit.h"

#include <stdint.h>
#include <stdlib.h>
#include <math.h>

#include "matrix_routines.h"

#define QUADFIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Every intermediate of one fit, declared in the order in which the fit
// releases them; bias and correction go to the caller.
struct FitArrays {
   double *design, *scatter, *constraint_inverse, *s11, *s12, *s21, *s22, *s22_inverse,
      *elimination, *s12_elimination, *schur, *reduced, *linear_term, *eigenvectors,
      *eigen_real, *eigen_imag, *quadratic_part, *linear_part, *quadric, *quadric_matrix,
      *quadric_inverse, *quadric_bias, *quadric_eigenvectors, *quadric_eigen_real,
      *quadric_eigen_imag, *root_eigenvalues, *scaled_eigenvectors, *root;
   double *bias, *correction;
};

void release_intermediates(FitArrays &a)
{
   double *const in_order[] = {
      a.design, a.scatter, a.constraint_inverse, a.s11, a.s12, a.s21, a.s22, a.s22_inverse,
      a.elimination, a.s12_elimination, a.schur, a.reduced, a.linear_term, a.eigenvectors,
      a.eigen_real, a.eigen_imag, a.quadratic_part, a.linear_part, a.quadric, a.quadric_matrix,
      a.quadric_inverse, a.quadric_bias, a.quadric_eigenvectors, a.quadric_eigen_real,
      a.quadric_eigen_imag, a.root_eigenvalues, a.scaled_eigenvectors, a.root};
   for (double *p : in_order) free(p);
}

// Takes count doubles for *slot; false when the heap is exhausted.
bool take(double **slot, size_t count)
{
   *slot = (double *)malloc(count * sizeof(double));
   return *slot != 0;
}

void copy(double *dst, const double *src, int count)
{
   for (int k = 0; k < count; k++) dst[k] = src[k];
}

// The eigenvalue routine can stop at its iteration limit with entries still
// unwritten; NaN there makes a failed eigenproblem show in the results instead
// of whatever the heap held.
void fill_with_nan(double *v, int count)
{
   for (int k = 0; k < count; k++) v[k] = __builtin_nan("");
}

// Index of the largest value, the first of equals; NaN never wins.
int index_of_largest(const double *v, int count)
{
   int j = 0;
   double max = v[0];
   for (int i = 1; i < count; i++)
      if (v[i] > max) { max = v[i]; j = i; }
   return j;
}

void write_design_matrix(double *design, const double *x, const double *y, const double *z,
                         int n)
{
   for (int i = 0; i < n; i++) {
      const double xi = x[i], yi = y[i], zi = z[i];
      const double terms[10] = {xi * xi,         yi * yi,         zi * zi, (yi + yi) * zi,
                                (xi + xi) * zi,  (xi + xi) * yi,  xi + xi, yi + yi,
                                zi + zi,         1.0};
      for (int k = 0; k < 10; k++) design[k * n + i] = terms[k];
   }
}

void write_constraint_inverse(double *c)
{
   for (int k = 0; k < 36; k++) {
      const int row = k / 6, col = k % 6;
      if (row < 3 && col < 3) c[k] = (row == col) ? 0.0 : 0.5;
      else c[k] = (row == col) ? -0.25 : 0.0;
   }
}

// The fit proper; false when an allocation fails, with everything taken so
// far recorded in a.
bool fit(FitArrays &a, double field_norm, const double *x, const double *y, const double *z,
         int n)
{
   if ((size_t)n > SIZE_MAX / (10 * sizeof(double))) return false;
   if (!take(&a.design, 10 * (size_t)n)) return false;
   write_design_matrix(a.design, x, y, z, n);

   if (!take(&a.scatter, 100)) return false;
   Matrix_x_Its_Transpose(a.scatter, a.design, 10, n);

   if (!take(&a.constraint_inverse, 36)) return false;
   write_constraint_inverse(a.constraint_inverse);

   if (!take(&a.s11, 36)) return false;
   Get_Submatrix(a.s11, 6, 6, a.scatter, 10, 0, 0);
   if (!take(&a.s12, 24)) return false;
   Get_Submatrix(a.s12, 6, 4, a.scatter, 10, 0, 6);
   if (!take(&a.s21, 24)) return false;
   Get_Submatrix(a.s21, 4, 6, a.scatter, 10, 6, 0);
   if (!take(&a.s22, 16)) return false;
   Get_Submatrix(a.s22, 4, 4, a.scatter, 10, 6, 6);

   if (!take(&a.s22_inverse, 16)) return false;
   copy(a.s22_inverse, a.s22, 16);
   Choleski_LU_Decomposition(a.s22_inverse, 4);
   Choleski_LU_Inverse(a.s22_inverse, 4);

   if (!take(&a.elimination, 24)) return false;
   Multiply_Matrices(a.elimination, a.s22_inverse, 4, 4, a.s21, 6);

   if (!take(&a.s12_elimination, 36)) return false;
   Multiply_Matrices(a.s12_elimination, a.s12, 6, 4, a.elimination, 6);
   if (!take(&a.schur, 36)) return false;
   for (int k = 0; k < 36; k++) a.schur[k] = a.s11[k] - a.s12_elimination[k];

   if (!take(&a.reduced, 36)) return false;
   Multiply_Matrices(a.reduced, a.constraint_inverse, 6, 6, a.schur, 6);

   if (!take(&a.eigenvectors, 36) || !take(&a.eigen_real, 6) || !take(&a.eigen_imag, 6))
      return false;
   fill_with_nan(a.eigen_real, 6);
   fill_with_nan(a.eigen_imag, 6);
   Hessenberg_Form_Elementary(a.reduced, a.eigenvectors, 6);
   QR_Hessenberg_Matrix(a.reduced, a.eigenvectors, a.eigen_real, a.eigen_imag, 6, 100);

   const int j = index_of_largest(a.eigen_real, 6);
   if (!take(&a.quadratic_part, 6)) return false;
   for (int k = 0; k < 6; k++) a.quadratic_part[k] = a.eigenvectors[k * 6 + j];
   double sum_of_squares = 0.0;
   for (int k = 0; k < 6; k++) sum_of_squares += a.quadratic_part[k] * a.quadratic_part[k];
   const double norm = sqrt(sum_of_squares);
   for (int k = 0; k < 6; k++) a.quadratic_part[k] /= norm;
   // The eigenvector's sign is arbitrary; fixing q_xx >= 0 makes the fit
   // independent of it.
   if (a.quadratic_part[0] < 0.0)
      for (int k = 0; k < 6; k++) a.quadratic_part[k] = -a.quadratic_part[k];

   if (!take(&a.linear_part, 4)) return false;
   Multiply_Matrices(a.linear_part, a.elimination, 4, 6, a.quadratic_part, 1);
   if (!take(&a.quadric, 10)) return false;
   copy(a.quadric, a.quadratic_part, 6);
   for (int k = 0; k < 4; k++) a.quadric[6 + k] = -a.linear_part[k];
   const double *q = a.quadric;

   if (!take(&a.quadric_matrix, 9)) return false;
   const double quadric_matrix[9] = {q[0], q[5], q[4], q[5], q[1], q[3], q[4], q[3], q[2]};
   copy(a.quadric_matrix, quadric_matrix, 9);
   if (!take(&a.linear_term, 3)) return false;
   copy(a.linear_term, q + 6, 3);

   if (!take(&a.quadric_inverse, 9)) return false;
   copy(a.quadric_inverse, a.quadric_matrix, 9);
   Choleski_LU_Decomposition(a.quadric_inverse, 3);
   Choleski_LU_Inverse(a.quadric_inverse, 3);
   if (!take(&a.bias, 3)) return false;
   Multiply_Matrices(a.bias, a.quadric_inverse, 3, 3, a.linear_term, 1);
   for (int k = 0; k < 3; k++) a.bias[k] = -a.bias[k];

   if (!take(&a.quadric_bias, 3)) return false;
   Multiply_Matrices(a.quadric_bias, a.quadric_matrix, 3, 3, a.bias, 1);
   double bias_form;
   Multiply_Matrices(&bias_form, a.bias, 1, 3, a.quadric_bias, 1);
   const double r = sqrt(bias_form - q[9]);

   if (!take(&a.quadric_eigenvectors, 9) || !take(&a.quadric_eigen_real, 3) ||
       !take(&a.quadric_eigen_imag, 3))
      return false;
   fill_with_nan(a.quadric_eigen_real, 3);
   fill_with_nan(a.quadric_eigen_imag, 3);
   Hessenberg_Form_Elementary(a.quadric_matrix, a.quadric_eigenvectors, 3);
   QR_Hessenberg_Matrix(a.quadric_matrix, a.quadric_eigenvectors, a.quadric_eigen_real,
                        a.quadric_eigen_imag, 3, 100);

   double *v = a.quadric_eigenvectors;
   for (int c = 0; c < 3; c++) {
      const double column_norm = sqrt(v[c] * v[c] + v[3 + c] * v[3 + c] + v[6 + c] * v[6 + c]);
      for (int row = 0; row < 3; row++) v[row * 3 + c] /= column_norm;
   }

   if (!take(&a.root_eigenvalues, 9)) return false;
   for (int k = 0; k < 9; k++) a.root_eigenvalues[k] = 0.0;
   for (int k = 0; k < 3; k++) a.root_eigenvalues[k * 4] = sqrt(a.quadric_eigen_real[k]);

   // With unit, mutually orthogonal columns the transpose stands for the
   // inverse, so V * L * V^T is the symmetric square root of Q.
   if (!take(&a.scaled_eigenvectors, 9)) return false;
   Multiply_Matrices(a.scaled_eigenvectors, v, 3, 3, a.root_eigenvalues, 3);
   Transpose_Square_Matrix(v, 3);
   if (!take(&a.root, 9)) return false;
   Multiply_Matrices(a.root, a.scaled_eigenvectors, 3, 3, v, 3);

   if (!take(&a.correction, 9)) return false;
   for (int k = 0; k < 9; k++) a.correction[k] = (a.root[k] * field_norm) / r;
   return true;
}

} // namespace

QUADFIT_EXPORT void quadfit(double field_norm, const double *x, const double *y,
                            const double *z, int n, double **bias_out,
                            double **correction_out)
{
   FitArrays a = {};
   const bool fitted = n >= 1 && fit(a, field_norm, x, y, z, n);
   release_intermediates(a);
   if (!fitted) {
      free(a.bias);
      free(a.correction);
      a.bias = a.correction = 0;
   }
   *bias_out = a.bias;
   *correction_out = a.correction;
}

QUADFIT_EXPORT void ecorrect(const double *correction, const double *bias, double *x,
                             double *y, double *z)
{
   // All three components are read before any is written: the caller's
   // pointers may alias one another.
   const double difference[3] = {*x - bias[0], *y - bias[1], *z - bias[2]};
   double result[3] = {0.0, 0.0, 0.0};
   Multiply_Matrices(result, correction, 3, 3, difference, 1);
   *x = result[0];
   *y = result[1];
   *z = result[2];
}
