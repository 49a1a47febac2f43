/*
 * Checks the Gerschgorin routines against small matrices whose bounds are worked out by hand. The
 * symmetric tests run every case through each entry of a table of storages, each pairing a bounds
 * routine with a function that lays out a full matrix in that routine's storage. The remaining
 * tests call the general-matrix radii routine and the eigenvalue sort directly, with exact
 * equality, so summation order and tie handling are checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matrix_routines.h"
#include "packed_storage.h"

namespace {

using Vec = std::vector<double>;
using SymmetricBounds = void (*)(const double *, int, double *, double *, int);

// Each storage pairs a bounds routine with the packing it expects, so the same full matrix reaches
// all routines.
struct Storage {
   const char *name;
   SymmetricBounds bounds;
   Vec (*pack)(const Vec &, int);
};

// Full storage needs no repacking; the order argument is ignored.
Vec Full(const Vec &full, int) { return full; }

const Storage storages[] = {
   {"full", Gerschgorin_Symmetric, Full},
   {"packed upper", Gerschgorin_Symmetric_ut, Packed_Upper},
   {"packed lower", Gerschgorin_Symmetric_lt, Packed_Lower},
};

// Intervals of rows a, b, c: [2, 4], [2, 5], [1, 2].
const Vec three_rows = {3, 1, 0, 1, 3.5, 0.5, 0, 0.5, 1.5};

struct SortCase {
   int selector;
   Vec lower, upper;
};

TEST(GerschgorinSymmetric, IntervalsAndBothSortsInEveryStorage)
{
   const SortCase cases[] = {
      {0, {2, 2, 1}, {4, 5, 2}},
      // Equal lower bounds are never exchanged directly: c comes to the
      // front, then b and a stay as the exchange left them.
      {1, {1, 2, 2}, {2, 5, 4}},
      {-1, {2, 2, 1}, {5, 4, 2}},
   };
   for (const Storage &s : storages)
      for (const SortCase &c : cases) {
         SCOPED_TRACE(testing::Message() << s.name << ", selector " << c.selector);
         Vec A = s.pack(three_rows, 3);
         // One extra slot preset to -99 shows whether the routine writes past the n entries it
         // owns.
         Vec lower(4, -99.0), upper(4, -99.0);
         s.bounds(A.data(), 3, lower.data(), upper.data(), c.selector);
         EXPECT_EQ(lower, (Vec{c.lower[0], c.lower[1], c.lower[2], -99.0}));
         EXPECT_EQ(upper, (Vec{c.upper[0], c.upper[1], c.upper[2], -99.0}));
      }
}

TEST(GerschgorinSymmetric, TwoByTwoAndOneByOne)
{
   for (const Storage &s : storages) {
      SCOPED_TRACE(s.name);
      // Rows give [1, 3] and [2, 4]; selector -1 orders them by upper bound, descending, which
      // puts row 1 first.
      Vec A = s.pack({2, -1, -1, 3}, 2);
      double lower[2], upper[2];
      s.bounds(A.data(), 2, lower, upper, -1);
      EXPECT_EQ(Vec(lower, lower + 2), (Vec{2, 1}));
      EXPECT_EQ(Vec(upper, upper + 2), (Vec{4, 3}));
      // A 1 by 1 matrix is one double in every storage, so the same pointer serves all three
      // routines.
      const double a = -7.25;
      s.bounds(&a, 1, lower, upper, 1);
      EXPECT_EQ(lower[0], a);
      EXPECT_EQ(upper[0], a);
   }
}

// Row 1 holds 1 and two halves of its last place: added after the 1 (full
// and lower storage) they round away, added first (upper storage) they count.
TEST(GerschgorinSymmetric, EachStorageSumsItsRowInItsOwnOrder)
{
   // Half of the last place of 1.0: 1 + tiny rounds back to 1, but tiny + tiny = 2^-52 survives.
   const double tiny = std::ldexp(1.0, -53);
   const Vec full = {0, 1, 0, 0,
                     1, 0, tiny, tiny,
                     0, tiny, 0, 0,
                     0, tiny, 0, 0};
   const double expected[] = {1.0, 1.0 + std::ldexp(1.0, -52), 1.0};
   for (int k = 0; k < 3; k++) {
      SCOPED_TRACE(storages[k].name);
      Vec A = storages[k].pack(full, 4);
      double lower[4], upper[4];
      // The diagonal entry of row 1 is 0, so the interval is plus or minus the off-diagonal sum.
      storages[k].bounds(A.data(), 4, lower, upper, 0);
      EXPECT_EQ(upper[1], expected[k]);
      EXPECT_EQ(lower[1], -expected[k]);
   }
}

TEST(Gerschgorin, RowAndColumnRadiiOfAGeneralMatrix)
{
   double row[3] = {-1, -1, -1}, col[3] = {-1, -1, -1};
   const double A[4] = {0, 1, 5, 0};
   Gerschgorin(A, 2, row, col);
   // Radii leave out the diagonal; row i sums row i, column j sums column j, and index 2 keeps its
   // -1.
   EXPECT_EQ(Vec(row, row + 3), (Vec{1, 5, -1}));
   EXPECT_EQ(Vec(col, col + 3), (Vec{5, 1, -1}));

   const double B[9] = {9, -2, 0.5, 3, -9, -4, 0, 1, 9};
   Gerschgorin(B, 3, row, col);
   // Row 1: |3| + |-4| = 7; column 2: 0.5 + |-4| = 4.5.
   EXPECT_EQ(Vec(row, row + 3), (Vec{2.5, 7, 1}));
   EXPECT_EQ(Vec(col, col + 3), (Vec{3, 3, 4.5}));

   const double one = 42;
   Gerschgorin(&one, 1, row, col);
   EXPECT_EQ(row[0], 0.0);
   EXPECT_EQ(col[0], 0.0);
}

struct EigenSortCase {
   const char *name;
   int selector;
   Vec eigenvalues;
   Vec sorted;
   std::vector<int> column_origin;   // input column now at each position
};

TEST(SortEigenvalues, MovesEachColumnWithItsEigenvalue)
{
   const double nan = std::nan("");
   const EigenSortCase cases[] = {
      {"ascending, first of equal extremes", 1, {2, 2, 1}, {1, 2, 2}, {2, 1, 0}},
      {"descending", -1, {1, 3, 2}, {3, 2, 1}, {1, 2, 0}},
      {"no sorting", 0, {1, 3, 2}, {1, 3, 2}, {0, 1, 2}},
      {"NaN in front stays", 1, {nan, 3, 1}, {nan, 1, 3}, {0, 2, 1}},
      {"NaN is never an extreme", 1, {1, nan, 0}, {0, nan, 1}, {2, 1, 0}},
   };
   for (const EigenSortCase &c : cases) {
      SCOPED_TRACE(c.name);
      Vec values = c.eigenvalues;
      // Entry 10k + j records row k and column j, so each column's origin can be read back after
      // the sort.
      Vec V(9);
      for (int k = 0; k < 3; k++)
         for (int j = 0; j < 3; j++) V[k * 3 + j] = 10 * k + j;
      Sort_Eigenvalues(values.data(), V.data(), 3, c.selector);
      for (int j = 0; j < 3; j++) {
         // A NaN never equals itself, so an expected NaN is checked with isnan.
         if (std::isnan(c.sorted[j])) EXPECT_TRUE(std::isnan(values[j]));
         else EXPECT_EQ(values[j], c.sorted[j]);
         for (int k = 0; k < 3; k++) EXPECT_EQ(V[k * 3 + j], 10 * k + c.column_origin[j]);
      }
   }
}

}  // namespace
