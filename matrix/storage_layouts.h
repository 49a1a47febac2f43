// Private to the solver modules: where each storage keeps element (i, j).
// Internal linkage only, so every module stays a self-contained object.
#ifndef STORAGE_LAYOUTS_H
#define STORAGE_LAYOUTS_H

#include <stddef.h>

namespace {

// An n by n row-major array (also the band layout that keeps the whole
// matrix); the upper half can carry the mirror of a lower factor.
struct FullStorage {
   int n;
   static constexpr bool keeps_upper_half = true;
   ptrdiff_t at(ptrdiff_t i, ptrdiff_t j) const { return i * n + j; }
};

// Upper triangle by rows: row i holds a[i][i..n-1].
struct UpperPacked {
   int n;
   ptrdiff_t at(ptrdiff_t i, ptrdiff_t j) const { return i * n - i * (i - 1) / 2 + (j - i); }
};

// Lower triangle by rows: row i holds a[i][0..i].
struct LowerPacked {
   int n;
   static constexpr bool keeps_upper_half = false;
   ptrdiff_t at(ptrdiff_t i, ptrdiff_t j) const { return i * (i + 1) / 2 + j; }
};

// Band rows of odd width w: row i holds a[i][i-m..i+m], m = w / 2, the
// diagonal in the middle.
struct BandRows {
   int w;
   static constexpr bool keeps_upper_half = true;
   ptrdiff_t at(ptrdiff_t i, ptrdiff_t j) const { return i * w + w / 2 + (j - i); }
};

// Lower band rows of width w: row i holds a[i][i-m..i], m = w - 1, the
// diagonal last.
struct LowerBandRows {
   int w;
   static constexpr bool keeps_upper_half = false;
   ptrdiff_t at(ptrdiff_t i, ptrdiff_t j) const { return i * w + (w - 1) - (i - j); }
};

}  // namespace

#endif
