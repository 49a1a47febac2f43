/*
 * Frees and counts the calibration fit's work arrays by walking a table of pointers to the
 * struct's double-pointer members. AllocateWorkArray frees whatever a member held before giving it
 * a new array, and ReleaseWorkArray leaves the member null, which is what HeldWorkArrays counts. A
 * compile-time check ties the table to the struct's layout.
 */
#include "calibration_fit.h"
#include "calibration_steps.h"

namespace {

using Member = double *CalibrationWorkArrays::*;

constexpr Member kMembers[] = {
   &CalibrationWorkArrays::m_pCorrection,      &CalibrationWorkArrays::m_pDesign,
   &CalibrationWorkArrays::m_pScatter,         &CalibrationWorkArrays::m_pConstraint,
   &CalibrationWorkArrays::m_pS11,             &CalibrationWorkArrays::m_pS12,
   &CalibrationWorkArrays::m_pS21,             &CalibrationWorkArrays::m_pS22,
   &CalibrationWorkArrays::m_pS22Inverse,      &CalibrationWorkArrays::m_pElimination,
   &CalibrationWorkArrays::m_pS12Elimination,  &CalibrationWorkArrays::m_pSchur,
   &CalibrationWorkArrays::m_pReduced,         &CalibrationWorkArrays::m_pEigenReal,
   &CalibrationWorkArrays::m_pEigenImag,       &CalibrationWorkArrays::m_pEigenvectors,
   &CalibrationWorkArrays::m_pWork,            &CalibrationWorkArrays::m_pQuadratic,
   &CalibrationWorkArrays::m_pLinearPart,      &CalibrationWorkArrays::m_pQuadric,
   &CalibrationWorkArrays::m_pQuadricMatrix,   &CalibrationWorkArrays::m_pTwiceLinearTerm,
   &CalibrationWorkArrays::m_pBias,            &CalibrationWorkArrays::m_pQuadricBias,
   &CalibrationWorkArrays::m_pRootEigenvalues, &CalibrationWorkArrays::m_pScaledEigenvectors,
};
constexpr int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Every member is listed once, so that none can be missed.
constexpr bool ListsEveryMemberOnce()
{
   for (int i = 0; i < kMemberCount; i++)
      for (int j = i + 1; j < kMemberCount; j++)
         if (kMembers[i] == kMembers[j]) return false;
   // This size test holds only while the struct has no member besides these pointers, so a new
   // array member left out of kMembers stops the build.
   return sizeof(CalibrationWorkArrays) == kMemberCount * sizeof(double *);
}
static_assert(ListsEveryMemberOnce(), "kMembers must list every work array once");

}  // namespace

const int CalibrationWorkArrays::kWorkArrayCount = kMemberCount;

double *AllocateWorkArray(double *&member, size_t count)
{
   // Releasing first lets a member be reallocated with another count without leaking; a null
   // member is fine, as delete[] of null does nothing.
   ReleaseWorkArray(member);
   member = new double[count];
   return member;
}

void ReleaseWorkArray(double *&member)
{
   delete[] member;
   member = nullptr;
}

void CalibrationWorkArrays::ReleaseWorkArrays()
{
   for (Member member : kMembers) ReleaseWorkArray(this->*member);
}

int CalibrationWorkArrays::HeldWorkArrays() const
{
   int held = 0;
   // A member counts as held while it is non-null, so the count is zero after ReleaseWorkArrays.
   for (Member member : kMembers)
      if (this->*member != nullptr) ++held;
   return held;
}
