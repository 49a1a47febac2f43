#include <stdarg.h>

#include "matrix_routines.h"

// Each term updates all of v before the next is read, so a term whose vector
// is v itself sees v as the earlier terms left it.
extern "C" void Add_cLinear_Combination_to(double _Complex *v, int n, int m, ...)
{
   va_list terms;
   va_start(terms, m);
   for (int k = 0; k < m; k++) {
      double _Complex a = va_arg(terms, double _Complex);
      const double _Complex *u = va_arg(terms, const double _Complex *);
      for (int i = 0; i < n; i++) v[i] += u[i] * a;
   }
   va_end(terms);
}
