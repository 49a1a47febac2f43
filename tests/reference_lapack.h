// The reference LAPACK and BLAS routines that the tests and benchmarks compare
// against, called through their Fortran interface: column-major arrays, every
// argument by address, and after the ordinary arguments one hidden length per
// character argument (the calls pass 1 for each).
#ifndef TESTS_REFERENCE_LAPACK_H
#define TESTS_REFERENCE_LAPACK_H

#include <stddef.h>

#include <complex>

extern "C" {
// General eigenproblem and linear systems.
void dgeev_(const char *jobvl, const char *jobvr, const int *n, double *a, const int *lda, double *wr,
            double *wi, double *vl, const int *ldvl, double *vr, const int *ldvr, double *work,
            const int *lwork, int *info, size_t, size_t);
void dgetrf_(const int *m, const int *n, double *A, const int *lda, int *ipiv, int *info);
void dgesv_(const int *n, const int *nrhs, double *A, const int *lda, int *ipiv, double *B, const int *ldb,
            int *info);
void zgesv_(const int *n, const int *nrhs, std::complex<double> *A, const int *lda, int *ipiv,
            std::complex<double> *B, const int *ldb, int *info);

// Symmetric eigenproblem and symmetric tridiagonal bisection.
void dsyev_(const char *jobz, const char *uplo, const int *n, double *a, const int *lda, double *w,
            double *work, const int *lwork, int *info, size_t, size_t);
void dstebz_(const char *range, const char *order, const int *n, const double *vl, const double *vu,
             const int *il, const int *iu, const double *abstol, const double *d, const double *e,
             int *m, int *nsplit, double *w, int *iblock, int *isplit, double *work, int *iwork,
             int *info, size_t, size_t);

// Triangular inverses and solves.
void dtrtri_(const char *uplo, const char *diag, const int *n, double *A, const int *lda, int *info,
             size_t, size_t);
void dtptri_(const char *uplo, const char *diag, const int *n, double *AP, int *info, size_t, size_t);
void dtrtrs_(const char *uplo, const char *trans, const char *diag, const int *n, const int *nrhs,
             const double *A, const int *lda, double *B, const int *ldb, int *info, size_t, size_t,
             size_t);

// Choleski in packed and band storage.
void dpptrf_(const char *uplo, const int *n, double *AP, int *info, size_t);
void dpptrs_(const char *uplo, const int *n, const int *nrhs, const double *AP, double *B, const int *ldb,
             int *info, size_t);
void dpptri_(const char *uplo, const int *n, double *AP, int *info, size_t);
void dpbtrf_(const char *uplo, const int *n, const int *kd, double *AB, const int *ldab, int *info, size_t);
void dpbtrs_(const char *uplo, const int *n, const int *kd, const int *nrhs, const double *AB,
             const int *ldab, double *B, const int *ldb, int *info, size_t);

// Matrix product.
void dgemm_(const char *transa, const char *transb, const int *m, const int *n, const int *k,
            const double *alpha, const double *a, const int *lda, const double *b, const int *ldb,
            const double *beta, double *c, const int *ldc, size_t, size_t);
}

#endif
