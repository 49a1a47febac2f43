#include "element_count.h"
#include "matrix_routines.h"

// One complex division, then a multiplication by the reciprocal per element:
// the result may differ in the last bit from dividing each element by x.
extern "C" void Divide_CMatrix_by_Scalar(double _Complex *A, double _Complex x, int nrows,
                                         int ncols)
{
   const double _Complex one = 1.0;
   double _Complex w = one / x;
   const ptrdiff_t n = element_count(nrows, ncols);
   for (ptrdiff_t k = 0; k < n; k++) A[k] *= w;
}
