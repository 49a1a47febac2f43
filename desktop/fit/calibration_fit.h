// The Calibrate command of the desktop program as a unit of its own: two
// inputs (the field-norm text and the stored path), and as output either the
// 21 result texts in display order or one message. The dialog, the headless
// runner and the tests all drive this same code.
#ifndef VEXOR_CALIBRATION_FIT_H
#define VEXOR_CALIBRATION_FIT_H

#include <string>

#include "ellipsoid_rule.h"

// Where a run's texts go: the main dialog's fields, or a runner's output.
class CalibrationView {
public:
   virtual ~CalibrationView() = default;
   // write counts from 0 in display order: 0-2 b, 3-11 A by columns,
   // 12-20 A^-1 by columns. Nothing is written until the whole fit is known
   // to be sound, then all 21 in order; only running out of memory while A
   // is formed can end a run with a message after b has been written.
   virtual void ShowResult(int write, const std::string &text) = 0;
   // A message box with an OK button ("Problem with file..." and the like).
   virtual void ShowMessage(const std::string &text) = 0;
};

// The work arrays of one fit. The main dialog holds them as its members, so
// they outlive a run until the next run or the end of the dialog. A run that
// stops early, with a message, leaves what it has allocated so far.
struct CalibrationWorkArrays {
   double *m_pCorrection = nullptr;
   double *m_pDesign = nullptr;
   double *m_pScatter = nullptr;
   double *m_pConstraint = nullptr;
   double *m_pS11 = nullptr;
   double *m_pS12 = nullptr;
   double *m_pS21 = nullptr;
   double *m_pS22 = nullptr;
   double *m_pS22Inverse = nullptr;
   double *m_pElimination = nullptr;
   double *m_pS12Elimination = nullptr;
   double *m_pSchur = nullptr;
   double *m_pReduced = nullptr;
   double *m_pEigenReal = nullptr;
   double *m_pEigenImag = nullptr;
   double *m_pEigenvectors = nullptr;
   double *m_pWork = nullptr;
   double *m_pQuadratic = nullptr;
   double *m_pLinearPart = nullptr;
   double *m_pQuadric = nullptr;
   double *m_pQuadricMatrix = nullptr;
   double *m_pTwiceLinearTerm = nullptr;
   double *m_pBias = nullptr;
   double *m_pQuadricBias = nullptr;
   double *m_pRootEigenvalues = nullptr;
   double *m_pScaledEigenvectors = nullptr;

   // The number of members above: a finished run holds an array in each.
   static const int kWorkArrayCount;

   // Releases every array still held and clears its member.
   void ReleaseWorkArrays();
   // The number of members that hold an array.
   int HeldWorkArrays() const;
};

// The message of a run whose measurements give no calibration, for each
// cause that the shared rule (calibration/ellipsoid_rule.cpp) tells apart.
const char *RefusalMessage(Refusal cause);

// The message of a run on a file that holds no reading at all.
extern const char *const kNoReadingsMessage;

// The message for reading far off the ellipsoid on which the others lie,
// with the line of the file that holds it; line 0 when the file changed
// before that line was found.
std::string FarOffMessage(long long line);

// The message for readings that, from the given line of the file on, lie on
// another ellipsoid than those before it: a bias that moved part-way through.
std::string MovedBiasMessage(long long line);

// The message for readings of which some, scattered through the file from
// the given line on, lie on another ellipsoid than the rest: two sources
// mixed.
std::string MixedSourcesMessage(long long line);

// The message for readings held at the limit of one axis: the axis and the
// value at which it saturates.
std::string SaturatedMessage(const Saturation &saturation);

// The message for lines of zeros, with the line of the file that holds the
// first.
std::string DropoutMessage(long long line);

// One press of "Calibrate".
void RunCalibration(CalibrationWorkArrays &arrays, const std::string &fieldNormText,
                    const std::string &rawPath, CalibrationView &view);

#endif
