// Every routine of the collection, given dimensions of 0 or -1, returns
// before it touches memory: each array it receives lies between guard cells,
// and neither the array nor its guards may change. The routines of fixed size
// take no dimension and are the only ones left out of the table.
#include <gtest/gtest.h>

#include <string.h>

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "matrix_routines.h"

namespace {

typedef double _Complex Value;

// Hands out the arrays of one call from slots whose every byte holds the
// pattern of its slot (so that a copy between two arrays shows too); each
// array starts after a guard of its own and has room for the writes that an
// index of -1 or n + 1 would reach.
class Cells {
 public:
   Cells()
   {
      for (size_t s = 0; s < slots_.size(); s++) memset(slots_[s].bytes, pattern(s), sizeof(Slot));
   }

   double *r() { return reinterpret_cast<double *>(next()); }
   int *i() { return reinterpret_cast<int *>(next()); }
   Value *c() { return reinterpret_cast<Value *>(next()); }

   // Where the first changed byte lies, or empty when nothing changed.
   std::string changed() const
   {
      for (size_t s = 0; s < slots_.size(); s++)
         for (size_t b = 0; b < sizeof(Slot); b++)
            if (slots_[s].bytes[b] != pattern(s))
               return "array " + std::to_string(s) + ", byte " +
                      std::to_string(static_cast<long>(b) - static_cast<long>(kGuard));
      return "";
   }

 private:
   static constexpr size_t kGuard = 64, kRoom = 64;
   struct alignas(16) Slot {
      unsigned char bytes[2 * kGuard + kRoom];
   };
   std::array<Slot, 6> slots_;
   size_t used_ = 0;

   static unsigned char pattern(size_t slot) { return static_cast<unsigned char>(0xA1 + slot); }
   unsigned char *next() { return slots_.at(used_++).bytes + kGuard; }
};

struct Row {
   const char *name;
   Value (*call)(Cells &g, int d);   // every dimension d, indices 0, counts 1, scalars 3
   Value result = 0;                 // what the routine returns then
};

#define CALL(name, args) #name, [](Cells &g, int d) -> Value { return name args; }
#define CALL_VOID(name, args) #name, [](Cells &g, int d) -> Value { return name args, 0; }

const Row kRows[] = {
   {CALL_VOID(Multiply_Matrices, (g.r(), g.r(), d, d, g.r(), d))},
   {CALL(Choleski_LU_Decomposition, (g.r(), d))},
   {CALL(Choleski_LU_Inverse, (g.r(), d))},
   {CALL(Inner_Product, (g.r(), g.r(), d))},
   {CALL_VOID(Copy_Vector, (g.r(), g.r(), d))},
   {CALL_VOID(Identity_Matrix, (g.r(), d))},
   {CALL(Gaussian_Elimination, (g.r(), d, g.r(), d))},
   {CALL_VOID(Copy_Matrix, (g.r(), g.r(), d, d))},
   {CALL_VOID(Get_Submatrix, (g.r(), d, d, g.r(), d, 0, 0))},
   {CALL_VOID(Set_Submatrix, (g.r(), d, g.r(), d, d, 0, 0))},
   {CALL_VOID(Join_Matrices_by_Rows, (g.r(), g.r(), d, d, g.r(), d))},
   {CALL_VOID(Join_Matrices_by_Columns, (g.r(), g.r(), d, d, g.r(), d))},
   {CALL_VOID(Direct_Sum, (g.r(), d, d, 1, g.r()))},
   {CALL_VOID(Get_Column, (g.r(), g.r(), 0, d, d))},
   {CALL_VOID(Set_Column, (g.r(), g.r(), 0, d, d))},
   {CALL_VOID(Get_Diagonal, (g.r(), g.r(), d, d))},
   {CALL_VOID(Set_Diagonal, (g.r(), g.r(), d, d))},
   {CALL_VOID(Interchange_Rows, (g.r(), 0, 0, d))},
   {CALL_VOID(Interchange_Columns, (g.r(), 0, 0, d, d))},
   {CALL_VOID(Transpose_Square_Matrix, (g.r(), d))},
   {CALL_VOID(Fill_Matrix_with_Scalar, (g.r(), 3.0, d, d))},
   {CALL_VOID(Set_Diagonal_to_Scalar, (g.r(), 3.0, d, d))},
   {CALL_VOID(Identity_Matrix_ut, (g.r(), d))},
   {CALL_VOID(Identity_Matrix_lt, (g.r(), d))},
   {CALL_VOID(Matrix_x_Its_Transpose, (g.r(), g.r(), d, d))},
   {CALL_VOID(Matrix_Transposed_x_the_Matrix, (g.r(), g.r(), d, d))},
   {CALL_VOID(Matrix_Transposed_x_a_Matrix, (g.r(), g.r(), d, d, g.r(), d))},
   {CALL_VOID(Matrix_x_a_Matrix_Transposed, (g.r(), g.r(), d, d, g.r(), d))},
   {CALL_VOID(Multiply_Matrix_by_Vector, (g.r(), g.r(), d, d, g.r()))},
   {CALL_VOID(Multiply_Vector_by_Matrix, (g.r(), g.r(), g.r(), d, d))},
   {CALL_VOID(Kronecker_Product, (g.r(), g.r(), d, d, g.r(), d, d))},
   {CALL(Bilinear_Form, (g.r(), g.r(), g.r(), d))},
   {CALL(Bilinear_Function, (g.r(), g.r(), g.r(), d, d))},
   {CALL_VOID(Subtract_Matrices, (g.r(), g.r(), g.r(), d, d))},
   {CALL_VOID(Multiply_Matrix_by_Scalar, (g.r(), 3.0, d, d))},
   {CALL_VOID(Divide_Matrix_by_Scalar, (g.r(), 3.0, d, d))},
   {CALL_VOID(Multiply_Row_by_Scalar, (g.r(), 3.0, 0, d))},
   {CALL_VOID(Multiply_Column_by_Scalar, (g.r(), 3.0, 0, d, d))},
   {CALL_VOID(Add_Scalar_to_Diagonal, (g.r(), 3.0, d, d))},
   {CALL_VOID(Subtract_Scalar_from_Diagonal, (g.r(), 3.0, d, d))},
   {CALL_VOID(Row_Transformation, (g.r(), 3.0, 0, 0, d))},
   {CALL_VOID(Column_Transformation, (g.r(), 3.0, 0, 0, d, d))},
   {CALL(Sum_over_Row, (g.r(), d, 0))},
   {CALL(Sum_over_Column, (g.r(), d, d, 0))},
   {CALL_VOID(Sum_over_Rows, (g.r(), g.r(), d, d))},
   {CALL_VOID(Sum_over_Columns, (g.r(), g.r(), d, d))},
   {CALL(Trace_of_Matrix, (g.r(), d))},
   {CALL(Hessenberg_Form_Elementary, (g.r(), g.r(), d))},
   {CALL(Hessenberg_Form_Orthogonal, (g.r(), g.r(), d))},
   {CALL(QR_Hessenberg_Matrix, (g.r(), g.r(), g.r(), g.r(), d, 1))},
   {CALL_VOID(Balance_Matrix, (g.r(), g.r(), g.i(), d))},
   {CALL_VOID(Balance_Matrix_Back_Transform, (g.r(), g.r(), g.i(), d, d))},
   {CALL(Equilibrate_Matrix, (g.r(), d, d, g.r(), g.r()))},
   {CALL(Equilibrate_Right_Hand_Side, (g.r(), g.r(), d))},
   {CALL(Unequilibrate_Solution, (g.r(), g.r(), d))},
   {CALL(Equilibrate_CMatrix, (g.c(), d, d, g.r(), g.r()))},
   {CALL(Equilibrate_CRight_Hand_Side, (g.c(), g.r(), d))},
   {CALL(Unequilibrate_CSolution, (g.c(), g.r(), d))},
   {CALL(Vector_L1_Norm, (g.r(), d))},
   {CALL(Vector_L1_Norm_Metric, (g.r(), g.r(), d))},
   {CALL(Vector_L2_Norm, (g.r(), d))},
   {CALL(Vector_L2_Norm_Metric, (g.r(), g.r(), d))},
   {CALL(Vector_Max_Norm, (g.r(), d))},
   {CALL(Vector_Max_Norm_Metric, (g.r(), g.r(), d))},
   {CALL(CVector_L1_Norm, (g.c(), d))},
   {CALL(CVector_L1_Norm_Metric, (g.c(), g.c(), d))},
   {CALL(CVector_L2_Norm, (g.c(), d))},
   {CALL(CVector_L2_Norm_Metric, (g.c(), g.c(), d))},
   {CALL(CVector_Max_Norm, (g.c(), d))},
   {CALL(CVector_Max_Norm_Metric, (g.c(), g.c(), d))},
   {CALL(Matrix_L1_Norm, (g.r(), d))},
   {CALL(Matrix_Max_Norm, (g.r(), d))},
   {CALL(Matrix_E_Norm, (g.r(), d))},
   {CALL(CMatrix_L1_Norm, (g.c(), d))},
   {CALL(CMatrix_Max_Norm, (g.c(), d))},
   {CALL(CMatrix_E_Norm, (g.c(), d))},
   {CALL_VOID(Zero_Vector, (g.r(), d))},
   {CALL_VOID(Canonical_Basis_Vector, (g.r(), 0, d))},
   {CALL_VOID(Reflect_through_the_Origin, (g.r(), d))},
   {CALL_VOID(Multiply_Vector_by_Scalar, (g.r(), 3.0, d))},
   {CALL_VOID(Divide_Vector_by_Scalar, (g.r(), 3.0, d))},
   {CALL_VOID(Ray_in_n_Space, (g.r(), g.r(), g.r(), 3.0, d))},
   {CALL_VOID(Multiply_Vector_by_Vector, (g.r(), d, d, g.r(), g.r()))},
   {CALL_VOID(Add_Linear_Combination_to, (g.r(), d, 1, 3.0, g.r()))},
   {CALL(cGaussian_Elimination, (g.c(), d, g.c()))},
   {CALL(Gaussian_Elimination_Aux, (g.r(), d, d))},
   {CALL(Doolittle_LU_Decomposition_with_Pivoting, (g.r(), g.i(), d))},
   {CALL(Doolittle_LU_with_Pivoting_Solve, (g.r(), g.r(), g.i(), g.r(), d))},
   {CALL(Crout_LU_Decomposition_with_Pivoting, (g.r(), g.i(), d))},
   {CALL(Crout_LU_with_Pivoting_Solve, (g.r(), g.r(), g.i(), g.r(), d))},
   {CALL(Tridiagonalize_Symmetric_Matrix, (g.r(), 0, g.r(), g.r(), g.r(), d))},
   {CALL(QL_Tridiagonal_Symmetric_Matrix, (g.r(), g.r(), g.r(), d, 1))},
   {CALL(Givens_Bisection_Method, (g.r(), g.r(), g.r(), 3.0, d))},
   {CALL(Eigenvalue_Rayleigh_Quotient_Method, (g.r(), d, g.r(), g.r(), 3.0, 1)), -2},
   {CALL(Eigenvalue_Rayleigh_Method_ut, (g.r(), d, g.r(), g.r(), g.r(), 3.0, 1)), -2},
   {CALL(Eigenvalue_Rayleigh_Method_lt, (g.r(), d, g.r(), g.r(), g.r(), 3.0, 1)), -2},
   {CALL_VOID(Gerschgorin_Symmetric, (g.r(), d, g.r(), g.r(), 1))},
   {CALL_VOID(Gerschgorin_Symmetric_ut, (g.r(), d, g.r(), g.r(), 1))},
   {CALL_VOID(Gerschgorin_Symmetric_lt, (g.r(), d, g.r(), g.r(), 1))},
   {CALL_VOID(Gerschgorin, (g.r(), d, g.r(), g.r()))},
   {CALL_VOID(Sort_Eigenvalues, (g.r(), g.r(), d, 1))},
   {CALL(Upper_Triangular_Solve, (g.r(), g.r(), g.r(), d))},
   {CALL(Upper_Triangular_Inverse, (g.r(), d))},
   {CALL(Upper_Triangular_Solve_ut, (g.r(), g.r(), g.r(), d))},
   {CALL(Upper_Triangular_Inverse_ut, (g.r(), d))},
   {CALL(Lower_Triangular_Solve_lt, (g.r(), g.r(), g.r(), d))},
   {CALL(Lower_Triangular_Inverse_lt, (g.r(), d))},
   {CALL_VOID(Unit_Upper_Triangular_Solve, (g.r(), g.r(), g.r(), d))},
   {CALL_VOID(Unit_Upper_Triangular_Inverse, (g.r(), d))},
   {CALL_VOID(Unit_Upper_Triangular_Solve_ut, (g.r(), g.r(), g.r(), d))},
   {CALL_VOID(Unit_Upper_Triangular_Inverse_ut, (g.r(), d))},
   {CALL_VOID(Unit_Lower_Triangular_Solve, (g.r(), g.r(), g.r(), d))},
   {CALL_VOID(Unit_Lower_Triangular_Inverse, (g.r(), d))},
   {CALL_VOID(Unit_Lower_Triangular_Solve_lt, (g.r(), g.r(), g.r(), d))},
   {CALL_VOID(Unit_Lower_Triangular_Inverse_lt, (g.r(), d))},
   {CALL(Choleski_LU_Decomposition_ut, (g.r(), d))},
   {CALL(Choleski_LU_Solve_ut, (g.r(), g.r(), g.r(), d))},
   {CALL(Choleski_LU_Inverse_ut, (g.r(), d))},
   {CALL(Choleski_LU_Decomposition_lt, (g.r(), d))},
   {CALL(Choleski_LU_Solve_lt, (g.r(), g.r(), g.r(), d))},
   {CALL(Choleski_LU_Inverse_lt, (g.r(), d))},
   {CALL(Choleski_LDU_Decomposition, (g.r(), d))},
   {CALL(Choleski_LDU_Solve, (g.r(), g.r(), g.r(), d))},
   {CALL(Choleski_LDU_Inverse, (g.r(), d))},
   {CALL(Choleski_LDU_Decomposition_ut, (g.r(), d))},
   {CALL(Choleski_LDU_Solve_ut, (g.r(), g.r(), g.r(), d))},
   {CALL(Choleski_LDU_Inverse_ut, (g.r(), d))},
   {CALL(Choleski_LDU_Decomposition_lt, (g.r(), d))},
   {CALL(Choleski_LDU_Solve_lt, (g.r(), g.r(), g.r(), d))},
   {CALL(Choleski_LDU_Inverse_lt, (g.r(), d))},
   {CALL(Choleski_LU_Decomposition_Band, (g.r(), d, d))},
   {CALL(Choleski_LU_Solve_Band, (g.r(), g.r(), g.r(), d, d))},
   {CALL(Choleski_LU_Decomposition_Band_band, (g.r(), d, d))},
   {CALL(Choleski_LU_Solve_Band_band, (g.r(), g.r(), g.r(), d, d))},
   {CALL(Choleski_LU_Decomposition_Band_sband, (g.r(), d, d))},
   {CALL(Choleski_LU_Solve_Band_sband, (g.r(), g.r(), g.r(), d, d))},
   {CALL(Choleski_LDU_Decomposition_Band, (g.r(), d, d))},
   {CALL(Choleski_LDU_Solve_Band, (g.r(), g.r(), g.r(), d, d))},
   {CALL(Choleski_LDU_Decomposition_Band_band, (g.r(), d, d))},
   {CALL(Choleski_LDU_Solve_Band_band, (g.r(), g.r(), g.r(), d, d))},
   {CALL(Choleski_LDU_Decomposition_Band_sband, (g.r(), d, d))},
   {CALL(Choleski_LDU_Solve_Band_sband, (g.r(), g.r(), g.r(), d, d))},
   {CALL(Hermitian_Inner_Product, (g.c(), g.c(), d))},
   {CALL(Sesquilinear_Pairing, (g.c(), g.c(), g.c(), d, d))},
   {CALL(CBilinear_Pairing, (g.c(), g.c(), g.c(), d, d))},
   {CALL_VOID(cLinear_Combination, (g.c(), d, 1, Value(3.0), g.c()))},
   {CALL_VOID(Add_cLinear_Combination_to, (g.c(), d, 1, Value(3.0), g.c()))},
   {CALL_VOID(Multiply_CVector_by_Scalar, (g.c(), 3.0, d))},
   {CALL_VOID(Divide_CVector_by_Scalar, (g.c(), 3.0, d))},
   {CALL_VOID(Ray_in_n_CSpace, (g.c(), g.c(), g.c(), 3.0, d))},
   {CALL_VOID(Canonical_Basis_CVector, (g.c(), 0, d))},
   {CALL_VOID(Add_CVectors, (g.c(), g.c(), g.c(), d))},
   {CALL_VOID(Subtract_CVectors, (g.c(), g.c(), g.c(), d))},
   {CALL_VOID(Multiply_CVector_by_CVector, (g.c(), d, d, g.c(), g.c()))},
   {CALL_VOID(Multiply_RVector_by_CVector, (g.c(), d, d, g.r(), g.c()))},
   {CALL_VOID(Multiply_CVector_by_RVector, (g.c(), d, d, g.c(), g.r()))},
   {CALL_VOID(Reflect_through_the_cOrigin, (g.c(), d))},
   {CALL_VOID(Zero_CVector, (g.c(), d))},
   {CALL_VOID(Copy_CVector, (g.c(), g.c(), d))},
   {CALL_VOID(Copy_CMatrix, (g.c(), g.c(), d, d))},
   {CALL_VOID(Get_CRow, (g.c(), g.c(), 0, d))},
   {CALL_VOID(Set_CRow, (g.c(), g.c(), 0, d))},
   {CALL_VOID(Get_CColumn, (g.c(), g.c(), 0, d, d))},
   {CALL_VOID(Set_CColumn, (g.c(), g.c(), 0, d, d))},
   {CALL_VOID(Get_CDiagonal, (g.c(), g.c(), d, d))},
   {CALL_VOID(Set_CDiagonal, (g.c(), g.c(), d, d))},
   {CALL_VOID(Set_CDiagonal_to_Scalar, (g.c(), 3.0, d, d))},
   {CALL_VOID(Get_CSubmatrix, (g.c(), d, d, g.c(), d, 0, 0))},
   {CALL_VOID(Set_CSubmatrix, (g.c(), d, g.c(), d, d, 0, 0))},
   {CALL_VOID(Zero_CMatrix, (g.c(), d, d))},
   {CALL_VOID(Fill_CMatrix_with_Scalar, (g.c(), 3.0, d, d))},
   {CALL_VOID(Identity_CMatrix, (g.c(), d))},
   {CALL_VOID(Identity_CMatrix_ut, (g.c(), d))},
   {CALL_VOID(Identity_CMatrix_lt, (g.c(), d))},
   {CALL_VOID(Transpose_CMatrix, (g.c(), g.c(), d, d))},
   {CALL_VOID(Transpose_Square_CMatrix, (g.c(), d))},
   {CALL_VOID(Interchange_CRows, (g.c(), 0, 0, d))},
   {CALL_VOID(Interchange_CColumns, (g.c(), 0, 0, d, d))},
   {CALL_VOID(Join_CMatrices_by_Rows, (g.c(), g.c(), d, d, g.c(), d))},
   {CALL_VOID(Join_CMatrices_by_Columns, (g.c(), g.c(), d, d, g.c(), d))},
   {CALL_VOID(CDirect_Sum, (g.c(), d, d, 1, g.c()))},
   {CALL_VOID(Multiply_CMatrices, (g.c(), g.c(), d, d, g.c(), d))},
   {CALL_VOID(CMatrix_x_a_CMatrix_Transposed, (g.c(), g.c(), d, d, g.c(), d))},
   {CALL_VOID(CMatrix_x_a_CMatrix_Daggered, (g.c(), g.c(), d, d, g.c(), d))},
   {CALL_VOID(CMatrix_Transposed_x_a_CMatrix, (g.c(), g.c(), d, d, g.c(), d))},
   {CALL_VOID(CMatrix_Daggered_x_a_CMatrix, (g.c(), g.c(), d, d, g.c(), d))},
   {CALL_VOID(CMatrix_x_Its_Transpose, (g.c(), g.c(), d, d))},
   {CALL_VOID(CMatrix_x_Its_Dagger, (g.c(), g.c(), d, d))},
   {CALL_VOID(CMatrix_Transposed_x_the_CMatrix, (g.c(), g.c(), d, d))},
   {CALL_VOID(CMatrix_Daggered_x_the_CMatrix, (g.c(), g.c(), d, d))},
   {CALL_VOID(RMatrix_Transposed_x_a_CMatrix, (g.c(), g.r(), d, d, g.c(), d))},
   {CALL_VOID(CMatrix_Transposed_x_an_RMatrix, (g.c(), g.c(), d, d, g.r(), d))},
   {CALL_VOID(CMatrix_Daggered_x_an_RMatrix, (g.c(), g.c(), d, d, g.r(), d))},
   {CALL_VOID(RMatrix_x_a_CMatrix_Transposed, (g.c(), g.r(), d, d, g.c(), d))},
   {CALL_VOID(RMatrix_x_a_CMatrix_Daggered, (g.c(), g.r(), d, d, g.c(), d))},
   {CALL_VOID(CMatrix_x_an_RMatrix_Transposed, (g.c(), g.c(), d, d, g.r(), d))},
   {CALL_VOID(Multiply_CMatrix_by_CVector, (g.c(), g.c(), d, d, g.c()))},
   {CALL_VOID(Multiply_CVector_by_CMatrix, (g.c(), g.c(), g.c(), d, d))},
   {CALL_VOID(Kronecker_CProduct, (g.c(), g.c(), d, d, g.c(), d, d))},
   {CALL(Sesquilinear_Form, (g.c(), g.c(), g.c(), d))},
   {CALL(CBilinear_Form, (g.c(), g.c(), g.c(), d))},
   {CALL_VOID(Add_CMatrices, (g.c(), g.c(), g.c(), d, d))},
   {CALL_VOID(Subtract_CMatrices, (g.c(), g.c(), g.c(), d, d))},
   {CALL_VOID(Multiply_CMatrix_by_Scalar, (g.c(), 3.0, d, d))},
   {CALL_VOID(Divide_CMatrix_by_Scalar, (g.c(), 3.0, d, d))},
   {CALL_VOID(Mult_CMatrix_Row_by_Scalar, (g.c(), 3.0, 0, d))},
   {CALL_VOID(Mult_CMatrix_Column_by_Scalar, (g.c(), 3.0, 0, d, d))},
   {CALL_VOID(Add_Scalar_to_CDiagonal, (g.c(), 3.0, d, d))},
   {CALL_VOID(Subtract_Scalar_from_CDiagonal, (g.c(), 3.0, d, d))},
   {CALL_VOID(CMatrix_Row_Transformation, (g.c(), 3.0, 0, 0, d))},
   {CALL_VOID(CMatrix_Column_Transformation, (g.c(), 3.0, 0, 0, d, d))},
   {CALL_VOID(Sum_over_CMatrix_Rows, (g.c(), g.c(), d, d))},
   {CALL_VOID(Sum_over_CMatrix_Columns, (g.c(), g.c(), d, d))},
   {CALL(Sum_over_CMatrix_Row, (g.c(), d, 0))},
   {CALL(Sum_over_CMatrix_Column, (g.c(), d, d, 0))},
   {CALL(Trace_of_CMatrix, (g.c(), d))},
};

#undef CALL
#undef CALL_VOID

TEST(EmptyDimensions, NoRoutineTouchesMemory)
{
   for (const Row &row : kRows)
      for (int d : {0, -1}) {
         SCOPED_TRACE(std::string(row.name) + " with dimensions " + std::to_string(d));
         Cells g;
         const Value result = row.call(g, d);
         EXPECT_EQ(g.changed(), "");
         EXPECT_EQ(__real__ result, __real__ row.result);
         EXPECT_EQ(__imag__ result, __imag__ row.result);
      }
}

// A routine of fixed size says so in a word of its name: 2d or 3d
// (Add_Vectors_3d), 2x2 … 3x3 (Multiply_2x2_Matrix_by_Scalar), or the 2 or 3
// of in_2_Space.
bool IsSizeWord(const std::string &word, const std::string &previous)
{
   if (word.empty() || (word[0] != '2' && word[0] != '3')) return false;
   if (word.size() == 1) return previous == "in";
   if (word.size() == 2) return word[1] == 'd';
   return word.size() == 3 && word[1] == 'x' && (word[2] == '2' || word[2] == '3');
}

bool HasFixedSize(const std::string &name)
{
   std::istringstream words(name);
   std::string previous;
   for (std::string word; std::getline(words, word, '_'); previous = word)
      if (IsSizeWord(word, previous)) return true;
   return false;
}

// The symbol tables list what each module defines: every routine there that
// takes a dimension has a row above.
TEST(EmptyDimensions, TableHoldsEveryRoutineWithADimension)
{
   std::set<std::string> in_table;
   for (const Row &row : kRows) in_table.insert(row.name);
   int routines = 0;
   for (const char *file : {"complex", "eigen", "norms_vectors", "real_matrix", "solvers",
                            "symmetric_eigen"}) {
      std::ifstream table(std::string(SYMBOL_TABLES) + "/" + file + ".txt");
      ASSERT_TRUE(table) << file;
      for (std::string line; std::getline(table, line);) {
         line = line.substr(0, line.find('#'));
         line = line.substr(0, line.find("->"));
         if (line.find(':') == std::string::npos) continue;
         std::istringstream names(line.substr(line.find(':') + 1));
         for (std::string name; names >> name;) {
            routines++;
            if (!HasFixedSize(name)) {
               EXPECT_EQ(in_table.count(name), 1u) << name;
            }
         }
      }
   }
   EXPECT_GT(routines, 0);
}

}  // namespace
