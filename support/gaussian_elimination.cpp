/*
 * Solves A X = B by Gaussian elimination. A is n by n and B is n by ncols, both row-major. A is
 * reduced in place to upper triangular form while every row swap and row operation is repeated on
 * B. Back substitution then overwrites B with X, leaving A upper triangular.
 */
#include <math.h>

#include "matrix_routines.h"

// Partial pivoting on the largest magnitude (first of equals); a zero pivot
// stops the elimination with -1 and leaves B partly reduced.
extern "C" int Gaussian_Elimination(double *A, int n, double *B, int ncols)
{
   if (n <= 0 || ncols <= 0) return 0;
   for (int col = 0; col < n; col++) {
      int pivot_row = col;
      double max = fabs(A[col * n + col]);
      for (int i = col + 1; i < n; i++)
         if (fabs(A[i * n + col]) > max) { max = fabs(A[i * n + col]); pivot_row = i; }
      // The largest magnitude in the column is zero, so every candidate is zero and A is singular.
      if (A[pivot_row * n + col] == 0.0) return -1;
      if (pivot_row != col) {
         for (int j = 0; j < n; j++) {
            double t = A[col * n + j]; A[col * n + j] = A[pivot_row * n + j]; A[pivot_row * n + j] = t;
         }
         for (int j = 0; j < ncols; j++) {
            double t = B[col * ncols + j]; B[col * ncols + j] = B[pivot_row * ncols + j];
            B[pivot_row * ncols + j] = t;
         }
      }
      for (int i = col + 1; i < n; i++) {
         // For example, with A = [[1,2],[3,4]] row 1 is swapped up, the factor is 1/3, and the
         // second row becomes [0, 2/3].
         double factor = A[i * n + col] / A[col * n + col];
         // Columns left of col are already zero in both rows, so the loop starts at col.
         for (int j = col; j < n; j++) A[i * n + j] -= factor * A[col * n + j];
         for (int j = 0; j < ncols; j++) B[i * ncols + j] -= factor * B[col * ncols + j];
      }
   }
   // Rows are solved from the bottom up, so every B[k] with k > i already holds the solution.
   for (int i = n - 1; i >= 0; i--)
      for (int j = 0; j < ncols; j++) {
         double sum = B[i * ncols + j];
         for (int k = i + 1; k < n; k++) sum -= A[i * n + k] * B[k * ncols + j];
         // The diagonal is nonzero, since each pivot was checked before elimination.
         B[i * ncols + j] = sum / A[i * n + i];
      }
   return 0;
}
