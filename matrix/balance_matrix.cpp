#include <float.h>
#include <math.h>
#include <stddef.h>
#include <string.h>

#include "matrix_routines.h"

static void Exchange(double *A, int i, int j, ptrdiff_t n)
{
   Interchange_Rows(A, i, j, n);
   Interchange_Columns(A, i, j, n, n);
}

// Row i is isolated when every element off the diagonal equals 0.0.
static bool Row_Is_Isolated(const double *A, int i, ptrdiff_t n)
{
   for (int j = 0; j < n; j++)
      if (j != i && A[i * n + j] != 0.0) return false;
   return true;
}

static bool Col_Is_Isolated(const double *A, int i, ptrdiff_t n)
{
   for (int j = 0; j < n; j++)
      if (j != i && A[j * n + i] != 0.0) return false;
   return true;
}

// Moves isolated rows to the bottom, one pass from the last row upwards.
static int Search_Rows(double *A, int perm[], ptrdiff_t n)
{
   int high = n - 1;
   for (int i = n - 1; i >= 0; i--) {
      if (Row_Is_Isolated(A, i, n)) {
         Exchange(A, i, high, n);
         perm[high] = i;
         high--;
      }
   }
   return high;
}

// Moves isolated columns to the left; column high itself is never examined.
static int Search_Cols(double *A, int perm[], int high, ptrdiff_t n)
{
   int low = 0;
   int i = 0;
   while (i < high) {
      if (!Col_Is_Isolated(A, i, n)) {
         i++;
      } else if (i > low) {
         Exchange(A, i, low, n);
         perm[low] = i;
         low++;
      } else {
         low++;
         i++;
      }
   }
   return low;
}

// A power of two y with x/2 <= y² < 2x, from x's exponent field: half the
// exponent, then at most one correction against its square.
static double Power_of_2(double x)
{
   unsigned long long bits;
   memcpy(&bits, &x, sizeof bits);
   int exponent = (int)((bits >> 52) & 0x7ff) - 1022;
   unsigned long long ybits = (unsigned long long)(exponent / 2 + 1023) << 52;
   double y;
   memcpy(&y, &ybits, sizeof y);
   double t = y * y;
   if (0.5 * t >= x) y *= 0.5;
   else if (x > 2.0 * t) y *= 2.0;
   return y;
}

// n comes as wide as a pointer difference, so that no offset overflows.
static void Balance(double *A, double scale[], int perm[], ptrdiff_t n)
{
   if (n < 1) return;
   for (int i = 0; i < n; i++) {
      perm[i] = i;
      scale[i] = 1.0;
   }
   int high = Search_Rows(A, perm, n);
   perm[n + 1] = high;
   int low = Search_Cols(A, perm, high, n);
   perm[n] = low;
   if (low >= high) return;

   bool scaled;
   do {
      scaled = false;
      for (int i = low; i <= high; i++) {
         double c = 0.0, r = 0.0;
         for (int j = low; j <= high; j++) {
            if (j == i) continue;
            c += fabs(A[j * n + i]);
            r += fabs(A[i * n + j]);
         }
         // A position with one empty sum has no ratio to balance; scaling it
         // would drive its factor to 0 or infinity and destroy similarity.
         if (c == 0.0 || r == 0.0) continue;
         double f = Power_of_2(r / c);
         double g = 1.0 / f;
         // A factor outside the normal range could round to 0.0 or infinity,
         // and D would no longer be exact: that step is not taken.
         double s = scale[i] * f;
         if ((c + r) * 0.95 > c * f + r * g && s >= DBL_MIN && s <= DBL_MAX) {
            scale[i] = s;
            // The diagonal element keeps its value; multiplied by f first, it
            // could overflow or underflow before g brought it back.
            for (int k = 0; k <= high; k++)
               if (k != i) A[k * n + i] *= f;
            for (int k = low; k < n; k++)
               if (k != i) A[i * n + k] *= g;
            scaled = true;
         }
      }
   } while (scaled);
}

extern "C" void Balance_Matrix(double *A, double scale[], int perm[], int n)
{
   Balance(A, scale, perm, n);
}

extern "C" void Balance_Matrix_Back_Transform(double *V, const double scale[], const int perm[],
                                              int ncols, int n)
{
   if (n < 1 || ncols < 1) return;
   for (int i = 0; i < n; i++) Multiply_Row_by_Scalar(V, scale[i], i, ncols);
   for (int i = perm[n] - 1; i >= 0; i--)
      if (perm[i] > i) Interchange_Rows(V, i, perm[i], ncols);
   for (int i = perm[n + 1] + 1; i < n; i++)
      if (perm[i] < i) Interchange_Rows(V, i, perm[i], ncols);
}
