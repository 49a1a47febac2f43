// The two halves of a run, reading and fitting, kept apart so that the
// benchmark can time them apart. RunCalibration is the only other caller.
#ifndef VEXOR_CALIBRATION_STEPS_H
#define VEXOR_CALIBRATION_STEPS_H

#include <stddef.h>

#include <functional>
#include <string>

#include "calibration_fit.h"

// Opens the file, counts its chunks, releases the previous fit's arrays and
// converts every chunk into one row of the design matrix. Sets n and returns
// true, or shows a message and returns false.
bool ReadDesignMatrix(CalibrationWorkArrays &arrays, const std::string &rawPath,
                      CalibrationView &view, int &n);

// Everything after the design matrix: the fit and the 21 texts, or a
// message. A message about a reading far off the ellipsoid names its line:
// lineOfReading gives the line of the file that holds reading i.
void FitEllipsoid(CalibrationWorkArrays &arrays, int n, double fieldNorm,
                  CalibrationView &view, const std::function<long long(int)> &lineOfReading);

// The line of the file that holds reading index, counted as
// ReadDesignMatrix counts them; 0 when the file no longer holds that many
// readings or cannot be read.
long long LineOfReading(const std::string &rawPath, int index);

// A new array of count doubles for member, which gives up any array it held
// first. Throws std::bad_alloc, leaving member cleared.
double *AllocateWorkArray(double *&member, size_t count);
void ReleaseWorkArray(double *&member);

#endif
