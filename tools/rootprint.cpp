#include <stdio.h>

// Prints the square root of two. The value is a constant, so neither the math
// library nor any computation at run time is needed.
int main()
{
   const double square_root_of_two = 1.4142135623730951;
   printf("%f\n", square_root_of_two);
   // A line that could not be written (standard output closed or full) is a
   // failure, and the exit status says so.
   if (fflush(stdout) != 0 || ferror(stdout)) {
      fputs("rootprint: cannot write to standard output\n", stderr);
      return 1;
   }
   return 0;
}
