#include <float.h>
#include <math.h>
#include <stddef.h>
#include <stdlib.h>

#include "matrix_routines.h"

// y = (A - mu I)^-1 x. The shifted copy M is equilibrated first; scaling the
// right-hand side by the row factors and the solution by the column factors
// gives the solution of the unscaled system. A singular M is not detected:
// whatever the elimination leaves in y is used.
static void Solve(const double *A, double *M, int n, double mu, const double x[], double y[],
                  double r[], double c[])
{
   Copy_Matrix(M, A, n, n);
   for (ptrdiff_t i = 0; i < n; i++) M[i * n + i] -= mu;
   Equilibrate_Matrix(M, n, n, r, c);
   for (int j = 0; j < n; j++) y[j] = r[j] * x[j];
   Gaussian_Elimination(M, n, y, 1);
   for (int j = 0; j < n; j++) y[j] = y[j] * c[j];
}

// Rayleigh quotient iteration from the unnormalised start x of length s,
// with the work arrays y, r, c and M in hand.
static int Iterate(const double *A, int n, double *eigenvalue, double x[], double s,
                   double tolerance, int max_iteration_count, double y[], double r[],
                   double c[], double *M)
{
   for (int j = 0; j < n; j++) x[j] = x[j] / s;
   *eigenvalue = Bilinear_Function(x, A, x, n, n);
   for (int i = 1; i < max_iteration_count; i++) {
      double old = *eigenvalue;
      Solve(A, M, n, old, x, y, r, c);
      s = Vector_L2_Norm(y, n);
      if (s == 0.0) return -2;
      for (int j = 0; j < n; j++) x[j] = y[j] / s;
      *eigenvalue = Bilinear_Function(x, A, x, n, n);
      if (*eigenvalue == 0.0) return -3;
      if (tolerance > fabs((*eigenvalue - old) / *eigenvalue)) return i;
   }
   return -1;
}

// Inverse iteration shifted by the latest quotient draws x towards the
// eigenvector whose eigenvalue lies near the quotient of the start vector.
extern "C" int Eigenvalue_Rayleigh_Quotient_Method(const double *A, int n, double *eigenvalue,
                                                   double x[], double tolerance,
                                                   int max_iteration_count)
{
   if (tolerance < DBL_EPSILON) tolerance = DBL_EPSILON;
   double s = Vector_L2_Norm(x, n);
   if (s == 0.0) return -2;

   double *y = (double *) malloc(n * sizeof(double));
   double *c = (double *) malloc(n * sizeof(double));
   double *r = (double *) malloc(n * sizeof(double));
   double *M = (double *) malloc((size_t) n * n * sizeof(double));
   int result = -4;
   if (y != NULL && c != NULL && r != NULL && M != NULL)
      result = Iterate(A, n, eigenvalue, x, s, tolerance, max_iteration_count, y, r, c, M);
   free(M);
   free(r);
   free(c);
   free(y);
   return result;
}
