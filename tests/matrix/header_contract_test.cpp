// Every status, flag and failure form that matrix_routines.h promises, one
// small case each. A row carries the header's own words and the heading of
// the group that says them; the test finds those words in that group of the
// header before it runs the case, so a change of wording and a change of
// behaviour both fail a row that names the claim.
#include <gtest/gtest.h>

#include <float.h>
#include <math.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eigen_residuals.h"
#include "exact_doubles.h"
#include "failing_malloc.h"
#include "matrix_routines.h"
#include "solvers_testing.h"

using solvers_testing::Dense;
using solvers_testing::Vec;

namespace {

// The broken parts of one claim, collected so that a row reports them all.
class Verdict {
public:
   // Adds the description of a broken part only when `kept` is false, each on its own indented
   // line, so a single row can report several failures at once.
   void expect(bool kept, const std::string &what)
   {
      if (!kept) broken_ += "\n  " + what;
   }
   // Overload for gtest predicate results such as the ones `SameVector` and `Same` are compared
   // with here; it keeps the AssertionResult's own message after the description, so a failed
   // comparison also shows what it found.
   void expect(const ::testing::AssertionResult &kept, const std::string &what)
   {
      if (!kept) broken_ += "\n  " + what + ": " + kept.message();
   }
   // A claim holds exactly when no `expect` call has added anything. An empty Verdict therefore
   // counts as kept, so a check that makes no `expect` call always passes.
   bool kept() const { return broken_.empty(); }
   const std::string &broken() const { return broken_; }

private:
   // Accumulated failure text, which starts empty; each entry begins with a newline and two
   // spaces, ready to follow the row's heading in the test's failure message.
   std::string broken_;
};

// One row of the table: the header group that must contain the words, the words themselves, and
// the check that exercises them. The test refuses to run `check` unless `words` is found in
// `group`.
struct Claim {
   const char *group;   // the heading of the header's group
   const char *words;   // what the group's note says
   // Runs the behaviour behind the words and records every broken part in the Verdict it is given;
   // it returns nothing, so all results travel through the Verdict.
   void (*check)(Verdict &);
};

// Lets gtest print a parameter by its claim wording instead of raw bytes when a parameterised test
// is listed or fails.
void PrintTo(const Claim &c, std::ostream *os) { *os << c.words; }

// Outputs are filled with this marker before a call and compared with `Same` afterwards, so a row
// can tell an element the routine wrote from one it left alone.
const double kUnset = tagged_nan(0x5e7);   // an element the routine must not write
// The index counterpart of kUnset, used to prefill `pivot` and `perm` arrays so that unwritten
// slots stay recognisable.
const int kUnsetIndex = -9;

// An n-element vector holding only the marker, used both to prefill outputs and as the expected
// value when nothing may be written.
Vec unset(size_t n) { return Vec(n, kUnset); }

std::string quoted(const std::string &name) { return "\"" + name + "\""; }

// ---- Routines that no module defines -------------------------------------

void choleski_lu_decomposition(Verdict &v)
{
   // [[4, 2], [2, 2]] factors as L00 = sqrt(4) = 2, L10 = 2 / 2 = 1, L11 = sqrt(2 - 1*1) = 1, so
   // both triangles end up as {2, 1, 1, 1}.
   Vec A = {4, 2, 2, 2};
   v.expect(Choleski_LU_Decomposition(A.data(), 2) == 0, "positive definite gives 0");
   v.expect(SameVector(A, {2, 1, 1, 1}), "L and its mirror");
   Vec semi = {4, 2, 2, 1};
   // Here the second diagonal value is 1 - 1*1 = 0 before its root, so the routine stops after
   // column 0. Element 3 keeps its input 1, which happens to equal what a full factor would hold
   // there.
   v.expect(Choleski_LU_Decomposition(semi.data(), 2) == -1,
            "a zero value before the root gives -1");
   v.expect(SameVector(semi, {2, 1, 1, 1}), "the first column is factored, the rest left");
}

void choleski_lu_inverse(Verdict &v)
{
   // The inverse of [[4, 2], [2, 2]]: the determinant is 8 - 4 = 4, so A^-1 = [[2, -2], [-2, 4]] /
   // 4 = [[0.5, -0.5], [-0.5, 1]].
   Vec LU = {2, 1, 1, 1};   // the factor of [[4, 2], [2, 2]]
   v.expect(Choleski_LU_Inverse(LU.data(), 2) == 0, "a nonzero diagonal gives 0");
   v.expect(SameVector(LU, {0.5, -0.5, -0.5, 1}), "the inverse of A in all elements");
   // The zero at element 3 is the second diagonal of the factor; comparing S with its copy
   // afterwards checks that the test comes before any write.
   const Vec singular = {2, 1, 1, 0};
   Vec S = singular;
   v.expect(Choleski_LU_Inverse(S.data(), 2) == -1, "a zero diagonal gives -1");
   v.expect(SameVector(S, singular), "nothing written");
}

void gaussian_elimination(Verdict &v)
{
   // With partial pivoting row 1 (|2| > |1|) leads, so B becomes {3, 1}. Eliminating with factor
   // 0.5 gives B[1] = 1 - 1.5 = -0.5, and A's second row becomes 0, 0, the zero pivot.
   Vec A = {1, 2, 2, 4}, B = {1, 3};
   v.expect(Gaussian_Elimination(A.data(), 2, B.data(), 1) == -1, "a zero pivot gives -1");
   v.expect(SameVector(B, {3, -0.5}), "B exchanged and reduced up to the zero pivot");
}

// ---- Hessenberg reductions -------------------------------------------------

void hessenberg_allocation_fails(Verdict &v)
{
   // A fixed pseudo-random 3 by 3 matrix, so every run of the row sees the same input; A0 keeps
   // the original for the untouched comparisons.
   const Matrix A0 = Random_Matrix(3, 7);
   Matrix A = A0;
   Vec S = unset(9);
   {
      // While this guard lives, the row expects exactly one allocation request and a -1 status. It
      // is scoped so that the later comparisons run outside it.
      FailingMalloc none(0);
      v.expect(Hessenberg_Form_Elementary(A.data(), S.data(), 3) == -1, "elementary gives -1");
      v.expect(none.calls() == 1, "elementary asks for one work array");
   }
   v.expect(SameVector(A, A0), "elementary leaves A untouched");
   v.expect(SameVector(S, unset(9)), "elementary leaves S untouched");
   {
      FailingMalloc none(0);
      v.expect(Hessenberg_Form_Orthogonal(A.data(), S.data(), 3) == -1, "orthogonal gives -1");
      v.expect(none.calls() == 1, "orthogonal asks for one work array");
   }
   v.expect(SameVector(A, A0), "orthogonal leaves A untouched");
   // Unlike the elementary routine, the orthogonal one is expected to have set S to the 3 by 3
   // identity before its allocation failed.
   v.expect(SameVector(S, {1, 0, 0, 0, 1, 0, 0, 0, 1}), "orthogonal leaves the identity in S");
}

void hessenberg_small(Verdict &v)
{
   // Both routines share one signature, which lets the initializer list hold them as one
   // function-pointer type.
   for (auto reduce : {Hessenberg_Form_Elementary, Hessenberg_Form_Orthogonal})
      for (int n : {1, 2}) {
         const Matrix A0 = Random_Matrix(n, 3);
         Matrix A = A0;
         Vec S = unset(n * n);
         // A guard here means any allocation attempt would fail and turn the 0 into -1, so a 0
         // status also shows that n = 1 and 2 allocate nothing.
         FailingMalloc none(0);
         v.expect(reduce(A.data(), S.data(), n) == 0,
                  "n = " + std::to_string(n) + " gives 0 without allocating");
         v.expect(SameVector(A, A0), "A untouched");
         v.expect(SameVector(S, n == 1 ? Vec{1} : Vec{1, 0, 0, 1}), "S the identity");
      }
}

// ---- Double-shift QR and eigenvectors --------------------------------------

struct QR {
   // H is reduced in place, and S starts as the identity and gathers the transformations; er and
   // ei receive real and imaginary parts and start as markers.
   Matrix H, S;
   Vec er, ei;
   int status;
   // Runs QR_Hessenberg_Matrix during construction, so each instance is a finished run whose
   // status and outputs can be inspected.
   QR(const Matrix &H0, int n, int max_iterations) : H(H0), S(n * n), er(unset(n)), ei(unset(n))
   {
      Identity_Matrix(S.data(), n);
      status = QR_Hessenberg_Matrix(H.data(), S.data(), er.data(), ei.data(), n, max_iterations);
   }
   // Copies column j of the row-major n by n S, element (i, j) sitting at i * n + j.
   Vec column(int j, int n) const
   {
      Vec c(n);
      for (int i = 0; i < n; i++) c[i] = S[i * n + j];
      return c;
   }
};

void qr_zero_discriminant_values(Verdict &v)
{
   // Trace 3, determinant 2 + 0.25 = 2.25; the discriminant (3/2)^2 - 2.25 is exactly 0, so both
   // eigenvalues are 1.5.
   const Matrix H = {1, 1, -0.25, 2};   // the double eigenvalue 1.5
   QR r(H, 2, 30);
   v.expect(r.status == 0, "status 0");
   v.expect(SameVector(r.er, {1.5, 1.5}), "the double eigenvalue twice");
   v.expect(SameVector(r.ei, {+0.0, +0.0}), "imaginary parts +0.0 and +0.0");
   // Left unrotated, the block's subdiagonal element went unread and the
   // first column was no eigenvector.
   v.expect(Relative_Eigen_Residual(H, r.S, r.er.data(), r.ei.data(), 2) < 1e-15,
            "rotated: every column an eigenvector");
}

void qr_zero_discriminant_columns(Verdict &v)
{
   // k = 1 picks the 2 by 2 block at rows and columns 1 and 2, which is the same block as in the
   // previous row, [[1, 1], [-0.25, 2]], placed inside a 4 by 4 Hessenberg matrix.
   const int n = 4, k = 1;   // the block at rows 1, 2 holds the double eigenvalue 1.5
   QR r({5, 1, 2, 3, 0, 1, 1, 1, 0, -0.25, 2, 1, 0, 0, 0, 7}, n, 30);
   v.expect(r.status == 0, "status 0");
   // Every 2 by 2 minor first[i]*second[l] - first[l]*second[i] must vanish relative to the
   // product of the largest magnitudes f and s; that is the test for the two columns being
   // parallel.
   const Vec first = r.column(k, n), second = r.column(k + 1, n);
   const double f = Largest_Magnitude(first), s = Largest_Magnitude(second);
   for (int i = 0; i < n; i++)
      for (int l = 0; l < n; l++)
         v.expect(fabs(first[i] * second[l] - first[l] * second[i]) <= 1e-13 * f * s,
                  "parallel in components " + std::to_string(i) + ", " + std::to_string(l));
   // The second column's largest magnitude must exceed the first's by a factor of more than 2^30.
   v.expect(s > 0x1p30 * f, "the second much longer");
}

void qr_complex_pair(Verdict &v)
{
   // Trace 2 and determinant 1 + 1 = 2 give (2 ± sqrt(4 - 8)) / 2 = 1 ± i.
   const Matrix H = {1, 1, -1, 1};   // 1 + i and 1 - i
   QR r(H, 2, 30);
   v.expect(r.status == 0, "status 0");
   v.expect(SameVector(r.er, {1, 1}), "equal real parts");
   v.expect(r.ei[0] > 0.0 && r.ei[1] == -r.ei[0],
            "positive imaginary part first, its negative second");
   // The residual reads columns j and j + 1 as the real and imaginary part.
   v.expect(Relative_Eigen_Residual(H, r.S, r.er.data(), r.ei.data(), 2) < 1e-15,
            "columns j, j + 1 the parts of eigenvalue j's eigenvector");
}

// The bottom row splits off at once; the cyclic block above needs more steps.
const Matrix kSlowTop = {0, 0, 1, 5, 1, 0, 0, 6, 0, 1, 0, 7, 0, 0, 0, 2};

void qr_iteration_limit(Verdict &v)
{
   // Rebuilt from scratch for each limit. A temporary QR is enough because only the status is
   // read.
   v.expect(QR(kSlowTop, 4, 1).status == -1, "one step is not enough: -1");
   v.expect(QR(kSlowTop, 4, 30).status == 0, "thirty steps are: 0");
}

void qr_failure_leaves(Verdict &v)
{
   QR r(kSlowTop, 4, 1);
   v.expect(r.status == -1, "status -1");
   // Position 3 holds 2 because element (3, 2) of kSlowTop is zero. The other three stay markers,
   // since the failing block is rows 0 to 2.
   v.expect(SameVector(r.er, {kUnset, kUnset, kUnset, 2}) &&
               SameVector(r.ei, {kUnset, kUnset, kUnset, 0}),
            "only the eigenvalue split off before the failing block is written");
   // A0 * S = S * H for the Hessenberg part of the H reached: a step leaves
   // work values further below the diagonal, where H is never read.
   Matrix hessenberg = r.H;
   // Clears (2, 0), (3, 0) and (3, 1), the elements below the subdiagonal, so that only the
   // Hessenberg part of the reached H enters S * H.
   for (int i = 2; i < 4; i++)
      for (int j = 0; j < i - 1; j++) hessenberg[i * 4 + j] = 0.0;
   const Matrix left = Product(kSlowTop, r.S, 4), right = Product(r.S, hessenberg, 4);
   double worst = 0.0;
   // Largest absolute difference over all 16 elements of the two products; a single bound then
   // covers the whole similarity.
   for (int i = 0; i < 16; i++) worst = std::max(worst, fabs(left[i] - right[i]));
   v.expect(worst < 1e-14, "S the transformation so far: A0 * S = S * H");
}

void qr_no_steps(Verdict &v)
{
   // Upper triangular with eigenvalues 2 and 3, so a run with any positive limit could finish
   // without a step. With a limit of 0 the row still expects -1.
   const Matrix H0 = {2, 1, 0, 3};   // already triangular: would need no step
   QR r(H0, 2, 0);
   v.expect(r.status == -1, "max_iterations 0 gives -1");
   v.expect(SameVector(r.H, H0) && SameVector(r.S, {1, 0, 0, 1}), "H and S untouched");
   v.expect(SameVector(r.er, unset(2)) && SameVector(r.ei, unset(2)), "no eigenvalue written");
}

void qr_no_allocation(Verdict &v)
{
   // The whole 30-step run happens inside the guard, and both a 0 status and no recorded request
   // are required.
   FailingMalloc none(0);
   QR r(kSlowTop, 4, 30);
   v.expect(r.status == 0 && none.calls() == 0, "a full run asks for no memory");
}

// ---- Balancing -------------------------------------------------------------

struct Balanced {
   Matrix A;
   Vec scale;
   std::vector<int> perm;
   // perm gets n + 2 slots because low and high are stored at perm[n] and perm[n + 1]; all slots
   // start as kUnsetIndex.
   Balanced(const Matrix &A0, int n) : A(A0), scale(unset(n)), perm(n + 2, kUnsetIndex)
   {
      Balance_Matrix(A.data(), scale.data(), perm.data(), n);
   }
};

bool power_of_two(double x)
{
   int e;
   return isfinite(x) && frexp(x, &e) == 0.5;
}

void balance_exact(Verdict &v)
{
   const int n = 3;
   Matrix A0 = Random_Matrix(n, 11);
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) A0[i * n + j] = ldexp(A0[i * n + j], 20 * (i - j));
   Balanced b(A0, n);
   // Identity exchanges with low 0 and high 2, so the whole matrix is one block and positions are
   // compared unmoved.
   v.expect(b.perm == std::vector<int>({0, 1, 2, 0, 2}), "no exchanges");
   for (double s : b.scale) v.expect(power_of_two(s), "a power of two: " + std::to_string(s));
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
         v.expect(Same(b.A[i * n + j], A0[i * n + j] * b.scale[j] / b.scale[i]),
                  "element " + std::to_string(i) + ", " + std::to_string(j) + " exactly D^-1 A D");
}

// Adds the DBL_MIN floor that power_of_two lacks, rejecting subnormal factors such as 2^-1050.
bool normal_power_of_two(double x) { return power_of_two(x) && x >= DBL_MIN; }

void balance_factor_range(Verdict &v)
{
   // Unbounded, the factor of position 0 fell to 0.0: the back transform
   // then zeroed row 0 of every eigenvector.
   const int n = 3;
   // The elements span roughly 2^-600 to 2^500, so unbounded balancing would push one factor past
   // the normal range.
   const Matrix A0 = {0x1.cp-500, 0x1.ep-600, 0, 0x1p-200, 0, 0, 0, 0x1.ap+500, 0x1.ep-100};
   Balanced b(A0, n);
   std::vector<int> e(n);
   for (int i = 0; i < n; i++) {
      v.expect(normal_power_of_two(b.scale[i]),
               "factor " + std::to_string(i) + " a normal power of two");
      // Records each factor's frexp exponent; for s = 2^k it is k + 1, so e[j] - e[i] = k_j - k_i.
      frexp(b.scale[i], &e[i]);
   }
   // The factor must sit within 42 powers of two of DBL_MIN (2^-1022) without going below it.
   v.expect(b.scale[0] < 0x1p-980, "position 0 scaled down close to 2^-1022");
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
         v.expect(Same(b.A[i * n + j], ldexp(A0[i * n + j], e[j] - e[i])),
                  "element " + std::to_string(i) + ", " + std::to_string(j) + " exactly D^-1 A D");
}

void balance_underflow(Verdict &v)
{
   const int n = 3;
   const Matrix A0 = {0, 0x1p-600, 0x1p-600, 0x1p-600, 0, 0, 0, 0x1p600, 0};
   Balanced b(A0, n);
   for (double s : b.scale) v.expect(normal_power_of_two(s), "every factor a normal power of two");
   int e0, e1;
   frexp(b.scale[0], &e0);
   frexp(b.scale[1], &e1);
   // With s0 = 2^k0 and s1 = 2^k1, element (0, 1) of D^-1 A D is 2^-600 * 2^(k1 - k0), and e1 - e0
   // = k1 - k0.
   const int exponent = -600 + e1 - e0;   // of element (0, 1) in D^-1 A D
   // DBL_MIN_EXP is -1021, so passing this puts the exact value at 2^-1021 or above, inside the
   // normal range.
   v.expect(exponent >= DBL_MIN_EXP,
            "the exact element (0, 1), 2^" + std::to_string(exponent) + ", is normal");
   // Although the exact result is normal, the stored element is 0.0: the case the header describes
   // as lost to an intermediate scaling.
   v.expect(b.A[1] == 0.0, "yet it is lost");
}

void balance_empty_sum(Verdict &v)
{
   // Column 2 is never examined, so position 2 stays in the block with an
   // empty column sum.
   Balanced b({1, 2, 0, 3, 4, 0, 5, 6, 7}, 3);
   // perm[3] is low and perm[4] is high; low 0 and high 2 mean position 2 was not isolated.
   v.expect(b.perm[3] == 0 && b.perm[4] == 2, "position 2 inside the block");
   v.expect(b.scale[2] == 1.0, "its factor 1.0");
   v.expect(b.A[8] == 7.0, "its diagonal kept");
}

void balance_perm(Verdict &v)
{
   // Row 1 is isolated and moves to the bottom.
   Balanced b({1, 2, 3, 0, 5, 0, 7, 8, 9}, 3);
   // Rows [[1, 2, 3], [0, 5, 0], [7, 8, 9]]: row 1 has zero off-diagonals, so it is exchanged with
   // position 2, which leaves perm[2] = 1, low 0 and high 1.
   v.expect(b.perm == std::vector<int>({0, 1, 1, 0, 1}),
            "perm[2] = 1, the others themselves, low 0, high 1");
   // After exchanging rows and columns 1 and 2, the old row [0, 5, 0] reads [0, 0, 5] in the last
   // row.
   v.expect(SameVector({b.A[6], b.A[7], b.A[8]}, {0, 0, 5}), "the isolated row last");
   v.expect(SameVector(b.scale, {1, 1, 1}), "a balanced block unscaled");
}

void balance_no_allocation(Verdict &v)
{
   FailingMalloc none(0);
   Balanced b(Random_Matrix(4, 5), 4);
   v.expect(none.calls() == 0, "asks for no memory");
}

// ---- Equilibration ---------------------------------------------------------

using CVec = std::vector<double _Complex>;

// Complex copy of a real vector with zero imaginary parts, so the complex routines can be fed the
// same values as the real ones.
CVec complex_of(const Vec &re)
{
   CVec z;
   for (double x : re) z.push_back(cx(x, 0.0));
   return z;
}

void equilibrate_ranges(Verdict &v)
{
   const int n = 3;
   // Row 1 and column 1 are entirely zero, and columns 0 and 2 have largest magnitudes 3 and 100
   // before scaling.
   const Vec A0 = {3, 0, 100, 0, 0, 0, 0.25, 0, 7};   // row 1 and column 1 empty
   Vec A = A0, r = unset(n), c = unset(n);
   v.expect(Equilibrate_Matrix(A.data(), n, n, r.data(), c.data()) == 0, "real: flag 0");
   CVec Z = complex_of(A0);
   Vec zr = unset(n), zc = unset(n);
   v.expect(Equilibrate_CMatrix(Z.data(), n, n, zr.data(), zc.data()) == 0, "complex: flag 0");
   v.expect(r[1] == 1.0 && c[1] == 1.0, "1.0 for the empty row and column");
   // The complex run works on its own copy and its own factor vectors, so equal factors show that
   // both routines reach the same decisions.
   v.expect(SameVector(zr, r) && SameVector(zc, c), "the complex routine finds the same factors");
   for (int j : {0, 2}) {
      double largest = 0.0;
      for (int i = 0; i < n; i++) largest = std::max(largest, fabs(A[i * n + j]));
      // Only nonempty columns are checked; the empty column 1 has largest magnitude 0.
      v.expect(largest >= 0.5 && largest < 1.0, "column " + std::to_string(j) + " in [0.5, 1)");
   }
   for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
         // Exact equality holds because the factors are expected to be powers of two; it also
         // confirms the row factor is applied on the left and the column factor on the right.
         v.expect(Same(A[i * n + j], r[i] * A0[i * n + j] * c[j]), "D_r * A * D_c exactly");
         v.expect(Same(__real__ Z[i * n + j], A[i * n + j]), "complex scaled alike");
      }
}

void equilibrate_underflow(Verdict &v)
{
   // A 1 by 2 matrix whose second element, 2^-1030, is already subnormal. It is scaled, and the
   // row expects flag 1.
   Vec A = {1, 0x1p-1030}, r(1), c(2);
   v.expect(Equilibrate_Matrix(A.data(), 1, 2, r.data(), c.data()) == 1, "real matrix: 1");
   CVec Z = complex_of({1, 0x1p-1030});
   v.expect(Equilibrate_CMatrix(Z.data(), 1, 2, r.data(), c.data()) == 1, "complex matrix: 1");
   for (auto apply : {Equilibrate_Right_Hand_Side, Unequilibrate_Solution}) {
      // 2^-1000 times 2^-100 is 2^-1100, below the smallest normal double, so each routine should
      // report 1.
      Vec b = {0x1p-1000};
      const Vec factor = {0x1p-100};
      v.expect(apply(b.data(), factor.data(), 1) == 1, "real vector: 1");
   }
   for (auto apply : {Equilibrate_CRight_Hand_Side, Unequilibrate_CSolution}) {
      CVec b = {cx(1, 0x1p-1000)};
      const Vec factor = {0x1p-100};
      v.expect(apply(b.data(), factor.data(), 1) == 1, "complex vector: 1");
   }
}

void equilibrate_tiny_line(Verdict &v)
{
   // Row 0's only nonzero, 2^-1060, lies below 2^-1022, so the line is all below the normal range
   // and should get 2^1021.
   const Vec A0 = {0x1p-1060, 0, 0, 1};
   Vec A = A0, r(2), c(2);
   // The status is not checked here; only the factor chosen for the tiny row matters.
   Equilibrate_Matrix(A.data(), 2, 2, r.data(), c.data());
   v.expect(r[0] == 0x1p1021, "real: row 0 gets 2^1021");
   CVec Z = complex_of(A0);
   Equilibrate_CMatrix(Z.data(), 2, 2, r.data(), c.data());
   v.expect(r[0] == 0x1p1021, "complex: row 0 gets 2^1021");
}

void equilibrate_overflow_vector(Verdict &v)
{
   // Factor 2^100 meets element 2^1000 at position 1, giving 2^1100, past the double range;
   // positions 0 and 2 get harmless factor 2.
   const Vec factor = {2, 0x1p100, 2};
   for (auto apply : {Equilibrate_Right_Hand_Side, Unequilibrate_Solution}) {
      Vec b = {1, 0x1p1000, 3};
      v.expect(apply(b.data(), factor.data(), 3) == 2, "real: 2");
      // b[0] doubled to 2, b[1] and b[2] as given: the routine stopped at position 1 before
      // writing it.
      v.expect(SameVector(b, {2, 0x1p1000, 3}), "real: the element before scaled, the rest not");
   }
   for (auto apply : {Equilibrate_CRight_Hand_Side, Unequilibrate_CSolution}) {
      CVec b = {cx(1, 1), cx(1, 0x1p1000), cx(3, 3)};
      v.expect(apply(b.data(), factor.data(), 3) == 2, "complex: 2");
      // The overflow comes from the imaginary part 2^1000 of element 1, so element 1's imaginary
      // part and element 2's real part must be unchanged.
      v.expect(Same(__real__ b[0], 2) && Same(__imag__ b[1], 0x1p1000) && Same(__real__ b[2], 3),
               "complex: the element before scaled, the rest not");
   }
}

void equilibrate_overflow_cmatrix(Verdict &v)
{
   // Row 1 holds a modulus above the double range.
   CVec Z = {cx(3, 0), cx(1, 0), cx(DBL_MAX, DBL_MAX), cx(1, 0), cx(5, 0), cx(1, 0)};
   // Copy for checking that rows 1 and 2, from the overflowing row on, are left bit for bit.
   const CVec Z0 = Z;
   Vec r = unset(3), c = unset(2);
   v.expect(Equilibrate_CMatrix(Z.data(), 3, 2, r.data(), c.data()) == 2, "flag 2");
   // Row 0's largest magnitude is 3; the factor 0.25 brings it to 0.75 in [0.5, 1), and the 1
   // becomes 0.25.
   v.expect(Same(__real__ Z[0], 0.75) && Same(__real__ Z[1], 0.25) && r[0] == 0.25, "row 0 scaled");
   bool rest = true;
   for (int k = 2; k < 6; k++)
      rest = rest && Same(__real__ Z[k], __real__ Z0[k]) && Same(__imag__ Z[k], __imag__ Z0[k]);
   v.expect(rest, "rows 1 and 2 as they were");
   // r[1] is not checked; r[2] and both column factors must still be markers.
   v.expect(Same(r[2], kUnset) && SameVector(c, unset(2)), "later row factor and c unwritten");
}

void equilibrate_flag_three(Verdict &v)
{
   // Element 0 gives 2^-1100 (flag 1) and element 1 gives 2^1100 (flag 2). Together they make 3,
   // so the routine must go on after the underflow and report both.
   Vec b = {0x1p-1000, 0x1p1000};
   const Vec factor = {0x1p-100, 0x1p100};
   v.expect(Equilibrate_Right_Hand_Side(b.data(), factor.data(), 2) == 3,
            "vector: underflow then overflow gives 3");
   // Row 0 holds a subnormal 2^-1030 and row 1 a modulus beyond DBL_MAX, giving one underflow and
   // one overflow in the same matrix.
   CVec Z = {cx(1, 0), cx(0x1p-1030, 0), cx(DBL_MAX, DBL_MAX), cx(1, 0)};
   Vec r(2), c(2);
   v.expect(Equilibrate_CMatrix(Z.data(), 2, 2, r.data(), c.data()) == 3, "complex matrix: 3");
   // The same mix of DBL_MAX and a subnormal in the real routine must give 1, since 2 is never
   // among its results.
   Vec A = {DBL_MAX, 0x1p-1030};
   v.expect(Equilibrate_Matrix(A.data(), 1, 2, r.data(), c.data()) == 1,
            "real matrix: no more than 1");
}

// ---- Vector and matrix norms -----------------------------------------------

void max_norm_2d_nan(Verdict &v)
{
   // The expectations follow the header's pick(|v[0]|, |v[1]|) form, which depends on where the
   // NaN sits.
   const Vec first = {NAN, -3}, second = {-3, NAN}, both = {NAN, NAN};
   v.expect(Same(Vector_Max_Norm_2d(first.data()), 3), "NaN in v[0] alone gives |v[1]|");
   v.expect(isnan(Vector_Max_Norm_2d(second.data())), "NaN in v[1] gives NaN");
   v.expect(isnan(Vector_Max_Norm_2d(both.data())), "NaN in both gives NaN");
}

void general_maxima_skip_nan(Verdict &v)
{
   for (const Vec &u : {Vec{NAN, -2, 1}, Vec{-2, 1, NAN}})
      v.expect(Same(Vector_Max_Norm(u.data(), 3), 2), "Vector_Max_Norm");
   const Vec x = {NAN, -2, 1}, y = {0, 0, 0};
   v.expect(Same(Vector_Max_Norm_Metric(x.data(), y.data(), 3), 2), "Vector_Max_Norm_Metric");
   const CVec z = {cx(3, 4), cx(NAN, 0)};
   v.expect(Same(CVector_Max_Norm(z.data(), 2), 5), "CVector_Max_Norm");
   // Row sums are NaN and |2| + |3| = 5, column sums NaN and |1| + |3| = 4; once the NaN is
   // skipped, the maxima are 5 and 4.
   const Vec A = {NAN, 1, 2, 3};   // row and column 0 sum to NaN
   v.expect(Same(Matrix_Max_Norm(A.data(), 2), 5), "Matrix_Max_Norm");
   v.expect(Same(Matrix_L1_Norm(A.data(), 2), 4), "Matrix_L1_Norm");
}

void l2_without_scaling(Verdict &v)
{
   // 2^600 squared is 2^1200, beyond the double range, so a norm that does not scale becomes
   // infinite although the true value 2^600 fits.
   const Vec u = {0x1p600, 0, 0, 0};
   v.expect(Vector_L2_Norm(u.data(), 2) == INFINITY, "Vector_L2_Norm");
   v.expect(Matrix_E_Norm(u.data(), 2) == INFINITY, "Matrix_E_Norm");
   const CVec z = {cx(0, 0x1p600)};
   v.expect(CVector_L2_Norm(z.data(), 1) == INFINITY, "CVector_L2_Norm");
}

// ---- Real vector operations ------------------------------------------------

void canonical_basis(Verdict &v)
{
   Vec u = unset(3);
   Canonical_Basis_Vector(u.data(), 1, 3);
   v.expect(SameVector(u, {0, 1, 0}), "i inside");
   // With i = n = 3 the index is past the end, so the vector is only cleared; this also checks the
   // earlier 1.0 at position 1 is overwritten.
   Canonical_Basis_Vector(u.data(), 3, 3);
   v.expect(SameVector(u, {0, 0, 0}), "i outside: zeros only");
   Vec one = unset(1);
   // For n = 1 the single element is 1.0 even though i = 5 is outside.
   Canonical_Basis_Vector(one.data(), 5, 1);
   v.expect(SameVector(one, {1}), "n = 1 whatever i");
}

// ---- Gauss, Doolittle and Crout solvers ------------------------------------

void gauss_status(Verdict &v)
{
   // A complex copy of the singular [[1, 2], [2, 4]]; the second row is twice the first.
   CVec A = complex_of({1, 2, 2, 4}), B = complex_of({1, 1});
   v.expect(cGaussian_Elimination(A.data(), 2, B.data()) == -1, "complex, singular: -1");
   Vec aug = {1, 2, 1, 2, 4, 1};
   v.expect(Gaussian_Elimination_Aux(aug.data(), 2, 3) == -1, "augmented, singular: -1");
   // Augmented rows [2, 0 | 4] and [0, 4 | 2] solve to x = {2, 0.5}, which the routine leaves in
   // column 2 at indices 2 and 5.
   Vec good = {2, 0, 4, 0, 4, 2};
   v.expect(Gaussian_Elimination_Aux(good.data(), 2, 3) == 0, "augmented, regular: 0");
   v.expect(good[2] == 2.0 && good[5] == 0.5, "the solution in the last column");
}

// Pairs a decomposition with its matching solve, so each row can run the same case against both
// the Doolittle and the Crout variants.
struct Pivoting {
   const char *name;
   int (*decompose)(double *, int *, int);
   int (*solve)(const double *, double *, const int *, double *, int);
};

// One entry per variant; the name is only used to label messages and to pick which factor carries
// the unit diagonal.
const Pivoting kPivoting[] = {
   {"Doolittle", Doolittle_LU_Decomposition_with_Pivoting, Doolittle_LU_with_Pivoting_Solve},
   {"Crout", Crout_LU_Decomposition_with_Pivoting, Crout_LU_with_Pivoting_Solve},
};

void decomposition_stops(Verdict &v)
{
   for (const Pivoting &p : kPivoting) {
      // Step 0 exchanges rows 0 and 2; column 1 is then zero below row 0.
      Vec A = {1, 2, 3, 2, 4, 7, 4, 8, 1};
      // Prefilled with kUnsetIndex so that a slot the decomposition never reaches stays visibly
      // unwritten.
      std::vector<int> pivot(3, kUnsetIndex);
      v.expect(p.decompose(A.data(), pivot.data(), 3) == -1, std::string(p.name) + ": -1");
      // Rows [1, 2, 3], [2, 4, 7], [4, 8, 1]: step 0 pivots on 4 (row 2), and the eliminated
      // column 1 below row 0 is 4 - 0.5*8 = 0 and 2 - 0.25*8 = 0, so step 1 records 1 and stops.
      v.expect(pivot == std::vector<int>({2, 1, kUnsetIndex}),
               std::string(p.name) + ": pivot up to step 1");
      v.expect(A[0] == 4.0, std::string(p.name) + ": step 0 done");
   }
}

void decomposition_pivots(Verdict &v)
{
   // A nonsingular matrix, determinant 1*2 - 2*(-2) + 3*(-3) = -3, so the decomposition should
   // complete.
   const Dense A0(3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
   for (const Pivoting &p : kPivoting) {
      Dense F = A0;
      std::vector<int> pivot(3, kUnsetIndex);
      v.expect(p.decompose(F.a.data(), pivot.data(), 3) == 0, std::string(p.name) + ": 0");
      Dense PA = A0;
      for (int i = 0; i < 3; i++) {
         v.expect(pivot[i] >= i && pivot[i] < 3, std::string(p.name) + ": pivot[i] >= i");
         // Applies the recorded exchanges in order 0, 1, 2 to a copy of A0, rebuilding P * A the
         // same way the pivots were chosen.
         for (int k = 0; k < 3; k++) std::swap(PA(i, k), PA(pivot[i], k));
      }
      // Doolittle keeps the unit diagonal in L and Crout keeps it in U. The other factor takes the
      // stored diagonal, and the unit one has its diagonal set to 1.0 below.
      const bool unit_lower = std::string(p.name) == "Doolittle";
      Dense L(3), U(3);
      for (int i = 0; i < 3; i++)
         for (int j = 0; j < 3; j++) {
            if (i > j || (i == j && !unit_lower)) L(i, j) = F(i, j);
            if (i < j || (i == j && unit_lower)) U(i, j) = F(i, j);
         }
      for (int i = 0; i < 3; i++) (unit_lower ? L : U)(i, i) = 1.0;
      const Dense LU = solvers_testing::times(L, U);
      double worst = 0.0;
      for (size_t k = 0; k < 9; k++) worst = std::max(worst, fabs(LU.a[k] - PA.a[k]));
      v.expect(worst < 1e-14, std::string(p.name) + ": P * A = L * U");
   }
}

// A factor whose last diagonal element is zero, with row 0 exchanged for 1.
const Vec kZeroLastDiagonal = {2, 1, 0.5, 0};
// pivot[0] = 1 exchanges rows 0 and 1, and pivot[1] = 1 leaves row 1 in place.
const std::vector<int> kExchange = {1, 1};

void solve_zero_diagonal(Verdict &v)
{
   for (const Pivoting &p : kPivoting) {
      Vec B = {5, 7}, x = unset(2);
      v.expect(p.solve(kZeroLastDiagonal.data(), B.data(), kExchange.data(), x.data(), 2) == -1,
               std::string(p.name) + ": -1");
      // The -1 is not enough on its own: x[0] must no longer be the marker, showing the solve left
      // intermediate values behind.
      v.expect(!Same(x[0], kUnset), std::string(p.name) + ": x holds values");
   }
}

void solve_restores_b(Verdict &v)
{
   for (const Pivoting &p : kPivoting) {
      // [[0, 1], [1, 0]] can only be factored after an exchange, so the solve has to permute B.
      Vec F = {0, 1, 1, 0};
      std::vector<int> pivot(2);
      p.decompose(F.data(), pivot.data(), 2);
      Vec B = {5, 7}, x = unset(2);
      v.expect(p.solve(F.data(), B.data(), pivot.data(), x.data(), 2) == 0,
               std::string(p.name) + ": 0");
      // The system reads x1 = 5 and x0 = 7, so the solution is {7, 5}.
      v.expect(SameVector(x, {7, 5}), std::string(p.name) + ": the solution");
      v.expect(SameVector(B, {5, 7}), std::string(p.name) + ": B restored after 0");
      Vec C = {5, 7};
      p.solve(kZeroLastDiagonal.data(), C.data(), kExchange.data(), x.data(), 2);
      // The failing factor from the previous row: B must come back in its given order after a -1
      // as well.
      v.expect(SameVector(C, {5, 7}), std::string(p.name) + ": B restored after -1");
   }
}

// ---- Symmetric tridiagonalisation and QL -----------------------------------

const Dense kSymmetric(3, {4, 1, 2, 1, 3, 0.5, 2, 0.5, 1});

struct Tridiagonal {
   Vec d, e, Q;
   int status;
   // The selector is passed through untouched, and every output starts as markers so a rejected
   // selector can be seen to write nothing.
   Tridiagonal(const Vec &A, int storage_class) : d(unset(3)), e(unset(3)), Q(unset(9))
   {
      status =
         Tridiagonalize_Symmetric_Matrix(A.data(), storage_class, d.data(), e.data(), Q.data(), 3);
   }
};

void tridiagonal_bad_selector(Verdict &v)
{
   Tridiagonal t(kSymmetric.a, 2);
   v.expect(t.status == -1, "selector 2 gives -1");
   v.expect(SameVector(t.d, unset(3)) && SameVector(t.e, unset(3)) && SameVector(t.Q, unset(9)),
            "nothing written");
}

void tridiagonal_storages(Verdict &v)
{
   Vec full = kSymmetric.a;
   // Indices 1, 2 and 5 are (0, 1), (0, 2) and (1, 2), the strict upper triangle; any read of them
   // would turn the results into NaN.
   full[1] = full[2] = full[5] = NAN;   // the strict upper triangle is not read
   Tridiagonal f(full, 0), u(solvers_testing::pack_upper(kSymmetric), 1),
      l(solvers_testing::pack_lower(kSymmetric), -1);
   // The packed copies are made from the NaN-free kSymmetric, so equal outputs show that all three
   // storage forms describe the same matrix.
   v.expect(f.status == 0 && u.status == 0 && l.status == 0, "selectors 0, 1, -1 give 0");
   v.expect(!isnan(f.d[0] + f.d[1] + f.d[2] + f.e[1] + f.e[2]), "full: the upper triangle unread");
   v.expect(SameVector(u.d, f.d) && SameVector(u.e, f.e) && SameVector(u.Q, f.Q),
            "packed upper as full");
   v.expect(SameVector(l.d, f.d) && SameVector(l.e, f.e) && SameVector(l.Q, f.Q),
            "packed lower as full");
}

void ql_sweeps_run_out(Verdict &v)
{
   // 5 stands alone; the block below it needs more than one sweep.
   for (int sweeps : {1, 30}) {
      // U starts as the identity, and the two sweep counts share one input so that only the limit
      // differs.
      Vec d = {5, 1, 2}, e = {0, 0, 1, 0};
      Vec U = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      const int status = QL_Tridiagonal_Symmetric_Matrix(d.data(), e.data(), U.data(), 3, sweeps);
      // One sweep is expected to give -1 and thirty to give 0, while d[0] = 5 stays found in both
      // runs.
      v.expect(status == (sweeps == 1 ? -1 : 0), std::to_string(sweeps) + " sweeps: status");
      v.expect(d[0] == 5.0,
               std::to_string(sweeps) + " sweeps: the eigenvalue standing alone found");
   }
}

// ---- Givens bisection ------------------------------------------------------

void givens_allocation_fails(Verdict &v)
{
   const Vec d = {1, 2, 3};
   // e[0] starts at 9, so a routine that reached its write of 0 there would show up in the
   // comparison.
   Vec e = {9, 1, 1}, eigenvalues = unset(3);
   FailingMalloc none(0);
   v.expect(Givens_Bisection_Method(d.data(), e.data(), eigenvalues.data(), 0.0, 3) == -1, "-1");
   v.expect(SameVector(e, {9, 1, 1}) && SameVector(eigenvalues, unset(3)), "nothing written");
}

void givens_off_diagonal(Verdict &v)
{
   const Vec d = {2, 2};
   // With d {2, 2} and coupling 1, the matrix [[2, 1], [1, 2]] has eigenvalues 2 - 1 = 1 and 2 + 1
   // = 3.
   Vec e = {9, 1}, eigenvalues = unset(2);
   v.expect(Givens_Bisection_Method(d.data(), e.data(), eigenvalues.data(), 0.0, 2) == 0, "0");
   v.expect(SameVector(e, {0, 1}), "off_diagonal[0] set to 0, the rest kept");
   v.expect(fabs(eigenvalues[0] - 1) < 4e-15 && fabs(eigenvalues[1] - 3) < 4e-15,
            "1 and 3, ascending");
}

// ---- Rayleigh methods ------------------------------------------------------

typedef int PowerMethod(const double *, int, double *, double[], double[], double, int);
// Both packed-storage power methods share a signature, so each row runs the same case through
// both.
PowerMethod *const kPowerMethods[] = {Eigenvalue_Rayleigh_Method_ut, Eigenvalue_Rayleigh_Method_lt};

// A symmetric 2 by 2 matrix in full storage and in both packed ones, which
// coincide for n = 2 when a[0][1] = a[1][0].
struct Symmetric2 {
   Vec full, packed;
   // full is row-major {a00, a01, a10, a11}. packed holds {a00, a01, a11}, which serves as upper
   // packed (a00, a01, a11) and as lower packed (a00, a10, a11) at once.
   Symmetric2(double a00, double a01, double a11) : full{a00, a01, a01, a11}, packed{a00, a01, a11}
   {
   }
};

// A 1e-15 band around a length of 1.
bool unit(const Vec &x) { return fabs(Vector_L2_Norm(x.data(), (int)x.size()) - 1.0) < 1e-15; }

void rayleigh_counts(Verdict &v)
{
   const Symmetric2 A(2, 0, 1);
   for (PowerMethod *method : kPowerMethods) {
      double eigenvalue = kUnset;
      // diag(2, 1) with start x = (1, 0), already an eigenvector, so one iteration should meet the
      // tolerance with quotient 2.
      Vec w = unset(2), x = {1, 0};
      v.expect(method(A.packed.data(), 2, &eigenvalue, w.data(), x.data(), 1e-12, 50) == 1,
               "power: 1 iteration");
      v.expect(SameVector(w, {1, 0}) && SameVector(x, {2, 0}),
               "odd count: unit iterate in w, A times it in x");
      v.expect(eigenvalue == 2.0, "power: the quotient");
      // A start of (1, 1) with the loose tolerance 0.1 should take two iterations, which puts the
      // roles of x and w the other way round.
      w = unset(2);
      x = {1, 1};
      v.expect(method(A.packed.data(), 2, &eigenvalue, w.data(), x.data(), 0.1, 50) == 2,
               "power: 2 iterations");
      // Built from the final x, so w must equal diag(2, 1) applied to the unit iterate.
      const Vec Ax = {2 * x[0], x[1]};
      v.expect(unit(x) && SameVector(w, Ax), "even count: unit iterate in x, A times it in w");
   }
   double eigenvalue = kUnset;
   Vec x = {1, 0.25};
   const int count =
      Eigenvalue_Rayleigh_Quotient_Method(A.full.data(), 2, &eigenvalue, x.data(), 1e-12, 50);
   v.expect(count > 0, "quotient: an iteration count");
   v.expect(unit(x) && fabs(eigenvalue - 2.0) < 1e-15, "quotient: the unit iterate in x");
}

void rayleigh_limit(Verdict &v)
{
   // [[2, 1], [1, 1]] has no eigenvector along (1, 0), so three iterations at 1e-12 cannot
   // converge.
   const Symmetric2 A(2, 1, 1);
   for (PowerMethod *method : kPowerMethods) {
      double eigenvalue;
      Vec w(2), x = {1, 0};
      v.expect(method(A.packed.data(), 2, &eigenvalue, w.data(), x.data(), 1e-12, 3) == -1,
               "power: -1");
   }
   double eigenvalue;
   Vec x = {1, 0};
   v.expect(
      Eigenvalue_Rayleigh_Quotient_Method(A.full.data(), 2, &eigenvalue, x.data(), 1e-12, 1) == -1,
      "quotient: -1");
}

void rayleigh_zero_start(Verdict &v)
{
   const Symmetric2 A(2, 1, 1);
   for (PowerMethod *method : kPowerMethods) {
      double eigenvalue = kUnset;
      // Both components are zero, one of them negatively signed, so the start vector has length 0.
      Vec w = unset(2), x = {0, -0.0};
      v.expect(method(A.packed.data(), 2, &eigenvalue, w.data(), x.data(), 1e-12, 50) == -2,
               "power: -2");
      v.expect(Same(eigenvalue, kUnset) && SameVector(w, unset(2)) && SameVector(x, {0, -0.0}),
               "power: nothing written");
   }
   double eigenvalue = kUnset;
   Vec x = {0, -0.0};
   v.expect(
      Eigenvalue_Rayleigh_Quotient_Method(A.full.data(), 2, &eigenvalue, x.data(), 1e-12, 50) == -2,
      "quotient: -2");
   v.expect(Same(eigenvalue, kUnset) && SameVector(x, {0, -0.0}), "quotient: nothing written");
}

void rayleigh_zero_iterate(Verdict &v)
{
   // With A = 0, the first product A x is a zero iterate even though the start (1, 0) has length
   // 1.
   const Symmetric2 zero(0, 0, 0);
   for (PowerMethod *method : kPowerMethods) {
      double eigenvalue;
      Vec w(2), x = {1, 0};
      v.expect(method(zero.packed.data(), 2, &eigenvalue, w.data(), x.data(), 1e-12, 50) == -2,
               "power, A = 0: -2");
   }
}

void rayleigh_zero_quotient(Verdict &v)
{
   // x · A x = 1*0 + 0*1 = 0, the exact zero quotient.
   const Symmetric2 swap(0, 1, 0);   // x = (1, 0) and A x = (0, 1) are orthogonal
   for (PowerMethod *method : kPowerMethods) {
      double eigenvalue;
      Vec w(2), x = {1, 0};
      v.expect(method(swap.packed.data(), 2, &eigenvalue, w.data(), x.data(), 1e-12, 50) == -3,
               "power: -3");
   }
   double eigenvalue;
   Vec x = {1, 0};
   v.expect(Eigenvalue_Rayleigh_Quotient_Method(swap.full.data(), 2, &eigenvalue, x.data(), 1e-12,
                                                50) == -3,
            "quotient: -3");
}

void rayleigh_no_work_space(Verdict &v)
{
   const Symmetric2 A(2, 1, 1);
   int allocations = 0;
   {
      // Created with -1 and used only to count the allocation requests of one full run.
      FailingMalloc counting(-1);
      double eigenvalue;
      Vec x = {1, 0};
      Eigenvalue_Rayleigh_Quotient_Method(A.full.data(), 2, &eigenvalue, x.data(), 1e-12, 50);
      allocations = counting.calls();
   }
   v.expect(allocations > 0, "the quotient method allocates");
   // Passes each value from 0 up to that count to FailingMalloc, and every run must give -4 with
   // eigenvalue and x unchanged.
   for (int succeeding = 0; succeeding < allocations; succeeding++) {
      double eigenvalue = kUnset;
      Vec x = {1, 0.5};
      FailingMalloc failing(succeeding);
      v.expect(Eigenvalue_Rayleigh_Quotient_Method(A.full.data(), 2, &eigenvalue, x.data(), 1e-12,
                                                   50) == -4,
               "allocation " + std::to_string(succeeding) + " fails: -4");
      v.expect(Same(eigenvalue, kUnset) && SameVector(x, {1, 0.5}), "nothing written");
   }
   for (PowerMethod *method : kPowerMethods) {
      double eigenvalue;
      Vec w(2), x = {1, 0};
      // A successful run of each power method must record no allocation requests.
      FailingMalloc none(0);
      v.expect(method(A.packed.data(), 2, &eigenvalue, w.data(), x.data(), 1e-12, 50) > 0 &&
                  none.calls() == 0,
               "the power methods allocate nothing");
   }
}

// ---- Gerschgorin bounds and eigenvalue sorting -----------------------------

void gerschgorin_sorting(Verdict &v)
{
   // Row intervals [4, 6], [-0.5, 2.5], [2.5, 3.5].
   const Dense A(3, {5, 1, 0, 1, 1, 0.5, 0, 0.5, 3});
   struct Case {
      int sort;
      Vec lower, upper;
   };
   // Row 0 gives 5 ± 1, row 1 gives 1 ± (1 + 0.5), row 2 gives 3 ± 0.5. Ascending order by lower
   // bound is -0.5, 2.5, 4; descending by upper bound is 6, 3.5, 2.5.
   const Case cases[] = {{0, {4, -0.5, 2.5}, {6, 2.5, 3.5}},
                         {1, {-0.5, 2.5, 4}, {2.5, 3.5, 6}},
                         {-1, {4, 2.5, -0.5}, {6, 3.5, 2.5}}};
   for (const Case &c : cases) {
      Vec lower(3), upper(3);
      // The same output vectors are reused for each storage form; each call must overwrite all
      // three pairs.
      Gerschgorin_Symmetric(A.a.data(), 3, lower.data(), upper.data(), c.sort);
      v.expect(SameVector(lower, c.lower) && SameVector(upper, c.upper),
               "full, sort " + std::to_string(c.sort));
      Gerschgorin_Symmetric_ut(solvers_testing::pack_upper(A).data(), 3, lower.data(), upper.data(),
                               c.sort);
      v.expect(SameVector(lower, c.lower) && SameVector(upper, c.upper),
               "upper, sort " + std::to_string(c.sort));
      Gerschgorin_Symmetric_lt(solvers_testing::pack_lower(A).data(), 3, lower.data(), upper.data(),
                               c.sort);
      v.expect(SameVector(lower, c.lower) && SameVector(upper, c.upper),
               "lower, sort " + std::to_string(c.sort));
   }
}

void sort_eigenvalues(Verdict &v)
{
   Vec eigenvalues = {3, NAN, 1, 1};
   Vec V(16);
   for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) V[i * 4 + j] = j;   // each column names where it came from
   // Each column of row j holds j, so after sorting, row 0 of V shows which original column sits
   // where.
   Sort_Eigenvalues(eigenvalues.data(), V.data(), 4, 1);
   v.expect(SameVector(eigenvalues, {1, NAN, 1, 3}), "ascending around the NaN");
   // Position 0 takes the first 1 (position 2): {1, NaN, 3, 1}, with columns 0 and 2 swapped.
   // Position 2 then takes the 1 at position 3: {1, NaN, 1, 3}, with columns 2 and 3 swapped. Row
   // 0 of V ends as 2, 1, 3, 0.
   v.expect(SameVector({V[0], V[1], V[2], V[3]}, {2, 1, 3, 0}),
            "the first 1 (position 2) taken first, the NaN's column stays");
}

// ---- Triangular solvers and inverses ---------------------------------------

// NaN marks the other triangle; a diagonal element before the zero has a
// reciprocal other than itself.
const Dense kUpper(3, {2, 1, 1, NAN, 0, 1, NAN, NAN, 4});
// Diagonal 2, 0, 4 with 1s in its own triangle; the zero is at (1, 1), between a nonzero above and
// below it.
const Dense kLower(3, {2, NAN, NAN, 1, 0, NAN, 1, 1, 4});

void triangular_solve_stops(Verdict &v)
{
   // Back substitution gives x2 = 8 / 4 = 2 before meeting the zero at (1, 1); forward
   // substitution gives x0 = 1 / 2 = 0.5 first.
   const Vec B = {1, 2, 8};
   Vec x = unset(3);
   v.expect(Upper_Triangular_Solve(kUpper.a.data(), B.data(), x.data(), 3) == -1, "full upper: -1");
   v.expect(SameVector(x, {kUnset, kUnset, 2}), "full upper: x[2] written, from the bottom");
   x = unset(3);
   v.expect(Upper_Triangular_Solve_ut(solvers_testing::pack_upper(kUpper).data(), B.data(),
                                      x.data(), 3) == -1,
            "packed upper: -1");
   v.expect(SameVector(x, {kUnset, kUnset, 2}), "packed upper: x[2] written");
   x = unset(3);
   v.expect(Lower_Triangular_Solve_lt(solvers_testing::pack_lower(kLower).data(), B.data(),
                                      x.data(), 3) == -1,
            "packed lower: -1");
   v.expect(SameVector(x, {0.5, kUnset, kUnset}), "packed lower: x[0] written, from the top");
}

void triangular_inverse_unchanged(Verdict &v)
{
   struct Case {
      const char *name;
      int (*invert)(double *, int);
      Vec T;
   };
   // Each case carries its storage form of the matrix with the zero at (1, 1). The unchanged
   // comparison then shows the zero was found before 2 or 4 was replaced by its reciprocal.
   const Case cases[] = {
      {"full upper", Upper_Triangular_Inverse, kUpper.a},
      {"packed upper", Upper_Triangular_Inverse_ut, solvers_testing::pack_upper(kUpper)},
      {"packed lower", Lower_Triangular_Inverse_lt, solvers_testing::pack_lower(kLower)}};
   for (const Case &c : cases) {
      Vec T = c.T;
      v.expect(c.invert(T.data(), 3) == -1, std::string(c.name) + ": -1");
      v.expect(SameVector(T, c.T), std::string(c.name) + ": unchanged");
   }
}

void triangular_own_triangle(Verdict &v)
{
   Dense U = kUpper;
   // Making (1, 1) nonzero gives an invertible upper triangle while the NaNs below the diagonal
   // stay.
   U(1, 1) = 2;
   const Vec given = U.a;
   v.expect(Upper_Triangular_Inverse(U.a.data(), 3) == 0, "inverse: 0");
   v.expect(SameVector({U(1, 0), U(2, 0), U(2, 1)}, {NAN, NAN, NAN}),
            "inverse: the lower triangle untouched");
   // The inverse of [[2, 1, 1], [0, 2, 1], [0, 0, 4]]: diagonal 0.5, 0.5, 0.25; (0, 1) = -1/(2*2);
   // (1, 2) = -1/(2*4); and (0, 2) = -(1*(-0.125) + 1*0.25)/2 = -0.0625.
   v.expect(SameVector({U(0, 0), U(0, 1), U(0, 2), U(1, 1), U(1, 2), U(2, 2)},
                       {0.5, -0.25, -0.0625, 0.5, -0.125, 0.25}),
            "inverse: the upper triangle");
   const Vec B = {1, 2, 8};
   Vec x(3);
   // x2 = 8/4 = 2, x1 = (2 - 1*2)/2 = 0, x0 = (1 - 0 - 2)/2 = -0.5, all from the untouched copy
   // with NaN below the diagonal.
   v.expect(Upper_Triangular_Solve(given.data(), B.data(), x.data(), 3) == 0 &&
               SameVector(x, {-0.5, 0, 2}),
            "solve: the lower triangle unread");
}

void unit_diagonal_unread(Verdict &v)
{
   // Only l10 = 2, l20 = 3 and l21 = 4 are numbers; a read of any other element would spread NaN.
   const Dense L(3, {NAN, NAN, NAN, 2, NAN, NAN, 3, 4, NAN});   // diagonal and upper NaN
   Dense inverse = L;
   Unit_Lower_Triangular_Inverse(inverse.a.data(), 3);
   // The inverse of the unit lower triangle has (1, 0) = -2, (2, 1) = -4 and (2, 0) = -3 + 4*2 =
   // 5.
   v.expect(SameVector({inverse(1, 0), inverse(2, 0), inverse(2, 1)}, {-2, 5, -4}),
            "inverse below the diagonal");
   v.expect(isnan(inverse(0, 0)) && isnan(inverse(1, 1)) && isnan(inverse(2, 2)),
            "diagonal left as stored");
   const Vec B = {1, 2, 3};
   Vec x(3);
   // x0 = 1, x1 = 2 - 2*1 = 0, x2 = 3 - 3*1 - 4*0 = 0 when each diagonal counts as 1.0.
   Unit_Lower_Triangular_Solve(L.a.data(), B.data(), x.data(), 3);
   v.expect(SameVector(x, {1, 0, 0}), "solve with the diagonal taken as 1.0");
}

// ---- Choleski in full and packed storage -----------------------------------

struct Choleski {
   const char *name;
   // Turns a Dense matrix into the storage the routines in that entry expect, so one Dense input
   // serves every form.
   Vec (*store)(const Dense &);
   int (*decompose)(double *, int);
   int (*solve)(const double *, const double *, double *, int);
   int (*inverse)(double *, int);
};

// Returns the row-major elements as they stand; it is also compared by address to tell the
// full-storage entry from the packed ones.
Vec full_storage(const Dense &A) { return A.a; }

// Five storage variants. The full-storage LU routines are not in this table; the support rows
// cover them.
const Choleski kCholeski[] = {
   {"LU_ut", solvers_testing::pack_upper, Choleski_LU_Decomposition_ut, Choleski_LU_Solve_ut,
    Choleski_LU_Inverse_ut},
   {"LU_lt", solvers_testing::pack_lower, Choleski_LU_Decomposition_lt, Choleski_LU_Solve_lt,
    Choleski_LU_Inverse_lt},
   {"LDU", full_storage, Choleski_LDU_Decomposition, Choleski_LDU_Solve, Choleski_LDU_Inverse},
   {"LDU_ut", solvers_testing::pack_upper, Choleski_LDU_Decomposition_ut, Choleski_LDU_Solve_ut,
    Choleski_LDU_Inverse_ut},
   {"LDU_lt", solvers_testing::pack_lower, Choleski_LDU_Decomposition_lt, Choleski_LDU_Solve_lt,
    Choleski_LDU_Inverse_lt},
};

// [[4, 2], [2, 1]] fails at the second diagonal value; [[4, 2], [2, 5]] shares
// its first column and does not.
const Dense kFailsSecond(2, {4, 2, 2, 1}), kSharesFirst(2, {4, 2, 2, 5});
// A zero and a negative first diagonal, both of which stop a decomposition before its first square
// root or division.
const Dense kFailsFirst(2, {0, 1, 1, 2}), kNegativeFirst(2, {-1, 1, 1, 2});
// A factor with a zero last diagonal element (pivot).
const Dense kZeroSecondDiagonal(2, {1, 0.5, 0.5, 0});

void choleski_decomposition_fails(Verdict &v)
{
   for (const Choleski &c : kCholeski) {
      const std::string name = c.name;
      for (const Dense *first : {&kFailsFirst, &kNegativeFirst}) {
         // Prepared separately for each variant, since the packed forms differ in length and
         // layout.
         const Vec given = c.store(*first);
         Vec A = given;
         v.expect(c.decompose(A.data(), 2) == -1, name + ": the first <= 0 gives -1");
         v.expect(SameVector(A, given), name + ": nothing written");
      }
      Vec bad = c.store(kFailsSecond), good = c.store(kSharesFirst);
      v.expect(c.decompose(bad.data(), 2) == -1, name + ": the second 0 gives -1");
      v.expect(c.decompose(good.data(), 2) == 0, name + ": positive definite gives 0");
      // The first column of the factor, wherever the storage keeps it.
      const size_t l10 = c.store == full_storage ? 2 : 1;
      // kFailsSecond and kSharesFirst agree in column 0, so the elements that hold the first
      // column of the factor must match after the failed run. In full storage that column's second
      // element is (1, 0) at index 2, and in both packed forms it is at index 1.
      v.expect(Same(bad[0], good[0]) && Same(bad[l10], good[l10]), name + ": partly factored");
   }
}

void choleski_solve_fails(Verdict &v)
{
   const Vec B = {1, 1};
   for (const Choleski &c : kCholeski) {
      // The factor's second diagonal element, or pivot, is zero, whichever meaning the variant
      // gives the stored diagonal.
      const Vec F = c.store(kZeroSecondDiagonal);
      Vec x(2);
      v.expect(c.solve(F.data(), B.data(), x.data(), 2) == -1, std::string(c.name) + ": -1");
   }
}

void choleski_lu_inverse_packed(Verdict &v)
{
   for (const Choleski &c : kCholeski) {
      // Only the two packed LU inverses are meant here; the LDU inverses have rows of their own.
      if (c.inverse != Choleski_LU_Inverse_ut && c.inverse != Choleski_LU_Inverse_lt) continue;
      Vec F = c.store(kZeroSecondDiagonal);
      v.expect(c.inverse(F.data(), 2) == -1, std::string(c.name) + ": -1");
   }
}

void choleski_ldu_inverse_ut(Verdict &v)
{
   // Checks a zero pivot and a negative one in the packed upper LDU factor.
   for (double pivot : {0.0, -1.0}) {
      Vec F = solvers_testing::pack_upper(Dense(2, {1, 0.5, 0.5, pivot}));
      v.expect(Choleski_LDU_Inverse_ut(F.data(), 2) == -1,
               "pivot " + std::to_string(pivot) + ": -1");
   }
}

void choleski_ldu_inverse_untested(Verdict &v)
{
   const Dense negative(2, {1, 0.5, 0.5, -1});
   for (const Choleski &c : kCholeski) {
      // Full LDU and packed lower LDU, run on a zero and on a negative second pivot, must both
      // return 0.
      if (c.inverse != Choleski_LDU_Inverse && c.inverse != Choleski_LDU_Inverse_lt) continue;
      for (const Dense *F : {&kZeroSecondDiagonal, &negative}) {
         Vec G = c.store(*F);
         v.expect(c.inverse(G.data(), 2) == 0, std::string(c.name) + ": 0 for any pivot");
      }
   }
}

// ---- Choleski in band storage ----------------------------------------------

struct BandCholeski {
   const char *name;
   Vec (*store)(const Dense &);   // half band width 1
   int argument;                  // the band-size argument for it
   int (*decompose)(double *, int, int);
   int (*solve)(const double *, const double *, double *, int, int);
};

// The full band variants take the plain row-major matrix.
Vec band_full(const Dense &A) { return A.a; }
Vec band_rows(const Dense &A) { return solvers_testing::band_rows(A, 1); }
Vec lower_band_rows(const Dense &A) { return solvers_testing::lower_band_rows(A, 1); }

// Each entry pairs a storage function with the band-size argument it is given: 1 for full storage,
// 3 for band rows, 2 for lower band rows.
const BandCholeski kBand[] = {
   {"LU_Band", band_full, 1, Choleski_LU_Decomposition_Band, Choleski_LU_Solve_Band},
   {"LU_Band_band", band_rows, 3, Choleski_LU_Decomposition_Band_band, Choleski_LU_Solve_Band_band},
   {"LU_Band_sband", lower_band_rows, 2, Choleski_LU_Decomposition_Band_sband,
    Choleski_LU_Solve_Band_sband},
   {"LDU_Band", band_full, 1, Choleski_LDU_Decomposition_Band, Choleski_LDU_Solve_Band},
   {"LDU_Band_band", band_rows, 3, Choleski_LDU_Decomposition_Band_band,
    Choleski_LDU_Solve_Band_band},
   {"LDU_Band_sband", lower_band_rows, 2, Choleski_LDU_Decomposition_Band_sband,
    Choleski_LDU_Solve_Band_sband},
};

void band_status(Verdict &v)
{
   const Vec B = {1, 1};
   for (const BandCholeski &b : kBand) {
      const std::string name = b.name;
      // The first diagonal value 0 must give -1 and leave the band storage exactly as prepared.
      const Vec given = b.store(kFailsFirst);
      Vec A = given;
      v.expect(b.decompose(A.data(), 2, b.argument) == -1 && SameVector(A, given),
               name + ": the first <= 0 gives -1, nothing written");
      // The same pair as in the full-storage rows: equal first columns, but only kFailsSecond
      // reaches a zero second value.
      Vec bad = b.store(kFailsSecond), good = b.store(kSharesFirst);
      v.expect(b.decompose(bad.data(), 2, b.argument) == -1, name + ": the second 0 gives -1");
      v.expect(b.decompose(good.data(), 2, b.argument) == 0, name + ": positive definite gives 0");
      // A factor in this variant's storage whose second diagonal element is zero, for the solve.
      const Vec F = b.store(kZeroSecondDiagonal);
      Vec x(2);
      v.expect(b.solve(F.data(), B.data(), x.data(), 2, b.argument) == -1,
               name + ": a zero diagonal in the solve, -1");
   }
}

// ---- The table ---------------------------------------------------------------

const char kSupport[] = "Routines that no module defines (archive libmatrixsupport)";
// Each heading must match the header's heading text word for word, because GroupText matches it as
// a prefix followed by a space.
const char kHessenberg[] = "Hessenberg reductions";
const char kQR[] = "Double-shift QR and eigenvectors";
const char kBalancing[] = "Balancing";
const char kEquilibration[] = "Equilibration";
const char kNorms[] = "Vector and matrix norms";
const char kVectors[] = "Real vector operations";
const char kSolvers[] = "Gauss, Doolittle and Crout solvers";
const char kTridiagonal[] = "Symmetric tridiagonalisation and QL";
const char kGivens[] = "Givens bisection";
const char kRayleigh[] = "Rayleigh methods";
const char kGerschgorin[] = "Gerschgorin bounds and eigenvalue sorting";
const char kTriangular[] = "Triangular solvers and inverses";
const char kCholeskiFull[] = "Choleski in full and packed storage";
const char kCholeskiBand[] = "Choleski in band storage";

// The rows of the parameterised test. Each words string must appear, with white space collapsed,
// in the named group's text, and its check then runs.
const Claim kClaims[] = {
   {kSupport, "-1 when a diagonal value before its square root is <= 0 (A partly factored), else 0",
    choleski_lu_decomposition},
   {kSupport, "-1 on a zero diagonal element (nothing written), else 0", choleski_lu_inverse},
   {kSupport, "-1 on a zero pivot (B partly reduced), else 0", gaussian_elimination},

   {kHessenberg,
    "For n >= 3 each allocates one work array of n elements; -1 when that fails (A untouched; "
    "S untouched by the elementary routine, the identity from the orthogonal one)",
    hessenberg_allocation_fails},
   {kHessenberg, "n = 1 and 2: S = identity, A untouched", hessenberg_small},

   {kQR,
    "A pair with a discriminant of exactly 0 is a double real eigenvalue: both get +0.0 and +0.0 "
    "in eigen_imag, and its block is rotated to triangular form like any real pair",
    qr_zero_discriminant_values},
   {kQR, "The two columns of a block with a zero discriminant are parallel, the second much longer",
    qr_zero_discriminant_columns},
   {kQR,
    "A complex pair takes positions j, j + 1 with eigen_imag[j] > 0 and "
    "eigen_imag[j + 1] = -eigen_imag[j]",
    qr_complex_pair},
   {kQR, "-1 when one eigenvalue or pair is not split off within max_iterations double-QR steps",
    qr_iteration_limit},
   {kQR,
    "S holds the transformation so far, and only the positions above the failing one hold "
    "eigenvalues",
    qr_failure_leaves},
   {kQR, "(at once when max_iterations < 1)", qr_no_steps},
   {kQR, "Nothing is allocated.", qr_no_allocation},

   {kBalancing, "by powers of two (exact)", balance_exact},
   {kBalancing,
    "Every factor stays a normal double: a step that would take one below 2^-1022 or above the "
    "largest double is not taken, and that row and column keep the factor they have",
    balance_factor_range},
   {kBalancing,
    "The result is exactly similar to A unless an intermediate scaling of an element underflows: "
    "with elements spanning about 2^-600 to 2^600, one scaled down and later up again can be lost "
    "(0.0) although its final value would be a normal double",
    balance_underflow},
   {kBalancing, "a position whose row or column sum inside the block is 0.0 is not scaled",
    balance_empty_sum},
   {kBalancing,
    "perm[j] is the index exchanged with position j (j itself if none), perm[n] = low and "
    "perm[n + 1] = high",
    balance_perm},
   {kBalancing, "Nothing is allocated and nothing can fail", balance_no_allocation},

   {kEquilibration, "the largest magnitude of every row, then of every column, lies in [0.5, 1)",
    equilibrate_ranges},
   {kEquilibration, "1 = a scaled element may underflow", equilibrate_underflow},
   {kEquilibration, "a row or column whose elements are all below 2^-1022 gets the factor 2^1021",
    equilibrate_tiny_line},
   {kEquilibration,
    "2 = an exponent would overflow, and the routine stopped at once, the elements (rows) before "
    "it scaled and the rest not",
    equilibrate_overflow_vector},
   {kEquilibration, "(complex matrix: later factors and c unwritten)",
    equilibrate_overflow_cmatrix},
   {kEquilibration,
    "Equilibrate_Matrix returns 0 or 1 (it has no overflow test); the others 0, 1, 2 or 3",
    equilibrate_flag_three},

   {kNorms,
    "Vector_Max_Norm_2d is pick(|v[0]|, |v[1]|): NaN when v[1] is NaN, |v[1]| when only v[0] is",
    max_norm_2d_nan},
   {kNorms, "The maxima of the general forms skip a NaN candidate", general_maxima_skip_nan},
   {kNorms, "a square beyond the double range makes the norm infinite", l2_without_scaling},

   {kVectors,
    "All n elements 0.0, then v[i] = 1.0 when 0 <= i < n (for n = 1, v[0] = 1.0 whatever i)",
    canonical_basis},

   {kSolvers, "Status 0, or -1 on a zero pivot", gauss_status},
   {kSolvers, "the decompositions stop there (A partly factored, pivot written up to that step)",
    decomposition_stops},
   {kSolvers, "pivot (n ints) records in pivot[i] >= i the row exchanged with row i",
    decomposition_pivots},
   {kSolvers, "the Solves on a zero diagonal element of the factor (x holds intermediate values)",
    solve_zero_diagonal},
   {kSolvers, "exchange B's rows in place and restore them on every return", solve_restores_b},

   {kTridiagonal, "-1 for any other selector (nothing written)", tridiagonal_bad_selector},
   {kTridiagonal,
    "0 full (only the diagonal and the lower triangle are read), 1 packed upper, -1 packed lower",
    tridiagonal_storages},
   {kTridiagonal, "-1 when it runs out for some eigenvalue (the others are still found)",
    ql_sweeps_run_out},

   {kGivens, "-1 when that fails (nothing written)", givens_allocation_fails},
   {kGivens, "off_diagonal[0] is set to 0, the rest read only", givens_off_diagonal},

   {kRayleigh, "the iteration count on success", rayleigh_counts},
   {kRayleigh, "-1 iteration limit", rayleigh_limit},
   {kRayleigh, "-2 a vector of length 0 (the start vector, then nothing is written",
    rayleigh_zero_start},
   {kRayleigh, "-2 a vector of length 0 (the start vector, then nothing is written, or an iterate)",
    rayleigh_zero_iterate},
   {kRayleigh, "-3 a quotient of exactly 0", rayleigh_zero_quotient},
   {kRayleigh, "-4 (quotient method) no work space (nothing written)", rayleigh_no_work_space},

   {kGerschgorin,
    "> 0 ascending (intervals by lower bound), < 0 descending (intervals by upper bound), "
    "0 no sorting; the pairs move together",
    gerschgorin_sorting},
   {kGerschgorin, "the first of equal extremes is taken and a NaN never moves", sort_eigenvalues},

   {kTriangular,
    "a Solve stops at the first one in its order of substitution, leaving x partly written",
    triangular_solve_stops},
   {kTriangular,
    "an Inverse tests the whole diagonal before it writes and leaves the array unchanged",
    triangular_inverse_unchanged},
   {kTriangular, "Full storage touches only T's own triangle", triangular_own_triangle},
   {kTriangular,
    "the unit routines take the diagonal as 1.0 and never read or write the stored one",
    unit_diagonal_unread},

   {kCholeskiFull,
    "a Decomposition when a diagonal value or pivot is <= 0 (nothing written if it is the first, "
    "else A partly factored)",
    choleski_decomposition_fails},
   {kCholeskiFull, "a Solve on a zero diagonal element or pivot", choleski_solve_fails},
   {kCholeskiFull, "Choleski_LU_Inverse_ut/_lt on a zero diagonal element",
    choleski_lu_inverse_packed},
   {kCholeskiFull, "Choleski_LDU_Inverse_ut on a pivot <= 0", choleski_ldu_inverse_ut},
   {kCholeskiFull,
    "Choleski_LDU_Inverse and Choleski_LDU_Inverse_lt test nothing and always return 0",
    choleski_ldu_inverse_untested},

   {kCholeskiBand, "Status as in full storage", band_status},
};

// The comment text of one group of the header, from its heading to the next
// one, with the comment marks dropped and white space made single.
std::string GroupText(const std::string &group)
{
   // HEADER_PATH names the header file read here. If it cannot be opened, the loop reads nothing
   // and the empty text fails the test's first assertion.
   std::ifstream in(HEADER_PATH);
   std::string line, text;
   bool inside = false;
   while (std::getline(in, line)) {
      if (line.rfind("/* ---- ", 0) == 0) {
         inside = line.compare(8, group.size() + 1, group + " ") == 0;
         continue;
      }
      if (!inside) continue;
      std::istringstream words(line);
      std::string word;
      while (words >> word)
         if (word != "/*" && word != "*" && word != "*/") text += (text.empty() ? "" : " ") + word;
   }
   return text;
}

// Normalises the claim's own white space the same way, so wording that spans several header lines
// still matches.
std::string Collapsed(const std::string &s)
{
   std::istringstream words(s);
   std::string word, out;
   while (words >> word) out += (out.empty() ? "" : " ") + word;
   return out;
}

// Fixture with no members of its own; it only binds the Claim parameter type for TEST_P.
class HeaderContract : public ::testing::TestWithParam<Claim> {};

}  // namespace

TEST_P(HeaderContract, Holds)
{
   // The Claim is one of kClaims, handed over by INSTANTIATE_TEST_SUITE_P.
   const Claim &c = GetParam();
   // The file is read again for each row, so a single run always checks against the header as it
   // is on disk.
   const std::string text = GroupText(c.group);
   // A missing group stops the row before any routine is called.
   ASSERT_FALSE(text.empty()) << "no group " << quoted(c.group) << " in " << HEADER_PATH;
   // The wording has to be found before the check runs, so a reworded header fails its row even if
   // the behaviour still holds.
   ASSERT_NE(text.find(Collapsed(c.words)), std::string::npos)
      << "the group " << quoted(c.group) << " no longer says " << quoted(c.words);
   Verdict v;
   // All of the check's expectations run and are reported together in the single EXPECT_TRUE
   // below.
   c.check(v);
   EXPECT_TRUE(v.kept()) << c.group << ": " << quoted(c.words) << " does not hold:" << v.broken();
}

// Builds each test name from its claim words, since gtest requires the names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Claims, HeaderContract, ::testing::ValuesIn(kClaims),
                         [](const ::testing::TestParamInfo<Claim> &info) {
                            std::string name;
                            for (const char *p = info.param.words; *p; p++) {
                               // Letters and digits are kept, a '-' before a digit becomes
                               // "minus", and any other run of characters becomes one '_'. For
                               // example "-1 iteration limit" gives "minus1_iteration_limit", and
                               // "(at once when max_iterations < 1)" gives
                               // "at_once_when_max_iterations_1".
                               if (isalnum((unsigned char)*p)) name += *p;
                               else if (*p == '-' && isdigit((unsigned char)p[1])) name += "minus";
                               else if (!name.empty() && name.back() != '_') name += '_';
                            }
                            while (!name.empty() && name.back() == '_') name.pop_back();
                            return name;
                         });
