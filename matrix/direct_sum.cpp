/*
 * Builds a block-diagonal C from matrices passed as variable arguments, after checking that they
 * fit and zeroing C.
 */
#include <stdarg.h>

#include "direct_sum_blocks.h"
#include "element_count.h"
#include "matrix_routines.h"

// Copies a rows by cols block into C, whose rows are ncols apart.
static void place_block(double *C, int ncols, const double *block, int rows, int cols)
{
   for (int i = 0; i < rows; i++, C += ncols)
      for (int j = 0; j < cols; j++) C[j] = *block++;
}

extern "C" void Direct_Sum(double *C, int nrows, int ncols, int number_of_matrices, ...)
{
   if (nrows <= 0 || ncols <= 0 || number_of_matrices < 1) return;
   va_list blocks;
   va_start(blocks, number_of_matrices);
   const bool fit = blocks_fit<double>(blocks, number_of_matrices, nrows, ncols);
   va_end(blocks);
   // A misfit returns before C is written.
   if (!fit) return;
   for (ptrdiff_t k = 0; k < element_count(nrows, ncols); k++) C[k] = 0.0;

   // The arguments are read again from the start, since the check consumed its own pass.
   va_start(blocks, number_of_matrices);
   double *corner = C;
   int rows_left = nrows, cols_left = ncols;
   for (int m = 1; m < number_of_matrices; m++) {
      const double *block = va_arg(blocks, double *);
      int rows = va_arg(blocks, int);
      int cols = va_arg(blocks, int);
      place_block(corner, ncols, block, rows, cols);
      // The corner moves down by rows and right by cols: in a 5 by 5 C a 2 by 3 block moves it
      // 2·5+3 = 13 elements, leaving a 3 by 2 corner for the last block.
      corner += (ptrdiff_t)rows * ncols + cols;
      rows_left -= rows;
      cols_left -= cols;
   }
   // The last matrix comes without dimensions: it fills what is left.
   place_block(corner, ncols, va_arg(blocks, double *), rows_left, cols_left);
   va_end(blocks);
}
