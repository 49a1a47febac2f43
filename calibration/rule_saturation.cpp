// Readings held at an axis's limit, and a logger's lines of zeros.
#include <math.h>
#include <stdint.h>

#include "ellipsoid_rule.h"
#include "ellipsoid_rule_clauses.h"
#include "rule_internals.h"

// A sensor driven beyond its range on one axis, near a magnet or a motor,
// reads its limit there: the readings beyond it are held on the plane that
// the limit cuts through their ellipsoid, and the fit, drawn towards that
// plane, calibrates off by more the more readings it holds (2,000 readings
// of a sensor of axes 1 : 1.1 : 1.2 with noise of 1e-2 of the radius, held
// on 1 %, 2 %, 3 %, 5 %, 10 % and 20 % of them: up to 0.25 %, 0.41 %,
// 0.85 %, 2.2 %, 6.7 % and 21 % off over all orientations; a real
// magnetometer's recording held at its 99th, 98th, 95th and 80th percentile
// of x moves b by 1.5, 3.7, 13.5 and 127 counts). Where at least
// kSaturatedShare of the readings hold one axis at its largest or smallest
// value, their spread and quantum tell whether chance puts so many there:
// readings from every orientation fall near an axis's limit no more densely
// than anywhere else along it, n times the gap between the limit and the
// next value below it over the axis's extent (n over the extent in counts;
// about one where the readings carry more digits than their noise), but at
// least kLeastChance: readings fall in clusters, and with one, 6 of 50
// readings of radius 30 counts shared a limit by chance in 1 set of 1,000
// (none of 2,000 at 30 to 1,000 readings, radius 30 to 1,000 counts, with
// two). Good readings in counts hold at most 3.6 times chance at a limit
// (200 sets each: radius 60 counts with noise of 2 and 300 readings; 2.1 at
// radius 30 with noise of 1), the real recording and its slices 0.8 times.
// Held at a limit, the real recording gives 5.9 to 14 times chance on 2 %
// of its readings and 14 to 31 times on 5 % (each axis, either side),
// radius 60 counts at least 6.1 times on 5 %, radius 30 counts 5.7 on 10 %
// (but 3.2 on 5 %, which calibrates up to 2.4 % off), readings in more
// digits 20 times on 2 % of 2,000. The readings held must also spread
// across the plane, by kSaturatedSpread of the extent of another axis (at
// least 0.22 on 2 % of readings from every orientation, 0.37 on 5 %, 0.3
// on 1 % of the real recording): a sensor resting at a limit, or blank
// lines repeating one reading there, hold many readings at one point.
constexpr double kSaturatedShare = 0.02;
constexpr double kSaturatedOverChance = 5.0;
constexpr double kLeastChance = 2.0;
constexpr double kSaturatedSpread = 0.1;

// Whether the readings that hold axis at value spread across the plane
// that it cuts, in either other axis by kSaturatedSpread of its extent.
static bool SpreadAcrossPlane(const RawReadings &reading, int n, int axis, double value,
                              const double extent[3])
{
   double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      if (h[axis] != value) continue;
      for (int k = 0; k < 3; k++) {
         if (h[k] < low[k]) low[k] = h[k];
         if (h[k] > high[k]) high[k] = h[k];
      }
   }
   for (int k = 0; k < 3; k++)
      if (k != axis && high[k] - low[k] > kSaturatedSpread * extent[k]) return true;
   return false;
}

// SaturatedAxis from the readings' limits: the spread across the plane takes
// a pass only where an axis holds its limit often enough.
bool SaturatedAxisOf(const RawReadings &reading, int n, const ReadingLimits &limits,
                     Saturation &saturation)
{
   const Extreme (&extremes)[3][2] = limits.extremes;
   double extent[3];
   for (int k = 0; k < 3; k++) extent[k] = extremes[k][0].top + extremes[k][1].top;
   for (int k = 0; k < 3; k++)
      for (int side = 0; side < 2; side++) {
         const Extreme &e = extremes[k][side];
         const double density = n * (e.top - e.next) / extent[k];
         const double chance = density > kLeastChance ? density : kLeastChance;
         const double value = side == 0 ? e.top : -e.top;
         if (e.count >= kSaturatedShare * n && e.count > kSaturatedOverChance * chance &&
             SpreadAcrossPlane(reading, n, k, value, extent)) {
            saturation = {k, value};
            return true;
         }
      }
   return false;
}

bool SaturatedAxis(const RawReadings &reading, int n, Saturation &saturation)
{
   ReadingLimits limits;
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      for (int k = 0; k < 3; k++) {
         limits.extremes[k][0].Add(h[k]);
         limits.extremes[k][1].Add(-h[k]);
      }
   }
   return SaturatedAxisOf(reading, n, limits, saturation);
}

// A logger that gets no reading from its sensor may write a line of zeros
// instead, and the fit, drawn towards the point where they pile up,
// calibrates off (300 readings of a sensor of axes 44 : 50 : 53 whose
// centre lies 0.9 to 1.05 radii from the origin, noise of 1e-2, 18 sets
// each: 2, 5, 10, 20 and 60 such lines give up to 0.95 %, 1.6 %, 3 %, 9 %
// and 10 % off). So many readings on one point draw the fitted ellipsoid
// through it, and they need not lie far off it; but no other reading lies
// near them. A sensor reads (0, 0, 0) only where its offset cancels the
// field, on its ellipsoid, among other readings; a coarse sensor may even
// repeat it by chance (radius 30 counts, noise of 0.3 to 1 count, the
// origin on the ellipsoid, 20,000 readings: twice or more in a fifth of
// the sets), but then at least 8 other readings lie within four times
// their scatter about the fitted ellipsoid of the origin, more than the 2
// to 5 zeros (within three times, as few as 2). Dropout lines are
// kDropoutLines or more zeros that outnumber the other readings within
// kDropoutNeighbourhood times that scatter of the origin: the lines above
// outnumber them by at least 2, out to six times the scatter, with the
// centre 0.5 to 1.05 radii from the origin. A single line of zeros is
// judged as far off or not as any other reading.
constexpr int kDropoutLines = 2;
constexpr double kDropoutNeighbourhood = 4.0;

// DropoutLines from the count of zeros and the first's index, which the
// pass for the mean keeps: a second pass counts the readings about the
// origin only where there are kDropoutLines zeros or more.
bool DropoutLinesOf(const RawReadings &reading, int n, const NormalisedReadings &readings,
                    double scatter, int zeros, int first_zero, int &first)
{
   if (zeros > 0) first = first_zero;
   if (zeros < kDropoutLines) return false;
   const double scale = PowerOfTwo(-readings.exponent);
   const double near = kDropoutNeighbourhood * kDropoutNeighbourhood * scatter;
   int neighbours = 0;
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      const double x = h[0] * scale, y = h[1] * scale, z = h[2] * scale;
      const double squared = x * x + y * y + z * z;
      if (squared > 0.0 && squared <= near) neighbours++;
   }
   return zeros > neighbours;
}

bool DropoutLines(const RawReadings &reading, int n, const NormalisedReadings &readings,
                  double scatter, int &first)
{
   int zeros = 0, first_zero = -1;
   for (int i = 0; i < n; i++) {
      double h[3];
      reading(i, h);
      if (h[0] == 0.0 && h[1] == 0.0 && h[2] == 0.0 && zeros++ == 0) first_zero = i;
   }
   return DropoutLinesOf(reading, n, readings, scatter, zeros, first_zero, first);
}
