// Returns the negation of x, exported under its plain C name.
extern "C" double Untabled_Routine(double x)
{
   return -x;
}
