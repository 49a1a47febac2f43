// The fit with LAPACK routines that report failure. This program defines the
// routines itself, so the fit calls these: each passes the call on to the
// real routine and then, when told to, reports failure through INFO.
#include <dlfcn.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "calibration_fit.h"
#include "fit_test_support.h"

namespace {

// The routine whose call number failingCall (counting from 0 in each run)
// reports failure; none while failingRoutine is empty.
std::string failingRoutine;
int failingCall = -1;
int calls = 0;

template <typename Routine>
Routine Real(const char *name)
{
   return reinterpret_cast<Routine>(dlsym(RTLD_NEXT, name));
}

void MaybeFail(const char *routine, int *info)
{
   if (failingRoutine == routine && calls++ == failingCall) *info = 1;
}

}  // namespace

extern "C" {

void dgeev_(const char *jobvl, const char *jobvr, const int *n, double *a, const int *lda,
            double *wr, double *wi, double *vl, const int *ldvl, double *vr, const int *ldvr,
            double *work, const int *lwork, int *info, size_t jobvl_len, size_t jobvr_len)
{
   static const auto real = Real<decltype(&dgeev_)>("dgeev_");
   real(jobvl, jobvr, n, a, lda, wr, wi, vl, ldvl, vr, ldvr, work, lwork, info, jobvl_len,
        jobvr_len);
   MaybeFail("dgeev_", info);
}

void dsyev_(const char *jobz, const char *uplo, const int *n, double *a, const int *lda,
            double *w, double *work, const int *lwork, int *info, size_t jobz_len,
            size_t uplo_len)
{
   static const auto real = Real<decltype(&dsyev_)>("dsyev_");
   real(jobz, uplo, n, a, lda, w, work, lwork, info, jobz_len, uplo_len);
   MaybeFail("dsyev_", info);
}

void dgelss_(const int *m, const int *n, const int *nrhs, double *a, const int *lda, double *b,
             const int *ldb, double *s, const double *rcond, int *rank, double *work,
             const int *lwork, int *info)
{
   static const auto real = Real<decltype(&dgelss_)>("dgelss_");
   real(m, n, nrhs, a, lda, b, ldb, s, rcond, rank, work, lwork, info);
   MaybeFail("dgelss_", info);
}

void dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info)
{
   static const auto real = Real<decltype(&dgetrf_)>("dgetrf_");
   real(m, n, a, lda, ipiv, info);
   MaybeFail("dgetrf_", info);
}

void dgetri_(const int *n, double *a, const int *lda, const int *ipiv, double *work,
             const int *lwork, int *info)
{
   static const auto real = Real<decltype(&dgetri_)>("dgetri_");
   real(n, a, lda, ipiv, work, lwork, info);
   MaybeFail("dgetri_", info);
}

}  // extern "C"

namespace {

const std::string kFile = "1 0 0\n-1 0 0\n0 1 0\n0 -1 0\n0 0 1\n0 0 -1\n"
                          "0.6 0.8 0\n0 0.6 0.8\n0.8 0 0.6\n-0.6 -0.8 0\n0 -0.6 -0.8\n";

struct FailingCall {
   const char *name;
   const char *routine;
   int call;
};

// Every call whose status the fit reads, in the order of a run. The size
// queries come first for each routine that has one; only that of dgelss_ is
// read, the others' status is overwritten by the call that follows.
const FailingCall kFailingCalls[] = {
   {"rank_test", "dsyev_", 1},
   {"s22_size_query", "dgelss_", 0},
   {"s22_inverse", "dgelss_", 1},
   {"constraint_inverse", "dgetrf_", 0},
   {"constraint_inverse_from_factors", "dgetri_", 1},
   {"reduced_eigenproblem", "dgeev_", 1},
   {"quadric_inverse", "dgetrf_", 1},
   {"quadric_inverse_from_factors", "dgetri_", 3},
   {"quadric_eigenproblem", "dgeev_", 3},
   {"eigenvector_inverse", "dgetrf_", 2},
   {"eigenvector_inverse_from_factors", "dgetri_", 5},
};

class FailingLapack : public testing::TestWithParam<FailingCall> {};

TEST_P(FailingLapack, EndsTheRunWithTheMessage)
{
   TempDir dir;
   const std::string path = dir.Write("raw.txt", kFile);
   CalibrationWorkArrays arrays;
   failingRoutine = GetParam().routine;
   failingCall = GetParam().call;
   calls = 0;
   RecordingView view;
   RunCalibration(arrays, "48", path, view);
   failingRoutine.clear();
   EXPECT_EQ(view.messages, std::vector<std::string>{RefusalMessage(Refusal::kRoutineFailure)});
   EXPECT_TRUE(view.writes.empty());

   RecordingView next;
   RunCalibration(arrays, "48", path, next);
   EXPECT_TRUE(next.messages.empty());
   EXPECT_EQ(next.writes.size(), 21u);
   arrays.ReleaseWorkArrays();
}

INSTANTIATE_TEST_SUITE_P(Table, FailingLapack, testing::ValuesIn(kFailingCalls),
                         [](const auto &info) { return std::string(info.param.name); });

// The copy of A^-1 is singular only for a field norm of 0, whose matrices of
// zeros are shown: that inverse's status is the one not read.
TEST(FailingLapack, DistortionInverseIsNotJudged)
{
   TempDir dir;
   const std::string path = dir.Write("raw.txt", kFile);
   const FailingCall distortionInverse[] = {
      {"factors", "dgetrf_", 3},
      {"inverse_from_factors", "dgetri_", 7},
   };
   for (const FailingCall &c : distortionInverse) {
      CalibrationWorkArrays arrays;
      failingRoutine = c.routine;
      failingCall = c.call;
      calls = 0;
      RecordingView view;
      RunCalibration(arrays, "48", path, view);
      failingRoutine.clear();
      EXPECT_TRUE(view.messages.empty()) << c.name;
      EXPECT_EQ(view.writes.size(), 21u) << c.name;
      arrays.ReleaseWorkArrays();
   }
}

}  // namespace
