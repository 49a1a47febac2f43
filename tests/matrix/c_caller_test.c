/* A C program that calls matrix routines through the header and is linked by
 * the C compiler alone: the modules must need nothing of the C++ runtime, and
 * complex arguments must meet C's double complex. */
#include <complex.h>
#include <math.h>
#include <stdio.h>

#include "matrix_routines.h"

/* Counts failed checks; main returns 1 when it is not zero. */
static int failures;

static void check(int ok, const char *what)
{
   if (!ok) {
      printf("FAIL: %s\n", what);
      failures++;
   }
}

static void vector_norms(void)
{
   const double v[3] = {2, -6, 3};
   const double y[3] = {1, 1, 1};
   /* The L2 norm is sqrt(4 + 36 + 9) = 7, which is exact. */
   check(Vector_L1_Norm(v, 3) == 11.0, "Vector_L1_Norm");
   check(Vector_L2_Norm(v, 3) == 7.0, "Vector_L2_Norm");
   check(Vector_Max_Norm_3d(v) == 6.0, "Vector_Max_Norm_3d");
   /* Only the first two components count: (2 − 1)² + (−6 − 1)² = 50. */
   check(Vector_L2_Norm_Metric_2d(v, y) == sqrt(50.0), "Vector_L2_Norm_Metric_2d");
}

static void complex_norms(void)
{
   /* __builtin_complex builds each value from its real and imaginary parts without any complex
      arithmetic. */
   const double complex z[2] = {__builtin_complex(3.0, 4.0), __builtin_complex(0.0, 6.0)};
   const double complex A[4] = {__builtin_complex(3.0, 4.0), __builtin_complex(0.0, 6.0),
                                __builtin_complex(-8.0, 0.0), __builtin_complex(5.0, -12.0)};
   check(CVector_L1_Norm(z, 2) == 11.0, "CVector_L1_Norm");
   /* |3 + 4i|² + |6i|² = 25 + 36 = 61. */
   check(CVector_L2_Norm_2d(z) == sqrt(61.0), "CVector_L2_Norm_2d");
   check(CVector_Max_Norm(z, 2) == 6.0, "CVector_Max_Norm");
   /* Column sums of moduli are 5 + 8 and 6 + 13, so 19. Row sums are 5 + 6 and 8 + 13, so 21.
      Squares are 25 + 36 + 64 + 169 = 294. */
   check(CMatrix_L1_Norm(A, 2) == 19.0, "CMatrix_L1_Norm");
   check(CMatrix_Max_Norm_2d(A) == 21.0, "CMatrix_Max_Norm_2d");
   check(CMatrix_E_Norm(A, 2) == sqrt(294.0), "CMatrix_E_Norm");
}

static void matrix_norms(void)
{
   const double A[4] = {1, -2, 3, 4};
   /* Column sums are 4 and 6, row sums 3 and 7, squares sum to 30. */
   check(Matrix_L1_Norm(A, 2) == 6.0, "Matrix_L1_Norm");
   check(Matrix_Max_Norm_2d(A) == 7.0, "Matrix_Max_Norm_2d");
   check(Matrix_E_Norm(A, 2) == sqrt(30.0), "Matrix_E_Norm");
}

static void vector_operations(void)
{
   double v[4] = {49, 98, 0, -1};
   Divide_Vector_by_Scalar(v, 49.0, 3);
   /* The expected values are those of multiplying by the rounded 1/49 rather than dividing. v[3]
      lies beyond n = 3 and keeps its value. */
   check(v[0] == 0.9999999999999999 && v[1] == 1.9999999999999998 && v[2] == 0.0 && v[3] == -1.0,
         "Divide_Vector_by_Scalar");

   double e[5] = {7, 7, 7, 7, 7};
   Canonical_Basis_Vector(e, 2, 4);
   /* Only the first four places are set, so e[4] stays 7. */
   check(e[0] == 0 && e[1] == 0 && e[2] == 1 && e[3] == 0 && e[4] == 7, "Canonical_Basis_Vector");

   const double p0[3] = {1, 2, 3}, d[3] = {0.5, -1, 2};
   double p[3];
   /* The point is p0 + 2·d = (2, 0, 7), and the pointer returned is the output array. */
   check(Ray_in_3_Space(p, p0, d, 2.0) == p && p[0] == 2 && p[1] == 0 && p[2] == 7, "Ray_in_3_Space");

   const double u[2] = {3, 4};
   double w[3] = {1, 1, -1};
   Add_Linear_Combination_to(w, 2, 2, 2.0, u, -1.0, u);
   /* The first two elements change by 2u − u, giving 1 + 6 − 3 = 4 and 1 + 8 − 4 = 5. w[2] keeps
      its value. */
   check(w[0] == 4 && w[1] == 5 && w[2] == -1, "Add_Linear_Combination_to");

   double r[2] = {0.0, -2.5};
   Reflect_through_the_Origin_2d(r);
   /* Reflecting +0.0 must give −0.0, which signbit detects and which 0 − x would not produce. */
   check(signbit(r[0]) && r[1] == 2.5, "Reflect_through_the_Origin_2d");

   const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
   /* 4 + 10 + 18 = 32. */
   check(Inner_Product_3d(a, b) == 32.0, "Inner_Product_3d");
}

int main(void)
{
   vector_norms();
   complex_norms();
   matrix_norms();
   vector_operations();
   if (failures) return 1;
   printf("all calls from C gave the expected results\n");
   return 0;
}
