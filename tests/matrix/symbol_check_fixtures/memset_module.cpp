/*
 * Zeroes n doubles of v through memset, counting sizeof(double) times n bytes.
 */
#include <string.h>

extern "C" void Memset_Routine(double *v, int n)
{
   memset(v, 0, sizeof(double) * n);
}
