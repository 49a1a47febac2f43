// Private to the two direct sums, real and complex: the check that their
// blocks stay inside C before anything is written.
#ifndef DIRECT_SUM_BLOCKS_H
#define DIRECT_SUM_BLOCKS_H

#include <stdarg.h>

namespace {

// Whether every block but the last has dimensions of 0 or more and the
// last one has some left, so that no block reaches outside C. The blocks
// are (Element *, rows, cols) triples in the variable arguments.
template <typename Element>
bool blocks_fit(va_list blocks, int number_of_matrices, int nrows, int ncols)
{
   for (int b = 1; b < number_of_matrices; b++) {
      (void)va_arg(blocks, Element *);
      const int rows = va_arg(blocks, int);
      const int cols = va_arg(blocks, int);
      if (rows < 0 || cols < 0) return false;
      nrows -= rows;
      ncols -= cols;
   }
   return nrows >= 0 && ncols >= 0;
}

}  // namespace

#endif
