/*
 * LAPACK's dgeev_ for a program run with this library in LD_PRELOAD: each
 * call goes on to the real routine, then reports failure through INFO, so
 * that the program's first eigenproblem fails as the solver's own failure
 * would.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>

typedef void dgeev_routine(const char *, const char *, const int *, double *, const int *,
                           double *, double *, double *, const int *, double *, const int *,
                           double *, const int *, int *, size_t, size_t);

void dgeev_(const char *jobvl, const char *jobvr, const int *n, double *a, const int *lda,
            double *wr, double *wi, double *vl, const int *ldvl, double *vr, const int *ldvr,
            double *work, const int *lwork, int *info, size_t jobvl_len, size_t jobvr_len)
{
   dgeev_routine *real = (dgeev_routine *)dlsym(RTLD_NEXT, "dgeev_");
   real(jobvl, jobvr, n, a, lda, wr, wi, vl, ldvl, vr, ldvr, work, lwork, info, jobvl_len,
        jobvr_len);
   *info = 1;
}
