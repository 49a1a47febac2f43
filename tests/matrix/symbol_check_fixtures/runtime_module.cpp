// Returns a fresh new[] array of n doubles that the caller must delete[].
extern "C" double *Runtime_Routine(int n)
{
   return new double[n];
}
