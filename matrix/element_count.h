// Private to the modules that treat a whole matrix as one run of elements:
// the length of that run, as wide as a pointer difference so that it cannot
// overflow before the array does.
#ifndef ELEMENT_COUNT_H
#define ELEMENT_COUNT_H

#include <stddef.h>

namespace {

// Elements of an nrows by ncols matrix; none when either dimension is 0 or
// below, so that two negative dimensions never make a positive count.
inline ptrdiff_t element_count(int nrows, int ncols)
{
   return nrows > 0 && ncols > 0 ? (ptrdiff_t)nrows * ncols : 0;
}

}  // namespace

#endif
