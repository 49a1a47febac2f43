/*
 * Loads libquadfit at run time, fits the raw measurements of a text file
 * (three numbers a line) and calibrates them.
 *
 *   quadfit_example <path of libquadfit.so.1> <field norm> <measurement file>
 *
 * Prints the combined bias, the correction matrix, and the smallest and
 * largest length among the calibrated measurements, or says that the
 * measurements do not determine an ellipsoid.
 */
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

typedef void (*quadfit_fn)(double, const double *, const double *, const double *, int,
                           double **, double **);
typedef void (*ecorrect_fn)(const double *, const double *, double *, double *, double *);

struct measurements {
   double *x, *y, *z;
   int n;
};

static int read_measurements(const char *path, struct measurements *m)
{
   FILE *file = fopen(path, "r");
   if (!file) return 0;
   int capacity = 0;
   double x, y, z;
   m->n = 0;
   m->x = m->y = m->z = NULL;
   while (fscanf(file, "%lf %lf %lf", &x, &y, &z) == 3) {
      if (m->n == capacity) {
         capacity = capacity ? 2 * capacity : 256;
         m->x = realloc(m->x, capacity * sizeof(double));
         m->y = realloc(m->y, capacity * sizeof(double));
         m->z = realloc(m->z, capacity * sizeof(double));
         if (!m->x || !m->y || !m->z) { fclose(file); return 0; }
      }
      m->x[m->n] = x;
      m->y[m->n] = y;
      m->z[m->n] = z;
      m->n++;
   }
   fclose(file);
   return m->n > 0;
}

static void print_calibration(const double *bias, const double *correction, ecorrect_fn correct,
                              struct measurements *m)
{
   printf("bias: %f %f %f\n", bias[0], bias[1], bias[2]);
   for (int row = 0; row < 3; row++)
      printf("correction row %d: %f %f %f\n", row + 1, correction[3 * row],
             correction[3 * row + 1], correction[3 * row + 2]);

   double shortest = INFINITY, longest = 0.0;
   for (int i = 0; i < m->n; i++) {
      correct(correction, bias, &m->x[i], &m->y[i], &m->z[i]);
      const double length = sqrt(m->x[i] * m->x[i] + m->y[i] * m->y[i] + m->z[i] * m->z[i]);
      if (length < shortest) shortest = length;
      if (length > longest) longest = length;
   }
   printf("calibrated lengths of %d measurements: %f to %f\n", m->n, shortest, longest);
}

int main(int argc, char **argv)
{
   if (argc != 4) {
      fprintf(stderr, "usage: %s <libquadfit.so.1> <field norm> <measurement file>\n", argv[0]);
      return 2;
   }
   void *library = dlopen(argv[1], RTLD_LAZY);
   if (!library) { fprintf(stderr, "%s\n", dlerror()); return 1; }
   quadfit_fn fit = (quadfit_fn)dlsym(library, "quadfit");
   ecorrect_fn correct = (ecorrect_fn)dlsym(library, "ecorrect");
   if (!fit || !correct) { fprintf(stderr, "%s\n", dlerror()); return 1; }

   const double field_norm = atof(argv[2]);
   struct measurements m;
   if (!read_measurements(argv[3], &m)) {
      fprintf(stderr, "cannot read measurements from %s\n", argv[3]);
      return 1;
   }

   double *bias, *correction;
   fit(field_norm, m.x, m.y, m.z, m.n, &bias, &correction);
   if (!bias || !correction) { fprintf(stderr, "the fit ran out of memory\n"); return 1; }
   int status = 0;
   if (isnan(bias[0])) {
      fprintf(stderr, "no calibration: these %d measurements do not determine an ellipsoid; "
                      "take readings while turning the sensor through many orientations\n", m.n);
      status = 1;
   } else {
      print_calibration(bias, correction, correct, &m);
   }

   free(bias);
   free(correction);
   free(m.x);
   free(m.y);
   free(m.z);
   dlclose(library);
   return status;
}
