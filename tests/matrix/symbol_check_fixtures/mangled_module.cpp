// Returns x plus one; without extern "C" its symbol is C++-mangled.
double Mangled_Routine(double x)
{
   return x + 1.0;
}
