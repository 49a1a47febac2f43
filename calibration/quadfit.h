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
 * caller releases with free.
 *
 * Failures show in the outputs in one of two ways:
 * - Both are null when n is below 1, when 10 * n exceeds INT_MAX (the matrix
 *   routines index with int), and when memory runs out.
 * - All 3 elements of the bias and all 9 of the correction matrix are NaN
 *   (still blocks of their own to free) when the measurements do not
 *   determine an ellipsoid: fewer than nine readings or nine distinct ones;
 *   readings on a plane or a line, or no thicker than their noise (a
 *   sensor turned about one axis only, or at rest); a matrix routine that
 *   reports a failure (also one that cannot allocate its own work space);
 *   a fitted quadric that is not an ellipsoid; readings more than 2^1000
 *   or less than 2^-1000 apart; or a result that is not finite, as it is
 *   not when a reading is not a finite number.
 *   calibration/ellipsoid_rule.cpp gives the rule. ecorrect with such
 *   outputs gives NaN.
 * A field norm that is NaN, infinite or negative gives NaN in all 12
 * elements as well, whatever the measurements; a field norm of zero (-0
 * too) gives a correction matrix of zeros. */
void quadfit(double field_norm, const double *x, const double *y, const double *z, int n,
             double **bias_out, double **correction_out);

/* Replaces the measurement (*x, *y, *z) by correction * (h - bias). */
void ecorrect(const double *correction, const double *bias, double *x, double *y, double *z);

#ifdef __cplusplus
}
#endif

#endif
