/*
 * A C caller of the complex routines: complex scalars go in and results come
 * back as double complex by value, and a linear combination reads its
 * coefficients as double complex from the variable argument list. If the
 * modules' calling convention differed from C's, these results would be wrong.
 */
#include <complex.h>
#include <stdio.h>

#include "matrix_routines.h"

static int failures = 0;

static void check(const char *what, double complex got, double complex want)
{
   if (creal(got) == creal(want) && cimag(got) == cimag(want)) return;
   printf("%s: got (%.17g, %.17g), want (%.17g, %.17g)\n", what, creal(got), cimag(got),
          creal(want), cimag(want));
   failures++;
}

int main(void)
{
   const double complex u[3] = {CMPLX(1, 2), CMPLX(0, -1), CMPLX(3, 0.5)};
   const double complex v[3] = {CMPLX(2, -1), CMPLX(4, 4), CMPLX(-1, 2)};

   /* conj(u)·v = -5i + (-4 + 4i) + (-2 + 6.5i) */
   check("Hermitian_Inner_Product", Hermitian_Inner_Product(u, v, 3), CMPLX(-6, 5.5));
   check("Hermitian_Inner_Product_3d", Hermitian_Inner_Product_3d(u, v), CMPLX(-6, 5.5));
   check("Hermitian_Inner_Product_2d", Hermitian_Inner_Product_2d(v, u), CMPLX(-4, 1));

   const double complex A[9] = {CMPLX(1, 2),  9, 9,
                                9, CMPLX(3, -1), 9,
                                9, 9, CMPLX(-0.5, 0.5)};
   check("Trace_of_CMatrix", Trace_of_CMatrix(A, 3), CMPLX(3.5, 1.5));
   check("Trace_of_CMatrix_3x3", Trace_of_CMatrix_3x3(A), CMPLX(3.5, 1.5));
   check("Sum_over_CMatrix_Row", Sum_over_CMatrix_Row(A, 3, 1), CMPLX(21, -1));

   double complex w[3] = {u[0], u[1], u[2]};
   Multiply_CVector_by_Scalar(w, CMPLX(0, 2), 3);
   check("Multiply_CVector_by_Scalar [0]", w[0], CMPLX(-4, 2));
   check("Multiply_CVector_by_Scalar [1]", w[1], CMPLX(2, 0));
   check("Multiply_CVector_by_Scalar [2]", w[2], CMPLX(-1, 6));
   Divide_CVector_by_Scalar(w, CMPLX(2, -2), 3);   /* times 1/(2 - 2i) = 0.25 + 0.25i */
   check("Divide_CVector_by_Scalar [0]", w[0], CMPLX(-1.5, -0.5));

   /* Five terms, the third on the vector itself:
    * 2a = (2, 2i); + i·b = (2 + 2i, i); + (1 - i)·x makes x·(2 - i) = (6 + 2i, 1 + 2i);
    * - c = (5 + i, 1 + 2i); + 0.5a = (5.5 + i, 1 + 2.5i). */
   const double complex a[2] = {CMPLX(1, 0), CMPLX(0, 1)};
   const double complex b[2] = {CMPLX(2, 0), CMPLX(-1, 0)};
   const double complex c[2] = {CMPLX(1, 1), CMPLX(0, 0)};
   double complex x[2] = {CMPLX(99, 99), CMPLX(99, 99)};
   cLinear_Combination(x, 2, 5, CMPLX(2, 0), a, CMPLX(0, 1), b, CMPLX(1, -1), x, CMPLX(-1, 0), c,
                       CMPLX(0.5, 0), a);
   check("cLinear_Combination [0]", x[0], CMPLX(5.5, 1));
   check("cLinear_Combination [1]", x[1], CMPLX(1, 2.5));

   Add_cLinear_Combination_to(x, 2, 1, CMPLX(0, -2), a);   /* + (-2i, 2) */
   check("Add_cLinear_Combination_to [0]", x[0], CMPLX(5.5, -1));
   check("Add_cLinear_Combination_to [1]", x[1], CMPLX(3, 2.5));

   if (failures == 0) printf("complex routines called from C: all results as expected\n");
   return failures == 0 ? 0 : 1;
}
