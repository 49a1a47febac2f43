#include <float.h>
#include <math.h>
#include <stddef.h>

#include "matrix_routines.h"

// ---- The double-shift QR iteration ----------------------------------------

static void One_Real_Eigenvalue(double Hrow[], double eigen_real[], double eigen_imag[],
                                int high, double shift)
{
   Hrow[high] += shift;
   eigen_real[high] = Hrow[high];
   eigen_imag[high] = 0.0;
}

// The plane rotation a' = c·a + s·b, b' = c·b − s·a of one pair of elements.
static inline void Rotate(double *a, double *b, double c, double s)
{
   double x = *a;
   double y = *b;
   *a = c * x + s * y;
   *b = c * y - s * x;
}

static void Update_Row(double *Hrow, double c, double s, ptrdiff_t n, int k)
{
   double *next = Hrow + n;
   for (int j = k; j < n; j++) Rotate(&Hrow[j], &next[j], c, s);
}

static void Update_Column(double *H, double c, double s, ptrdiff_t n, int k)
{
   for (int i = 0; i <= k + 1; i++) Rotate(&H[i * n + k], &H[i * n + k + 1], c, s);
}

static void Update_Transformation(double *S, double c, double s, ptrdiff_t n, int k)
{
   for (int i = 0; i < n; i++) Rotate(&S[i * n + k], &S[i * n + k + 1], c, s);
}

// The 2 by 2 block at rows k, k + 1. A real pair is rotated to upper
// triangular form; a complex pair (or a NaN discriminant) keeps its block,
// the eigenvalue with the positive imaginary part first.
//
// A zero discriminant is a double real eigenvalue and is rotated too: the
// back substitution reads only the upper triangle of a real eigenvalue's
// rows, so a block left with its subdiagonal element would give columns that
// are not eigenvectors. Both eigenvalues are then H[k + 1][k + 1] + x with
// x = p; the second one's usual form would divide 0 by 0 when p is 0.
static void Two_Eigenvalues(double *H, double *S, double eigen_real[], double eigen_imag[],
                            ptrdiff_t n, int k, double shift)
{
   double *hkk = &H[k * n + k];
   double *hk1k1 = &H[(k + 1) * n + k + 1];
   double p = 0.5 * (*hkk - *hk1k1);
   double q = H[k * n + k + 1] * H[(k + 1) * n + k];
   double disc = p * p + q;
   *hkk += shift;
   *hk1k1 += shift;
   if (disc >= 0.0) {
      double x = sqrt(disc);
      x = (p < 0.0) ? p - x : p + x;
      eigen_real[k] = *hk1k1 + x;
      eigen_real[k + 1] = (disc > 0.0) ? *hk1k1 - q / x : eigen_real[k];
      eigen_imag[k] = 0.0;
      eigen_imag[k + 1] = 0.0;
      double sub = H[(k + 1) * n + k];
      if (disc == 0.0) {
         // x is 0 when p is, and a small sub alone could underflow when
         // squared; the rotation depends only on the ratio of the two.
         double size = fabs(sub) + fabs(x);
         sub /= size;
         x /= size;
      }
      double r = sqrt(sub * sub + x * x);
      double s = sub / r;
      double c = x / r;
      Update_Row(&H[k * n], c, s, n, k);
      Update_Column(H, c, s, n, k);
      Update_Transformation(S, c, s, n, k);
   } else {
      eigen_real[k] = *hk1k1 + p;
      eigen_real[k + 1] = eigen_real[k];
      eigen_imag[k] = sqrt(fabs(disc));
      eigen_imag[k + 1] = -eigen_imag[k];
   }
}

static void Product_and_Sum_of_Shifts(double *H, ptrdiff_t n, int high, double *shift,
                                      double *trace, double *det, int iteration)
{
   double hh = H[high * n + high];
   if (iteration % 10 == 0) {
      // Exceptional shift: breaks the cycles that the ordinary shifts can
      // fall into (a cyclic permutation is the classic case).
      *shift += hh;
      for (int j = 0; j <= high; j++) H[j * n + j] -= hh;
      double s = fabs(H[high * n + high - 1]) + fabs(H[(high - 1) * n + high - 2]);
      *trace = 1.5 * s;
      *det = s * s;
   } else {
      double h11 = H[(high - 1) * n + high - 1];
      *trace = h11 + hh;
      *det = h11 * hh - H[(high - 1) * n + high] * H[high * n + high - 1];
   }
}

// First column of (H − σ₁)(H − σ₂) at row m, scaled by its 1-norm s.
static void First_Column(const double *H, ptrdiff_t n, int m, double trace, double det,
                         double *x, double *y, double *z)
{
   double hmm = H[m * n + m];
   double h1m = H[(m + 1) * n + m];
   *x = (hmm * (hmm - trace) + det) / h1m + H[m * n + m + 1];
   *y = hmm + H[(m + 1) * n + m + 1] - trace;
   *z = H[(m + 2) * n + m + 1];
   double s = fabs(*x) + fabs(*y) + fabs(*z);
   *x /= s;
   *y /= s;
   *z /= s;
}

static int Two_Consecutive_Small_Subdiagonal(double *H, int low, int high, ptrdiff_t n,
                                             double trace, double det)
{
   int m;
   for (m = high - 2; m >= low; m--) {
      double x, y, z;
      First_Column(H, n, m, trace, det, &x, &y, &z);
      if (m == low) break;
      double lhs = fabs(H[m * n + m - 1]) * (fabs(y) + fabs(z));
      double rhs = DBL_EPSILON * fabs(x) * (fabs(H[(m - 1) * n + m - 1]) + fabs(H[m * n + m])
                                            + fabs(H[(m + 1) * n + m + 1]));
      if (lhs <= rhs) break;
   }
   for (int j = m + 2; j <= high; j++) H[j * n + j - 2] = 0.0;
   for (int j = m + 3; j <= high; j++) H[j * n + j - 3] = 0.0;
   return m;
}

static void Double_QR_Step(double *H, int low, int high, int m, double trace, double det,
                           double *S, ptrdiff_t n)
{
   double x, y, z, s = 0.0;
   First_Column(H, n, m, trace, det, &x, &y, &z);
   for (int r = m; r < high; r++) {
      bool last = (r == high - 1);   // no row or column r + 2 takes part
      if (r > m) {
         z = last ? 0.0 : H[(r + 2) * n + r - 1];
         x = H[r * n + r - 1];
         y = H[(r + 1) * n + r - 1];
         s = fabs(x) + fabs(y) + fabs(z);
         if (s == 0.0) continue;
         x /= s;
         y /= s;
         z /= s;
      }
      double nu = sqrt(x * x + y * y + z * z);
      if (x < 0.0) nu = -nu;
      if (r > m) H[r * n + r - 1] = -nu * s;
      else if (low != m) H[m * n + m - 1] = -H[m * n + m - 1];
      double a = x + nu;
      double u = a / nu;
      double v = y / nu;
      double w = z / nu;
      double yp = y / a;
      double zp = z / a;

      double *row0 = &H[r * n];
      double *row1 = row0 + n;
      double *row2 = row1 + n;
      for (int j = r; j < n; j++) {
         double t = row0[j] + yp * row1[j];
         if (!last) t += zp * row2[j];
         row0[j] -= t * u;
         row1[j] -= t * v;
         if (!last) row2[j] -= t * w;
      }
      int lmax = (r + 3 < high) ? r + 3 : high;
      double *cols[2] = {H, S};
      ptrdiff_t rows[2] = {lmax + 1, n};
      for (int which = 0; which < 2; which++) {
         double *M = cols[which];
         for (int l = 0; l < rows[which]; l++) {
            double *e = &M[l * n + r];
            double t = u * e[0] + v * e[1];
            if (!last) t += w * e[2];
            e[0] -= t;
            e[1] -= t * yp;
            if (!last) e[2] -= t * zp;
         }
      }
   }
}

static void Double_QR_Iteration(double *H, double *S, int low, int high, ptrdiff_t n,
                                double *shift, int iteration)
{
   double trace, det;
   Product_and_Sum_of_Shifts(H, n, high, shift, &trace, &det, iteration);
   int m = Two_Consecutive_Small_Subdiagonal(H, low, high, n, trace, det);
   Double_QR_Step(H, low, high, m, trace, det, S, n);
}

// ---- Eigenvectors from the quasi-triangular form --------------------------

static void Complex_Division(double a, double b, double c, double d, double *re, double *im)
{
   double e = c * c + d * d;
   *re = (a * c + b * d) / e;
   *im = (b * c - a * d) / e;
}

static void BackSubstitute_Real_Vector(double *H, const double eigen_real[],
                                       const double eigen_imag[], int k, double zero_divisor,
                                       ptrdiff_t n)
{
   double lambda = eigen_real[k];
   // zz and s carry the lower row of a pair up to its upper row; they start
   // defined so that a broken pair layout (NaN eigenvalues) reads no garbage.
   double zz = 0.0, s = 0.0;
   int m = k;
   H[k * n + k] = 1.0;
   for (int i = k - 1; i >= 0; i--) {
      double w = H[i * n + i] - lambda;
      double r = H[i * n + k];
      for (int j = m; j < k; j++) r += H[i * n + j] * H[j * n + k];
      if (eigen_imag[i] < 0.0) {
         zz = w;
         s = r;
         continue;
      }
      m = i;
      if (eigen_imag[i] == 0.0) {
         H[i * n + k] = -r / (w == 0.0 ? zero_divisor : w);
      } else {
         double x = H[i * n + i + 1];
         double y = H[(i + 1) * n + i];
         double dr = eigen_real[i] - lambda;
         double q = dr * dr + eigen_imag[i] * eigen_imag[i];
         double t = (x * s - zz * r) / q;
         H[i * n + k] = t;
         if (fabs(x) > fabs(zz)) H[(i + 1) * n + k] = -(r + w * t) / x;
         else H[(i + 1) * n + k] = -(s + y * t) / zz;
      }
   }
}

// The vector of the pair (k − 1, k) for the eigenvalue with the positive
// imaginary part: real parts into column k − 1, imaginary parts into column k.
static void BackSubstitute_Complex_Vector(double *H, const double eigen_real[],
                                          const double eigen_imag[], int k,
                                          double zero_divisor, ptrdiff_t n)
{
   double p = eigen_real[k];
   double q = eigen_imag[k];
   double *re = &H[(k - 1) * n + k - 1];
   double *im = &H[(k - 1) * n + k];
   double sub = H[k * n + k - 1];
   if (fabs(sub) > fabs(*im)) {
      *re = -(H[k * n + k] - p) / sub;
      *im = -q / sub;
   } else {
      Complex_Division(-*im, 0.0, *re - p, q, re, im);
   }
   H[k * n + k - 1] = 1.0;
   H[k * n + k] = 0.0;

   double zz = 0.0, r = 0.0, s = 0.0;
   int m = k - 1;
   for (int i = k - 2; i >= 0; i--) {
      double w = H[i * n + i] - p;
      double ra = H[i * n + k];
      double sa = 0.0;
      for (int j = m; j < k; j++) {
         ra += H[i * n + j] * H[j * n + k - 1];
         sa += H[i * n + j] * H[j * n + k];
      }
      if (eigen_imag[i] < 0.0) {
         zz = w;
         r = ra;
         s = sa;
         continue;
      }
      m = i;
      double *xr = &H[i * n + k - 1];
      double *xi = &H[i * n + k];
      if (eigen_imag[i] == 0.0) {
         Complex_Division(-ra, -sa, w, q, xr, xi);
         continue;
      }
      double x = H[i * n + i + 1];
      double y = H[(i + 1) * n + i];
      double dr = eigen_real[i] - p;
      double vr = dr * dr + eigen_imag[i] * eigen_imag[i] - q * q;
      double vi = 2.0 * dr * q;
      if (vr == 0.0 && vi == 0.0)
         vr = zero_divisor * (fabs(w) + fabs(x) + fabs(y) + fabs(zz) + fabs(q));
      Complex_Division(x * r - zz * ra + q * sa, x * s - zz * sa - q * ra, vr, vi, xr, xi);
      double *yr = &H[(i + 1) * n + k - 1];
      double *yi = &H[(i + 1) * n + k];
      if (fabs(x) > fabs(zz) + fabs(q)) {
         *yr = (-ra - w * *xr + q * *xi) / x;
         *yi = (-sa - w * *xi - q * *xr) / x;
      } else {
         Complex_Division(-r - y * *xr, -s - y * *xi, zz, q, yr, yi);
      }
   }
}

static void BackSubstitution(double *H, const double eigen_real[], const double eigen_imag[],
                             ptrdiff_t n)
{
   double norm = fabs(H[0]);
   for (int i = 1; i < n; i++)
      for (int j = i - 1; j < n; j++) norm += fabs(H[i * n + j]);
   // A zero matrix would make the stand-in divisor zero too; epsilon itself
   // then gives the identity as eigenvectors.
   double zero_divisor = (norm == 0.0) ? DBL_EPSILON : DBL_EPSILON * norm;
   for (int k = n - 1; k >= 0; k--) {
      if (eigen_imag[k] == 0.0)
         BackSubstitute_Real_Vector(H, eigen_real, eigen_imag, k, zero_divisor, n);
      else if (eigen_imag[k] < 0.0)
         BackSubstitute_Complex_Vector(H, eigen_real, eigen_imag, k, zero_divisor, n);
   }
}

static void Calculate_Eigenvectors(const double *H, double *S, const double eigen_imag[],
                                   ptrdiff_t n)
{
   for (int k = n - 1; k >= 0; k--) {
      if (eigen_imag[k] < 0.0) {
         for (int i = 0; i < n; i++) {
            double re = 0.0, im = 0.0;
            for (int j = 0; j <= k; j++) {
               re += S[i * n + j] * H[j * n + k - 1];
               im += S[i * n + j] * H[j * n + k];
            }
            S[i * n + k - 1] = re;
            S[i * n + k] = im;
         }
      } else if (eigen_imag[k] == 0.0) {
         for (int i = 0; i < n; i++) {
            double sum = 0.0;
            for (int j = 0; j <= k; j++) sum += S[i * n + j] * H[j * n + k];
            S[i * n + k] = sum;
         }
      }
   }
}

// ---- The routine ----------------------------------------------------------

extern "C" int QR_Hessenberg_Matrix(double *H, double *S, double eigen_real[],
                                    double eigen_imag[], int n, int max_iterations)
{
   if (n < 1) return 0;
   if (max_iterations < 1) return -1;
   double shift = 0.0;
   for (ptrdiff_t high = n - 1; high >= 0; high--) {
      int iteration;
      for (iteration = 1; iteration <= max_iterations; iteration++) {
         ptrdiff_t low = high;
         while (low > 0
                && !(fabs(H[low * n + low - 1])
                     <= DBL_EPSILON * (fabs(H[(low - 1) * n + low - 1]) + fabs(H[low * n + low]))))
            low--;
         if (low == high) {
            One_Real_Eigenvalue(&H[high * n], eigen_real, eigen_imag, high, shift);
            break;
         }
         if (low == high - 1) {
            high--;
            Two_Eigenvalues(H, S, eigen_real, eigen_imag, n, high, shift);
            break;
         }
         Double_QR_Iteration(H, S, low, high, n, &shift, iteration);
      }
      // The deflation test is not repeated after the last permitted step.
      if (iteration > max_iterations) return -1;
   }
   BackSubstitution(H, eigen_real, eigen_imag, n);
   Calculate_Eigenvectors(H, S, eigen_imag, n);
   return 0;
}
