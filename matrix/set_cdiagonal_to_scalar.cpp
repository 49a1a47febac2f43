#include "matrix_routines.h"

// Only the diagonal is written: the rest of A keeps its values.
extern "C" void Set_CDiagonal_to_Scalar(double _Complex *A, double _Complex x, int nrows,
                                        int ncols)
{
   int n = nrows < ncols ? nrows : ncols;
   for (int i = 0; i < n; i++, A += ncols + 1) *A = x;
}
