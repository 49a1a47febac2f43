#include <stdarg.h>

#include "matrix_routines.h"

// Each term updates all of v before the next is read, so a term whose vector
// is v itself sees the sum of the earlier terms.
extern "C" void cLinear_Combination(double _Complex *v, int n, int m, ...)
{
   if (n <= 0 || m < 0) return;
   for (int i = 0; i < n; i++) v[i] = 0.0;
   va_list terms;
   va_start(terms, m);
   for (int k = 0; k < m; k++) {
      double _Complex a = va_arg(terms, double _Complex);
      const double _Complex *u = va_arg(terms, const double _Complex *);
      for (int i = 0; i < n; i++) v[i] += u[i] * a;
   }
   va_end(terms);
}
