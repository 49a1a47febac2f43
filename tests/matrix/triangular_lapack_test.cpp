#include <gtest/gtest.h>

#include <cfloat>

#include "triangular_routines.h"
#include "reference_lapack.h"

using namespace solvers_testing;

namespace {

// Reference packing: column by column, the upper part of column j is
// a[0..j][j], the lower part a[j..n-1][j].
Vec reference_packed(const Dense &T, char uplo)
{
   Vec p;
   for (int j = 0; j < T.n; j++)
      for (int i = uplo == 'U' ? 0 : j; i <= (uplo == 'U' ? j : T.n - 1); i++) p.push_back(T(i, j));
   return p;
}

Dense reference_unpacked(const Vec &p, int n, char uplo)
{
   Dense T(n);
   size_t at = 0;
   for (int j = 0; j < n; j++)
      for (int i = uplo == 'U' ? 0 : j; i <= (uplo == 'U' ? j : n - 1); i++) T(i, j) = p[at++];
   return T;
}

Dense reference_inverse(const Triangular &r, const Dense &T)
{
   const char uplo = r.shape == Shape::Upper ? 'U' : 'L', diag = r.unit ? 'U' : 'N';
   const int n = T.n;
   int info = 0;
   if (r.layout == Layout::Full) {
      Dense columns = transposed(T);
      dtrtri_(&uplo, &diag, &n, columns.a.data(), &n, &info, 1, 1);
      EXPECT_EQ(info, 0);
      Dense inverse = transposed(columns);
      for (int i = 0; i < n; i++)
         for (int j = 0; j < n; j++)
            if (!in_triangle(r, i, j)) inverse(i, j) = 0.0;
      return inverse;
   }
   Vec packed = reference_packed(T, uplo);
   dtptri_(&uplo, &diag, &n, packed.data(), &info, 1, 1);
   EXPECT_EQ(info, 0);
   return reference_unpacked(packed, n, uplo);
}

Vec reference_solution(const Triangular &r, const Dense &T, const Vec &B)
{
   const char uplo = r.shape == Shape::Upper ? 'U' : 'L', diag = r.unit ? 'U' : 'N', trans = 'N';
   const int n = T.n, one = 1;
   int info = 0;
   const Dense columns = transposed(T);
   Vec x = B;
   dtrtrs_(&uplo, &trans, &diag, &n, &one, columns.a.data(), &n, x.data(), &n, &info, 1, 1, 1);
   EXPECT_EQ(info, 0);
   return x;
}

// T = D (I + N), N strictly triangular with entries up to 1/2 in magnitude;
// D spans the condition asked for, with alternating signs.
Dense random_triangular(Random &rng, int n, Shape shape, double condition)
{
   Dense T(n);
   for (int i = 0; i < n; i++) {
      const double d = (i % 2 ? -1.0 : 1.0) * spectrum((i * 5) % n, n, condition);
      for (int j = 0; j < n; j++)
         if (shape == Shape::Upper ? j > i : j < i) T(i, j) = d * 0.5 * rng.uniform();
      T(i, i) = d;
   }
   return T;
}

}  // namespace

// Inverse and solution of every routine against the reference routines, on
// well- and ill-conditioned matrices of orders 1 to 12. The bounds are the
// usual first-order ones, n eps cond(T) in the size of the result.
TEST(TriangularAgainstReference, InversesAndSolutions)
{
   Random rng(2024);
   for (const double condition : {10.0, 1e8}) {
      for (int n = 1; n <= 12; n++) {
         for (const Triangular &r : kRoutines) {
            SCOPED_TRACE(std::string(r.name) + ", n = " + std::to_string(n) +
                         ", condition " + std::to_string(condition));
            Vec stored = store(r, random_triangular(rng, n, r.shape, condition));
            const Dense T = load(r, stored, n);
            const Dense expected = reference_inverse(r, T);
            const double cond = row_sum_norm(T) * row_sum_norm(expected);
            const double tolerance = 4.0 * n * DBL_EPSILON * cond;

            const Vec B = rng.vector(n);
            const Vec x_ref = reference_solution(r, T, B);
            Vec x(n);
            ASSERT_EQ(r.solve(stored.data(), B.data(), x.data(), n), 0);
            EXPECT_LE(max_abs_difference(x, x_ref), tolerance * max_abs(x_ref));

            ASSERT_EQ(r.inverse(stored.data(), n), 0);
            EXPECT_LE(max_abs_difference(load(r, stored, n).a, expected.a),
                      tolerance * max_abs(expected.a));
         }
      }
   }
}
