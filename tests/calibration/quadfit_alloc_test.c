/*
 * quadfit when the heap runs out: every allocation of a fit in turn is made
 * to fail. A failure of the library's own allocations must give two null
 * results and leave nothing allocated; one inside a matrix routine makes that
 * routine report failure, which makes the fit give its two results of NaN
 * and nothing else allocated. This program supplies malloc and free itself,
 * so it runs only in builds without sanitizers.
 */
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "quadfit.h"

extern void *__libc_malloc(size_t size);
extern void __libc_free(void *p);

static long calls_until_failure = -1;   /* -1: never fail */
static long live_blocks;
static long calls;

void *malloc(size_t size)
{
   calls++;
   if (calls_until_failure >= 0 && calls_until_failure-- == 0) return NULL;
   void *p = __libc_malloc(size);
   if (p) live_blocks++;
   return p;
}

void free(void *p)
{
   if (p) live_blocks--;
   __libc_free(p);
}

static int failures;

static void check(int condition, const char *what, long index)
{
   if (!condition) {
      printf("FAIL: %s (allocation %ld)\n", what, index);
      failures++;
   }
}

int main(void)
{
   enum { n = 40 };
   double x[n], y[n], z[n];
   /* Spread evenly over an ellipsoid, so that the fit succeeds. */
   for (int i = 0; i < n; i++) {
      const double height = 1.0 - 2.0 * (i + 0.5) / n, across = sqrt(1.0 - height * height);
      x[i] = 10.0 + 30.0 * across * cos(2.4 * i);
      y[i] = -4.0 + 25.0 * across * sin(2.4 * i);
      z[i] = 3.0 + 20.0 * height;
   }
   double *bias, *correction;

   calls = 0;
   live_blocks = 0;
   quadfit(1.0, x, y, z, n, &bias, &correction);
   const long allocations = calls;
   check(bias != NULL && correction != NULL && isfinite(bias[0]) && isfinite(correction[0]),
         "results of a fit with enough memory", -1);
   check(live_blocks == 2, "only the two results stay allocated", -1);
   free(bias);
   free(correction);

   long nulls = 0;
   for (long k = 0; k < allocations; k++) {
      live_blocks = 0;
      calls_until_failure = k;
      quadfit(1.0, x, y, z, n, &bias, &correction);
      calls_until_failure = -1;
      if (bias == NULL) {
         check(correction == NULL, "both results null", k);
         check(live_blocks == 0, "nothing stays allocated", k);
         nulls++;
      } else {
         check(correction != NULL, "both results given", k);
         check(live_blocks == 2, "only the two results stay allocated", k);
         check(isnan(bias[0]) && isnan(bias[2]) && isnan(correction[0]) && isnan(correction[8]),
               "a routine short of memory gives NaN results", k);
         free(bias);
         free(correction);
      }
   }
   /* The library takes 30 blocks of its own per fit. */
   check(nulls == 30, "every allocation of the library's own gives null results", nulls);

   /* A count whose design matrix cannot be addressed fails before reading
    * any measurement. */
   if (SIZE_MAX / (10 * sizeof(double)) < (size_t)INT32_MAX) {
      quadfit(1.0, x, y, z, INT32_MAX, &bias, &correction);
      check(bias == NULL && correction == NULL, "too large a count gives null results", -1);
   }

   printf("%ld allocations failed in turn: %d failures\n", allocations, failures);
   return failures == 0 ? 0 : 1;
}
