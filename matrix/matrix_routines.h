/*
 * The matrix and vector routines, callable from C (C99 and later) and C++.
 *
 * Conventions of every routine, unless its group or its own note says
 * otherwise:
 *
 * Storage. Matrices are row-major arrays of doubles: element (i, j) of a
 * matrix with ncols columns is at index i * ncols + j; one n stands for a
 * square n by n matrix. Complex elements, scalars and results are C99
 * double complex (written double _Complex here, which C++ compilers of the
 * GNU family accept as well), real part first, passed by value. Packed
 * storage holds one triangle of an n by n matrix by rows in n * (n + 1) / 2
 * elements: suffix _ut the upper one, row i being a[i][i..n-1], so element
 * (i, j), j >= i, is at i * n - i * (i - 1) / 2 + (j - i); suffix _lt the
 * lower one, row i being a[i][0..i], element (i, j), j <= i, at
 * i * (i + 1) / 2 + j. The diagonal of an nrows by ncols matrix has
 * min(nrows, ncols) elements.
 *
 * Arguments. The array that is written comes first. A product's left operand
 * is followed by its dimensions and its right operand by the one dimension
 * that the left operand does not fix: C = A * B is (C, A, nrows, ncols, B,
 * mcols) with B ncols by mcols. Elementwise sums take (C, A, B, nrows,
 * ncols); operations in place take the matrix, then a scalar, then row or
 * column indices (from 0), then the dimensions, except the sums over one row
 * or column, which put the index last. Vector routines take the written
 * vector, the operands, a scalar and the length last. _2d and _3d
 * routines take 2 or 3 elements (2 by 2 or 3 by 3 for matrices) and no
 * length.
 *
 * Memory. The caller owns and sizes every array; only indices and sizes
 * inside the arrays are allowed, and nothing but what a note states is
 * tested. A dimension is a size or count argument (n, nrows, ncols, mrows,
 * mcols, a band size m or w, a number of terms or of matrices). One below 0
 * makes a routine return at once without touching any array, whatever the
 * others are. One of 0 does the same, except where a group note names the
 * work that an empty dimension still does with the others valid (a product
 * or sum over no terms writes its result as zeros; a join with an empty
 * operand copies the other); that work touches only the arrays and elements
 * that the note names. No routine keeps state; the few that allocate work space (with
 * malloc) say so and free it before they return. A result array may be an
 * operand only where a group says so.
 *
 * Results. Routines that cannot fail return nothing, or their value (norms,
 * inner products, forms, sums, traces); a dimension of 0 or below gives the
 * value 0. Status results differ by group, as each group states: 0 for
 * success and -1 for failure (solvers, decompositions, eigenvalue routines;
 * 0 for a dimension of 0 or below), flags 0 to 3 (equilibration), an
 * iteration count or -1 to -4 (Rayleigh methods).
 *
 * Arithmetic. A division of a matrix or vector by a scalar multiplies by the
 * reciprocal, formed once, so a quotient may differ in the last bit from a
 * true one. Zero tests are exact (-0.0 is zero, NaN is not); where a search
 * picks the largest (or smallest) candidate, only a strictly greater (or
 * smaller) one replaces the current choice, so the first of equals wins and
 * a NaN never does. Nothing is scaled against overflow unless a note says
 * so; infinities and NaN propagate. Complex products and quotients are the
 * platform's own; a real factor multiplies the two parts separately.
 *
 * Methods cited: Golub & Van Loan, Matrix Computations (Johns Hopkins,
 * 3rd ed. 1996 or later); the Handbook is Wilkinson & Reinsch, Handbook for
 * Automatic Computation, Vol. II: Linear Algebra (Springer, 1971).
 */
#ifndef MATRIX_ROUTINES_H
#define MATRIX_ROUTINES_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Routines that no module defines (archive libmatrixsupport) ---------- */
/* C (nrows by mcols) = A (nrows by ncols) * B (ncols by mcols); C must not
 * share memory with A or B. ncols = 0 writes C as zeros. */
void Multiply_Matrices(double *C, const double *A, int nrows, int ncols,
                       const double *B, int mcols);
/* A = L * L^T for symmetric positive definite A, in place: L in the lower
 * triangle, L^T mirrored into the upper one. -1 when a diagonal value before
 * its square root is <= 0 (A partly factored), else 0. */
int Choleski_LU_Decomposition(double *A, int n);
/* Replaces that factor with the inverse of A in all n * n elements; -1 on a
 * zero diagonal element (nothing written), else 0. */
int Choleski_LU_Inverse(double *LU, int n);
/* The sum of u[k] * v[k], k ascending. */
double Inner_Product(const double u[], const double v[], int n);
/* Copies n doubles from s to d, which must not overlap. */
void Copy_Vector(double *d, const double *s, int n);
/* Writes all n * n elements of the identity. */
void Identity_Matrix(double *A, int n);
/* Solves A * X = B by elimination with partial pivoting; B is n by ncols and
 * receives X; A is destroyed. -1 on a zero pivot (B partly reduced), else 0. */
int Gaussian_Elimination(double *A, int n, double *B, int ncols);


/* ---- Real matrix elements and structure ----------------------------------- */
/* No arithmetic on the elements. Copy_Matrix, Get_Submatrix and the joins
 * copy blocks with memcpy: source and destination must not overlap. The Set
 * routines, the interchanges, the fills and the transpose change the one
 * matrix in place; an interchange of an index with itself changes nothing.
 * A join whose one operand has no columns (by rows: ncols or mcols 0) or no
 * rows (by columns: nrows or mrows 0) copies the other operand into C. */
void Copy_Matrix(double *A, const double *B, int nrows, int ncols);
/* S (mrows by mcols) = the block of A (ncols columns) whose top-left element
 * is A[row][col]; Set_Submatrix writes S into that block. */
void Get_Submatrix(double *S, int mrows, int mcols, const double *A, int ncols, int row,
                   int col);
void Set_Submatrix(double *A, int ncols, const double *S, int mrows, int mcols, int row,
                   int col);
/* C (nrows by ncols + mcols) = A (nrows by ncols) beside B (nrows by mcols). */
void Join_Matrices_by_Rows(double *C, const double *A, int nrows, int ncols, const double *B,
                           int mcols);
/* C (nrows + mrows by ncols) = A (nrows by ncols) above B (mrows by ncols). */
void Join_Matrices_by_Columns(double *C, const double *A, int nrows, int ncols,
                              const double *B, int mrows);
/* C (nrows by ncols) = the blocks down the diagonal, 0.0 elsewhere. After
 * number_of_matrices (at least 1): each matrix but the last as (double *,
 * int rows, int cols), then the last matrix alone, filling the remaining rows
 * and columns (its rows are as wide as the remaining columns). A block of 0
 * rows or columns only moves the next one along. A block dimension below 0,
 * blocks that leave the last one fewer than 0 rows or columns, or
 * number_of_matrices below 1: C is not touched. */
void Direct_Sum(double *C, int nrows, int ncols, int number_of_matrices, ...);
/* v has nrows elements (a column) or min(nrows, ncols) (the diagonal). */
void Get_Column(double v[], const double *A, int col, int nrows, int ncols);
void Set_Column(double *A, const double v[], int col, int nrows, int ncols);
void Get_Diagonal(double v[], const double *A, int nrows, int ncols);
void Set_Diagonal(double *A, const double v[], int nrows, int ncols);
void Interchange_Rows(double *A, int row1, int row2, int ncols);
void Interchange_Columns(double *A, int col1, int col2, int nrows, int ncols);
void Transpose_Square_Matrix(double *A, int n);
void Fill_Matrix_with_Scalar(double *A, double x, int nrows, int ncols);
/* Sets the diagonal to x and leaves every other element as it was. */
void Set_Diagonal_to_Scalar(double *A, double x, int nrows, int ncols);
/* The identity in packed storage (n * (n + 1) / 2 elements). */
void Identity_Matrix_ut(double *A, int n);
void Identity_Matrix_lt(double *A, int n);


/* ---- Real matrix products and forms --------------------------------------- */
/* The result array must not share memory with an operand (most products
 * sum in it, k ascending). The symmetric products A * A^T (nrows by
 * nrows) and A^T * A (ncols by ncols) compute the upper triangle and mirror
 * it, so the result is exactly symmetric. A summation length of 0 (ncols
 * for A * B, A * A^T, A * B^T and A * v; nrows for A^T * A, A^T * B and
 * v^T * A) writes the whole result as zeros, reading no operand.
 * Bilinear_Form is u^T * A * v for an n by n A; Bilinear_Function for an
 * nrows by ncols A, u of nrows and v of ncols elements. */
void Matrix_x_Its_Transpose(double *C, const double *A, int nrows, int ncols);
void Matrix_Transposed_x_the_Matrix(double *C, const double *A, int nrows, int ncols);
/* C (ncols by mcols) = A^T * B, B nrows by mcols. */
void Matrix_Transposed_x_a_Matrix(double *C, const double *A, int nrows, int ncols,
                                  const double *B, int mcols);
/* C (nrows by mrows) = A * B^T, B mrows by ncols. */
void Matrix_x_a_Matrix_Transposed(double *C, const double *A, int nrows, int ncols,
                                  const double *B, int mrows);
void Multiply_Matrices_2x2(double *C, const double *A, const double *B);
void Multiply_Matrices_3x3(double *C, const double *A, const double *B);
/* u (nrows) = A * v (ncols). */
void Multiply_Matrix_by_Vector(double u[], const double *A, int nrows, int ncols,
                               const double v[]);
/* u (ncols) = v^T (nrows) * A. */
void Multiply_Vector_by_Matrix(double u[], const double v[], const double *A, int nrows,
                               int ncols);
/* C (nrows * mrows by ncols * mcols) = A (nrows by ncols) (x) B (mrows by
 * mcols): C[i * mrows + k][j * mcols + l] = A[i][j] * B[k][l]. */
void Kronecker_Product(double *C, const double *A, int nrows, int ncols, const double *B,
                       int mrows, int mcols);
double Bilinear_Form(const double u[], const double *A, const double v[], int n);
double Bilinear_Function(const double u[], const double *A, const double v[], int nrows,
                         int ncols);


/* ---- Real matrix arithmetic, sums and traces ------------------------------ */
/* Element k of the result comes from element k of each operand, read before
 * it is written, so C may be A or B. Division by x multiplies by 1.0 / x; x
 * is not tested (0 gives infinities and NaN). Row_Transformation adds x times
 * row row1 to row row2 (Column_Transformation likewise for columns). Sums
 * start at 0.0 and add in ascending index; Sum_over_Rows writes nrows sums
 * into v, Sum_over_Columns ncols sums, as zeros over rows of no columns
 * (ncols = 0) or columns of no rows (nrows = 0). */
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
/* A (n by n) is replaced by an upper Hessenberg H similar to it; S (n by n,
 * not read) receives the transformation: A0 * S = S * H for the A0 given, so
 * an eigenvector y of H gives the eigenvector S * y of A0. Elementary:
 * Gaussian elimination with row and column interchanges, S the product of the
 * interchanges and the unit lower multiplier matrices (Handbook, Martin &
 * Wilkinson); every element below the subdiagonal becomes 0.0. Orthogonal:
 * Householder reflections, S orthogonal and H = S^T * A0 * S (Golub & Van
 * Loan, ch. 7); a column whose sum of squares below the diagonal is 0.0 is
 * left as it is. n = 1 and 2: S = identity, A untouched. For n >= 3 each
 * allocates one work array of n elements; -1 when that fails (A untouched; S
 * untouched by the elementary routine, the identity from the orthogonal one),
 * else 0. */
int Hessenberg_Form_Elementary(double *A, double *S, int n);
int Hessenberg_Form_Orthogonal(double *A, double *S, int n);


/* ---- Double-shift QR and eigenvectors ------------------------------------- */
/* All eigenvalues of the upper Hessenberg H (n by n) by Francis double-shift
 * QR iterations with deflation from the bottom, then the eigenvectors by back
 * substitution in the quasi-triangular form (Handbook, Martin, Peters &
 * Wilkinson; Peters & Wilkinson). Elements of H more than one place below the
 * diagonal are not read. S (n by n) comes in as the transformation of a
 * Hessenberg reduction (the identity if the matrix was Hessenberg already).
 * On 0: eigen_real[j] + i * eigen_imag[j] (n each, unsorted) is eigenvalue j.
 * A complex pair takes positions j, j + 1 with eigen_imag[j] > 0 and
 * eigen_imag[j + 1] = -eigen_imag[j]. A pair with a discriminant of exactly 0
 * is a double real eigenvalue: both get +0.0 and +0.0 in eigen_imag, and its
 * block is rotated to triangular form like any real pair. S holds the
 * eigenvectors of the matrix given to the reduction, unnormalised: column j
 * for a real eigenvalue; for a pair at j, j + 1, columns j and j + 1 hold the
 * real and the imaginary part of the eigenvector of eigenvalue j, the
 * eigenvector of eigenvalue j + 1 being its conjugate. The two columns of a
 * block with a zero discriminant are parallel, the second much longer: such
 * a block has one eigenvector, and the second column is solved with a tiny
 * stand-in for the zero divisor. H holds work values of the back
 * substitution, of no further use.
 * -1 when one eigenvalue or pair is not split off within max_iterations
 * double-QR steps (at once when max_iterations < 1): no eigenvectors, S holds
 * the transformation so far, and only the positions above the failing one
 * hold eigenvalues. Nothing is allocated. */
int QR_Hessenberg_Matrix(double *H, double *S, double eigen_real[],
                         double eigen_imag[], int n, int max_iterations);


/* ---- Balancing ------------------------------------------------------------ */
/* Balance_Matrix replaces A (n by n) by D^-1 * P^T * A * P * D (Parlett &
 * Reinsch, Numer. Math. 13, 1969): P exchanges rows and columns so that the
 * eigenvalues isolated by zeros move to the ends, D scales the block low..high
 * by powers of two (exact) until its off-diagonal row and column sums are
 * comparable. Every factor stays a normal double: a step that would take one
 * below 2^-1022 or above the largest double is not taken, and that row and
 * column keep the factor they have. The result is exactly similar to A
 * unless an intermediate scaling of an element underflows: with elements
 * spanning about 2^-600 to 2^600, one scaled down and later up again can be
 * lost (0.0) although its final value would be a normal double. The
 * diagonal keeps its values; a position whose row or column sum inside the
 * block is 0.0 is not scaled. scale (n) receives D, 1.0 where nothing was
 * scaled. perm needs n + 2 entries: perm[j] is the index exchanged with
 * position j (j itself if none), perm[n] = low and perm[n + 1] = high.
 * Nothing is allocated and nothing can fail.
 * Balance_Matrix_Back_Transform turns the eigenvector columns of the
 * balanced matrix in V (n by ncols, component i in row i) into eigenvectors
 * of A, given the scale and perm that balancing wrote. */
void Balance_Matrix(double *A, double scale[], int perm[], int n);
void Balance_Matrix_Back_Transform(double *V, const double scale[],
                                   const int perm[], int ncols, int n);


/* ---- Equilibration -------------------------------------------------------- */
/* Row and column scaling by powers of two (exact; Golub & Van Loan, ch. 3):
 * A (nrows by ncols, in place) becomes D_r * A * D_c, so that the largest
 * magnitude of every row, then of every column, lies in [0.5, 1) (a row or
 * column whose elements are all below 2^-1022 gets the factor 2^1021).
 * r (nrows) and c (ncols) receive the factors, 1.0 for a row or column
 * without a nonzero element. The right-hand side is scaled to D_r * b before
 * the solve, and the solution y of the scaled system becomes x = D_c * y.
 * Result flags: 1 = a scaled element may underflow; 2 = an exponent would
 * overflow, and the routine stopped at once, the elements (rows) before it
 * scaled and the rest not (complex matrix: later factors and c unwritten).
 * Equilibrate_Matrix returns 0 or 1 (it has no overflow test); the others
 * 0, 1, 2 or 3. The complex routines scale both parts by the real factors. */
int Equilibrate_Matrix(double *A, int nrows, int ncols, double r[], double c[]);
int Equilibrate_Right_Hand_Side(double b[], const double r[], int n);
int Unequilibrate_Solution(double x[], const double c[], int n);
int Equilibrate_CMatrix(double _Complex *A, int nrows, int ncols, double r[],
                        double c[]);
int Equilibrate_CRight_Hand_Side(double _Complex B[], const double r[], int n);
int Unequilibrate_CSolution(double _Complex X[], const double c[], int n);


/* ---- Vector and matrix norms ---------------------------------------------- */
/* Read only; the value is >= 0, infinite or NaN. Vectors: L1 = sum of
 * magnitudes, L2 = square root of the sum of squares, Max = largest
 * magnitude; _Metric routines give the norm of x - y (z - w). Square matrices
 * (n by n): L1 = largest column sum of magnitudes, Max = largest row sum, E =
 * Frobenius. The complex vector L1 norms and the complex matrix L1 and Max
 * norms use the modulus (cabs); the complex L2, vector Max and E norms use
 * squared moduli and take one square root at the end. L2 and E square
 * without scaling: a square beyond the double range makes the norm infinite.
 * The maxima of the general forms skip a NaN candidate; the fixed-size forms
 * choose with pick(p, q) = p > q ? p : q, so a NaN shows only as q: the
 * order of the arguments decides. Vector_Max_Norm_2d is pick(|v[0]|, |v[1]|):
 * NaN when v[1] is NaN, |v[1]| when only v[0] is.
 * Sums run in ascending index, except the general complex vector norms and
 * CMatrix_E_Norm, which run from the last element down. */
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
/* Element i of the result comes from element i of each operand, so w may be
 * u or v and p may be p0 or d. Division by x multiplies by 1.0 / x. */
void Zero_Vector(double *v, int n);
/* All n elements 0.0, then v[i] = 1.0 when 0 <= i < n (for n = 1, v[0] = 1.0
 * whatever i). */
void Canonical_Basis_Vector(double *v, int i, int n);
/* v = -v. */
void Reflect_through_the_Origin(double *v, int n);
void Reflect_through_the_Origin_2d(double *v);
void Reflect_through_the_Origin_3d(double *v);
void Multiply_Vector_by_Scalar(double *v, double x, int n);
void Multiply_2d_Vector_by_Scalar(double *v, double x);
void Multiply_3d_Vector_by_Scalar(double *v, double x);
void Divide_Vector_by_Scalar(double *v, double x, int n);
void Divide_2d_Vector_by_Scalar(double *v, double x);
void Divide_3d_Vector_by_Scalar(double *v, double x);
/* w = u + v, w = u - v. */
void Add_Vectors_2d(double *w, const double *u, const double *v);
void Add_Vectors_3d(double *w, const double *u, const double *v);
void Subtract_Vectors_2d(double *w, const double *u, const double *v);
void Subtract_Vectors_3d(double *w, const double *u, const double *v);
double Inner_Product_2d(const double *u, const double *v);
double Inner_Product_3d(const double *u, const double *v);
/* p = p0 + t * d; Ray_in_3_Space returns p. */
void Ray_in_2_Space(double *p, const double *p0, const double *d, double t);
double *Ray_in_3_Space(double *p, const double *p0, const double *d, double t);
void Ray_in_n_Space(double *p, const double *p0, const double *d, double t, int n);
/* C (nrows by ncols) = u * v^T, u of nrows and v of ncols elements; C must
 * not share memory with u or v. */
void Multiply_Vector_by_Vector(double *C, int nrows, int ncols, const double *u, const double *v);
/* Adds m terms to v, each a double coefficient followed by a vector of n
 * doubles, in order; a term's vector may be v itself (as updated so far). */
void Add_Linear_Combination_to(double *v, int n, int m, ...);


/* ---- Gauss, Doolittle and Crout solvers ----------------------------------- */
/* Gaussian elimination with partial pivoting by rows (Golub & Van Loan,
 * ch. 3), in place, no allocation. cGaussian_Elimination: A (n by n) and B
 * (n, replaced by the solution). Gaussian_Elimination_Aux: the augmented
 * nrows by ncols array, the coefficients in columns 0..nrows-1 and one
 * right-hand side in each further column, replaced by its solution; with
 * 0 < ncols < nrows it returns -1 at once, touching nothing. Both leave the
 * coefficients of no further use. The decompositions give
 * P * A = L * U in A, Doolittle with a unit L (multipliers below the
 * diagonal, U on and above), Crout with a unit U (L on and below, U above);
 * pivot (n ints) records in pivot[i] >= i the row exchanged with row i.
 * Their Solves take that factor and pivot unchanged, exchange B's rows in
 * place and restore them on every return, and need x (n) to be a different
 * array from B. Status 0, or -1 on a zero pivot: the decompositions stop
 * there (A partly factored, pivot written up to that step), the Solves on a
 * zero diagonal element of the factor (x holds intermediate values). */
int cGaussian_Elimination(double _Complex *A, int n, double _Complex *B);
int Gaussian_Elimination_Aux(double *A, int nrows, int ncols);
int Doolittle_LU_Decomposition_with_Pivoting(double *A, int *pivot, int n);
int Doolittle_LU_with_Pivoting_Solve(const double *LU, double *B, const int *pivot, double *x, int n);
int Crout_LU_Decomposition_with_Pivoting(double *A, int *pivot, int n);
int Crout_LU_with_Pivoting_Solve(const double *LU, double *B, const int *pivot, double *x, int n);


/* ---- Symmetric tridiagonalisation and QL ---------------------------------- */
/* A symmetric tridiagonal matrix is diagonal[0..n-1] and off_diagonal, where
 * off_diagonal[i] couples rows i - 1 and i and off_diagonal[0] is 0.
 * Tridiagonalize_Symmetric_Matrix: Householder reduction Q^T * A * Q = T
 * (Handbook, Martin, Reinsch & Wilkinson). A is read only, in the storage
 * that the selector names: 0 full (only the diagonal and the lower triangle
 * are read), 1 packed upper, -1 packed lower. diagonal and off_diagonal (n
 * each) receive T, Q (n by n) the orthogonal Q. -1 for any other selector
 * (nothing written), else 0.
 * QL_Tridiagonal_Symmetric_Matrix: implicit QL with Wilkinson shifts
 * (Handbook, Dubrulle, Martin & Wilkinson). diagonal receives the
 * eigenvalues, unsorted; off_diagonal needs n + 1 entries and is destroyed;
 * U (n by n) becomes U * R for the product R of the rotations, so with U = Q
 * from the reduction column j is the unit eigenvector of diagonal[j] (with
 * the identity, of T). max_iteration_count is the number of sweeps allowed
 * per eigenvalue: -1 when it runs out for some eigenvalue (the others are
 * still found), else 0. Neither allocates. */
int Tridiagonalize_Symmetric_Matrix(const double *A, int storage_class,
                                    double diagonal[], double off_diagonal[],
                                    double *Q, int n);
int QL_Tridiagonal_Symmetric_Matrix(double diagonal[], double off_diagonal[],
                                    double *U, int n, int max_iteration_count);


/* ---- Givens bisection ----------------------------------------------------- */
/* All eigenvalues of the symmetric tridiagonal matrix (diagonal, off_diagonal
 * as above, n each) by bisection on Sturm sequence counts (Handbook, Barth,
 * Martin & Wilkinson). eigenvalues (n) receives them in ascending order, each
 * to the absolute tolerance, which is raised to DBL_EPSILON times the larger
 * magnitude of the Gerschgorin bounds (also for a NaN). diagonal is read
 * only; off_diagonal[0] is set to 0, the rest read only. One work array of n
 * doubles is allocated: -1 when that fails (nothing written), else 0. */
int Givens_Bisection_Method(const double diagonal[], double off_diagonal[],
                            double eigenvalues[], double tolerance, int n);


/* ---- Rayleigh methods ----------------------------------------------------- */
/* One eigenvalue and eigenvector of a symmetric A from the start vector x (n,
 * any nonzero vector), reporting the Rayleigh quotient of the unit iterate in
 * *eigenvalue (Golub & Van Loan, ch. 8). The quotient method runs Rayleigh
 * quotient iteration on full A (the eigenvalue near the quotient of the
 * start) and allocates its work space; the power methods run the power
 * method on packed A (the eigenvalue of largest magnitude) with the work
 * vector w (n, not read) and allocate nothing. Iteration i runs while
 * i < max_iteration_count and converges when the relative change of the
 * quotient is below tolerance (raised to DBL_EPSILON).
 * Results: the iteration count on success, -1 iteration limit, -2 a vector
 * of length 0 (the start vector, then nothing is written, or an iterate),
 * -3 a quotient of exactly 0, -4 (quotient method) no work space (nothing
 * written). The quotient method leaves the unit iterate in x; the power
 * methods leave it in w after an odd count and in x after an even one
 * (after 0 iterations in x), the other array holding A times it. n <= 0
 * gives -2. */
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
/* Read A only; no allocation. The symmetric forms (full, packed upper,
 * packed lower storage) write the interval of row i, [a[i][i] - r_i,
 * a[i][i] + r_i] with r_i the sum of |a[i][j]| over j != i, to lower[i] and
 * upper[i] (n each); every eigenvalue lies in their union (Gerschgorin's
 * theorem, Golub & Van Loan, ch. 7). Sort selector: > 0 ascending (intervals
 * by lower bound), < 0 descending (intervals by upper bound), 0 no sorting;
 * the pairs move together. Gerschgorin writes the row and column radii of a
 * general A (n each). Sort_Eigenvalues reorders eigenvalues (n) by the same
 * selector and moves the columns of V (n by n) with them; the first of equal
 * extremes is taken and a NaN never moves. */
void Gerschgorin_Symmetric(const double *A, int n, double lower[], double upper[],
                           int sort);
void Gerschgorin_Symmetric_ut(const double *A, int n, double lower[], double upper[],
                              int sort);
void Gerschgorin_Symmetric_lt(const double *A, int n, double lower[], double upper[],
                              int sort);
void Gerschgorin(const double *A, int n, double row_radius[], double col_radius[]);
void Sort_Eigenvalues(double eigenvalues[], double *V, int n, int sort);


/* ---- Triangular solvers and inverses -------------------------------------- */
/* T x = B by substitution for one right-hand side (B and x n each; x may be
 * B, no other overlap) and T := inverse(T) in place without work space
 * (Golub & Van Loan, ch. 3). Full storage touches only T's own triangle, so
 * one array may hold two factors; the unit routines take the diagonal as 1.0
 * and never read or write the stored one. Status 0, or -1 on a zero diagonal
 * element: a Solve stops at the first one in its order of substitution,
 * leaving x partly written; an Inverse tests the whole diagonal before it
 * writes and leaves the array unchanged. The unit routines cannot fail and
 * return nothing. */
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
/* A = L * L^T (LU, square roots) or A = L * D * L^T (LDU, unit L) for
 * symmetric positive definite A, in place (Golub & Van Loan, ch. 4); then
 * Solve, any number of times (B and x n each, x may be B; the factor is not
 * changed), or Inverse, once, which replaces the factor by inverse(A). _ut
 * keeps L^T in the packed upper triangle, _lt keeps L in the packed lower
 * one; the full-storage LDU factor keeps L below and L^T above the diagonal,
 * D on it, and reads only the lower triangle of A. A packed Inverse writes
 * its own triangle of inverse(A), Choleski_LDU_Inverse all n * n elements.
 * Status 0, or -1: a Decomposition when a diagonal value or pivot is <= 0
 * (nothing written if it is the first, else A partly factored); a Solve on a
 * zero diagonal element or pivot; Choleski_LU_Inverse_ut/_lt on a zero
 * diagonal element, Choleski_LDU_Inverse_ut on a pivot <= 0.
 * Choleski_LDU_Inverse and Choleski_LDU_Inverse_lt test nothing and always
 * return 0. No allocation. */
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
/* The same factorisations and Solves for a symmetric positive definite band
 * matrix of half band width m (a[i][j] = 0 when |i - j| > m); the factor has
 * the same band, and there is no Inverse (Golub & Van Loan, ch. 4).
 * _Band: the full n by n array, band-size argument m; lower-triangle
 * elements outside the band must be 0.0, upper-triangle ones are never read
 * or written. _Band_band: n rows of w = 2m + 1 places (w odd), row i holding
 * a[i][i-m..i+m], element (i, j) at i * w + m + (j - i). _Band_sband: n rows
 * of w = m + 1 places, row i holding a[i][i-m..i], element (i, j) at
 * i * w + m - (i - j). The Decompositions read the lower half band with the
 * diagonal; _Band and _Band_band overwrite the upper half with the mirror of
 * the factor. Places outside the matrix (left of column 0, right of column
 * n - 1) must hold 0.0 and are never written. m = 0 (w = 1) is a diagonal
 * matrix; m below 0 or w below 1 returns 0 at once. An even w for _Band_band
 * is not tested. Solves as above (x may be B), with the same n and band-size
 * argument. Status as in full storage. */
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
/* Element i of the result comes from element i of each operand, so w may be
 * u or v and p may be p0 or d. Products of two complex numbers are the
 * platform's complex multiplication, with conj() only where stated. */
/* The sum of conj(u[i]) * v[i]; the general form adds from the last element
 * down, the fixed-size forms from the first. */
double _Complex Hermitian_Inner_Product(const double _Complex *u, const double _Complex *v, int n);
double _Complex Hermitian_Inner_Product_2d(const double _Complex *u, const double _Complex *v);
double _Complex Hermitian_Inner_Product_3d(const double _Complex *u, const double _Complex *v);
/* conj(x)^T * A * y (Sesquilinear) or x^T * A * y (CBilinear) for A nrows
 * by ncols, x of nrows and y of ncols elements. */
double _Complex Sesquilinear_Pairing(const double _Complex *x, const double _Complex *A,
                                     const double _Complex *y, int nrows, int ncols);
double _Complex CBilinear_Pairing(const double _Complex *x, const double _Complex *A,
                                  const double _Complex *y, int nrows, int ncols);
/* The m terms follow m: a double _Complex coefficient, then the address of a
 * vector of n elements (which may be v itself, as updated so far).
 * cLinear_Combination sets v to zero first, so m = 0 leaves v all zeros;
 * Add_cLinear_Combination_to adds to what v holds. */
void cLinear_Combination(double _Complex *v, int n, int m, ...);
void Add_cLinear_Combination_to(double _Complex *v, int n, int m, ...);
/* Division multiplies by the reciprocal (1 + 0i) / x, formed once. */
void Multiply_CVector_by_Scalar(double _Complex *v, double _Complex x, int n);
void Divide_CVector_by_Scalar(double _Complex *v, double _Complex x, int n);
/* p = p0 + t * d, t real. None returns anything. */
void Ray_in_2_CSpace(double _Complex *p, const double _Complex *p0, const double _Complex *d,
                     double t);
void Ray_in_3_CSpace(double _Complex *p, const double _Complex *p0, const double _Complex *d,
                     double t);
void Ray_in_n_CSpace(double _Complex *p, const double _Complex *p0, const double _Complex *d,
                     double t, int n);
/* As Canonical_Basis_Vector. */
void Canonical_Basis_CVector(double _Complex *v, int i, int n);
/* w = u + v, w = u - v. */
void Add_CVectors(double _Complex *w, const double _Complex *u, const double _Complex *v, int n);
void Add_CVectors_2d(double _Complex *w, const double _Complex *u, const double _Complex *v);
void Add_CVectors_3d(double _Complex *w, const double _Complex *u, const double _Complex *v);
void Subtract_CVectors(double _Complex *w, const double _Complex *u, const double _Complex *v,
                       int n);
void Subtract_CVectors_2d(double _Complex *w, const double _Complex *u, const double _Complex *v);
void Subtract_CVectors_3d(double _Complex *w, const double _Complex *u, const double _Complex *v);
/* C (nrows by ncols) = u * v^T, no conjugation, u of nrows and v of ncols
 * elements; C must not share memory with u or v. */
void Multiply_CVector_by_CVector(double _Complex *C, int nrows, int ncols,
                                 const double _Complex *u, const double _Complex *v);
void Multiply_RVector_by_CVector(double _Complex *C, int nrows, int ncols, const double *u,
                                 const double _Complex *v);
void Multiply_CVector_by_RVector(double _Complex *C, int nrows, int ncols,
                                 const double _Complex *u, const double *v);
/* v = -v. */
void Reflect_through_the_cOrigin(double _Complex *v, int n);
void Reflect_through_the_cOrigin_2d(double _Complex *v);
void Reflect_through_the_cOrigin_3d(double _Complex *v);
void Zero_CVector(double _Complex *v, int n);
/* memcpy: dst and src must not overlap. */
void Copy_CVector(double _Complex *dst, const double _Complex *src, int n);


/* ---- Complex matrix elements and structure -------------------------------- */
/* As their real twins, the empty operands of joins and the empty blocks of
 * CDirect_Sum included. Copy_CMatrix, Get_CRow, Set_CRow, Get_CSubmatrix and
 * the joins copy blocks with memcpy: source and destination must not
 * overlap. Transposes never conjugate. */
void Copy_CMatrix(double _Complex *C, const double _Complex *A, int nrows, int ncols);
void Get_CRow(double _Complex *v, const double _Complex *A, int row, int ncols);
void Set_CRow(double _Complex *A, const double _Complex *v, int row, int ncols);
void Get_CColumn(double _Complex *v, const double _Complex *A, int col, int nrows, int ncols);
void Set_CColumn(double _Complex *A, const double _Complex *v, int col, int nrows, int ncols);
void Get_CDiagonal(double _Complex *v, const double _Complex *A, int nrows, int ncols);
void Set_CDiagonal(double _Complex *A, const double _Complex *v, int nrows, int ncols);
void Set_CDiagonal_to_Scalar(double _Complex *A, double _Complex x, int nrows, int ncols);
void Get_CSubmatrix(double _Complex *S, int mrows, int mcols, const double _Complex *A, int ncols,
                    int row, int col);
void Set_CSubmatrix(double _Complex *A, int ncols, const double _Complex *S, int mrows, int mcols,
                    int row, int col);
void Zero_CMatrix(double _Complex *A, int nrows, int ncols);
void Fill_CMatrix_with_Scalar(double _Complex *A, double _Complex x, int nrows, int ncols);
void Identity_CMatrix(double _Complex *A, int n);
void Identity_CMatrix_ut(double _Complex *A, int n);
void Identity_CMatrix_lt(double _Complex *A, int n);
/* At (ncols by nrows) = the transpose of A (nrows by ncols), a different
 * array. */
void Transpose_CMatrix(double _Complex *At, const double _Complex *A, int nrows, int ncols);
void Transpose_Square_CMatrix(double _Complex *A, int n);
void Interchange_CRows(double _Complex *A, int row1, int row2, int ncols);
void Interchange_CColumns(double _Complex *A, int col1, int col2, int nrows, int ncols);
void Join_CMatrices_by_Rows(double _Complex *C, const double _Complex *A, int nrows, int ncols,
                            const double _Complex *B, int mcols);
void Join_CMatrices_by_Columns(double _Complex *C, const double _Complex *A, int nrows, int ncols,
                               const double _Complex *B, int mrows);
/* After number_of_matrices (at least 1): for each block but the last its
 * matrix (double _Complex *), row count and column count (int); then the last
 * block's matrix alone, which fills the rows and columns that remain. */
void CDirect_Sum(double _Complex *C, int nrows, int ncols, int number_of_matrices, ...);


/* ---- Complex matrix products and forms ------------------------------------ */
/* As their real twins, a summation length of 0 writing zeros likewise; the
 * result array must not share memory with an operand. Dagger is the conjugate transpose: A^H. The products of a matrix
 * with its own transpose or dagger compute the upper triangle and copy it
 * below (conjugated for the daggers, the diagonal too, so its zero imaginary
 * parts are stored as -0). An R operand is a real matrix, whose elements
 * multiply both parts of the complex ones separately. Sesquilinear_Form is
 * conj(x)^T * A * y, CBilinear_Form x^T * A * y, A n by n. */
void Multiply_CMatrices(double _Complex *C, const double _Complex *A, int nrows, int ncols,
                        const double _Complex *B, int mcols);
void CMatrix_x_a_CMatrix_Transposed(double _Complex *C, const double _Complex *A, int nrows,
                                    int ncols, const double _Complex *B, int mrows);
void CMatrix_x_a_CMatrix_Daggered(double _Complex *C, const double _Complex *A, int nrows,
                                  int ncols, const double _Complex *B, int mrows);
void CMatrix_Transposed_x_a_CMatrix(double _Complex *C, const double _Complex *A, int nrows,
                                    int ncols, const double _Complex *B, int mcols);
void CMatrix_Daggered_x_a_CMatrix(double _Complex *C, const double _Complex *A, int nrows,
                                  int ncols, const double _Complex *B, int mcols);
void CMatrix_x_Its_Transpose(double _Complex *C, const double _Complex *A, int nrows, int ncols);
void CMatrix_x_Its_Dagger(double _Complex *C, const double _Complex *A, int nrows, int ncols);
void CMatrix_Transposed_x_the_CMatrix(double _Complex *C, const double _Complex *A, int nrows,
                                      int ncols);
void CMatrix_Daggered_x_the_CMatrix(double _Complex *C, const double _Complex *A, int nrows,
                                    int ncols);
void RMatrix_Transposed_x_a_CMatrix(double _Complex *C, const double *A, int nrows, int ncols,
                                    const double _Complex *B, int mcols);
void CMatrix_Transposed_x_an_RMatrix(double _Complex *C, const double _Complex *A, int nrows,
                                     int ncols, const double *B, int mcols);
void CMatrix_Daggered_x_an_RMatrix(double _Complex *C, const double _Complex *A, int nrows,
                                   int ncols, const double *B, int mcols);
void RMatrix_x_a_CMatrix_Transposed(double _Complex *C, const double *A, int nrows, int ncols,
                                    const double _Complex *B, int mrows);
void RMatrix_x_a_CMatrix_Daggered(double _Complex *C, const double *A, int nrows, int ncols,
                                  const double _Complex *B, int mrows);
void CMatrix_x_an_RMatrix_Transposed(double _Complex *C, const double _Complex *A, int nrows,
                                     int ncols, const double *B, int mrows);
/* u (nrows) = A * v (ncols); u (ncols) = v^T (nrows) * A; no conjugation. */
void Multiply_CMatrix_by_CVector(double _Complex *u, const double _Complex *A, int nrows,
                                 int ncols, const double _Complex *v);
void Multiply_CVector_by_CMatrix(double _Complex *u, const double _Complex *v,
                                 const double _Complex *A, int nrows, int ncols);
void Kronecker_CProduct(double _Complex *C, const double _Complex *A, int nrows, int ncols,
                        const double _Complex *B, int mrows, int mcols);
double _Complex Sesquilinear_Form(const double _Complex *x, const double _Complex *A,
                                  const double _Complex *y, int n);
double _Complex CBilinear_Form(const double _Complex *x, const double _Complex *A,
                               const double _Complex *y, int n);


/* ---- Complex matrix arithmetic, sums and traces --------------------------- */
/* As their real twins: C may be A or B; division multiplies by the
 * reciprocal (1 + 0i) / x, formed once. CMatrix_Row_Transformation adds x
 * times row row1 to row row2 (the column form likewise). The column sums of
 * Sum_over_CMatrix_Columns start from a copy of row 0, the other sums from
 * 0 + 0i; sums over no elements (nrows = 0 for the column sums, ncols = 0
 * for the row sums) are written as 0 + 0i. */
void Add_CMatrices(double _Complex *C, const double _Complex *A, const double _Complex *B,
                   int nrows, int ncols);
void Subtract_CMatrices(double _Complex *C, const double _Complex *A, const double _Complex *B,
                        int nrows, int ncols);
void Add_CMatrices_2x2(double _Complex *C, const double _Complex *A, const double _Complex *B);
void Subtract_CMatrices_2x2(double _Complex *C, const double _Complex *A,
                            const double _Complex *B);
void Add_CMatrices_3x3(double _Complex *C, const double _Complex *A, const double _Complex *B);
void Subtract_CMatrices_3x3(double _Complex *C, const double _Complex *A,
                            const double _Complex *B);
void Multiply_CMatrix_by_Scalar(double _Complex *A, double _Complex x, int nrows, int ncols);
void Divide_CMatrix_by_Scalar(double _Complex *A, double _Complex x, int nrows, int ncols);
void Mult_CMatrix_Row_by_Scalar(double _Complex *A, double _Complex x, int row, int ncols);
void Mult_CMatrix_Column_by_Scalar(double _Complex *A, double _Complex x, int col, int nrows,
                                   int ncols);
void Add_Scalar_to_CDiagonal(double _Complex *A, double _Complex x, int nrows, int ncols);
void Subtract_Scalar_from_CDiagonal(double _Complex *A, double _Complex x, int nrows, int ncols);
void CMatrix_Row_Transformation(double _Complex *A, double _Complex x, int row1, int row2,
                                int ncols);
void CMatrix_Column_Transformation(double _Complex *A, double _Complex x, int col1, int col2,
                                   int nrows, int ncols);
void Sum_over_CMatrix_Rows(double _Complex *v, const double _Complex *A, int nrows, int ncols);
void Sum_over_CMatrix_Columns(double _Complex *v, const double _Complex *A, int nrows, int ncols);
double _Complex Sum_over_CMatrix_Row(const double _Complex *A, int ncols, int row);
double _Complex Sum_over_CMatrix_Column(const double _Complex *A, int nrows, int ncols, int col);
double _Complex Trace_of_CMatrix(const double _Complex *A, int n);
double _Complex Trace_of_CMatrix_2x2(const double _Complex *A);
double _Complex Trace_of_CMatrix_3x3(const double _Complex *A);


#ifdef __cplusplus
}
#endif

#endif
