// Private to the three symmetric Gerschgorin modules: each compiles its own
// copy, so no module exports or imports anything for it.
#ifndef GERSCHGORIN_INTERVAL_SORT_H
#define GERSCHGORIN_INTERVAL_SORT_H

namespace {

// Exchange sort over the (lower, upper) pairs: sort > 0 by ascending lower
// bound, sort < 0 by descending upper bound. Strict comparisons, so a NaN key
// never causes an exchange.
inline void sort_intervals(double lower[], double upper[], int n, int sort)
{
   if (sort == 0) return;
   for (int i = 0; i < n - 1; i++)
      for (int j = i + 1; j < n; j++) {
         bool exchange = sort > 0 ? lower[i] > lower[j] : upper[j] > upper[i];
         if (!exchange) continue;
         double t = lower[i]; lower[i] = lower[j]; lower[j] = t;
         t = upper[i]; upper[i] = upper[j]; upper[j] = t;
      }
}

}  // namespace

#endif
