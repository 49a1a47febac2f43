// The C library's modulus of a double complex, which no C++ header declares
// for that type; the modules that need it take it from here.
#ifndef C_MODULUS_H
#define C_MODULUS_H

extern "C" double cabs(double _Complex z);

#endif
