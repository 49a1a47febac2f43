/*
 * Loads libquadfit at run time, fits the raw measurements of a text file
 * (three numbers a line) and calibrates them.
 *
 *   quadfit_example <path of libquadfit.so.1> <field norm> <measurement file>
 *
 * Each line of the file holds three numbers separated by white space, and
 * nothing else; blank lines are skipped. Prints the combined bias, the
 * correction matrix, and the smallest and largest length among the
 * calibrated measurements, or says that the measurements do not determine an
 * ellipsoid. A field norm or a line that it cannot use is named on standard
 * error, exit status 1.
 */
#define _POSIX_C_SOURCE 200809L
#include <ctype.h>
#include <dlfcn.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

typedef void (*quadfit_fn)(double, const double *, const double *, const double *, int,
                           double **, double **);
typedef void (*ecorrect_fn)(const double *, const double *, double *, double *, double *);

struct measurements {
   double *x, *y, *z;
   int n, capacity;
};

static const char *skip_space(const char *text)
{
   while (isspace((unsigned char)*text)) text++;
   return text;
}

/* Converts the whole of text as one number; 0 when it holds anything else. */
static int read_number(const char *text, double *value)
{
   char *end;
   *value = strtod(text, &end);
   return end != text && *skip_space(end) == '\0';
}

/* What is wrong with a line, or NULL when it is blank (*readings 0) or holds
 * one reading, put in h (*readings 1). */
static const char *parse_line(const char *line, double h[3], int *readings)
{
   *readings = 0;
   const char *next = skip_space(line);
   if (*next == '\0') return NULL;
   for (int k = 0; k < 3; k++) {
      char *end;
      h[k] = strtod(next, &end);
      if (end == next) return "does not hold three numbers";
      next = end;
   }
   if (*skip_space(next) != '\0') return "holds more than three numbers";
   if (!(isfinite(h[0]) && isfinite(h[1]) && isfinite(h[2])))
      return "holds a reading that is not a finite number";
   *readings = 1;
   return NULL;
}

static void release(struct measurements *m)
{
   free(m->x);
   free(m->y);
   free(m->z);
}

static int append(struct measurements *m, const double h[3])
{
   if (m->n == m->capacity) {
      if (m->capacity > INT_MAX / 2) return 0;
      const int capacity = m->capacity ? 2 * m->capacity : 256;
      double **arrays[3] = {&m->x, &m->y, &m->z};
      for (int k = 0; k < 3; k++) {
         double *grown = realloc(*arrays[k], (size_t)capacity * sizeof(double));
         if (!grown) return 0;
         *arrays[k] = grown;
      }
      m->capacity = capacity;
   }
   m->x[m->n] = h[0];
   m->y[m->n] = h[1];
   m->z[m->n] = h[2];
   m->n++;
   return 1;
}

/* Reads every line of the file, or says on standard error why it cannot and
 * returns 0: a fit of the readings before a line it cannot use would look
 * like a calibration of them all. */
static int read_measurements(const char *path, struct measurements *m)
{
   FILE *file = fopen(path, "r");
   if (!file) {
      fprintf(stderr, "cannot open %s\n", path);
      return 0;
   }
   char *line = NULL;
   size_t size = 0;
   long number = 0;
   const char *problem = NULL;
   int out_of_memory = 0;
   while (!problem && !out_of_memory && getline(&line, &size, file) != -1) {
      number++;
      double h[3];
      int readings;
      problem = parse_line(line, h, &readings);
      if (readings == 1 && !append(m, h)) out_of_memory = 1;
   }
   const int read_error = ferror(file);
   free(line);
   fclose(file);
   if (problem) fprintf(stderr, "line %ld of %s %s\n", number, path, problem);
   else if (out_of_memory) fprintf(stderr, "out of memory at line %ld of %s\n", number, path);
   else if (read_error) fprintf(stderr, "cannot read %s\n", path);
   else if (m->n == 0) fprintf(stderr, "%s holds no measurements\n", path);
   else return 1;
   return 0;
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

   double field_norm;
   if (!read_number(argv[2], &field_norm) || !(isfinite(field_norm) && field_norm >= 0.0)) {
      fprintf(stderr, "the field norm must be a finite number that is not negative: %s\n",
              argv[2]);
      return 1;
   }
   struct measurements m = {NULL, NULL, NULL, 0, 0};
   if (!read_measurements(argv[3], &m)) {
      release(&m);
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
   release(&m);
   dlclose(library);
   return status;
}
