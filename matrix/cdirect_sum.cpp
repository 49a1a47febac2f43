/*
 * Builds a block-diagonal complex matrix in C, an nrows by ncols row-major array, from variadic
 * blocks. blocks_fit reads the arguments once and, only when it approves, they are read again, C
 * is zeroed and each block is copied in. When it refuses, C is left as it was.
 */
#include <stdarg.h>
#include <string.h>

#include "direct_sum_blocks.h"
#include "element_count.h"
#include "matrix_routines.h"

// Copies a densely stored rows by cols block into C, whose rows lie ncols apart.
static void place_block(double _Complex *C, int ncols, const double _Complex *block, int rows,
                        int cols)
{
   for (int i = 0; i < rows; i++, C += ncols, block += cols)
      memcpy(C, block, sizeof(double _Complex) * cols);
}

// The blocks run down the diagonal; the last one comes without dimensions and
// takes the rows and columns that the others leave.
extern "C" void CDirect_Sum(double _Complex *C, int nrows, int ncols, int number_of_matrices, ...)
{
   if (nrows <= 0 || ncols <= 0 || number_of_matrices < 1) return;
   va_list blocks;
   va_start(blocks, number_of_matrices);
   const bool fit = blocks_fit<double _Complex>(blocks, number_of_matrices, nrows, ncols);
   va_end(blocks);
   if (!fit) return;
   for (ptrdiff_t k = 0; k < element_count(nrows, ncols); k++) C[k] = 0.0;
   va_start(blocks, number_of_matrices);
   ptrdiff_t row = 0, col = 0;
   for (int b = 1; b < number_of_matrices; b++) {
      const double _Complex *block = va_arg(blocks, double _Complex *);
      int rows = va_arg(blocks, int);
      int cols = va_arg(blocks, int);
      // Each block starts where the last ended: after a 2 by 3 block the next starts at row 2,
      // column 3.
      place_block(C + row * ncols + col, ncols, block, rows, cols);
      row += rows;
      col += cols;
   }
   const double _Complex *last = va_arg(blocks, double _Complex *);
   // With nrows 5 and ncols 6, after one 2 by 3 block the last is 3 by 3.
   place_block(C + row * ncols + col, ncols, last, nrows - row, ncols - col);
   va_end(blocks);
}
