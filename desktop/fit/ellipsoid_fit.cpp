// The fit proper: scatter matrix, constrained eigenproblem, quadric, bias and
// correction matrix, all linear algebra through LAPACK and BLAS on
// column-major arrays (element (i, j) of an r-row matrix at i + r * j).
#include <math.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>

#include "calibration_steps.h"
// The rule that libquadfit applies as well.
#include "ellipsoid_rule.h"
#include "lapack.h"
#include "number_text.h"

namespace {

// C = A * B with the given transpositions; every product of the fit has
// alpha 1 and beta 0.
void Multiply(char transa, char transb, int m, int n, int k, const double *a, int lda,
              const double *b, int ldb, double *c, int ldc)
{
   const double one = 1.0, zero = 0.0;
   dgemm_(&transa, &transb, &m, &n, &k, &one, a, &lda, b, &ldb, &zero, c, &ldc, 1, 1);
}

// The solvers behind DGEEV and DGELSS cannot take a NaN or an infinity: one
// ends the whole program through its error handler, the other iterates
// without end. A matrix that is not finite is given to neither: it fails.
bool AllFinite(const double *a, int count)
{
   return std::all_of(a, a + count, [](double x) { return isfinite(x); });
}

// The minimum-norm least-squares solution of a * X = I, which is the inverse
// of a nonsingular a and the pseudo-inverse of a singular one. a is
// overwritten; out is left alone when the solver cannot run. False on any
// failure of the solver.
bool InvertByLeastSquares(double *a, double *out)
{
   const int four = 4;
   const double rcond = -1.0;
   std::unique_ptr<double[]> singularValues(new double[4]);
   std::unique_ptr<double[]> solution(new double[16]());
   for (int i = 0; i < 4; i++) solution[i + 4 * i] = 1.0;
   std::unique_ptr<double[]> work(new double[1]);
   int rank, info, lwork = -1;
   dgelss_(&four, &four, &four, a, &four, solution.get(), &four, singularValues.get(), &rcond,
           &rank, work.get(), &lwork, &info);
   if (info != 0) return false;
   lwork = static_cast<int>(work[0]);
   work.reset();
   work.reset(new double[lwork]);
   if (!AllFinite(a, 16)) return false;
   dgelss_(&four, &four, &four, a, &four, solution.get(), &four, singularValues.get(), &rcond,
           &rank, work.get(), &lwork, &info);
   for (int k = 0; k < 16; k++) out[k] = solution[k];
   return info == 0;
}

// Replaces the n by n matrix a by its inverse; false when a is singular (an
// exactly zero pivot), which leaves a as its LU factors.
bool InvertInPlace(double *a, int n)
{
   std::unique_ptr<int[]> pivots(new int[n]);
   std::unique_ptr<double[]> work(new double[1]);
   int factorInfo, info, lwork = -1;
   dgetrf_(&n, &n, a, &n, pivots.get(), &factorInfo);
   dgetri_(&n, a, &n, pivots.get(), work.get(), &lwork, &info);
   lwork = static_cast<int>(work[0]);
   work.reset();
   work.reset(new double[lwork]);
   dgetri_(&n, a, &n, pivots.get(), work.get(), &lwork, &info);
   return factorInfo == 0 && info == 0;
}

// Eigenvalues and right eigenvectors of the n by n matrix a, which is
// destroyed, into the eigen members: a size query, then the call with the
// workspace it asks for. The arrays of an earlier eigenproblem go first.
// False when a is not finite or the solver fails.
bool SolveEigenproblem(CalibrationWorkArrays &w, double *a, int n)
{
   ReleaseWorkArray(w.m_pEigenReal);
   ReleaseWorkArray(w.m_pEigenImag);
   ReleaseWorkArray(w.m_pEigenvectors);
   ReleaseWorkArray(w.m_pWork);
   double *wr = AllocateWorkArray(w.m_pEigenReal, n);
   double *wi = AllocateWorkArray(w.m_pEigenImag, n);
   double *vr = AllocateWorkArray(w.m_pEigenvectors, static_cast<size_t>(n) * n);
   double *work = AllocateWorkArray(w.m_pWork, 1);
   const char jobvl = 'N', jobvr = 'V';
   int info, lwork = -1;
   dgeev_(&jobvl, &jobvr, &n, a, &n, wr, wi, nullptr, &n, vr, &n, work, &lwork, &info, 1, 1);
   lwork = static_cast<int>(work[0]);
   ReleaseWorkArray(w.m_pWork);
   work = AllocateWorkArray(w.m_pWork, lwork);
   if (!AllFinite(a, n * n)) return false;
   dgeev_(&jobvl, &jobvr, &n, a, &n, wr, wi, nullptr, &n, vr, &n, work, &lwork, &info, 1, 1);
   return info == 0;
}

// Eigenvalues of the symmetric n by n matrix a, in ascending order, and with
// vectors the orthonormal eigenvectors in its columns; false when the solver
// fails.
bool SymmetricEigenproblem(double *a, int n, double *eigenvalues, bool vectors = false)
{
   const char jobz = vectors ? 'V' : 'N', uplo = 'U';
   double size[1];
   int info, lwork = -1;
   dsyev_(&jobz, &uplo, &n, a, &n, eigenvalues, size, &lwork, &info, 1, 1);
   lwork = static_cast<int>(size[0]);
   std::unique_ptr<double[]> workspace(new double[lwork]);
   dsyev_(&jobz, &uplo, &n, a, &n, eigenvalues, workspace.get(), &lwork, &info, 1, 1);
   return info == 0;
}

// What the shared rule takes from the readings before any fit: the
// normalised readings, their least-squares quadric and the eigenvalues of
// their covariance, ascending.
struct Readings {
   NormalisedReadings normalised;
   double leastSquaresQuadric[10];
   double covariance[3];
};

// The reading that row i of the design matrix holds (2x, 2y and 2z in its
// elements 6 to 8), as the shared rule takes readings.
RawReadings DesignReadings(const double *design)
{
   return {design + 6, design + 7, design + 8, 10, 0.5};
}

// The shared rule's rank test on the normalised readings of the design
// matrix, their least-squares quadric and the eigenvalues of their
// covariance; the refusal when they determine no ellipsoid.
Refusal AnalyseReadings(const double *design, int n, Readings &readings)
{
   double scatter[100], eigenvalues[10], covariance[9];
   std::copy(readings.normalised.scatter, readings.normalised.scatter + 100, scatter);
   for (int k = 0; k < 9; k++) covariance[k] = readings.normalised.Covariance(k % 3, k / 3);
   if (!SymmetricEigenproblem(scatter, 10, eigenvalues, true) ||
       !SymmetricEigenproblem(covariance, 3, readings.covariance))
      return Refusal::kRoutineFailure;
   std::copy(scatter, scatter + 10, readings.leastSquaresQuadric);
   if (DesignHasFullRank(eigenvalues)) return Refusal::kNone;
   return RankDeficiency(
      CountDistinctReadings(DesignReadings(design), n, kMinimumReadings) == kMinimumReadings,
      readings.covariance);
}

// The same with the readings normalised by the shared rule from their own
// pass.
Refusal AnalyseNormalisedReadings(const double *design, int n, Readings &readings)
{
   const Refusal normalised = NormaliseReadings(DesignReadings(design), n, readings.normalised);
   if (normalised != Refusal::kNone) return normalised;
   return AnalyseReadings(design, n, readings);
}

// The scatter matrix that the constrained fit is solved on, the raw
// readings' when raw, and the readings normalised and analysed by the shared
// rule: on the raw readings their normalised scatter follows from the raw one.
Refusal FormScatter(const double *design, int n, bool raw, Readings &readings, double *scatter)
{
   if (!raw) {
      const Refusal analysed = AnalyseNormalisedReadings(design, n, readings);
      std::copy(readings.normalised.scatter, readings.normalised.scatter + 100, scatter);
      return analysed;
   }
   Multiply('N', 'T', 10, 10, n, design, 10, design, 10, scatter, 10);
   NormalisedScatterFromRaw(scatter, readings.normalised);
   return AnalyseReadings(design, n, readings);
}

// The ellipsoid constraint 4J - I^2 = 1 as a 6 by 6 matrix.
void SetConstraint(double *c)
{
   for (int k = 0; k < 36; k++) c[k] = 0.0;
   for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) c[i + 6 * j] = i == j ? -1.0 : 1.0;
   for (int i = 3; i < 6; i++) c[i + 6 * i] = -4.0;
}

// Block (row, col) of the 10 by 10 scatter matrix, rows by cols.
void CopyBlock(double *block, int rows, int cols, const double *scatter, int row, int col)
{
   for (int c = 0; c < cols; c++)
      for (int r = 0; r < rows; r++) block[r + rows * c] = scatter[(row + r) + 10 * (col + c)];
}

// The eigenvalue with the greatest real part; the first of equals wins, and
// a NaN never does.
int LargestRealPart(const double *wr, int n)
{
   int chosen = 0;
   double largest = wr[0];
   for (int k = 1; k < n; k++)
      if (wr[k] > largest) {
         chosen = k;
         largest = wr[k];
      }
   return chosen;
}

// Q from the quadric coefficients (q_xx, q_yy, q_zz, q_yz, q_xz, q_xy, ...).
void SetQuadricMatrix(double *q, const double *c)
{
   const double elements[9] = {c[0], c[5], c[4], c[5], c[1], c[3], c[4], c[3], c[2]};
   for (int k = 0; k < 9; k++) q[k] = elements[k];
}

void ShowMatrix(CalibrationView &view, int firstWrite, const double *m)
{
   for (int k = 0; k < 9; k++) view.ShowResult(firstWrite + k, FormatDouble(m[k]));
}

// Ends the run with the message for the cause of a refusal.
void Refuse(CalibrationView &view, Refusal cause)
{
   view.ShowMessage(RefusalMessage(cause));
}

// The constrained fit's quadric coefficients in quadric, from the scatter
// matrix; false when a LAPACK routine fails.
bool ConstrainedQuadric(CalibrationWorkArrays &w, const double *scatter, double *quadric)
{
   double *constraint = AllocateWorkArray(w.m_pConstraint, 36);
   SetConstraint(constraint);

   double *s11 = AllocateWorkArray(w.m_pS11, 36);
   double *s12 = AllocateWorkArray(w.m_pS12, 24);
   double *s21 = AllocateWorkArray(w.m_pS21, 24);
   double *s22 = AllocateWorkArray(w.m_pS22, 16);
   CopyBlock(s11, 6, 6, scatter, 0, 0);
   CopyBlock(s12, 6, 4, scatter, 0, 6);
   CopyBlock(s21, 4, 6, scatter, 6, 0);
   CopyBlock(s22, 4, 4, scatter, 6, 6);

   double *s22Inverse = AllocateWorkArray(w.m_pS22Inverse, 16);
   if (!InvertByLeastSquares(s22, s22Inverse)) return false;

   double *elimination = AllocateWorkArray(w.m_pElimination, 24);
   Multiply('N', 'N', 4, 6, 4, s22Inverse, 4, s21, 4, elimination, 4);

   double *s12Elimination = AllocateWorkArray(w.m_pS12Elimination, 36);
   Multiply('N', 'N', 6, 6, 4, s12, 6, elimination, 4, s12Elimination, 6);
   double *schur = AllocateWorkArray(w.m_pSchur, 36);
   for (int k = 0; k < 36; k++) schur[k] = s11[k] - s12Elimination[k];

   if (!InvertInPlace(constraint, 6)) return false;
   double *reduced = AllocateWorkArray(w.m_pReduced, 36);
   Multiply('N', 'N', 6, 6, 6, constraint, 6, schur, 6, reduced, 6);

   if (!SolveEigenproblem(w, reduced, 6)) return false;

   const int chosen = LargestRealPart(w.m_pEigenReal, 6);
   double *quadratic = AllocateWorkArray(w.m_pQuadratic, 6);
   for (int m = 0; m < 6; m++) quadratic[m] = w.m_pEigenvectors[6 * chosen + m];
   // An eigenvector and its opposite give the same ellipsoid; q_xx >= 0
   // picks one of them.
   if (quadratic[0] < 0)
      for (int m = 0; m < 6; m++) quadratic[m] = -quadratic[m];

   double *linearPart = AllocateWorkArray(w.m_pLinearPart, 4);
   Multiply('N', 'N', 4, 1, 6, elimination, 4, quadratic, 6, linearPart, 4);
   for (int k = 0; k < 6; k++) quadric[k] = quadratic[k];
   for (int k = 0; k < 4; k++) quadric[6 + k] = -linearPart[k];
   return true;
}

}  // namespace

const char *RefusalMessage(Refusal cause)
{
   switch (cause) {
   case Refusal::kTooFewReadings:
      return "Too few readings: the file holds fewer than nine distinct readings. Record "
             "more while turning the sensor through many orientations, about every axis, "
             "and calibrate again.";
   case Refusal::kTooFewForShape:
      return "Too few readings for their shape: they lie on an ellipsoid flattened beyond "
             "2 : 1, which the fit determines only from 30 distinct readings on. Record at "
             "least 30 while turning the sensor through many orientations, about every axis, "
             "and calibrate again.";
   case Refusal::kNoThickerThanNoise:
      return "These readings are no thicker than their noise: the sensor was turned about "
             "one axis only, lay still, or swung too briefly. Record again while turning "
             "the sensor about every axis, through at least a dozen orientations, and "
             "calibrate again.";
   case Refusal::kOutOfRange:
      return "The readings, or the calibration that they give with this field norm, lie "
             "outside the range that the fit handles. Check the units of the readings "
             "and of the field norm.";
   case Refusal::kShape:
      return "These readings lie on a shape that the fit cannot represent: no ellipsoid, "
             "or one stretched or flattened far beyond any sensor's distortion. Check that "
             "every line holds the x, y and z of one reading of one sensor, remove glitch "
             "lines such as saturated values or zeros, and calibrate again.";
   case Refusal::kFarOff:
      return "A reading lies far off the ellipsoid on which the others lie: a glitch line "
             "such as zeros or a saturated value. Remove such lines, or record again, and "
             "calibrate again.";
   case Refusal::kSaturated:
      return "The readings saturate: many lines hold one axis at the limit of the sensor's "
             "range. Record again away from magnets, motors and iron, or with a larger range "
             "set on the sensor, and calibrate again.";
   case Refusal::kDropout:
      return "Lines of the raw-measurement file hold zeros in x, y and z: lines that the logger "
             "wrote when it got no reading from the sensor. Remove every such line, or record "
             "again, and calibrate again.";
   case Refusal::kMisfit:
      return "These readings do not lie on one ellipsoid: they scatter about the fitted one "
             "far more than a sensor's noise. Check that every line holds the x, y and z "
             "of one reading of one sensor, with no columns swapped and no readings of "
             "another sensor, remove glitch lines, and calibrate again.";
   case Refusal::kPartsDisagree:
      return "The even lines and the odd lines of the raw-measurement file lie on two "
             "different ellipsoids: every other line comes from another source, or has its "
             "columns swapped. Calibrate each source's lines alone, or record again without "
             "the disturbance, and calibrate again.";
   case Refusal::kMixedSources:
      return "Some lines of the raw-measurement file, scattered through it, lie on an "
             "ellipsoid whose bias differs from that of the others: the lines come from two "
             "sources, such as two sensors or two recordings merged. Calibrate each source's "
             "lines alone, or record again without the disturbance, and calibrate again.";
   case Refusal::kNone:
   case Refusal::kRoutineFailure:
      break;
   }
   return "A numerical routine of the fit failed on these readings. Record again and "
          "calibrate again.";
}

std::string FarOffMessage(long long line)
{
   if (line == 0)
      return "A reading lies far off the ellipsoid on which the others lie, but the "
             "raw-measurement file changed after it was read, and its line can no longer be "
             "found. Calibrate again on the file as it is now.";
   return "Line " + std::to_string(line) +
          " of the raw-measurement file holds a reading far off the ellipsoid on which the "
          "others lie: a glitch such as zeros or a saturated value. Remove such lines, or "
          "record again, and calibrate again.";
}

std::string MovedBiasMessage(long long line)
{
   return "From line " + std::to_string(line) +
          " of the raw-measurement file on, the readings no longer lie on the ellipsoid of "
          "those before: the sensor's bias moved part-way through (a motor or heater switched "
          "on, steel brought near) or the lines come from two recordings. Calibrate each part "
          "alone, or record again without the disturbance, and calibrate again.";
}

std::string MixedSourcesMessage(long long line)
{
   return "Line " + std::to_string(line) +
          " of the raw-measurement file, and others scattered through it, lie on an ellipsoid "
          "whose bias differs from that of the other lines: the lines come from two sources, "
          "such as two sensors or two recordings merged. Calibrate each source's lines alone, "
          "or record again without the disturbance, and calibrate again.";
}

std::string SaturatedMessage(const Saturation &saturation)
{
   const char axis[] = {'x', 'y', 'z'};
   // The value as the file gives it: the shortest text that reads back to it.
   char value[32];
   const auto written = std::to_chars(value, value + sizeof value, saturation.value);
   return std::string("The readings saturate in ") + axis[saturation.axis] + ": many lines hold " +
          axis[saturation.axis] + " at " + std::string(value, written.ptr) +
          ", the limit of the sensor's range, where the field went beyond it. Record again "
          "away from magnets, motors and iron, or with a larger range set on the sensor, "
          "and calibrate again.";
}

std::string DropoutMessage(long long line)
{
   return "Line " + std::to_string(line) +
          " of the raw-measurement file, and others after it, hold zeros in x, y and z: lines "
          "that the logger wrote when it got no reading from the sensor. Remove every such "
          "line, or record again, and calibrate again.";
}

void FitEllipsoid(CalibrationWorkArrays &w, int n, double fieldNorm, CalibrationView &view,
                  const std::function<long long(int)> &lineOfReading)
{
   double *scatter = AllocateWorkArray(w.m_pScatter, 100);
   Readings readings;
   if (n < kMinimumReadings) return Refuse(view, Refusal::kTooFewReadings);
   const Refusal located = LocateReadings(DesignReadings(w.m_pDesign), n, readings.normalised);
   if (located != Refusal::kNone) return Refuse(view, located);
   // On the raw readings only while their scale and offset cost no accuracy;
   // otherwise on the normalised ones, where the least-squares quadric is.
   bool raw = readings.normalised.SolveOnRawReadings();
   const Refusal refusal = FormScatter(w.m_pDesign, n, raw, readings, scatter);
   if (refusal != Refusal::kNone) return Refuse(view, refusal);
   // A fit that has no ellipsoid tells thin readings from a shape.
   const auto notAnEllipsoid = [&] {
      return Refuse(view, NotAnEllipsoid(readings.covariance, readings.normalised,
                                         readings.leastSquaresQuadric, n));
   };

   double *quadric = AllocateWorkArray(w.m_pQuadric, 10);
   if (!ConstrainedQuadric(w, scatter, quadric)) return Refuse(view, Refusal::kRoutineFailure);
   const int distinct =
      CountDistinctReadings(DesignReadings(w.m_pDesign), n, kLeastSquaresReadings);
   if (raw && LeastSquaresQuadricMayBeTaken(readings.leastSquaresQuadric, distinct)) {
      const Refusal analysed = AnalyseNormalisedReadings(w.m_pDesign, n, readings);
      if (analysed != Refusal::kNone) return Refuse(view, analysed);
   }
   if (LeastSquaresQuadricIsTaken(readings.leastSquaresQuadric, quadric, raw,
                                  readings.normalised, readings.covariance, n, distinct)) {
      std::copy(readings.leastSquaresQuadric, readings.leastSquaresQuadric + 10, quadric);
      raw = false;
   } else if (TooFewReadingsForTheirShape(readings.leastSquaresQuadric, quadric, raw,
                                          readings.normalised, readings.covariance, n,
                                          distinct)) {
      return Refuse(view, Refusal::kTooFewForShape);
   }

   double *quadricMatrix = AllocateWorkArray(w.m_pQuadricMatrix, 9);
   SetQuadricMatrix(quadricMatrix, quadric);
   double *twiceLinearTerm = AllocateWorkArray(w.m_pTwiceLinearTerm, 3);
   for (int k = 0; k < 3; k++) twiceLinearTerm[k] = quadric[6 + k] * 2;
   if (!InvertInPlace(quadricMatrix, 3)) return Refuse(view, Refusal::kRoutineFailure);
   double *bias = AllocateWorkArray(w.m_pBias, 3);
   Multiply('N', 'N', 3, 1, 3, quadricMatrix, 3, twiceLinearTerm, 3, bias, 3);
   for (int k = 0; k < 3; k++) bias[k] *= -0.5;

   SetQuadricMatrix(quadricMatrix, quadric);
   double *quadricBias = AllocateWorkArray(w.m_pQuadricBias, 3);
   Multiply('N', 'N', 3, 1, 3, quadricMatrix, 3, bias, 3, quadricBias, 3);
   double biasQuadricBias;
   Multiply('N', 'N', 1, 1, 3, bias, 1, quadricBias, 3, &biasQuadricBias, 1);
   const double radiusSquared = biasQuadricBias - quadric[9];
   if (!(radiusSquared > 0)) return notAnEllipsoid();
   const double radius = sqrt(radiusSquared);

   if (!SolveEigenproblem(w, quadricMatrix, 3)) return Refuse(view, Refusal::kRoutineFailure);
   if (!QuadricIsEllipsoid(w.m_pEigenReal)) return notAnEllipsoid();
   FittedEllipsoid fitted = {{bias[0], bias[1], bias[2]}, {}, radiusSquared};
   SetQuadricMatrix(fitted.quadric, quadric);
   if (raw) fitted = InNormalisedCoordinates(readings.normalised, fitted);
   int farOff;
   const Refusal judged = JudgeFittedEllipsoid(DesignReadings(w.m_pDesign), n, readings.normalised,
                                               readings.covariance, readings.leastSquaresQuadric,
                                               fitted, farOff);
   if (judged == Refusal::kFarOff) return view.ShowMessage(FarOffMessage(lineOfReading(farOff)));
   if (judged == Refusal::kPartsDisagree && farOff >= 0)
      return view.ShowMessage(MovedBiasMessage(lineOfReading(farOff)));
   if (judged == Refusal::kDropout) return view.ShowMessage(DropoutMessage(lineOfReading(farOff)));
   if (judged == Refusal::kMixedSources) {
      // Without the line (the file changed after it was read) the message
      // names no line.
      const long long line = lineOfReading(farOff);
      if (line > 0) return view.ShowMessage(MixedSourcesMessage(line));
   }
   // The rule's test once more, for the axis and the value that it names.
   Saturation saturation;
   if (judged == Refusal::kSaturated && SaturatedAxis(DesignReadings(w.m_pDesign), n, saturation))
      return view.ShowMessage(SaturatedMessage(saturation));
   if (judged != Refusal::kNone) return Refuse(view, judged);

   double *rootEigenvalues = AllocateWorkArray(w.m_pRootEigenvalues, 9);
   for (int k = 0; k < 9; k++) rootEigenvalues[k] = 0.0;
   for (int i = 0; i < 3; i++) rootEigenvalues[i + 3 * i] = sqrt(w.m_pEigenReal[i]);

   double *scaledEigenvectors = AllocateWorkArray(w.m_pScaledEigenvectors, 9);
   Multiply('N', 'N', 3, 3, 3, w.m_pEigenvectors, 3, rootEigenvalues, 3, scaledEigenvectors, 3);
   if (!InvertInPlace(w.m_pEigenvectors, 3)) return Refuse(view, Refusal::kRoutineFailure);
   double *correction = AllocateWorkArray(w.m_pCorrection, 9);
   Multiply('N', 'N', 3, 3, 3, scaledEigenvectors, 3, w.m_pEigenvectors, 3, correction, 3);
   if (!AllFinite(bias, 3) || !isfinite(radius) || !AllFinite(correction, 9))
      return Refuse(view, Refusal::kOutOfRange);

   const double scale = fieldNorm / radius;
   for (int k = 0; k < 9; k++) correction[k] = scale * correction[k];
   if (!raw) ToRawCoordinates(readings.normalised, bias, correction);
   if (!AllFinite(bias, 3) || !AllFinite(correction, 9)) return Refuse(view, Refusal::kOutOfRange);

   // Nothing is shown until the fit is known to be sound.
   for (int k = 0; k < 3; k++) view.ShowResult(k, FormatDouble(bias[k]));
   // The copy is singular only for a field norm of 0, whose matrices of
   // zeros are shown as they are.
   std::unique_ptr<double[]> distortion(new double[9]);
   for (int k = 0; k < 9; k++) distortion[k] = correction[k];
   InvertInPlace(distortion.get(), 3);
   ShowMatrix(view, 3, distortion.get());
   distortion.reset();

   ShowMatrix(view, 12, correction);
}
