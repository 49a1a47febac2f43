/*
 * The matrix and vector routines, callable from C and C++.
 *
 * Matrices are row-major arrays of doubles: element (i, j) of a matrix with
 * ncols columns is at index i * ncols + j. Complex elements, scalars and
 * results are C99 double complex (written double _Complex here, which C++
 * compilers of the GNU family accept as well), passed by value.
 * Routines that can fail return an int status: 0 for success, -1 for failure.
 */
#ifndef MATRIX_ROUTINES_H
#define MATRIX_ROUTINES_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Routines that no module defines (archive libmatrixsupport) ---------- */
void Multiply_Matrices(double *C, const double *A, int nrows, int ncols,
                       const double *B, int mcols);
int Choleski_LU_Decomposition(double *A, int n);
int Choleski_LU_Inverse(double *LU, int n);
double Inner_Product(const double u[], const double v[], int n);
void Copy_Vector(double *d, const double *s, int n);
void Identity_Matrix(double *A, int n);
int Gaussian_Elimination(double *A, int n, double *B, int ncols);


/* ---- Real matrix elements and structure ----------------------------------- */


/* ---- Real matrix products and forms --------------------------------------- */


/* ---- Real matrix arithmetic, sums and traces ------------------------------ */


/* ---- Hessenberg reductions ------------------------------------------------ */


/* ---- Double-shift QR and eigenvectors ------------------------------------- */


/* ---- Balancing ------------------------------------------------------------ */


/* ---- Equilibration -------------------------------------------------------- */


/* ---- Vector and matrix norms ---------------------------------------------- */
double Vector_L2_Norm(const double *v, int n);


/* ---- Real vector operations ----------------------------------------------- */
void Divide_Vector_by_Scalar(double *v, double x, int n);


/* ---- Gauss, Doolittle and Crout solvers ----------------------------------- */


/* ---- Symmetric tridiagonalisation and QL ---------------------------------- */


/* ---- Givens bisection ----------------------------------------------------- */


/* ---- Rayleigh methods ----------------------------------------------------- */


/* ---- Gerschgorin bounds and eigenvalue sorting ---------------------------- */


/* ---- Triangular solvers and inverses -------------------------------------- */


/* ---- Choleski in full and packed storage ---------------------------------- */


/* ---- Choleski in band storage --------------------------------------------- */


/* ---- Complex vector operations -------------------------------------------- */


/* ---- Complex matrix elements and structure -------------------------------- */


/* ---- Complex matrix products and forms ------------------------------------ */


/* ---- Complex matrix arithmetic, sums and traces --------------------------- */


#ifdef __cplusplus
}
#endif

#endif
