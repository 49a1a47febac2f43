#include "element_count.h"
#include "matrix_routines.h"

// Each element is read before it is written, so C may be A or B.
extern "C" void Add_CMatrices(double _Complex *C, const double _Complex *A,
                              const double _Complex *B, int nrows, int ncols)
{
   const ptrdiff_t n = element_count(nrows, ncols);
   for (ptrdiff_t k = 0; k < n; k++) C[k] = A[k] + B[k];
}
