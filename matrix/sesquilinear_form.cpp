#include "matrix_routines.h"

// Only x is conjugated: the form is linear in y.
extern "C" double _Complex Sesquilinear_Form(const double _Complex *x, const double _Complex *A,
                                             const double _Complex *y, int n)
{
   double _Complex result = 0.0;
   for (int i = 0; i < n; i++, A += n) {
      double _Complex row_sum = 0.0;
      for (int j = 0; j < n; j++) row_sum += A[j] * y[j];
      result += __builtin_conj(x[i]) * row_sum;
   }
   return result;
}
