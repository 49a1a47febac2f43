#include "matrix_routines.h"

extern "C" void Kronecker_CProduct(double _Complex *C, const double _Complex *A, int nrows,
                                   int ncols, const double _Complex *B, int mrows, int mcols)
{
   int width = ncols * mcols;
   for (int i = 0; i < nrows; i++)
      for (int j = 0; j < ncols; j++) {
         double _Complex a = A[i * ncols + j];
         double _Complex *block = C + i * mrows * width + j * mcols;
         for (int k = 0; k < mrows; k++)
            for (int l = 0; l < mcols; l++) block[k * width + l] = a * B[k * mcols + l];
      }
}
