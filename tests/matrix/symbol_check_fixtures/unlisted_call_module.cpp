/*
 * Sets A through Identity_Matrix from matrix_routines.h, exported with C linkage.
 */
#include "matrix_routines.h"

extern "C" void Unlisted_Call_Routine(double *A, int n)
{
   Identity_Matrix(A, n);
}
