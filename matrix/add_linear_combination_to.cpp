#include <stdarg.h>

#include "matrix_routines.h"

// The terms are coefficient, vector pairs, each a double and an address. A term
// applies to all of v before the next is read, so a term that names v itself
// sees the earlier terms' updates; v's contents on entry start the sum.
extern "C" void Add_Linear_Combination_to(double *v, int n, int m, ...)
{
   if (n <= 0) return;
   va_list terms;
   va_start(terms, m);
   for (int k = 0; k < m; k++) {
      double a = va_arg(terms, double);
      const double *u = va_arg(terms, const double *);
      for (int i = 0; i < n; i++) v[i] += u[i] * a;
   }
   va_end(terms);
}
