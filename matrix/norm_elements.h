// Private to the norm modules: element magnitudes and the two-way choice.
// Each module keeps its own copy, so no module refers to another for them.
#ifndef NORM_ELEMENTS_H
#define NORM_ELEMENTS_H

#include <math.h>

#include "c_modulus.h"

namespace {

// The real part of conj(z) * z, formed by the platform's complex
// multiplication: for finite z it is re * re + im * im, but an infinite part
// still gives infinity when the other part is NaN.
inline double squared_modulus(double _Complex z)
{
   double _Complex conj_z = z;
   __imag__ conj_z = -__imag__ z;
   return __real__ (conj_z * z);
}

// The fixed-size norms choose with pick: p only when it is strictly greater,
// so q wins a tie and any comparison with NaN.
inline double pick(double p, double q)
{
   return p > q ? p : q;
}

}  // namespace

#endif
