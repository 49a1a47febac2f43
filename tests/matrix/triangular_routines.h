// The fourteen triangular routines as one table, and the arrays they are
// given, for the tests of that family.
#ifndef TRIANGULAR_ROUTINES_H
#define TRIANGULAR_ROUTINES_H

#include <cmath>

#include "matrix_routines.h"
#include "solvers_testing.h"

namespace solvers_testing {

enum class Shape { Upper, Lower };
enum class Layout { Full, Packed };

// The unit routines cannot fail; seen through these they report success.
template <void (*solve)(const double *, const double *, double *, int)>
int unit_solve(const double *T, const double *B, double *x, int n)
{
   solve(T, B, x, n);
   return 0;
}

template <void (*invert)(double *, int)>
int unit_inverse(double *T, int n)
{
   invert(T, n);
   return 0;
}

struct Triangular {
   const char *name;
   Shape shape;
   Layout layout;
   bool unit;
   int (*solve)(const double *, const double *, double *, int);
   int (*inverse)(double *, int);
};

const Triangular kRoutines[] = {
   {"Upper_Triangular", Shape::Upper, Layout::Full, false, Upper_Triangular_Solve,
    Upper_Triangular_Inverse},
   {"Upper_Triangular_ut", Shape::Upper, Layout::Packed, false, Upper_Triangular_Solve_ut,
    Upper_Triangular_Inverse_ut},
   {"Lower_Triangular_lt", Shape::Lower, Layout::Packed, false, Lower_Triangular_Solve_lt,
    Lower_Triangular_Inverse_lt},
   {"Unit_Upper_Triangular", Shape::Upper, Layout::Full, true,
    unit_solve<Unit_Upper_Triangular_Solve>, unit_inverse<Unit_Upper_Triangular_Inverse>},
   {"Unit_Upper_Triangular_ut", Shape::Upper, Layout::Packed, true,
    unit_solve<Unit_Upper_Triangular_Solve_ut>, unit_inverse<Unit_Upper_Triangular_Inverse_ut>},
   {"Unit_Lower_Triangular", Shape::Lower, Layout::Full, true,
    unit_solve<Unit_Lower_Triangular_Solve>, unit_inverse<Unit_Lower_Triangular_Inverse>},
   {"Unit_Lower_Triangular_lt", Shape::Lower, Layout::Packed, true,
    unit_solve<Unit_Lower_Triangular_Solve_lt>, unit_inverse<Unit_Lower_Triangular_Inverse_lt>},
};

// Sentinels: the stored diagonal of a unit matrix holds a NaN, which would
// poison every result if it were read; the opposite strict triangle of a full
// array holds distinct values that must survive every call.
const double kUnreadDiagonal = std::nan("");

inline double opposite_sentinel(int i, int j) { return 1000.0 + 10 * i + j; }

inline bool in_triangle(const Triangular &r, int i, int j)
{
   return r.shape == Shape::Upper ? j >= i : j <= i;
}

// The array that routine r is given for the triangular matrix T (T in r's own
// shape; its diagonal is ignored for a unit routine).
inline Vec store(const Triangular &r, const Dense &T)
{
   Dense S = T;
   for (int i = 0; i < T.n; i++)
      for (int j = 0; j < T.n; j++)
         if (!in_triangle(r, i, j)) S(i, j) = opposite_sentinel(i, j);
   if (r.unit)
      for (int i = 0; i < T.n; i++) S(i, i) = kUnreadDiagonal;
   if (r.layout == Layout::Full) return S.a;
   return r.shape == Shape::Upper ? pack_upper(S) : pack_lower(S);
}

// The matrix that routine r sees in its array.
inline Dense load(const Triangular &r, const Vec &stored, int n)
{
   Dense T = r.layout == Layout::Full ? Dense(n)
             : r.shape == Shape::Upper ? unpack_upper(stored, n)
                                       : unpack_lower(stored, n);
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         if (r.layout == Layout::Full) T(i, j) = in_triangle(r, i, j) ? stored[size_t(i) * n + j] : 0.0;
         if (r.unit && i == j) T(i, j) = 1.0;
      }
   return T;
}

}  // namespace solvers_testing

#endif
