// Every routine of the collection, given one dimension of 0 or -1 and the
// others valid, touches no memory that the header does not name: with -1
// nothing at all, with 0 only the arrays of the work that the header says an
// empty dimension still does (a product over no terms writes zeros, a join
// with an empty operand copies the other, ...); a shape that the header
// refuses, nothing either. Each array lies in memory filled with a pattern
// of its own between unreadable pages; the plain flavours also place it
// right against those pages, so that a stray read faults instead of going
// unseen.
#include <gtest/gtest.h>

#include <setjmp.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "matrix_routines.h"

namespace {

// A single return type for every row: a real result becomes a complex value with zero imaginary
// part, and a void call yields 0 through CALL_VOID, so one function pointer type in Row fits every
// routine.
typedef double _Complex Value;

// The dimension arguments, each with a value that makes a valid call together
// with the others (a 2 by 2 block at row 1, column 1 fits the 3 by 4 matrix;
// rows and cols are the first block of a direct sum, whose last block fills
// the remaining 2 by 2).
struct Dims {
   // Each value is the one this dimension takes while another dimension is set to 0 or -1. The
   // reaches in kRows are written in terms of these values, so changing one changes them too. For
   // example, the product with ncols = 0 reaches V.nrows * V.mcols = 3 * 2 = 6 doubles.
   int n = 3, nrows = 3, ncols = 4, mrows = 2, mcols = 2, m = 1, w = 3,
       number_of_matrices = 2, rows = 1, cols = 2;
};
// The valid values that the zero_work sizes in kRows are computed from. CheckCall starts from a
// fresh Dims with the same defaults and overrides just one field.
const Dims V;

// Maps a dimension's name to its field. CheckCall uses it to set the field named in a row or
// refused shape. The header check uses it to decide whether an int parameter is a known kind of
// dimension. Each key must match both the header's parameter name and the text after "d." in the
// rows.
const std::map<std::string, int Dims::*> kDimensionFields = {
   {"n", &Dims::n},         {"nrows", &Dims::nrows},
   {"ncols", &Dims::ncols}, {"mrows", &Dims::mrows},
   {"mcols", &Dims::mcols}, {"m", &Dims::m},
   {"w", &Dims::w},         {"number_of_matrices", &Dims::number_of_matrices},
   {"rows", &Dims::rows},   {"cols", &Dims::cols},
};

// What one array may undergo when a dimension is 0: its first `elements`
// elements are read only (kRead), become 0.0 (kZeros, both parts of a
// complex element), change in any way (kAny), or become a copy of the array
// numbered by a value of 0 or more.
const int kRead = -1, kZeros = -2, kAny = -3;
// One entry of a row's zero work. It applies only when its dimension is the one set to 0.
struct Work {
   // Compared with the dimension under test by string equality in CheckCall.
   const char *dimension;
   // An array number from 0 to Arrays::kCount - 1, the same number the row's call passes to g.r,
   // g.i or g.c.
   int array;
   // Counted in elements of the accessor the call uses, so the byte reach depends on whether the
   // array is double, int or complex. Entries for the same array add up.
   long elements;
   // One of kRead, kZeros or kAny, or an array number whose fill pattern the reach must end up
   // holding.
   int effect;
};

// The three layouts that Arrays::place can give an array inside its mapping.
enum class Placement { kBetweenGuards, kAfterUnreadable, kBeforeUnreadable };

// The arrays of one call, numbered by the caller. Each lives in a mapping of
// its own: an unreadable page, the pages that hold the array, an unreadable
// page. Between guards, the array starts one page into the readable part and
// has at least a page after it; against the unreadable pages, it starts right
// after the first one or ends right before the last, and an array that may not
// be touched at all has no readable part.
class Arrays {
 public:
   // Array numbers run from 0 to 5. Both maps_.at and reach.at throw for a larger number, so a row
   // that needs a seventh array fails loudly.
   static const int kCount = 6;

   // Only the reach is stored here. The mapping is made lazily in place, because the element size
   // is known only when the call asks for the pointer.
   Arrays(Placement placement, const std::array<long, kCount> &reach)
      : placement_(placement), reach_(reach)
   {
   }
   // Copying is deleted because the destructor unmaps; two copies would unmap the same pages
   // twice.
   Arrays(const Arrays &) = delete;
   Arrays &operator=(const Arrays &) = delete;
   // Unmaps only the arrays that were handed out; an array the call never asked for still has a
   // null base.
   ~Arrays()
   {
      for (const Mapping &m : maps_)
         if (m.base) munmap(m.base, m.size);
   }

   // The element size passed to place turns the reach in elements into bytes. With a reach of 0
   // against unreadable pages there is no readable part, so any access through the returned
   // pointer faults.
   double *r(int k) { return static_cast<double *>(place(k, sizeof(double))); }
   int *i(int k) { return static_cast<int *>(place(k, sizeof(int))); }
   Value *c(int k) { return static_cast<Value *>(place(k, sizeof(Value))); }

   // Each array gets its own fill byte. That way breaks can tell a copy of array j in array k from
   // an untouched array k.
   static unsigned char pattern(int k) { return static_cast<unsigned char>(0xA1 + k); }

   // Where the first byte outside the reach of its array changed, or empty.
   std::string changed_outside() const
   {
      // Scans the whole readable part of every mapping except the reach. An array never handed out
      // has a null readable pointer and size 0, so its loop does nothing.
      for (int k = 0; k < kCount; k++) {
         const Mapping &m = maps_[k];
         for (unsigned char *b = m.readable; b < m.readable + m.readable_size; b++)
            if ((b < m.array || b >= m.array + m.reach_bytes) && *b != pattern(k))
               return where(b);
      }
      // The empty string means nothing changed. EXPECT_EQ against "" then prints the array and
      // offset when something did.
      return "";
   }

   // The first element of array k's reach that breaks the effect, or empty.
   std::string breaks(int k, int effect) const
   {
      // Walks the reach byte by byte and reports the first byte whose value breaks the effect.
      const Mapping &m = maps_[k];
      for (size_t b = 0; b < m.reach_bytes; b++) {
         const unsigned char *p = m.array + b;
         // kRead means the byte still holds its own fill. A copy from array j must hold j's fill,
         // because array j is itself only read and keeps its pattern.
         bool ok = effect == kAny || (effect == kRead && *p == pattern(k)) ||
                   (effect >= 0 && *p == pattern(effect));
         // kZeros checks whole doubles rather than bytes. Byte b is judged by the double that
         // contains it, counted from the array start; for example, b = 13 reads bytes 8 to 15. A
         // complex element's real and imaginary parts are each one such double, so both must be
         // zero, and -0.0 also passes.
         if (effect == kZeros) {
            double value;
            memcpy(&value, m.array + b / sizeof(double) * sizeof(double), sizeof value);
            ok = value == 0.0;
         }
         if (!ok) return where(p);
      }
      return "";
   }

   // Names the array and byte offset of an address, as a fault reports it.
   std::string where(const void *address) const
   {
      // Searches whole mappings, guard pages included, and gives the offset from the array's first
      // byte. A fault in the leading guard therefore shows a negative byte, and in
      // kBeforeUnreadable the first byte past the reach shows as byte reach_bytes.
      const unsigned char *p = static_cast<const unsigned char *>(address);
      for (int k = 0; k < kCount; k++) {
         const Mapping &m = maps_[k];
         if (m.base && p >= m.base && p < m.base + m.size)
            return "array " + std::to_string(k) + ", byte " + std::to_string(p - m.array);
      }
      // Returned for an address inside none of the six mappings.
      return "an address outside every array";
   }

 private:
   // Layout of one mapping: base starts the leading unreadable page, readable is one page after
   // it, and array lies inside readable. size counts both guards plus readable_size.
   struct Mapping {
      unsigned char *base = nullptr, *readable = nullptr, *array = nullptr;
      size_t size = 0, readable_size = 0, reach_bytes = 0;
   };

   // Builds the guarded mapping for array k and returns where the call should see the array.
   void *place(int k, size_t element_size)
   {
      Mapping &m = maps_.at(k);
      // Each array number may be used once per call. A second request would map again and lose the
      // first mapping.
      if (m.base) ADD_FAILURE() << "array " << k << " handed out twice";
      const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
      // For example, 6 doubles give 48 bytes, which round up to one page below; a reach of 0 gives
      // 0 pages.
      m.reach_bytes = static_cast<size_t>(reach_[k]) * element_size;
      const size_t pages = (m.reach_bytes + page - 1) / page;
      // Between guards, one spare page is added on each side, so even a zero reach leaves two
      // readable pages that catch writes by their pattern. Against the guards, only the pages the
      // reach needs are made readable.
      m.readable_size =
         (placement_ == Placement::kBetweenGuards ? pages + 2 : pages) * page;
      m.size = m.readable_size + 2 * page;
      // The whole range is mapped with no access first; only the middle is opened afterwards, so
      // both guard pages stay unreadable.
      void *base = mmap(nullptr, m.size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (base == MAP_FAILED) {
         ADD_FAILURE() << "mmap failed";
         // The mapping is reset so that the destructor skips it; the call then receives a null
         // pointer, and the failure has already been recorded.
         m = Mapping{};
         return nullptr;
      }
      m.base = static_cast<unsigned char *>(base);
      m.readable = m.base + page;
      // mprotect is called only when there is a readable part; a zero reach against the guards
      // leaves the guard pages adjacent.
      if (m.readable_size) {
         mprotect(m.readable, m.readable_size, PROT_READ | PROT_WRITE);
         memset(m.readable, pattern(k), m.readable_size);
      }
      switch (placement_) {
      // The array starts one page into the readable part, so the page before it stays filled with
      // the pattern and shows any write just before index 0.
      case Placement::kBetweenGuards: m.array = m.readable + page; break;
      // The array begins right after the leading guard, so reading index -1 faults.
      case Placement::kAfterUnreadable: m.array = m.readable; break;
      case Placement::kBeforeUnreadable:
         // The array ends right before the trailing guard. For example, 48 bytes in a 4096-byte
         // page place the array at offset 4048, so element 6 faults. With a reach of 0,
         // readable_size is 0 and array lands on the trailing guard itself.
         m.array = m.readable + m.readable_size - m.reach_bytes;
         break;
      }
      return m.array;
   }

   Placement placement_;
   std::array<long, kCount> reach_;
   std::array<Mapping, kCount> maps_;
};

// One routine of the collection, how to call it, and what it may do when a dimension is 0.
struct Row {
   // The stringized routine name. It serves as the key the header check looks rows up by, and it
   // appears in every trace.
   const char *name;
   // The header check compares the argument at each position with "d." plus the prototype's
   // parameter name, so the order here must follow the prototype.
   const char *arguments;   // as written in the call, to find the dimensions
   // Built by CALL or CALL_VOID; it asks g for each array and reads the dimensions from d.
   Value (*call)(Arrays &g, const Dims &d);
   // Empty means that, with any of the row's dimensions at 0, the call may touch no array at all.
   std::vector<Work> zero_work = {};
   // Checked only when no zero work applies. The rows that set it to -2 must return -2 for every
   // empty or negative dimension.
   Value result = 0;   // what the routine returns when it has nothing to do
};

// Stringizes both the name and the argument list, which DimensionsOf later splits; the lambda
// converts the routine's result to Value.
#define CALL(name, args) #name, #args, [](Arrays &g, const Dims &d) -> Value { return name args; }
// The comma operator makes the lambda return 0 after a routine that returns nothing.
#define CALL_VOID(name, args) \
   #name, #args, [](Arrays &g, const Dims &d) -> Value { return name args, 0; }

// Every row is called once for each dimension it passes, at 0 and at -1. For example,
// Multiply_Matrices with ncols = 0 may set the first 3 * 2 = 6 doubles of array 0 to zero, and
// must leave arrays 1 and 2 untouched.
const Row kRows[] = {
   {CALL_VOID(Multiply_Matrices, (g.r(0), g.r(1), d.nrows, d.ncols, g.r(2), d.mcols)),
    {{"ncols", 0, V.nrows * V.mcols, kZeros}}},
   {CALL(Choleski_LU_Decomposition, (g.r(0), d.n))},
   {CALL(Choleski_LU_Inverse, (g.r(0), d.n))},
   {CALL(Inner_Product, (g.r(0), g.r(1), d.n))},
   {CALL_VOID(Copy_Vector, (g.r(0), g.r(1), d.n))},
   {CALL_VOID(Identity_Matrix, (g.r(0), d.n))},
   {CALL(Gaussian_Elimination, (g.r(0), d.n, g.r(1), d.ncols))},

   {CALL_VOID(Copy_Matrix, (g.r(0), g.r(1), d.nrows, d.ncols))},
   {CALL_VOID(Get_Submatrix, (g.r(0), d.mrows, d.mcols, g.r(1), d.ncols, 1, 1))},
   {CALL_VOID(Set_Submatrix, (g.r(0), d.ncols, g.r(1), d.mrows, d.mcols, 1, 1))},
   {CALL_VOID(Join_Matrices_by_Rows, (g.r(0), g.r(1), d.nrows, d.ncols, g.r(2), d.mcols)),
    {{"ncols", 0, V.nrows * V.mcols, 2},
     {"ncols", 2, V.nrows * V.mcols, kRead},
     {"mcols", 0, V.nrows * V.ncols, 1},
     {"mcols", 1, V.nrows * V.ncols, kRead}}},
   {CALL_VOID(Join_Matrices_by_Columns, (g.r(0), g.r(1), d.nrows, d.ncols, g.r(2), d.mrows)),
    {{"nrows", 0, V.mrows * V.ncols, 2},
     {"nrows", 2, V.mrows * V.ncols, kRead},
     {"mrows", 0, V.nrows * V.ncols, 1},
     {"mrows", 1, V.nrows * V.ncols, kRead}}},
   {CALL_VOID(Direct_Sum, (g.r(0), d.nrows, d.ncols, d.number_of_matrices, g.r(1), d.rows,
                           d.cols, g.r(2))),
    {{"rows", 0, V.nrows * V.ncols, kAny},
     {"rows", 2, V.nrows * (V.ncols - V.cols), kRead},
     {"cols", 0, V.nrows * V.ncols, kAny},
     {"cols", 2, (V.nrows - V.rows) * V.ncols, kRead}}},
   {CALL_VOID(Get_Column, (g.r(0), g.r(1), 1, d.nrows, d.ncols))},
   {CALL_VOID(Set_Column, (g.r(0), g.r(1), 1, d.nrows, d.ncols))},
   {CALL_VOID(Get_Diagonal, (g.r(0), g.r(1), d.nrows, d.ncols))},
   {CALL_VOID(Set_Diagonal, (g.r(0), g.r(1), d.nrows, d.ncols))},
   {CALL_VOID(Interchange_Rows, (g.r(0), 0, 1, d.ncols))},
   {CALL_VOID(Interchange_Columns, (g.r(0), 0, 1, d.nrows, d.ncols))},
   {CALL_VOID(Transpose_Square_Matrix, (g.r(0), d.n))},
   {CALL_VOID(Fill_Matrix_with_Scalar, (g.r(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Set_Diagonal_to_Scalar, (g.r(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Identity_Matrix_ut, (g.r(0), d.n))},
   {CALL_VOID(Identity_Matrix_lt, (g.r(0), d.n))},

   {CALL_VOID(Matrix_x_Its_Transpose, (g.r(0), g.r(1), d.nrows, d.ncols)),
    {{"ncols", 0, V.nrows * V.nrows, kZeros}}},
   {CALL_VOID(Matrix_Transposed_x_the_Matrix, (g.r(0), g.r(1), d.nrows, d.ncols)),
    {{"nrows", 0, V.ncols * V.ncols, kZeros}}},
   {CALL_VOID(Matrix_Transposed_x_a_Matrix,
              (g.r(0), g.r(1), d.nrows, d.ncols, g.r(2), d.mcols)),
    {{"nrows", 0, V.ncols * V.mcols, kZeros}}},
   {CALL_VOID(Matrix_x_a_Matrix_Transposed,
              (g.r(0), g.r(1), d.nrows, d.ncols, g.r(2), d.mrows)),
    {{"ncols", 0, V.nrows * V.mrows, kZeros}}},
   {CALL_VOID(Multiply_Matrix_by_Vector, (g.r(0), g.r(1), d.nrows, d.ncols, g.r(2))),
    {{"ncols", 0, V.nrows, kZeros}}},
   {CALL_VOID(Multiply_Vector_by_Matrix, (g.r(0), g.r(1), g.r(2), d.nrows, d.ncols)),
    {{"nrows", 0, V.ncols, kZeros}}},
   {CALL_VOID(Kronecker_Product,
              (g.r(0), g.r(1), d.nrows, d.ncols, g.r(2), d.mrows, d.mcols))},
   {CALL(Bilinear_Form, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Bilinear_Function, (g.r(0), g.r(1), g.r(2), d.nrows, d.ncols))},

   {CALL_VOID(Subtract_Matrices, (g.r(0), g.r(1), g.r(2), d.nrows, d.ncols))},
   {CALL_VOID(Multiply_Matrix_by_Scalar, (g.r(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Divide_Matrix_by_Scalar, (g.r(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Multiply_Row_by_Scalar, (g.r(0), 3.0, 1, d.ncols))},
   {CALL_VOID(Multiply_Column_by_Scalar, (g.r(0), 3.0, 1, d.nrows, d.ncols))},
   {CALL_VOID(Add_Scalar_to_Diagonal, (g.r(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Subtract_Scalar_from_Diagonal, (g.r(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Row_Transformation, (g.r(0), 3.0, 0, 1, d.ncols))},
   {CALL_VOID(Column_Transformation, (g.r(0), 3.0, 0, 1, d.nrows, d.ncols))},
   {CALL(Sum_over_Row, (g.r(0), d.ncols, 1))},
   {CALL(Sum_over_Column, (g.r(0), d.nrows, d.ncols, 1))},
   {CALL_VOID(Sum_over_Rows, (g.r(0), g.r(1), d.nrows, d.ncols)),
    {{"ncols", 0, V.nrows, kZeros}}},
   {CALL_VOID(Sum_over_Columns, (g.r(0), g.r(1), d.nrows, d.ncols)),
    {{"nrows", 0, V.ncols, kZeros}}},
   {CALL(Trace_of_Matrix, (g.r(0), d.n))},

   {CALL(Hessenberg_Form_Elementary, (g.r(0), g.r(1), d.n))},
   {CALL(Hessenberg_Form_Orthogonal, (g.r(0), g.r(1), d.n))},
   {CALL(QR_Hessenberg_Matrix, (g.r(0), g.r(1), g.r(2), g.r(3), d.n, 1))},
   {CALL_VOID(Balance_Matrix, (g.r(0), g.r(1), g.i(2), d.n))},
   {CALL_VOID(Balance_Matrix_Back_Transform, (g.r(0), g.r(1), g.i(2), d.ncols, d.n))},
   {CALL(Equilibrate_Matrix, (g.r(0), d.nrows, d.ncols, g.r(1), g.r(2)))},
   {CALL(Equilibrate_Right_Hand_Side, (g.r(0), g.r(1), d.n))},
   {CALL(Unequilibrate_Solution, (g.r(0), g.r(1), d.n))},
   {CALL(Equilibrate_CMatrix, (g.c(0), d.nrows, d.ncols, g.r(1), g.r(2)))},
   {CALL(Equilibrate_CRight_Hand_Side, (g.c(0), g.r(1), d.n))},
   {CALL(Unequilibrate_CSolution, (g.c(0), g.r(1), d.n))},

   {CALL(Vector_L1_Norm, (g.r(0), d.n))},
   {CALL(Vector_L1_Norm_Metric, (g.r(0), g.r(1), d.n))},
   {CALL(Vector_L2_Norm, (g.r(0), d.n))},
   {CALL(Vector_L2_Norm_Metric, (g.r(0), g.r(1), d.n))},
   {CALL(Vector_Max_Norm, (g.r(0), d.n))},
   {CALL(Vector_Max_Norm_Metric, (g.r(0), g.r(1), d.n))},
   {CALL(CVector_L1_Norm, (g.c(0), d.n))},
   {CALL(CVector_L1_Norm_Metric, (g.c(0), g.c(1), d.n))},
   {CALL(CVector_L2_Norm, (g.c(0), d.n))},
   {CALL(CVector_L2_Norm_Metric, (g.c(0), g.c(1), d.n))},
   {CALL(CVector_Max_Norm, (g.c(0), d.n))},
   {CALL(CVector_Max_Norm_Metric, (g.c(0), g.c(1), d.n))},
   {CALL(Matrix_L1_Norm, (g.r(0), d.n))},
   {CALL(Matrix_Max_Norm, (g.r(0), d.n))},
   {CALL(Matrix_E_Norm, (g.r(0), d.n))},
   {CALL(CMatrix_L1_Norm, (g.c(0), d.n))},
   {CALL(CMatrix_Max_Norm, (g.c(0), d.n))},
   {CALL(CMatrix_E_Norm, (g.c(0), d.n))},

   {CALL_VOID(Zero_Vector, (g.r(0), d.n))},
   {CALL_VOID(Canonical_Basis_Vector, (g.r(0), 0, d.n))},
   {CALL_VOID(Reflect_through_the_Origin, (g.r(0), d.n))},
   {CALL_VOID(Multiply_Vector_by_Scalar, (g.r(0), 3.0, d.n))},
   {CALL_VOID(Divide_Vector_by_Scalar, (g.r(0), 3.0, d.n))},
   {CALL_VOID(Ray_in_n_Space, (g.r(0), g.r(1), g.r(2), 3.0, d.n))},
   {CALL_VOID(Multiply_Vector_by_Vector, (g.r(0), d.nrows, d.ncols, g.r(1), g.r(2)))},
   {CALL_VOID(Add_Linear_Combination_to, (g.r(0), d.n, d.m, 3.0, g.r(1)))},

   {CALL(cGaussian_Elimination, (g.c(0), d.n, g.c(1)))},
   {CALL(Gaussian_Elimination_Aux, (g.r(0), d.nrows, d.ncols))},
   {CALL(Doolittle_LU_Decomposition_with_Pivoting, (g.r(0), g.i(1), d.n))},
   {CALL(Doolittle_LU_with_Pivoting_Solve, (g.r(0), g.r(1), g.i(2), g.r(3), d.n))},
   {CALL(Crout_LU_Decomposition_with_Pivoting, (g.r(0), g.i(1), d.n))},
   {CALL(Crout_LU_with_Pivoting_Solve, (g.r(0), g.r(1), g.i(2), g.r(3), d.n))},
   {CALL(Tridiagonalize_Symmetric_Matrix, (g.r(0), 0, g.r(1), g.r(2), g.r(3), d.n))},
   {CALL(QL_Tridiagonal_Symmetric_Matrix, (g.r(0), g.r(1), g.r(2), d.n, 1))},
   {CALL(Givens_Bisection_Method, (g.r(0), g.r(1), g.r(2), 3.0, d.n))},
   {CALL(Eigenvalue_Rayleigh_Quotient_Method, (g.r(0), d.n, g.r(1), g.r(2), 3.0, 1)), {}, -2},
   {CALL(Eigenvalue_Rayleigh_Method_ut, (g.r(0), d.n, g.r(1), g.r(2), g.r(3), 3.0, 1)),
    {},
    -2},
   {CALL(Eigenvalue_Rayleigh_Method_lt, (g.r(0), d.n, g.r(1), g.r(2), g.r(3), 3.0, 1)),
    {},
    -2},
   {CALL_VOID(Gerschgorin_Symmetric, (g.r(0), d.n, g.r(1), g.r(2), 1))},
   {CALL_VOID(Gerschgorin_Symmetric_ut, (g.r(0), d.n, g.r(1), g.r(2), 1))},
   {CALL_VOID(Gerschgorin_Symmetric_lt, (g.r(0), d.n, g.r(1), g.r(2), 1))},
   {CALL_VOID(Gerschgorin, (g.r(0), d.n, g.r(1), g.r(2)))},
   {CALL_VOID(Sort_Eigenvalues, (g.r(0), g.r(1), d.n, 1))},

   {CALL(Upper_Triangular_Solve, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Upper_Triangular_Inverse, (g.r(0), d.n))},
   {CALL(Upper_Triangular_Solve_ut, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Upper_Triangular_Inverse_ut, (g.r(0), d.n))},
   {CALL(Lower_Triangular_Solve_lt, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Lower_Triangular_Inverse_lt, (g.r(0), d.n))},
   {CALL_VOID(Unit_Upper_Triangular_Solve, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL_VOID(Unit_Upper_Triangular_Inverse, (g.r(0), d.n))},
   {CALL_VOID(Unit_Upper_Triangular_Solve_ut, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL_VOID(Unit_Upper_Triangular_Inverse_ut, (g.r(0), d.n))},
   {CALL_VOID(Unit_Lower_Triangular_Solve, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL_VOID(Unit_Lower_Triangular_Inverse, (g.r(0), d.n))},
   {CALL_VOID(Unit_Lower_Triangular_Solve_lt, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL_VOID(Unit_Lower_Triangular_Inverse_lt, (g.r(0), d.n))},
   {CALL(Choleski_LU_Decomposition_ut, (g.r(0), d.n))},
   {CALL(Choleski_LU_Solve_ut, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Choleski_LU_Inverse_ut, (g.r(0), d.n))},
   {CALL(Choleski_LU_Decomposition_lt, (g.r(0), d.n))},
   {CALL(Choleski_LU_Solve_lt, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Choleski_LU_Inverse_lt, (g.r(0), d.n))},
   {CALL(Choleski_LDU_Decomposition, (g.r(0), d.n))},
   {CALL(Choleski_LDU_Solve, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Choleski_LDU_Inverse, (g.r(0), d.n))},
   {CALL(Choleski_LDU_Decomposition_ut, (g.r(0), d.n))},
   {CALL(Choleski_LDU_Solve_ut, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Choleski_LDU_Inverse_ut, (g.r(0), d.n))},
   {CALL(Choleski_LDU_Decomposition_lt, (g.r(0), d.n))},
   {CALL(Choleski_LDU_Solve_lt, (g.r(0), g.r(1), g.r(2), d.n))},
   {CALL(Choleski_LDU_Inverse_lt, (g.r(0), d.n))},
   // A half band width of 0 is a valid (diagonal) band.
   {CALL(Choleski_LU_Decomposition_Band, (g.r(0), d.n, d.m)), {{"m", 0, V.n * V.n, kAny}}},
   {CALL(Choleski_LU_Solve_Band, (g.r(0), g.r(1), g.r(2), d.n, d.m)),
    {{"m", 0, V.n * V.n, kRead}, {"m", 1, V.n, kRead}, {"m", 2, V.n, kAny}}},
   {CALL(Choleski_LU_Decomposition_Band_band, (g.r(0), d.n, d.w))},
   {CALL(Choleski_LU_Solve_Band_band, (g.r(0), g.r(1), g.r(2), d.n, d.w))},
   {CALL(Choleski_LU_Decomposition_Band_sband, (g.r(0), d.n, d.w))},
   {CALL(Choleski_LU_Solve_Band_sband, (g.r(0), g.r(1), g.r(2), d.n, d.w))},
   {CALL(Choleski_LDU_Decomposition_Band, (g.r(0), d.n, d.m)), {{"m", 0, V.n * V.n, kAny}}},
   {CALL(Choleski_LDU_Solve_Band, (g.r(0), g.r(1), g.r(2), d.n, d.m)),
    {{"m", 0, V.n * V.n, kRead}, {"m", 1, V.n, kRead}, {"m", 2, V.n, kAny}}},
   {CALL(Choleski_LDU_Decomposition_Band_band, (g.r(0), d.n, d.w))},
   {CALL(Choleski_LDU_Solve_Band_band, (g.r(0), g.r(1), g.r(2), d.n, d.w))},
   {CALL(Choleski_LDU_Decomposition_Band_sband, (g.r(0), d.n, d.w))},
   {CALL(Choleski_LDU_Solve_Band_sband, (g.r(0), g.r(1), g.r(2), d.n, d.w))},

   {CALL(Hermitian_Inner_Product, (g.c(0), g.c(1), d.n))},
   {CALL(Sesquilinear_Pairing, (g.c(0), g.c(1), g.c(2), d.nrows, d.ncols))},
   {CALL(CBilinear_Pairing, (g.c(0), g.c(1), g.c(2), d.nrows, d.ncols))},
   {CALL_VOID(cLinear_Combination, (g.c(0), d.n, d.m, Value(3.0), g.c(1))),
    {{"m", 0, V.n, kZeros}}},
   {CALL_VOID(Add_cLinear_Combination_to, (g.c(0), d.n, d.m, Value(3.0), g.c(1)))},
   {CALL_VOID(Multiply_CVector_by_Scalar, (g.c(0), 3.0, d.n))},
   {CALL_VOID(Divide_CVector_by_Scalar, (g.c(0), 3.0, d.n))},
   {CALL_VOID(Ray_in_n_CSpace, (g.c(0), g.c(1), g.c(2), 3.0, d.n))},
   {CALL_VOID(Canonical_Basis_CVector, (g.c(0), 0, d.n))},
   {CALL_VOID(Add_CVectors, (g.c(0), g.c(1), g.c(2), d.n))},
   {CALL_VOID(Subtract_CVectors, (g.c(0), g.c(1), g.c(2), d.n))},
   {CALL_VOID(Multiply_CVector_by_CVector, (g.c(0), d.nrows, d.ncols, g.c(1), g.c(2)))},
   {CALL_VOID(Multiply_RVector_by_CVector, (g.c(0), d.nrows, d.ncols, g.r(1), g.c(2)))},
   {CALL_VOID(Multiply_CVector_by_RVector, (g.c(0), d.nrows, d.ncols, g.c(1), g.r(2)))},
   {CALL_VOID(Reflect_through_the_cOrigin, (g.c(0), d.n))},
   {CALL_VOID(Zero_CVector, (g.c(0), d.n))},
   {CALL_VOID(Copy_CVector, (g.c(0), g.c(1), d.n))},

   {CALL_VOID(Copy_CMatrix, (g.c(0), g.c(1), d.nrows, d.ncols))},
   {CALL_VOID(Get_CRow, (g.c(0), g.c(1), 1, d.ncols))},
   {CALL_VOID(Set_CRow, (g.c(0), g.c(1), 1, d.ncols))},
   {CALL_VOID(Get_CColumn, (g.c(0), g.c(1), 1, d.nrows, d.ncols))},
   {CALL_VOID(Set_CColumn, (g.c(0), g.c(1), 1, d.nrows, d.ncols))},
   {CALL_VOID(Get_CDiagonal, (g.c(0), g.c(1), d.nrows, d.ncols))},
   {CALL_VOID(Set_CDiagonal, (g.c(0), g.c(1), d.nrows, d.ncols))},
   {CALL_VOID(Set_CDiagonal_to_Scalar, (g.c(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Get_CSubmatrix, (g.c(0), d.mrows, d.mcols, g.c(1), d.ncols, 1, 1))},
   {CALL_VOID(Set_CSubmatrix, (g.c(0), d.ncols, g.c(1), d.mrows, d.mcols, 1, 1))},
   {CALL_VOID(Zero_CMatrix, (g.c(0), d.nrows, d.ncols))},
   {CALL_VOID(Fill_CMatrix_with_Scalar, (g.c(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Identity_CMatrix, (g.c(0), d.n))},
   {CALL_VOID(Identity_CMatrix_ut, (g.c(0), d.n))},
   {CALL_VOID(Identity_CMatrix_lt, (g.c(0), d.n))},
   {CALL_VOID(Transpose_CMatrix, (g.c(0), g.c(1), d.nrows, d.ncols))},
   {CALL_VOID(Transpose_Square_CMatrix, (g.c(0), d.n))},
   {CALL_VOID(Interchange_CRows, (g.c(0), 0, 1, d.ncols))},
   {CALL_VOID(Interchange_CColumns, (g.c(0), 0, 1, d.nrows, d.ncols))},
   {CALL_VOID(Join_CMatrices_by_Rows, (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2), d.mcols)),
    {{"ncols", 0, V.nrows * V.mcols, 2},
     {"ncols", 2, V.nrows * V.mcols, kRead},
     {"mcols", 0, V.nrows * V.ncols, 1},
     {"mcols", 1, V.nrows * V.ncols, kRead}}},
   {CALL_VOID(Join_CMatrices_by_Columns,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2), d.mrows)),
    {{"nrows", 0, V.mrows * V.ncols, 2},
     {"nrows", 2, V.mrows * V.ncols, kRead},
     {"mrows", 0, V.nrows * V.ncols, 1},
     {"mrows", 1, V.nrows * V.ncols, kRead}}},
   {CALL_VOID(CDirect_Sum, (g.c(0), d.nrows, d.ncols, d.number_of_matrices, g.c(1), d.rows,
                            d.cols, g.c(2))),
    {{"rows", 0, V.nrows * V.ncols, kAny},
     {"rows", 2, V.nrows * (V.ncols - V.cols), kRead},
     {"cols", 0, V.nrows * V.ncols, kAny},
     {"cols", 2, (V.nrows - V.rows) * V.ncols, kRead}}},

   {CALL_VOID(Multiply_CMatrices, (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2), d.mcols)),
    {{"ncols", 0, V.nrows * V.mcols, kZeros}}},
   {CALL_VOID(CMatrix_x_a_CMatrix_Transposed,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2), d.mrows)),
    {{"ncols", 0, V.nrows * V.mrows, kZeros}}},
   {CALL_VOID(CMatrix_x_a_CMatrix_Daggered,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2), d.mrows)),
    {{"ncols", 0, V.nrows * V.mrows, kZeros}}},
   {CALL_VOID(CMatrix_Transposed_x_a_CMatrix,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2), d.mcols)),
    {{"nrows", 0, V.ncols * V.mcols, kZeros}}},
   {CALL_VOID(CMatrix_Daggered_x_a_CMatrix,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2), d.mcols)),
    {{"nrows", 0, V.ncols * V.mcols, kZeros}}},
   {CALL_VOID(CMatrix_x_Its_Transpose, (g.c(0), g.c(1), d.nrows, d.ncols)),
    {{"ncols", 0, V.nrows * V.nrows, kZeros}}},
   {CALL_VOID(CMatrix_x_Its_Dagger, (g.c(0), g.c(1), d.nrows, d.ncols)),
    {{"ncols", 0, V.nrows * V.nrows, kZeros}}},
   {CALL_VOID(CMatrix_Transposed_x_the_CMatrix, (g.c(0), g.c(1), d.nrows, d.ncols)),
    {{"nrows", 0, V.ncols * V.ncols, kZeros}}},
   {CALL_VOID(CMatrix_Daggered_x_the_CMatrix, (g.c(0), g.c(1), d.nrows, d.ncols)),
    {{"nrows", 0, V.ncols * V.ncols, kZeros}}},
   {CALL_VOID(RMatrix_Transposed_x_a_CMatrix,
              (g.c(0), g.r(1), d.nrows, d.ncols, g.c(2), d.mcols)),
    {{"nrows", 0, V.ncols * V.mcols, kZeros}}},
   {CALL_VOID(CMatrix_Transposed_x_an_RMatrix,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.r(2), d.mcols)),
    {{"nrows", 0, V.ncols * V.mcols, kZeros}}},
   {CALL_VOID(CMatrix_Daggered_x_an_RMatrix,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.r(2), d.mcols)),
    {{"nrows", 0, V.ncols * V.mcols, kZeros}}},
   {CALL_VOID(RMatrix_x_a_CMatrix_Transposed,
              (g.c(0), g.r(1), d.nrows, d.ncols, g.c(2), d.mrows)),
    {{"ncols", 0, V.nrows * V.mrows, kZeros}}},
   {CALL_VOID(RMatrix_x_a_CMatrix_Daggered,
              (g.c(0), g.r(1), d.nrows, d.ncols, g.c(2), d.mrows)),
    {{"ncols", 0, V.nrows * V.mrows, kZeros}}},
   {CALL_VOID(CMatrix_x_an_RMatrix_Transposed,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.r(2), d.mrows)),
    {{"ncols", 0, V.nrows * V.mrows, kZeros}}},
   {CALL_VOID(Multiply_CMatrix_by_CVector, (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2))),
    {{"ncols", 0, V.nrows, kZeros}}},
   {CALL_VOID(Multiply_CVector_by_CMatrix, (g.c(0), g.c(1), g.c(2), d.nrows, d.ncols)),
    {{"nrows", 0, V.ncols, kZeros}}},
   {CALL_VOID(Kronecker_CProduct,
              (g.c(0), g.c(1), d.nrows, d.ncols, g.c(2), d.mrows, d.mcols))},
   {CALL(Sesquilinear_Form, (g.c(0), g.c(1), g.c(2), d.n))},
   {CALL(CBilinear_Form, (g.c(0), g.c(1), g.c(2), d.n))},

   {CALL_VOID(Add_CMatrices, (g.c(0), g.c(1), g.c(2), d.nrows, d.ncols))},
   {CALL_VOID(Subtract_CMatrices, (g.c(0), g.c(1), g.c(2), d.nrows, d.ncols))},
   {CALL_VOID(Multiply_CMatrix_by_Scalar, (g.c(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Divide_CMatrix_by_Scalar, (g.c(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Mult_CMatrix_Row_by_Scalar, (g.c(0), 3.0, 1, d.ncols))},
   {CALL_VOID(Mult_CMatrix_Column_by_Scalar, (g.c(0), 3.0, 1, d.nrows, d.ncols))},
   {CALL_VOID(Add_Scalar_to_CDiagonal, (g.c(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(Subtract_Scalar_from_CDiagonal, (g.c(0), 3.0, d.nrows, d.ncols))},
   {CALL_VOID(CMatrix_Row_Transformation, (g.c(0), 3.0, 0, 1, d.ncols))},
   {CALL_VOID(CMatrix_Column_Transformation, (g.c(0), 3.0, 0, 1, d.nrows, d.ncols))},
   {CALL_VOID(Sum_over_CMatrix_Rows, (g.c(0), g.c(1), d.nrows, d.ncols)),
    {{"ncols", 0, V.nrows, kZeros}}},
   {CALL_VOID(Sum_over_CMatrix_Columns, (g.c(0), g.c(1), d.nrows, d.ncols)),
    {{"nrows", 0, V.ncols, kZeros}}},
   {CALL(Sum_over_CMatrix_Row, (g.c(0), d.ncols, 1))},
   {CALL(Sum_over_CMatrix_Column, (g.c(0), d.nrows, d.ncols, 1))},
   {CALL(Trace_of_CMatrix, (g.c(0), d.n))},
};

// Shapes that a group note refuses although no dimension is below 1: the
// routine returns row.result at once and touches no array.
struct RefusedShape {
   // Called the same way as a row in kRows. With its work empty, the return value is compared with
   // row.result.
   Row row;
   // Looked up in kDimensionFields, so it must be one of its keys.
   const char *dimension;   // set to value, the others valid
   // At least 1, unlike the 0 and -1 that CheckEveryRow tries for every row.
   int value;
};

// With the default nrows = 3, ncols becomes 2, and the routine must return -1 without touching its
// array.
const RefusedShape kRefusedShapes[] = {
   // The coefficients need nrows columns.
   {{CALL(Gaussian_Elimination_Aux, (g.r(0), d.nrows, d.ncols)), {}, -1}, "ncols", V.nrows - 1},
};

#undef CALL
#undef CALL_VOID

// The arguments of a call as written, split at the commas outside brackets.
std::vector<std::string> SplitArguments(const std::string &text)
{
   // Starts with one empty part, so "()" yields a single empty argument. For example, "(g.r(0),
   // d.n, g.r(1))" becomes "g.r(0)", "d.n" and "g.r(1)".
   std::vector<std::string> parts(1);
   // Nesting depth of parentheses: 1 inside the outer list, more inside nested calls such as
   // g.r(0).
   int depth = 0;
   for (char ch : text) {
      // The depth drops before the append below, so the outer closing parenthesis is never added
      // to the last part.
      if (ch == ')') depth--;
      // Only commas at depth 1 separate arguments; the commas inside a nested call stay part of
      // its text.
      if (depth == 1 && ch == ',') {
         parts.emplace_back();
         continue;
      }
      // Leading whitespace of each argument is dropped, so the header check can compare an
      // argument with "d.name" exactly.
      if (depth >= 1 && !(parts.back().empty() && isspace(static_cast<unsigned char>(ch))))
         parts.back() += ch;
      // The depth rises after the append, so the outer opening parenthesis is not added either.
      if (ch == '(') depth++;
   }
   return parts;
}

// The dimensions a row passes, "nrows" for d.nrows, in the order they appear.
std::vector<std::string> DimensionsOf(const Row &row)
{
   // A dimension passed twice is listed once, keeping the order of first appearance. Literals such
   // as 1 and expressions on V never start with "d.", so they are not varied.
   std::vector<std::string> dims;
   for (const std::string &argument : SplitArguments(row.arguments))
      if (argument.compare(0, 2, "d.") == 0 &&
          std::find(dims.begin(), dims.end(), argument.substr(2)) == dims.end())
         dims.push_back(argument.substr(2));
   return dims;
}

// A fault inside a call jumps back here instead of ending the program.
sigjmp_buf fault_return;
// Written by the signal handler and read after siglongjmp. Being volatile keeps the read from
// being served by a stale register.
const void *volatile fault_address;

// Never returns to the faulting instruction, which would only fault again. Instead it jumps to the
// sigsetjmp in CallTrapped, whose frame is still live during the call.
void OnFault(int, siginfo_t *info, void *)
{
   fault_address = info->si_addr;
   siglongjmp(fault_return, 1);
}

class FaultTrap {
 public:
   // Installs OnFault for both SIGSEGV and SIGBUS, since a touch of an unreadable mapping may
   // raise either depending on the platform.
   FaultTrap()
   {
      struct sigaction action = {};
      action.sa_sigaction = OnFault;
      // SA_SIGINFO provides si_addr. SA_NODEFER keeps the signal out of the mask while the handler
      // runs; the handler leaves by siglongjmp rather than by returning.
      action.sa_flags = SA_SIGINFO | SA_NODEFER;
      sigemptyset(&action.sa_mask);
      // The previous handlers are kept so that the destructor can restore them once the test ends.
      sigaction(SIGSEGV, &action, &old_segv_);
      sigaction(SIGBUS, &action, &old_bus_);
   }
   ~FaultTrap()
   {
      sigaction(SIGSEGV, &old_segv_, nullptr);
      sigaction(SIGBUS, &old_bus_, nullptr);
   }

 private:
   // The handlers that were active before the trap, restored in the destructor.
   struct sigaction old_segv_, old_bus_;
};

// Text for the SCOPED_TRACE in CheckCall.
const char *Describe(Placement placement)
{
   switch (placement) {
   case Placement::kBetweenGuards: return "between guards";
   case Placement::kAfterUnreadable: return "right after an unreadable page";
   case Placement::kBeforeUnreadable: return "right before an unreadable page";
   }
   // Reached only for a value outside the three enumerators.
   return "";
}

// Makes the call; false when it faulted.
bool CallTrapped(const Row &row, Arrays &g, const Dims &d, Value *result)
{
   // Returns 0 when first set and nonzero after OnFault jumps back. The second argument saves the
   // signal mask so that the jump restores it. It must be set in this frame, which stays live
   // while row.call runs.
   if (sigsetjmp(fault_return, 1) != 0) return false;
   *result = row.call(g, d);
   // Reached only when the call returned normally.
   return true;
}

// One call with dimension dim at value, the others valid. A fault counts as
// a failure only where a trap is set.
void CheckCall(const Row &row, const std::string &dim, int value, Placement placement,
               bool trap_faults)
{
   // Each failure below then names the routine, the dimension, its value and the placement.
   SCOPED_TRACE(std::string(row.name) + " with " + dim + " = " + std::to_string(value) +
                ", arrays " + Describe(placement));
   // The valid defaults, of which exactly one field is then overridden.
   Dims d;
   // at() throws for a name that kDimensionFields lacks, instead of setting no field.
   d.*kDimensionFields.at(dim) = value;
   // Every array starts with a reach of 0; only zero-work entries for this dimension enlarge it.
   std::array<long, Arrays::kCount> reach{};
   std::vector<Work> work;
   // Zero work applies only at 0. At -1 every reach stays 0 and the return value must equal
   // row.result.
   if (value == 0)
      for (const Work &w : row.zero_work)
         if (w.dimension == dim) {
            // Entries for the same array add up. For example, Choleski_LU_Solve_Band with m = 0
            // gives array 0 a reach of 9 doubles and arrays 1 and 2 a reach of 3 doubles each.
            reach.at(w.array) += w.elements;
            work.push_back(w);
         }
   // Built only after the reach is final, because place reads it when the call asks for each
   // pointer.
   Arrays g(placement, reach);
   Value result = 0;
   // Without a trap, a fault is left to whatever else catches it, as under AddressSanitizer.
   if (!trap_faults)
      result = row.call(g, d);
   else if (!CallTrapped(row, g, d, &result)) {
      // After a fault the arrays' contents are not checked; the address alone is reported,
      // translated by where.
      ADD_FAILURE() << "touched " << g.where(const_cast<const void *>(fault_address));
      return;
   }
   // Any byte outside a reach that lost its fill pattern fails here, whatever the placement.
   EXPECT_EQ(g.changed_outside(), "");
   // Each work entry names the array and effect it constrains.
   for (const Work &w : work) EXPECT_EQ(g.breaks(w.array, w.effect), "") << "array " << w.array;
   // With work present, the return value is not compared.
   if (work.empty()) {
      EXPECT_EQ(__real__ result, __real__ row.result);
      EXPECT_EQ(__imag__ result, __imag__ row.result);
   }
}

// Every row, once for each of its dimensions at 0 and at -1, then every
// refused shape.
void CheckEveryRow(Placement placement, bool trap_faults)
{
   // A row that passes no d. argument is never called here.
   for (const Row &row : kRows)
      for (const std::string &dim : DimensionsOf(row))
         for (int value : {0, -1}) CheckCall(row, dim, value, placement, trap_faults);
   // Each refused shape is called once, with its one dimension at its listed value.
   for (const RefusedShape &shape : kRefusedShapes)
      CheckCall(shape.row, shape.dimension, shape.value, placement, trap_faults);
}

// The arrays sit between guards, so a zero reach still has readable pages. A write shows up in the
// pattern scan, while a read simply goes unseen.
TEST(EmptyDimensions, ArraysBetweenGuards)
{
#ifdef __SANITIZE_ADDRESS__
   // Under AddressSanitizer no trap is installed, and the sanitizer reports bad accesses itself.
   CheckEveryRow(Placement::kBetweenGuards, false);
#else
   // The trap lives for the whole test, so every call below runs with OnFault installed.
   FaultTrap trap;
   CheckEveryRow(Placement::kBetweenGuards, true);
#endif
}

// The sanitizer runtime keeps SIGSEGV to itself, so only the plain flavours
// can turn a stray read into a test failure.
TEST(EmptyDimensions, ArraysAgainstUnreadablePages)
{
#ifdef __SANITIZE_ADDRESS__
   // Skipped, since the sanitizer handles faults and the trap could not turn them into failures.
   GTEST_SKIP() << "faults are the sanitizer's to handle";
#else
   FaultTrap trap;
   // The arrays start right after an unreadable page, so any read before index 0 faults.
   CheckEveryRow(Placement::kAfterUnreadable, true);
   // The arrays end right before an unreadable page, so any read past the reach faults.
   CheckEveryRow(Placement::kBeforeUnreadable, true);
#endif
}

// The C header with its comments removed.
std::string HeaderDeclarations()
{
   // MATRIX_HEADER is a path given to the compiler.
   std::ifstream file(MATRIX_HEADER);
   std::stringstream text;
   text << file.rdbuf();
   // code collects the text between comments.
   std::string all = text.str(), code;
   for (size_t at = 0; at < all.size();) {
      size_t open = all.find("/*", at);
      // With open at npos, substr takes the rest of the file.
      code += all.substr(at, open - at);
      if (open == std::string::npos) break;
      at = all.find("*/", open) + 2;
   }
   return code;
}

// The parameter names of a routine's prototype ("..." for the variable
// part); empty when the header does not declare it.
std::vector<std::string> ParametersOf(const std::string &header, const std::string &routine,
                                      std::vector<bool> *is_int)
{
   // Holds the parameter names of the first matching declaration only.
   std::vector<std::string> names;
   for (size_t at = header.find(routine + "("); at != std::string::npos;
        at = header.find(routine + "(", at + 1)) {
      // Skips a match that is the tail of a longer name. For example, "Vector_L1_Norm(" inside
      // "CVector_L1_Norm(" is preceded by 'C' and skipped.
      if (at > 0 && (isalnum(static_cast<unsigned char>(header[at - 1])) || header[at - 1] == '_'))
         continue;
      // open points at the '(' of the parameter list.
      size_t open = at + routine.size();
      // Takes the list from '(' through the first ')', in the form SplitArguments expects.
      std::string list = header.substr(open, header.find(')', open) - open + 1);
      for (std::string parameter : SplitArguments(list)) {
         // Trailing spaces, newlines and brackets are dropped, so "double A[]" ends at 'A'.
         size_t end = parameter.find_last_not_of(" \n[]");
         // The name starts after the last space or '*'. For example, "double *x" gives "x" and
         // "int n" gives "n"; "..." contains neither, and npos + 1 wraps to 0, so "..." stays
         // whole.
         size_t start = parameter.find_last_of(" *", end) + 1;
         names.push_back(parameter.substr(start, end - start + 1));
         // True for a plain int such as "int n"; false for "int *perm" or "int perm[]", which are
         // arrays rather than dimensions.
         is_int->push_back(parameter.compare(0, 4, "int ") == 0 &&
                           parameter.find_first_of("*[") == std::string::npos);
      }
      // Only the first declaration is used.
      break;
   }
   return names;
}

// Every routine that the header declares or a symbol table lists: declared,
// and each of its int parameters either an index or selector, or a dimension
// that its row passes in the same place as d.<name>.
TEST(EmptyDimensions, TableVariesEveryDimensionOfEveryRoutine)
{
   // Int parameters that select a row, a column or a mode, or bound an iteration; these are never
   // varied as dimensions.
   const std::set<std::string> not_dimensions = {
      "row", "col", "row1", "row2", "col1", "col2", "i", "sort", "storage_class",
      "max_iterations", "max_iteration_count"};
   // Declarations are searched with comments removed, so a name mentioned only in a comment does
   // not count as declared.
   const std::string header = HeaderDeclarations();
   std::map<std::string, const Row *> rows;
   // Gives a routine's row by its stringized name, used below to compare arguments with
   // parameters.
   for (const Row &row : kRows) rows[row.name] = &row;

   // The union of the symbol tables' names and every name the header declares.
   std::set<std::string> routines;
   // SYMBOL_TABLES is a directory given to the compiler. Each listed file must open, or the test
   // stops.
   for (const char *file : {"complex", "eigen", "norms_vectors", "real_matrix", "solvers",
                            "symmetric_eigen"}) {
      std::ifstream table(std::string(SYMBOL_TABLES) + "/" + file + ".txt");
      ASSERT_TRUE(table) << file;
      for (std::string line; std::getline(table, line);) {
         // Drops a '#' comment and everything from "->", then takes the names after the first ':'.
         // For example, "eigen: A B -> C" yields A and B.
         line = line.substr(0, line.find('#'));
         line = line.substr(0, line.find("->"));
         if (line.find(':') == std::string::npos) continue;
         std::istringstream names(line.substr(line.find(':') + 1));
         for (std::string name; names >> name;) routines.insert(name);
      }
   }
   // Takes each whitespace-separated word that has a name between its leading '*'s and a '('. For
   // example, "*Matrix_E_Norm(double" yields Matrix_E_Norm, while "(double" is skipped.
   std::istringstream words(header);
   for (std::string word; words >> word;) {
      size_t start = word.find_first_not_of('*'), paren = word.find('(');
      if (paren != std::string::npos && paren > start)
         routines.insert(word.substr(start, paren - start));
   }

   // Counts the dimensions checked. The final expectation fails if the parsing found none at all.
   int dimensions = 0;
   for (const std::string &routine : routines) {
      SCOPED_TRACE(routine);
      std::vector<bool> is_int;
      const std::vector<std::string> parameters = ParametersOf(header, routine, &is_int);
      // Every routine in the symbol tables must also be declared in the header.
      ASSERT_FALSE(parameters.empty()) << "not declared in the header";
      // A routine with no int dimension may have no row; the loop below requires a row only once a
      // dimension turns up.
      const Row *row = rows.count(routine) ? rows[routine] : nullptr;
      const std::vector<std::string> arguments =
         row ? SplitArguments(row->arguments) : std::vector<std::string>{};
      // Parameters and arguments are compared by position, so an argument missing from the row
      // fails ASSERT_LT.
      for (size_t k = 0; k < parameters.size(); k++) {
         // Pointer parameters and indices or selectors are skipped; every other int counts as a
         // dimension.
         if (!is_int[k] || not_dimensions.count(parameters[k])) continue;
         dimensions++;
         // A new kind of dimension needs a field in Dims and an entry in kDimensionFields before
         // rows can vary it.
         EXPECT_TRUE(kDimensionFields.count(parameters[k])) << "a new kind: " << parameters[k];
         // A routine with any dimension must have a row, or that dimension would never be tried at
         // 0 and -1.
         ASSERT_NE(row, nullptr) << "no row for a routine with dimension " << parameters[k];
         ASSERT_LT(k, arguments.size());
         // The argument in the same place must be exactly d.<name>. For example, a row that passes
         // d.ncols where the prototype names nrows fails here.
         EXPECT_EQ(arguments[k], "d." + parameters[k]) << "argument " << k;
      }
   }
   // Guards against a header parse that silently matched nothing.
   EXPECT_GT(dimensions, 0);
}

}  // namespace
