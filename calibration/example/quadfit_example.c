/*
 * Loads libquadfit at run time, fits the raw measurements of a text file
 * (three numbers a line) and calibrates them.
 *
 *   quadfit_example <path of libquadfit.so.1> <field norm> <measurement file>
 *
 * The file is read as the desktop program reads it: in chunks of at most 99
 * characters that end after a line feed (a longer line is several chunks),
 * with a carriage return before a line feed dropped. Each chunk is one
 * measurement: three numbers separated by white space, anything after them
 * ignored; a chunk of white space repeats the reading before it, or the first
 * reading of the file when it comes before any.
 *
 * Prints the combined bias, the correction matrix, and the smallest and
 * largest length among the calibrated measurements (exit status 0). Anything
 * else is said on standard error with exit status 1: a field norm that is not
 * a finite number of zero or more, a file that cannot be read or holds no
 * measurement, a line that does not hold three numbers or holds one that is
 * not finite (named by its number), measurements that do not determine an
 * ellipsoid. Wrong arguments print the usage, exit status 2.
 */
#define _POSIX_C_SOURCE 200809L
#include <ctype.h>
#include <dlfcn.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A chunk of at most 99 characters and its terminating zero. */
#define CHUNK_SIZE 100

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

/* The next chunk of the file, as the desktop program reads text files: the
 * characters up to and including the next line feed, or the next
 * CHUNK_SIZE - 1 when the line feed comes later, a carriage return directly
 * before a line feed dropped. 0 at the end of the file. */
static int read_chunk(FILE *file, char chunk[CHUNK_SIZE])
{
   int length = 0, c;
   while (length < CHUNK_SIZE - 1 && (c = getc(file)) != EOF) {
      if (c == '\r') {
         const int next = getc(file);
         if (next == '\n') c = next;
         else if (next != EOF) ungetc(next, file);
      }
      chunk[length++] = (char)c;
      if (c == '\n') break;
   }
   chunk[length] = '\0';
   return length != 0;
}

/* What is wrong with a chunk, or NULL when it holds three numbers, put in h
 * (*blank 0), or white space alone (*blank 1, h untouched). The numbers are
 * those of "%lf" in the C locale, which this program never leaves. */
static const char *parse_chunk(const char *chunk, double h[3], int *blank)
{
   double values[3];
   const char *next = chunk;
   *blank = 0;
   for (int k = 0; k < 3; k++) {
      char *end;
      values[k] = strtod(next, &end);
      if (end == next) {
         *blank = *skip_space(chunk) == '\0';
         return *blank ? NULL : "does not hold three numbers";
      }
      next = end;
   }
   if (!(isfinite(values[0]) && isfinite(values[1]) && isfinite(values[2])))
      return "holds a reading that is not a finite number";
   for (int k = 0; k < 3; k++) h[k] = values[k];
   return NULL;
}

/* Reads every chunk of the file, or says on standard error why it cannot and
 * returns 0: a fit of the readings before a line it cannot use would look
 * like a calibration of them all. */
static int read_measurements(const char *path, struct measurements *m)
{
   FILE *file = fopen(path, "r");
   if (!file) {
      fprintf(stderr, "cannot open %s\n", path);
      return 0;
   }
   char chunk[CHUNK_SIZE];
   /* The last reading, which a chunk of white space after it repeats. */
   double h[3] = {0.0, 0.0, 0.0};
   /* White-space chunks before the first reading: it stands for them too. */
   long long leading_blanks = 0;
   long long line = 1;
   const char *problem = NULL;
   int out_of_memory = 0;
   while (read_chunk(file, chunk)) {
      int blank;
      problem = parse_chunk(chunk, h, &blank);
      if (problem) break;
      if (m->n == 0 && blank) {
         leading_blanks++;
      } else {
         long long copies = m->n == 0 ? leading_blanks + 1 : 1;
         while (copies-- > 0 && !out_of_memory) out_of_memory = !append(m, h);
         if (out_of_memory) break;
      }
      const size_t length = strlen(chunk);
      if (length != 0 && chunk[length - 1] == '\n') line++;
   }
   const int read_error = ferror(file);
   fclose(file);
   if (problem) fprintf(stderr, "line %lld of %s %s\n", line, path, problem);
   else if (out_of_memory) fprintf(stderr, "out of memory at line %lld of %s\n", line, path);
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
