// Helpers shared by the tests of the linear solvers: dense matrices, the
// packed and band layouts built from them, random test matrices and bitwise
// comparison.
#ifndef SOLVERS_TESTING_H
#define SOLVERS_TESTING_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace solvers_testing {

using Vec = std::vector<double>;

// An n by n row-major matrix.
struct Dense {
   int n;
   Vec a;
   explicit Dense(int n_, double fill = 0.0) : n(n_), a(size_t(n_) * n_, fill) {}
   Dense(int n_, std::initializer_list<double> v) : n(n_), a(v) {}
   double &operator()(int i, int j) { return a[size_t(i) * n + j]; }
   double operator()(int i, int j) const { return a[size_t(i) * n + j]; }
};

inline Dense transposed(const Dense &A)
{
   Dense T(A.n);
   for (int i = 0; i < A.n; i++)
      for (int j = 0; j < A.n; j++) T(j, i) = A(i, j);
   return T;
}

inline Vec times(const Dense &A, const Vec &x)
{
   Vec y(A.n, 0.0);
   for (int i = 0; i < A.n; i++)
      for (int j = 0; j < A.n; j++) y[i] += A(i, j) * x[j];
   return y;
}

inline Dense times(const Dense &A, const Dense &B)
{
   Dense C(A.n);
   for (int i = 0; i < A.n; i++)
      for (int j = 0; j < A.n; j++)
         for (int k = 0; k < A.n; k++) C(i, j) += A(i, k) * B(k, j);
   return C;
}

// Packed upper triangle by rows (row i holds a[i][i..n-1]) and packed lower
// triangle by rows (row i holds a[i][0..i]).
inline Vec pack_upper(const Dense &A)
{
   Vec p;
   for (int i = 0; i < A.n; i++)
      for (int j = i; j < A.n; j++) p.push_back(A(i, j));
   return p;
}

inline Vec pack_lower(const Dense &A)
{
   Vec p;
   for (int i = 0; i < A.n; i++)
      for (int j = 0; j <= i; j++) p.push_back(A(i, j));
   return p;
}

inline Dense unpack_upper(const Vec &p, int n)
{
   Dense A(n);
   size_t at = 0;
   for (int i = 0; i < n; i++)
      for (int j = i; j < n; j++) A(i, j) = p[at++];
   return A;
}

inline Dense unpack_lower(const Vec &p, int n)
{
   Dense A(n);
   size_t at = 0;
   for (int i = 0; i < n; i++)
      for (int j = 0; j <= i; j++) A(i, j) = p[at++];
   return A;
}

// Band rows: n rows of 2m + 1 places, a[i][i-m..i+m], the diagonal in the
// middle; places outside the matrix get `outside`.
inline Vec band_rows(const Dense &A, int m, double outside = 0.0)
{
   const int w = 2 * m + 1;
   Vec b(size_t(A.n) * w, outside);
   for (int i = 0; i < A.n; i++)
      for (int j = i - m; j <= i + m; j++)
         if (j >= 0 && j < A.n) b[size_t(i) * w + m + (j - i)] = A(i, j);
   return b;
}

// Lower band rows: n rows of m + 1 places, a[i][i-m..i], the diagonal last.
inline Vec lower_band_rows(const Dense &A, int m, double outside = 0.0)
{
   const int w = m + 1;
   Vec b(size_t(A.n) * w, outside);
   for (int i = 0; i < A.n; i++)
      for (int j = i - m; j <= i; j++)
         if (j >= 0) b[size_t(i) * w + m - (i - j)] = A(i, j);
   return b;
}

inline std::vector<uint64_t> bits(const Vec &v)
{
   std::vector<uint64_t> b(v.size());
   if (!v.empty()) std::memcpy(b.data(), v.data(), v.size() * sizeof(double));
   return b;
}

inline double max_abs(const Vec &v)
{
   double m = 0.0;
   for (double e : v) m = std::fmax(m, std::fabs(e));
   return m;
}

inline double max_abs_difference(const Vec &u, const Vec &v)
{
   double m = 0.0;
   for (size_t i = 0; i < u.size(); i++) m = std::fmax(m, std::fabs(u[i] - v[i]));
   return m;
}

// The largest row sum of magnitudes (the infinity norm of a matrix).
inline double row_sum_norm(const Dense &A)
{
   double norm = 0.0;
   for (int i = 0; i < A.n; i++) {
      double row = 0.0;
      for (int j = 0; j < A.n; j++) row += std::fabs(A(i, j));
      norm = std::fmax(norm, row);
   }
   return norm;
}

class Random {
public:
   explicit Random(uint64_t seed) : engine_(seed) {}
   double uniform(double lo = -1.0, double hi = 1.0)
   {
      return std::uniform_real_distribution<double>(lo, hi)(engine_);
   }
   Vec vector(int n)
   {
      Vec v(n);
      for (double &e : v) e = uniform();
      return v;
   }
   // An orthogonal Householder reflection I - 2 v v^T / v^T v.
   Dense reflection(int n)
   {
      Vec v = vector(n);
      double vv = 0.0;
      for (double e : v) vv += e * e;
      Dense H(n);
      for (int i = 0; i < n; i++)
         for (int j = 0; j < n; j++) H(i, j) = (i == j ? 1.0 : 0.0) - 2.0 * v[i] * v[j] / vv;
      return H;
   }

private:
   std::mt19937_64 engine_;
};

// Spectrum from 1 down to 1/condition, geometrically spaced.
inline double spectrum(int k, int n, double condition)
{
   return n == 1 ? 1.0 : std::pow(condition, -double(k) / (n - 1));
}

// Symmetric positive definite: Q diag(spectrum) Q^T with Q a product of two
// reflections, symmetrised exactly.
inline Dense spd_matrix(Random &rng, int n, double condition)
{
   const Dense Q = times(rng.reflection(n), rng.reflection(n));
   Dense A(n);
   for (int i = 0; i < n; i++)
      for (int j = 0; j <= i; j++) {
         double s = 0.0;
         for (int k = 0; k < n; k++) s += Q(i, k) * spectrum(k, n, condition) * Q(j, k);
         A(i, j) = A(j, i) = s;
      }
   return A;
}

// General square: P diag(spectrum) Q with P and Q products of reflections.
inline Dense general_matrix(Random &rng, int n, double condition)
{
   Dense D(n);
   for (int k = 0; k < n; k++) D(k, k) = spectrum(k, n, condition);
   const Dense P = times(rng.reflection(n), rng.reflection(n));
   const Dense Q = times(rng.reflection(n), rng.reflection(n));
   return times(times(P, D), Q);
}

// Symmetric positive definite with half band width m: L L^T, where
// L = D (I + N) with D = diag(sqrt(spectrum)) and N strictly lower inside the
// band with row sums below 1/2, so the condition stays within a small factor
// of the one asked for.
inline Dense spd_band_matrix(Random &rng, int n, int m, double condition)
{
   Dense L(n);
   for (int i = 0; i < n; i++) {
      L(i, i) = std::sqrt(spectrum(i, n, condition));
      for (int j = i - m; j < i; j++)
         if (j >= 0) L(i, j) = L(i, i) * rng.uniform() * 0.5 / m;
   }
   Dense A(n);
   for (int i = 0; i < n; i++)
      for (int j = i - m; j <= i; j++)
         if (j >= 0) {
            double s = 0.0;
            for (int k = 0; k <= j; k++) s += L(i, k) * L(j, k);
            A(i, j) = A(j, i) = s;
         }
   return A;
}

}  // namespace solvers_testing

#endif
