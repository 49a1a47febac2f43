#include "matrix_routines.h"

// Each element is read before it is written, so C may be A or B.
extern "C" void Subtract_CMatrices(double _Complex *C, const double _Complex *A,
                                   const double _Complex *B, int nrows, int ncols)
{
   int n = nrows * ncols;
   for (int k = 0; k < n; k++) C[k] = A[k] - B[k];
}
