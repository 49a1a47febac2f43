// Test helper: how well eigenpairs of a symmetric matrix fit.
#ifndef TESTS_MATRIX_EIGEN_CHECKS_H
#define TESTS_MATRIX_EIGEN_CHECKS_H

#include <algorithm>
#include <cmath>
#include <vector>

// max |(A U - U diag(lambda))[i][j]| for row-major n by n A and U, column j of
// U belonging to lambda[j].
inline double Eigen_Residual(const std::vector<double> &A, const std::vector<double> &U,
                             const std::vector<double> &lambda, int n)
{
   double worst = 0.0;
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         double sum = -U[i * n + j] * lambda[j];
         for (int k = 0; k < n; k++) sum += A[i * n + k] * U[k * n + j];
         worst = std::max(worst, std::fabs(sum));
      }
   return worst;
}

// max |(A v - lambda v)[i]| for one vector v.
inline double Eigenvector_Residual(const std::vector<double> &A, const std::vector<double> &v,
                                   double lambda, int n)
{
   double worst = 0.0;
   for (int i = 0; i < n; i++) {
      double sum = -lambda * v[i];
      for (int k = 0; k < n; k++) sum += A[i * n + k] * v[k];
      worst = std::max(worst, std::fabs(sum));
   }
   return worst;
}

// max |(U^T U - I)[i][j]|.
inline double Orthogonality_Error(const std::vector<double> &U, int n)
{
   double worst = 0.0;
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         double sum = i == j ? -1.0 : 0.0;
         for (int k = 0; k < n; k++) sum += U[k * n + i] * U[k * n + j];
         worst = std::max(worst, std::fabs(sum));
      }
   return worst;
}

// The full symmetric matrix of a tridiagonal one in the collection's indexing
// (off_diagonal[i] couples rows i - 1 and i).
inline std::vector<double> Tridiagonal_Matrix(const std::vector<double> &diagonal,
                                              const std::vector<double> &off_diagonal)
{
   int n = (int) diagonal.size();
   std::vector<double> T(n * n, 0.0);
   for (int i = 0; i < n; i++) {
      T[i * n + i] = diagonal[i];
      if (i > 0) T[i * n + i - 1] = T[(i - 1) * n + i] = off_diagonal[i];
   }
   return T;
}

#endif
