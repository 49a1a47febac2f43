/*
 * libquadfit: ellipsoid fit of three-axis raw measurements and their
 * calibration. Link the program that uses it with the matrix routines that
 * the library looks up by name (see the README).
 */
#ifndef QUADFIT_H
#define QUADFIT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Fits an ellipsoid to the n measurements (x[i], y[i], z[i]). On return
 * *bias_out holds the combined bias b (3 doubles) and *correction_out the
 * correction matrix (3 by 3, row-major), each a block of its own that the
 * caller releases with free. Both are null when n is below 1 or memory runs
 * out. */
void quadfit(double field_norm, const double *x, const double *y, const double *z, int n,
             double **bias_out, double **correction_out);

/* Replaces the measurement (*x, *y, *z) by correction * (h - bias). */
void ecorrect(const double *correction, const double *bias, double *x, double *y, double *z);

#ifdef __cplusplus
}
#endif

#endif
