// How well computed eigenpairs fit, for the eigenvalue tests, and the small
// row-major matrix helpers that those tests build their cases with.
//
// Two layouts of eigenvector matrices occur:
// - real eigenvalues only (symmetric methods): column j of U belongs to
//   lambda[j]; checked by Absolute_Eigen_Residual;
// - the layout that QR_Hessenberg_Matrix leaves: a complex pair at j, j + 1
//   keeps the real and the imaginary part of the eigenvector of
//   eigen_real[j] + i·eigen_imag[j] in columns j and j + 1; checked by
//   Relative_Eigen_Residual.
#ifndef TESTS_MATRIX_EIGEN_RESIDUALS_H
#define TESTS_MATRIX_EIGEN_RESIDUALS_H

#include <math.h>

#include <algorithm>
#include <random>
#include <vector>

using Matrix = std::vector<double>;

// max |A[k]| over every element (not the row-sum norm of Matrix_Max_Norm).
inline double Largest_Magnitude(const Matrix &A)
{
   double m = 0.0;
   for (double x : A) m = std::max(m, fabs(x));
   return m;
}

// A·B for n by n row-major A and B.
inline Matrix Product(const Matrix &A, const Matrix &B, int n)
{
   Matrix C(n * n, 0.0);
   for (int i = 0; i < n; i++)
      for (int k = 0; k < n; k++)
         for (int j = 0; j < n; j++) C[i * n + j] += A[i * n + k] * B[k * n + j];
   return C;
}

inline Matrix Random_Matrix(int n, unsigned seed)
{
   std::mt19937 gen(seed);
   std::uniform_real_distribution<double> dist(-1.0, 1.0);
   Matrix A(n * n);
   for (double &x : A) x = dist(gen);
   return A;
}

// The full symmetric matrix of a tridiagonal one in the collection's indexing
// (off_diagonal[i] couples rows i - 1 and i).
inline Matrix Tridiagonal_Matrix(const std::vector<double> &diagonal,
                                 const std::vector<double> &off_diagonal)
{
   int n = (int)diagonal.size();
   Matrix T(n * n, 0.0);
   for (int i = 0; i < n; i++) {
      T[i * n + i] = diagonal[i];
      if (i > 0) T[i * n + i - 1] = T[(i - 1) * n + i] = off_diagonal[i];
   }
   return T;
}

// max |(A U - U diag(lambda))[i][j]| for n by n A and U, column j of U
// belonging to the real eigenvalue lambda[j].
inline double Absolute_Eigen_Residual(const Matrix &A, const Matrix &U,
                                      const std::vector<double> &lambda, int n)
{
   double worst = 0.0;
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         double sum = -U[i * n + j] * lambda[j];
         for (int k = 0; k < n; k++) sum += A[i * n + k] * U[k * n + j];
         worst = std::max(worst, fabs(sum));
      }
   return worst;
}

// max |(A v - lambda v)[i]| for one vector v.
inline double Eigenvector_Residual(const Matrix &A, const std::vector<double> &v, double lambda,
                                   int n)
{
   double worst = 0.0;
   for (int i = 0; i < n; i++) {
      double sum = -lambda * v[i];
      for (int k = 0; k < n; k++) sum += A[i * n + k] * v[k];
      worst = std::max(worst, fabs(sum));
   }
   return worst;
}

// Largest ‖A·v − λ·v‖∞ / (‖A‖∞·‖v‖∞) over every eigenpair in the layout of
// QR_Hessenberg_Matrix; a pair counts once through its complex vector.
// Returns infinity when a vector is zero or the layout of a pair is broken.
inline double Relative_Eigen_Residual(const Matrix &A, const Matrix &V, const double *er,
                                      const double *ei, int n)
{
   double scale = std::max(Largest_Magnitude(A), 1e-300);
   double worst = 0.0;
   for (int j = 0; j < n; j++) {
      bool pair = ei[j] != 0.0;
      if (pair && (j + 1 >= n || !(ei[j] > 0.0) || ei[j + 1] != -ei[j] || er[j + 1] != er[j]))
         return INFINITY;
      double vnorm = 0.0, res = 0.0;
      for (int i = 0; i < n; i++) {
         double vr = V[i * n + j], vi = pair ? V[i * n + j + 1] : 0.0;
         vnorm = std::max(vnorm, std::max(fabs(vr), fabs(vi)));
         double ar = 0.0, ai = 0.0;
         for (int k = 0; k < n; k++) {
            ar += A[i * n + k] * V[k * n + j];
            if (pair) ai += A[i * n + k] * V[k * n + j + 1];
         }
         res = std::max(res, fabs(ar - (er[j] * vr - ei[j] * vi)));
         res = std::max(res, fabs(ai - (er[j] * vi + ei[j] * vr)));
      }
      if (vnorm == 0.0) return INFINITY;
      worst = std::max(worst, res / (scale * vnorm));
      if (pair) j++;
   }
   return worst;
}

// max |(U^T U - I)[i][j]|.
inline double Orthogonality_Error(const Matrix &U, int n)
{
   double worst = 0.0;
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         double sum = i == j ? -1.0 : 0.0;
         for (int k = 0; k < n; k++) sum += U[k * n + i] * U[k * n + j];
         worst = std::max(worst, fabs(sum));
      }
   return worst;
}

#endif
