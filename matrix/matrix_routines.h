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
void Copy_Matrix(double *A, const double *B, int nrows, int ncols);
void Get_Submatrix(double *S, int mrows, int mcols, const double *A, int ncols, int row,
                   int col);
void Set_Submatrix(double *A, int ncols, const double *S, int mrows, int mcols, int row,
                   int col);
void Join_Matrices_by_Rows(double *C, const double *A, int nrows, int ncols, const double *B,
                           int mcols);
void Join_Matrices_by_Columns(double *C, const double *A, int nrows, int ncols,
                              const double *B, int mrows);
/* After number_of_matrices: each matrix but the last as (double *, int rows,
 * int cols), then the last matrix alone, filling the remaining rows and columns. */
void Direct_Sum(double *C, int nrows, int ncols, int number_of_matrices, ...);
void Get_Column(double v[], const double *A, int col, int nrows, int ncols);
void Set_Column(double *A, const double v[], int col, int nrows, int ncols);
void Get_Diagonal(double v[], const double *A, int nrows, int ncols);
void Set_Diagonal(double *A, const double v[], int nrows, int ncols);
void Interchange_Rows(double *A, int row1, int row2, int ncols);
void Interchange_Columns(double *A, int col1, int col2, int nrows, int ncols);
void Transpose_Square_Matrix(double *A, int n);
void Fill_Matrix_with_Scalar(double *A, double x, int nrows, int ncols);
void Set_Diagonal_to_Scalar(double *A, double x, int nrows, int ncols);
void Identity_Matrix_ut(double *A, int n);
void Identity_Matrix_lt(double *A, int n);


/* ---- Real matrix products and forms --------------------------------------- */
void Matrix_x_Its_Transpose(double *C, const double *A, int nrows, int ncols);
void Matrix_Transposed_x_the_Matrix(double *C, const double *A, int nrows, int ncols);
void Matrix_Transposed_x_a_Matrix(double *C, const double *A, int nrows, int ncols,
                                  const double *B, int mcols);
void Matrix_x_a_Matrix_Transposed(double *C, const double *A, int nrows, int ncols,
                                  const double *B, int mrows);
void Multiply_Matrices_2x2(double *C, const double *A, const double *B);
void Multiply_Matrices_3x3(double *C, const double *A, const double *B);
void Multiply_Matrix_by_Vector(double u[], const double *A, int nrows, int ncols,
                               const double v[]);
void Multiply_Vector_by_Matrix(double u[], const double v[], const double *A, int nrows,
                               int ncols);
void Kronecker_Product(double *C, const double *A, int nrows, int ncols, const double *B,
                       int mrows, int mcols);
double Bilinear_Form(const double u[], const double *A, const double v[], int n);
double Bilinear_Function(const double u[], const double *A, const double v[], int nrows,
                         int ncols);


/* ---- Real matrix arithmetic, sums and traces ------------------------------ */
void Subtract_Matrices(double *C, const double *A, const double *B, int nrows, int ncols);
void Add_Matrices_2x2(double *C, const double *A, const double *B);
void Subtract_Matrices_2x2(double *C, const double *A, const double *B);
void Add_Matrices_3x3(double *C, const double *A, const double *B);
void Subtract_Matrices_3x3(double *C, const double *A, const double *B);
void Multiply_Matrix_by_Scalar(double *A, double x, int nrows, int ncols);
void Divide_Matrix_by_Scalar(double *A, double x, int nrows, int ncols);
void Multiply_2x2_Matrix_by_Scalar(double *A, double x);
void Divide_2x2_Matrix_by_Scalar(double *A, double x);
void Multiply_3x3_Matrix_by_Scalar(double *A, double x);
void Divide_3x3_Matrix_by_Scalar(double *A, double x);
void Multiply_Row_by_Scalar(double *A, double x, int row, int ncols);
void Multiply_Column_by_Scalar(double *A, double x, int col, int nrows, int ncols);
void Add_Scalar_to_Diagonal(double *A, double x, int nrows, int ncols);
void Subtract_Scalar_from_Diagonal(double *A, double x, int nrows, int ncols);
void Row_Transformation(double *A, double x, int row1, int row2, int ncols);
void Column_Transformation(double *A, double x, int col1, int col2, int nrows, int ncols);
double Sum_over_Row(const double *A, int ncols, int row);
double Sum_over_Column(const double *A, int nrows, int ncols, int col);
void Sum_over_Rows(double v[], const double *A, int nrows, int ncols);
void Sum_over_Columns(double v[], const double *A, int nrows, int ncols);
double Trace_of_Matrix(const double *A, int n);
double Trace_of_Matrix_2x2(const double *A);
double Trace_of_Matrix_3x3(const double *A);


/* ---- Hessenberg reductions ------------------------------------------------ */
int Hessenberg_Form_Elementary(double *A, double *S, int n);
int Hessenberg_Form_Orthogonal(double *A, double *S, int n);


/* ---- Double-shift QR and eigenvectors ------------------------------------- */
int QR_Hessenberg_Matrix(double *H, double *S, double eigen_real[],
                         double eigen_imag[], int n, int max_iterations);


/* ---- Balancing ------------------------------------------------------------ */
void Balance_Matrix(double *A, double scale[], int perm[], int n);
void Balance_Matrix_Back_Transform(double *V, const double scale[],
                                   const int perm[], int ncols, int n);


/* ---- Equilibration -------------------------------------------------------- */
int Equilibrate_Matrix(double *A, int nrows, int ncols, double r[], double c[]);
int Equilibrate_Right_Hand_Side(double b[], const double r[], int n);
int Unequilibrate_Solution(double x[], const double c[], int n);
int Equilibrate_CMatrix(double _Complex *A, int nrows, int ncols, double r[],
                        double c[]);
int Equilibrate_CRight_Hand_Side(double _Complex B[], const double r[], int n);
int Unequilibrate_CSolution(double _Complex X[], const double c[], int n);


/* ---- Vector and matrix norms ---------------------------------------------- */
double Vector_L1_Norm(const double *v, int n);
double Vector_L1_Norm_2d(const double *v);
double Vector_L1_Norm_3d(const double *v);
double Vector_L1_Norm_Metric(const double *x, const double *y, int n);
double Vector_L1_Norm_Metric_2d(const double *x, const double *y);
double Vector_L1_Norm_Metric_3d(const double *x, const double *y);
double Vector_L2_Norm(const double *v, int n);
double Vector_L2_Norm_Metric(const double *x, const double *y, int n);
double Vector_L2_Norm_Metric_2d(const double *x, const double *y);
double Vector_L2_Norm_Metric_3d(const double *x, const double *y);
double Vector_Max_Norm(const double *v, int n);
double Vector_Max_Norm_2d(const double *v);
double Vector_Max_Norm_3d(const double *v);
double Vector_Max_Norm_Metric(const double *x, const double *y, int n);
double Vector_Max_Norm_Metric_2d(const double *x, const double *y);
double Vector_Max_Norm_Metric_3d(const double *x, const double *y);
double CVector_L1_Norm(const double _Complex *z, int n);
double CVector_L1_Norm_2d(const double _Complex *z);
double CVector_L1_Norm_3d(const double _Complex *z);
double CVector_L1_Norm_Metric(const double _Complex *z, const double _Complex *w, int n);
double CVector_L1_Norm_Metric_2d(const double _Complex *z, const double _Complex *w);
double CVector_L1_Norm_Metric_3d(const double _Complex *z, const double _Complex *w);
double CVector_L2_Norm(const double _Complex *z, int n);
double CVector_L2_Norm_2d(const double _Complex *z);
double CVector_L2_Norm_3d(const double _Complex *z);
double CVector_L2_Norm_Metric(const double _Complex *z, const double _Complex *w, int n);
double CVector_L2_Norm_Metric_2d(const double _Complex *z, const double _Complex *w);
double CVector_L2_Norm_Metric_3d(const double _Complex *z, const double _Complex *w);
double CVector_Max_Norm(const double _Complex *z, int n);
double CVector_Max_Norm_2d(const double _Complex *z);
double CVector_Max_Norm_3d(const double _Complex *z);
double CVector_Max_Norm_Metric(const double _Complex *z, const double _Complex *w, int n);
double CVector_Max_Norm_Metric_2d(const double _Complex *z, const double _Complex *w);
double CVector_Max_Norm_Metric_3d(const double _Complex *z, const double _Complex *w);
double Matrix_L1_Norm(const double *A, int n);
double Matrix_L1_Norm_2d(const double *A);
double Matrix_L1_Norm_3d(const double *A);
double Matrix_Max_Norm(const double *A, int n);
double Matrix_Max_Norm_2d(const double *A);
double Matrix_Max_Norm_3d(const double *A);
double Matrix_E_Norm(const double *A, int n);
double CMatrix_L1_Norm(const double _Complex *A, int n);
double CMatrix_L1_Norm_2d(const double _Complex *A);
double CMatrix_L1_Norm_3d(const double _Complex *A);
double CMatrix_Max_Norm(const double _Complex *A, int n);
double CMatrix_Max_Norm_2d(const double _Complex *A);
double CMatrix_Max_Norm_3d(const double _Complex *A);
double CMatrix_E_Norm(const double _Complex *A, int n);
double CMatrix_E_Norm_2d(const double _Complex *A);
double CMatrix_E_Norm_3d(const double _Complex *A);


/* ---- Real vector operations ----------------------------------------------- */
void Zero_Vector(double *v, int n);
void Canonical_Basis_Vector(double *v, int i, int n);
void Reflect_through_the_Origin(double *v, int n);
void Reflect_through_the_Origin_2d(double *v);
void Reflect_through_the_Origin_3d(double *v);
void Multiply_Vector_by_Scalar(double *v, double x, int n);
void Multiply_2d_Vector_by_Scalar(double *v, double x);
void Multiply_3d_Vector_by_Scalar(double *v, double x);
void Divide_Vector_by_Scalar(double *v, double x, int n);
void Divide_2d_Vector_by_Scalar(double *v, double x);
void Divide_3d_Vector_by_Scalar(double *v, double x);
void Add_Vectors_2d(double *w, const double *u, const double *v);
void Add_Vectors_3d(double *w, const double *u, const double *v);
void Subtract_Vectors_2d(double *w, const double *u, const double *v);
void Subtract_Vectors_3d(double *w, const double *u, const double *v);
double Inner_Product_2d(const double *u, const double *v);
double Inner_Product_3d(const double *u, const double *v);
void Ray_in_2_Space(double *p, const double *p0, const double *d, double t);
double *Ray_in_3_Space(double *p, const double *p0, const double *d, double t);
void Ray_in_n_Space(double *p, const double *p0, const double *d, double t, int n);
void Multiply_Vector_by_Vector(double *C, int nrows, int ncols, const double *u, const double *v);
/* Adds m terms to v, each a double coefficient followed by a vector of n doubles. */
void Add_Linear_Combination_to(double *v, int n, int m, ...);


/* ---- Gauss, Doolittle and Crout solvers ----------------------------------- */
/* Partial pivoting by rows. The one-call solvers leave the solution in B
 * (complex) or in the right-hand-side columns nrows..ncols-1 of the augmented
 * array. The decompositions record in pivot[i] the row exchanged with row i;
 * their Solves exchange B's rows in place and restore them, and need x to be
 * a different array from B. Status -1 on a zero pivot. */
int cGaussian_Elimination(double _Complex *A, int n, double _Complex *B);
int Gaussian_Elimination_Aux(double *A, int nrows, int ncols);
int Doolittle_LU_Decomposition_with_Pivoting(double *A, int *pivot, int n);
int Doolittle_LU_with_Pivoting_Solve(const double *LU, double *B, const int *pivot, double *x, int n);
int Crout_LU_Decomposition_with_Pivoting(double *A, int *pivot, int n);
int Crout_LU_with_Pivoting_Solve(const double *LU, double *B, const int *pivot, double *x, int n);


/* ---- Symmetric tridiagonalisation and QL ---------------------------------- */
/* Storage selector of the reduction: 0 full (only the lower triangle is read),
   1 packed upper, -1 packed lower. off_diagonal[i] couples rows i - 1 and i;
   the QL iteration needs it with n + 1 entries. */
int Tridiagonalize_Symmetric_Matrix(const double *A, int storage_class,
                                    double diagonal[], double off_diagonal[],
                                    double *Q, int n);
int QL_Tridiagonal_Symmetric_Matrix(double diagonal[], double off_diagonal[],
                                    double *U, int n, int max_iteration_count);


/* ---- Givens bisection ----------------------------------------------------- */
/* Eigenvalues in ascending order; sets off_diagonal[0] to 0. */
int Givens_Bisection_Method(const double diagonal[], double off_diagonal[],
                            double eigenvalues[], double tolerance, int n);


/* ---- Rayleigh methods ----------------------------------------------------- */
/* Results: the iteration count on success, -1 iteration limit, -2 a vector of
   length 0, -3 a quotient of exactly 0, -4 (quotient method) no work space.
   The power methods leave the unit iterate in w after an odd count and in x
   after an even one. */
int Eigenvalue_Rayleigh_Quotient_Method(const double *A, int n, double *eigenvalue,
                                        double x[], double tolerance,
                                        int max_iteration_count);
int Eigenvalue_Rayleigh_Method_ut(const double *A, int n, double *eigenvalue,
                                  double w[], double x[], double tolerance,
                                  int max_iteration_count);
int Eigenvalue_Rayleigh_Method_lt(const double *A, int n, double *eigenvalue,
                                  double w[], double x[], double tolerance,
                                  int max_iteration_count);


/* ---- Gerschgorin bounds and eigenvalue sorting ---------------------------- */
/* Sort selector: > 0 ascending (intervals by lower bound), < 0 descending
   (intervals by upper bound), 0 no sorting. */
void Gerschgorin_Symmetric(const double *A, int n, double lower[], double upper[],
                           int sort);
void Gerschgorin_Symmetric_ut(const double *A, int n, double lower[], double upper[],
                              int sort);
void Gerschgorin_Symmetric_lt(const double *A, int n, double lower[], double upper[],
                              int sort);
void Gerschgorin(const double *A, int n, double row_radius[], double col_radius[]);
void Sort_Eigenvalues(double eigenvalues[], double *V, int n, int sort);


/* ---- Triangular solvers and inverses -------------------------------------- */
/* T x = B for one right-hand side (x may be B) and T := inverse(T) in place.
 * Full storage touches only T's own triangle; the unit routines never touch
 * the stored diagonal. Status -1 on a zero diagonal element; a failing
 * inverse leaves T unchanged. */
int Upper_Triangular_Solve(const double *U, const double *B, double *x, int n);
int Upper_Triangular_Inverse(double *U, int n);
int Upper_Triangular_Solve_ut(const double *U, const double *B, double *x, int n);
int Upper_Triangular_Inverse_ut(double *U, int n);
int Lower_Triangular_Solve_lt(const double *L, const double *B, double *x, int n);
int Lower_Triangular_Inverse_lt(double *L, int n);
void Unit_Upper_Triangular_Solve(const double *U, const double *B, double *x, int n);
void Unit_Upper_Triangular_Inverse(double *U, int n);
void Unit_Upper_Triangular_Solve_ut(const double *U, const double *B, double *x, int n);
void Unit_Upper_Triangular_Inverse_ut(double *U, int n);
void Unit_Lower_Triangular_Solve(const double *L, const double *B, double *x, int n);
void Unit_Lower_Triangular_Inverse(double *L, int n);
void Unit_Lower_Triangular_Solve_lt(const double *L, const double *B, double *x, int n);
void Unit_Lower_Triangular_Inverse_lt(double *L, int n);


/* ---- Choleski in full and packed storage ---------------------------------- */
/* A = L * L^T (LU) or A = L * D * L^T (LDU) for symmetric positive definite
 * A, in place; then Solve (x may be B) or Inverse, which consumes the factor.
 * _ut keeps L^T in the packed upper triangle, _lt keeps L in the packed lower
 * one; the full-storage LDU factor keeps L below and L^T above the diagonal,
 * D on it. Status -1: not positive definite, or a zero pivot. */
int Choleski_LU_Decomposition_ut(double *A, int n);
int Choleski_LU_Solve_ut(const double *LU, const double *B, double *x, int n);
int Choleski_LU_Inverse_ut(double *LU, int n);
int Choleski_LU_Decomposition_lt(double *A, int n);
int Choleski_LU_Solve_lt(const double *LU, const double *B, double *x, int n);
int Choleski_LU_Inverse_lt(double *LU, int n);
int Choleski_LDU_Decomposition(double *A, int n);
int Choleski_LDU_Solve(const double *LDU, const double *B, double *x, int n);
int Choleski_LDU_Inverse(double *LDU, int n);
int Choleski_LDU_Decomposition_ut(double *A, int n);
int Choleski_LDU_Solve_ut(const double *LDU, const double *B, double *x, int n);
int Choleski_LDU_Inverse_ut(double *LDU, int n);
int Choleski_LDU_Decomposition_lt(double *A, int n);
int Choleski_LDU_Solve_lt(const double *LDU, const double *B, double *x, int n);
int Choleski_LDU_Inverse_lt(double *LDU, int n);


/* ---- Choleski in band storage --------------------------------------------- */
/* The same factorisations for a symmetric positive definite band matrix of
 * half band width m. _Band: the full n by n array, band-size argument m.
 * _Band_band: n rows of w = 2m + 1 places, the diagonal in the middle.
 * _Band_sband: n rows of w = m + 1 places, the diagonal last. Places outside
 * the band or the matrix are never written. */
int Choleski_LU_Decomposition_Band(double *A, int n, int m);
int Choleski_LU_Solve_Band(const double *LU, const double *B, double *x, int n, int m);
int Choleski_LU_Decomposition_Band_band(double *A, int n, int w);
int Choleski_LU_Solve_Band_band(const double *LU, const double *B, double *x, int n, int w);
int Choleski_LU_Decomposition_Band_sband(double *A, int n, int w);
int Choleski_LU_Solve_Band_sband(const double *LU, const double *B, double *x, int n, int w);
int Choleski_LDU_Decomposition_Band(double *A, int n, int m);
int Choleski_LDU_Solve_Band(const double *LDU, const double *B, double *x, int n, int m);
int Choleski_LDU_Decomposition_Band_band(double *A, int n, int w);
int Choleski_LDU_Solve_Band_band(const double *LDU, const double *B, double *x, int n, int w);
int Choleski_LDU_Decomposition_Band_sband(double *A, int n, int w);
int Choleski_LDU_Solve_Band_sband(const double *LDU, const double *B, double *x, int n, int w);


/* ---- Complex vector operations -------------------------------------------- */


/* ---- Complex matrix elements and structure -------------------------------- */


/* ---- Complex matrix products and forms ------------------------------------ */


/* ---- Complex matrix arithmetic, sums and traces --------------------------- */


#ifdef __cplusplus
}
#endif

#endif
