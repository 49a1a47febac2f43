// Returns twice x under C linkage; Helper_Routine below only forwards here.
extern "C" double exposed_helper(double x) { return x * 2.0; }

extern "C" double Helper_Routine(double x)
{
   return exposed_helper(x);
}
