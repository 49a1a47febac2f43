#include "matrix_routines.h"

// Column col2 gains x times column col1; with col1 = col2 each element a becomes x·a + a.
extern "C" void CMatrix_Column_Transformation(double _Complex *A, double _Complex x, int col1,
                                              int col2, int nrows, int ncols)
{
   if (nrows <= 0 || ncols <= 0) return;
   for (int i = 0; i < nrows; i++, A += ncols) A[col2] = x * A[col1] + A[col2];
}
