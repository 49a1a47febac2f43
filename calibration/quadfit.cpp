#include "quadfit.h"

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <math.h>

#include "ellipsoid_rule.h"
#include "matrix_routines.h"

#define QUADFIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Every intermediate of one fit; bias and correction go to the caller.
struct FitArrays {
   double *design, *scatter, *constraint_inverse, *s11, *s12, *s21, *s22, *s22_inverse,
      *elimination, *s12_elimination, *schur, *reduced, *linear_term, *eigenvectors,
      *eigen_real, *eigen_imag, *quadratic_part, *linear_part, *quadric, *quadric_matrix,
      *quadric_inverse, *quadric_bias, *quadric_eigenvectors, *quadric_eigen_real,
      *quadric_eigen_imag, *root_eigenvalues, *scaled_eigenvectors, *root;
   double *bias, *correction;
};

using Block = double *FitArrays::*;

// The intermediates in the order in which the fit releases them.
constexpr Block kReleaseOrder[] = {
   &FitArrays::design, &FitArrays::scatter, &FitArrays::constraint_inverse, &FitArrays::s11,
   &FitArrays::s12, &FitArrays::s21, &FitArrays::s22, &FitArrays::s22_inverse,
   &FitArrays::elimination, &FitArrays::s12_elimination, &FitArrays::schur,
   &FitArrays::reduced, &FitArrays::linear_term, &FitArrays::eigenvectors,
   &FitArrays::eigen_real, &FitArrays::eigen_imag, &FitArrays::quadratic_part,
   &FitArrays::linear_part, &FitArrays::quadric, &FitArrays::quadric_matrix,
   &FitArrays::quadric_inverse, &FitArrays::quadric_bias, &FitArrays::quadric_eigenvectors,
   &FitArrays::quadric_eigen_real, &FitArrays::quadric_eigen_imag,
   &FitArrays::root_eigenvalues, &FitArrays::scaled_eigenvectors, &FitArrays::root,
};
constexpr int kIntermediates = sizeof kReleaseOrder / sizeof kReleaseOrder[0];

// Every block but the two results is listed once, so none can be missed.
constexpr bool ListsEveryIntermediateOnce()
{
   for (int i = 0; i < kIntermediates; i++) {
      if (kReleaseOrder[i] == &FitArrays::bias || kReleaseOrder[i] == &FitArrays::correction)
         return false;
      for (int j = i + 1; j < kIntermediates; j++)
         if (kReleaseOrder[i] == kReleaseOrder[j]) return false;
   }
   return sizeof(FitArrays) == (kIntermediates + 2) * sizeof(double *);
}
static_assert(ListsEveryIntermediateOnce(), "kReleaseOrder must list every intermediate once");

void ReleaseIntermediates(FitArrays &a)
{
   for (Block block : kReleaseOrder) free(a.*block);
}

enum class Outcome { kFitted, kUnfittable, kOutOfMemory };

// Takes count doubles for *slot; false when the heap is exhausted.
bool Take(double **slot, size_t count)
{
   *slot = (double *)malloc(count * sizeof(double));
   return *slot != 0;
}

void Copy(double *dst, const double *src, int count)
{
   for (int k = 0; k < count; k++) dst[k] = src[k];
}

// Takes n by n doubles for *slot and fills them with the inverse of the
// positive definite m; unfittable when m is not positive definite.
Outcome TakeCholeskiInverse(double **slot, const double *m, int n)
{
   if (!Take(slot, (size_t)n * n)) return Outcome::kOutOfMemory;
   Copy(*slot, m, n * n);
   if (Choleski_LU_Decomposition(*slot, n) != 0 || Choleski_LU_Inverse(*slot, n) != 0)
      return Outcome::kUnfittable;
   return Outcome::kFitted;
}

bool AllFinite(const double *v, int count)
{
   for (int k = 0; k < count; k++)
      if (!isfinite(v[k])) return false;
   return true;
}

// Index of the largest real part, the first of equals; NaN never wins.
int LargestRealPart(const double *eigen_real, int count)
{
   int j = 0;
   double max = eigen_real[0];
   for (int i = 1; i < count; i++)
      if (eigen_real[i] > max) { max = eigen_real[i]; j = i; }
   return j;
}

// Eigenvalues (on the diagonal of a) and, when v is given, orthonormal
// eigenvectors (its columns) of the symmetric n by n matrix a, by cyclic
// Jacobi rotations. The columns stay orthonormal to working accuracy however
// close the eigenvalues are, which the general eigenvalue routine does not
// promise. False when the rotations have not converged after 50 sweeps.
bool JacobiEigen(double *a, double *v, int n)
{
   if (v)
      for (int k = 0; k < n * n; k++) v[k] = (k % (n + 1) == 0) ? 1.0 : 0.0;
   for (int sweep = 0; sweep < 50; sweep++) {
      bool rotated = false;
      for (int p = 0; p < n; p++)
         for (int q = p + 1; q < n; q++) {
            const double apq = a[p * n + q], app = a[p * n + p], aqq = a[q * n + q];
            if (apq == 0.0) continue;
            // An element too small to change either diagonal element is
            // rounding left over: drop it.
            if (fabs(app) + 100.0 * fabs(apq) == fabs(app) &&
                fabs(aqq) + 100.0 * fabs(apq) == fabs(aqq)) {
               a[p * n + q] = a[q * n + p] = 0.0;
               continue;
            }
            rotated = true;
            const double theta = (aqq - app) / (2.0 * apq);
            double t = 1.0 / (fabs(theta) + sqrt(theta * theta + 1.0));
            if (theta < 0.0) t = -t;
            const double c = 1.0 / sqrt(t * t + 1.0), s = t * c;
            a[p * n + p] = app - t * apq;
            a[q * n + q] = aqq + t * apq;
            a[p * n + q] = a[q * n + p] = 0.0;
            for (int k = 0; k < n; k++) {
               if (k == p || k == q) continue;
               const double g = a[k * n + p], h = a[k * n + q];
               a[k * n + p] = a[p * n + k] = c * g - s * h;
               a[k * n + q] = a[q * n + k] = s * g + c * h;
            }
            if (v)
               for (int k = 0; k < n; k++) {
                  const double g = v[k * n + p], h = v[k * n + q];
                  v[k * n + p] = c * g - s * h;
                  v[k * n + q] = s * g + c * h;
               }
         }
      if (!rotated) return true;
   }
   return false;
}

// What the shared rule takes from the readings before any fit: the
// normalised readings, their least-squares quadric and the eigenvalues of
// their covariance.
struct Readings {
   NormalisedReadings normalised;
   double least_squares_quadric[10];
   double covariance[3];   // the eigenvalues of the readings' covariance, ascending
};

// The readings as the shared rule takes them.
RawReadings ReadingsOf(const double *x, const double *y, const double *z)
{
   return {x, y, z, 1, 1.0};
}

// The shared rule's rank test on the normalised readings, their
// least-squares quadric and the eigenvalues of their covariance.
bool DesignDeterminesEllipsoid(Readings &readings)
{
   double scatter[100], vectors[100];
   Copy(scatter, readings.normalised.scatter, 100);
   if (!JacobiEigen(scatter, vectors, 10)) return false;
   double eigenvalues[10];
   int smallest = 0;
   for (int k = 0; k < 10; k++) {
      eigenvalues[k] = scatter[k * 11];
      if (eigenvalues[k] < eigenvalues[smallest]) smallest = k;
   }
   for (int k = 0; k < 10; k++) readings.least_squares_quadric[k] = vectors[k * 10 + smallest];
   if (!DesignHasFullRank(eigenvalues)) return false;

   double covariance[9];
   for (int k = 0; k < 9; k++) covariance[k] = readings.normalised.Covariance(k / 3, k % 3);
   if (!JacobiEigen(covariance, 0, 3)) return false;
   double *sorted = readings.covariance;
   for (int k = 0; k < 3; k++) {
      int at = k;
      while (at > 0 && covariance[k * 4] < sorted[at - 1]) {
         sorted[at] = sorted[at - 1];
         at--;
      }
      sorted[at] = covariance[k * 4];
   }
   return true;
}

// The readings normalised by the shared rule from their own pass, and its
// rank test on them.
bool NormalisedDesignDeterminesEllipsoid(const double *x, const double *y, const double *z,
                                         int n, Readings &readings)
{
   return NormaliseReadings(ReadingsOf(x, y, z), n, readings.normalised) == Refusal::kNone &&
          DesignDeterminesEllipsoid(readings);
}

// The unit columns of the 3 by 3 v are as orthogonal as rounding lets
// eigenvectors be when their inner products grow no larger than the unit
// roundoff over the relative gap between eigenvalues: 3e-13 for axes 1e-3
// apart, 3e-10 for axes 1e-6 apart. Up to this bound V * L * V^T is the square
// root to better than 1e-9 and is kept as it is; beyond it the eigenvalues are
// (nearly) repeated, and the general eigenvalue routine's columns for them
// need not be orthogonal at all.
constexpr double kOrthogonalityTolerance = 1e-10;

bool Orthonormal(const double *v)
{
   for (int i = 0; i < 3; i++)
      for (int j = i + 1; j < 3; j++) {
         const double dot = v[i] * v[j] + v[3 + i] * v[3 + j] + v[6 + i] * v[6 + j];
         if (!(fabs(dot) <= kOrthogonalityTolerance)) return false;
      }
   return true;
}


void WriteDesignMatrix(double *design, const double *x, const double *y, const double *z, int n)
{
   // A pointer to each row, each held in a register: one store a term.
   double *const xx = design, *const yy = xx + n, *const zz = yy + n, *const yz = zz + n,
                 *const xz = yz + n, *const xy = xz + n, *const x2 = xy + n, *const y2 = x2 + n,
                 *const z2 = y2 + n, *const one = z2 + n;
   for (int i = 0; i < n; i++) {
      const double xi = x[i], yi = y[i], zi = z[i];
      xx[i] = xi * xi;
      yy[i] = yi * yi;
      zz[i] = zi * zi;
      yz[i] = (yi + yi) * zi;
      xz[i] = (xi + xi) * zi;
      xy[i] = (xi + xi) * yi;
      x2[i] = xi + xi;
      y2[i] = yi + yi;
      z2[i] = zi + zi;
      one[i] = 1.0;
   }
}

void WriteConstraintInverse(double *c)
{
   for (int k = 0; k < 36; k++) {
      const int row = k / 6, col = k % 6;
      if (row < 3 && col < 3) c[k] = (row == col) ? 0.0 : 0.5;
      else c[k] = (row == col) ? -0.25 : 0.0;
   }
}

// Q from the quadric coefficients (q_xx, q_yy, q_zz, q_yz, q_xz, q_xy, ...).
void SetQuadricMatrix(double *m, const double *q)
{
   const double elements[9] = {q[0], q[5], q[4], q[5], q[1], q[3], q[4], q[3], q[2]};
   Copy(m, elements, 9);
}

// The scatter matrix in a.scatter that the constrained fit is solved on, the
// raw readings' when raw, and the readings normalised by the shared rule: on
// the raw readings their normalised scatter follows from the raw one.
Outcome FormScatter(FitArrays &a, const double *x, const double *y, const double *z, int n,
                    bool raw, Readings &readings)
{
   if (!raw) {
      if (!NormalisedDesignDeterminesEllipsoid(x, y, z, n, readings)) return Outcome::kUnfittable;
      if (!Take(&a.scatter, 100)) return Outcome::kOutOfMemory;
      Copy(a.scatter, readings.normalised.scatter, 100);
      return Outcome::kFitted;
   }
   if (!Take(&a.design, 10 * (size_t)n)) return Outcome::kOutOfMemory;
   WriteDesignMatrix(a.design, x, y, z, n);
   if (!Take(&a.scatter, 100)) return Outcome::kOutOfMemory;
   Matrix_x_Its_Transpose(a.scatter, a.design, 10, n);
   NormalisedScatterFromRaw(a.scatter, readings.normalised);
   return DesignDeterminesEllipsoid(readings) ? Outcome::kFitted : Outcome::kUnfittable;
}

// The quadric coefficients of the constrained fit in a.quadric, from
// a.scatter.
Outcome ConstrainedQuadric(FitArrays &a)
{
   if (!Take(&a.constraint_inverse, 36)) return Outcome::kOutOfMemory;
   WriteConstraintInverse(a.constraint_inverse);

   if (!Take(&a.s11, 36)) return Outcome::kOutOfMemory;
   Get_Submatrix(a.s11, 6, 6, a.scatter, 10, 0, 0);
   if (!Take(&a.s12, 24)) return Outcome::kOutOfMemory;
   Get_Submatrix(a.s12, 6, 4, a.scatter, 10, 0, 6);
   if (!Take(&a.s21, 24)) return Outcome::kOutOfMemory;
   Get_Submatrix(a.s21, 4, 6, a.scatter, 10, 6, 0);
   if (!Take(&a.s22, 16)) return Outcome::kOutOfMemory;
   Get_Submatrix(a.s22, 4, 4, a.scatter, 10, 6, 6);

   const Outcome s22_inverted = TakeCholeskiInverse(&a.s22_inverse, a.s22, 4);
   if (s22_inverted != Outcome::kFitted) return s22_inverted;

   if (!Take(&a.elimination, 24)) return Outcome::kOutOfMemory;
   Multiply_Matrices(a.elimination, a.s22_inverse, 4, 4, a.s21, 6);

   if (!Take(&a.s12_elimination, 36)) return Outcome::kOutOfMemory;
   Multiply_Matrices(a.s12_elimination, a.s12, 6, 4, a.elimination, 6);
   if (!Take(&a.schur, 36)) return Outcome::kOutOfMemory;
   for (int k = 0; k < 36; k++) a.schur[k] = a.s11[k] - a.s12_elimination[k];

   if (!Take(&a.reduced, 36)) return Outcome::kOutOfMemory;
   Multiply_Matrices(a.reduced, a.constraint_inverse, 6, 6, a.schur, 6);

   if (!Take(&a.eigenvectors, 36) || !Take(&a.eigen_real, 6) || !Take(&a.eigen_imag, 6))
      return Outcome::kOutOfMemory;
   if (Hessenberg_Form_Elementary(a.reduced, a.eigenvectors, 6) != 0 ||
       QR_Hessenberg_Matrix(a.reduced, a.eigenvectors, a.eigen_real, a.eigen_imag, 6, 100) != 0)
      return Outcome::kUnfittable;

   const int j = LargestRealPart(a.eigen_real, 6);
   if (!Take(&a.quadratic_part, 6)) return Outcome::kOutOfMemory;
   for (int k = 0; k < 6; k++) a.quadratic_part[k] = a.eigenvectors[k * 6 + j];
   double sum_of_squares = 0.0;
   for (int k = 0; k < 6; k++) sum_of_squares += a.quadratic_part[k] * a.quadratic_part[k];
   const double norm = sqrt(sum_of_squares);
   for (int k = 0; k < 6; k++) a.quadratic_part[k] /= norm;
   // The eigenvector's sign is arbitrary; fixing q_xx >= 0 makes the fit
   // independent of it.
   if (a.quadratic_part[0] < 0.0)
      for (int k = 0; k < 6; k++) a.quadratic_part[k] = -a.quadratic_part[k];

   if (!Take(&a.linear_part, 4)) return Outcome::kOutOfMemory;
   Multiply_Matrices(a.linear_part, a.elimination, 4, 6, a.quadratic_part, 1);
   if (!Take(&a.quadric, 10)) return Outcome::kOutOfMemory;
   Copy(a.quadric, a.quadratic_part, 6);
   for (int k = 0; k < 4; k++) a.quadric[6 + k] = -a.linear_part[k];
   return Outcome::kFitted;
}

// The fit proper; records every block it takes in a, so that the caller can
// release them whatever the outcome.
Outcome Fit(FitArrays &a, double field_norm, const double *x, const double *y, const double *z,
            int n)
{
   if ((size_t)n > SIZE_MAX / (10 * sizeof(double))) return Outcome::kOutOfMemory;
   Readings readings;
   if (n < kMinimumReadings ||
       LocateReadings(ReadingsOf(x, y, z), n, readings.normalised) != Refusal::kNone)
      return Outcome::kUnfittable;

   // On the raw readings only while their scale and offset cost no accuracy;
   // otherwise on the normalised ones, where the least-squares quadric is.
   bool raw = readings.normalised.SolveOnRawReadings();
   const Outcome formed = FormScatter(a, x, y, z, n, raw, readings);
   if (formed != Outcome::kFitted) return formed;
   const Outcome constrained = ConstrainedQuadric(a);
   if (constrained != Outcome::kFitted) return constrained;
   const int distinct = CountDistinctReadings(ReadingsOf(x, y, z), n, kLeastSquaresReadings);
   if (raw && LeastSquaresQuadricMayBeTaken(readings.least_squares_quadric, distinct) &&
       !NormalisedDesignDeterminesEllipsoid(x, y, z, n, readings))
      return Outcome::kUnfittable;
   if (LeastSquaresQuadricIsTaken(readings.least_squares_quadric, a.quadric, raw,
                                  readings.normalised, readings.covariance, n, distinct)) {
      Copy(a.quadric, readings.least_squares_quadric, 10);
      raw = false;
   } else if (TooFewReadingsForTheirShape(readings.least_squares_quadric, a.quadric, raw,
                                          readings.normalised, readings.covariance, n,
                                          distinct)) {
      return Outcome::kUnfittable;
   }
   const double *q = a.quadric;

   if (!Take(&a.quadric_matrix, 9)) return Outcome::kOutOfMemory;
   SetQuadricMatrix(a.quadric_matrix, q);
   if (!Take(&a.linear_term, 3)) return Outcome::kOutOfMemory;
   Copy(a.linear_term, q + 6, 3);

   // The Choleski factorisation fails unless Q is positive definite.
   const Outcome q_inverted = TakeCholeskiInverse(&a.quadric_inverse, a.quadric_matrix, 3);
   if (q_inverted != Outcome::kFitted) return q_inverted;
   if (!Take(&a.bias, 3)) return Outcome::kOutOfMemory;
   Multiply_Matrices(a.bias, a.quadric_inverse, 3, 3, a.linear_term, 1);
   for (int k = 0; k < 3; k++) a.bias[k] = -a.bias[k];

   if (!Take(&a.quadric_bias, 3)) return Outcome::kOutOfMemory;
   Multiply_Matrices(a.quadric_bias, a.quadric_matrix, 3, 3, a.bias, 1);
   double bias_form;
   Multiply_Matrices(&bias_form, a.bias, 1, 3, a.quadric_bias, 1);
   const double radius_squared = bias_form - q[9];
   if (!(radius_squared > 0.0)) return Outcome::kUnfittable;
   const double r = sqrt(radius_squared);

   if (!Take(&a.quadric_eigenvectors, 9) || !Take(&a.quadric_eigen_real, 3) ||
       !Take(&a.quadric_eigen_imag, 3))
      return Outcome::kOutOfMemory;
   if (Hessenberg_Form_Elementary(a.quadric_matrix, a.quadric_eigenvectors, 3) != 0 ||
       QR_Hessenberg_Matrix(a.quadric_matrix, a.quadric_eigenvectors, a.quadric_eigen_real,
                            a.quadric_eigen_imag, 3, 100) != 0)
      return Outcome::kUnfittable;

   double *v = a.quadric_eigenvectors;
   for (int c = 0; c < 3; c++) {
      const double column_norm = sqrt(v[c] * v[c] + v[3 + c] * v[3 + c] + v[6 + c] * v[6 + c]);
      for (int row = 0; row < 3; row++) v[row * 3 + c] /= column_norm;
   }
   // With (nearly) repeated eigenvalues the columns need not be orthogonal,
   // and V * L * V^T would not be the square root: the eigenproblem of the
   // symmetric Q is then solved again by rotations, whose columns are.
   if (!Orthonormal(v)) {
      SetQuadricMatrix(a.quadric_matrix, q);
      if (!JacobiEigen(a.quadric_matrix, v, 3)) return Outcome::kUnfittable;
      for (int k = 0; k < 3; k++) a.quadric_eigen_real[k] = a.quadric_matrix[k * 4];
   }
   if (!QuadricIsEllipsoid(a.quadric_eigen_real)) return Outcome::kUnfittable;
   FittedEllipsoid fitted = {{a.bias[0], a.bias[1], a.bias[2]}, {}, radius_squared};
   SetQuadricMatrix(fitted.quadric, q);
   if (raw) fitted = InNormalisedCoordinates(readings.normalised, fitted);
   int far_off;
   if (JudgeFittedEllipsoid(ReadingsOf(x, y, z), n, readings.normalised, readings.covariance,
                            readings.least_squares_quadric, fitted, far_off) != Refusal::kNone)
      return Outcome::kUnfittable;

   if (!Take(&a.root_eigenvalues, 9)) return Outcome::kOutOfMemory;
   for (int k = 0; k < 9; k++) a.root_eigenvalues[k] = 0.0;
   for (int k = 0; k < 3; k++) a.root_eigenvalues[k * 4] = sqrt(a.quadric_eigen_real[k]);

   // With unit, mutually orthogonal columns the transpose stands for the
   // inverse, so V * L * V^T is the symmetric square root of Q.
   if (!Take(&a.scaled_eigenvectors, 9)) return Outcome::kOutOfMemory;
   Multiply_Matrices(a.scaled_eigenvectors, v, 3, 3, a.root_eigenvalues, 3);
   Transpose_Square_Matrix(v, 3);
   if (!Take(&a.root, 9)) return Outcome::kOutOfMemory;
   Multiply_Matrices(a.root, a.scaled_eigenvectors, 3, 3, v, 3);
   if (!AllFinite(a.bias, 3) || !isfinite(r) || !AllFinite(a.root, 9)) return Outcome::kUnfittable;

   if (!Take(&a.correction, 9)) return Outcome::kOutOfMemory;
   for (int k = 0; k < 9; k++) a.correction[k] = (a.root[k] * field_norm) / r;
   if (!raw) ToRawCoordinates(readings.normalised, a.bias, a.correction);
   if (!AllFinite(a.bias, 3) || !AllFinite(a.correction, 9)) return Outcome::kUnfittable;
   return Outcome::kFitted;
}

// NaN in every element of both results, in blocks of their own; false when
// memory runs out.
bool WriteNaNResults(FitArrays &a)
{
   if ((!a.bias && !Take(&a.bias, 3)) || (!a.correction && !Take(&a.correction, 9))) return false;
   for (int k = 0; k < 3; k++) a.bias[k] = __builtin_nan("");
   for (int k = 0; k < 9; k++) a.correction[k] = __builtin_nan("");
   return true;
}

} // namespace

QUADFIT_EXPORT void quadfit(double field_norm, const double *x, const double *y,
                            const double *z, int n, double **bias_out,
                            double **correction_out)
{
   FitArrays a = {};
   // The routines index the design matrix with int arithmetic up to 10 * n.
   Outcome outcome = Outcome::kOutOfMemory;
   // A field norm that is not finite, or negative, scales the correction
   // matrix into nothing a calibration can use, whatever the measurements.
   if (n >= 1 && n <= INT_MAX / 10)
      outcome = isfinite(field_norm) && field_norm >= 0.0 ? Fit(a, field_norm, x, y, z, n)
                                                          : Outcome::kUnfittable;
   ReleaseIntermediates(a);
   if (outcome == Outcome::kUnfittable && !WriteNaNResults(a)) outcome = Outcome::kOutOfMemory;
   if (outcome == Outcome::kOutOfMemory) {
      free(a.bias);
      free(a.correction);
      a.bias = a.correction = 0;
   }
   *bias_out = a.bias;
   *correction_out = a.correction;
}

QUADFIT_EXPORT void ecorrect(const double *correction, const double *bias, double *x,
                             double *y, double *z)
{
   // All three components are read before any is written: the caller's
   // pointers may alias one another.
   const double difference[3] = {*x - bias[0], *y - bias[1], *z - bias[2]};
   double result[3] = {0.0, 0.0, 0.0};
   Multiply_Matrices(result, correction, 3, 3, difference, 1);
   *x = result[0];
   *y = result[1];
   *z = result[2];
}
