// Checks shared by the eigenvalue tests: eigenpair residuals in the layout
// that QR_Hessenberg_Matrix leaves (a complex pair at j, j + 1 keeps the real
// and the imaginary part of the eigenvector of eigen_real[j] + i·eigen_imag[j]
// in columns j and j + 1), and small matrix helpers.
#ifndef EIGEN_CHECK_H
#define EIGEN_CHECK_H

#include <math.h>

#include <algorithm>
#include <random>
#include <vector>

using Matrix = std::vector<double>;

inline double Max_Norm(const Matrix &A)
{
   double m = 0.0;
   for (double x : A) m = std::max(m, fabs(x));
   return m;
}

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

// Largest ‖A·v − λ·v‖∞ / (‖A‖∞·‖v‖∞) over every eigenpair; a pair counts once
// through its complex vector. Returns infinity when a vector is zero or the
// layout of a pair is broken.
inline double Worst_Eigen_Residual(const Matrix &A, const Matrix &V, const double *er,
                                   const double *ei, int n)
{
   double scale = std::max(Max_Norm(A), 1e-300);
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

#endif
