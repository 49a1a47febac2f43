/*
 * Checks the fit's number reading and writing against the C library in the C locale. ScanDouble
 * must match strtod_l: it reads from a range and returns the end of the number, or nullptr when
 * there is none, leaving the value alone. ScanMeasurement sorts a chunk into three numbers, white
 * space only, or anything else, and it writes x, y and z only for three numbers. FormatDouble must
 * give the same text as printf's "%f".
 */
#include "number_text.h"

#include <float.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

namespace {

// The C library in the C locale is the oracle for both directions.
locale_t CLocale()
{
   // Made once and shared by every test; it is never freed.
   static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
   return c_locale;
}

// NaNs count as equal when both are NaN with the same sign, whatever their payload. Any other pair
// is compared bit for bit, so 0 and -0 differ where == would call them equal.
bool SameDouble(double a, double b)
{
   if (isnan(a) || isnan(b)) return isnan(a) && isnan(b) && signbit(a) == signbit(b);
   return memcmp(&a, &b, sizeof a) == 0;
}

// The cases cover leading blanks, trailing text, exponents cut short, subnormals, values that
// overflow or underflow, hex, nan(...) and a comma. In each, strtod_l decides how much is read.
const char *const kScanCases[] = {
   "0", "-0", "+1.5", "  \t-2e3x", "\n\v\f\r 7", ".5", "5.", "1e", "1e+", "1e-2z", "1E+2",
   "0.1", "123456789012345678901234567890", "2.2250738585072011e-308", "4.9e-324", "2e-324",
   "1e-400", "-1e-400", "1.7976931348623157e308", "1.7976931348623159e308", "1e400", "-1e400",
   "inf", "-INF", "+Infinity", "infinit", "nan", "-NaN", "nan(123)", "nanx", "0x1p4",
   "-0X1.8P+1", "0x", "0xg", "0x.8", "00012", "1,5", "3.14159265358979323846264338327950288",
   "0.000000000000000000000000000000000000000001e42",
   // No number: nothing, blanks, a lone sign or point, two signs, words.
   "", "   ", "+", "-", ".", "+.", "+-1", "-+1", "--1", "e5", "x1", ",5", "in", "na",
};

TEST(ScanDouble, AgreesWithStrtodInTheCLocale)
{
   for (const char *text : kScanCases) {
      char *expectedEnd;
      const double expected = strtod_l(text, &expectedEnd, CLocale());
      // A value that no case yields, so any write on a text with no number shows up.
      double value = 12345.0;
      const char *end = ScanDouble(text, text + strlen(text), value);
      if (expectedEnd == text) {
         EXPECT_EQ(end, nullptr) << "'" << text << "'";
         EXPECT_EQ(value, 12345.0) << "'" << text << "'";
      } else {
         EXPECT_EQ(end, expectedEnd) << "'" << text << "'";
         EXPECT_TRUE(SameDouble(value, expected))
            << "'" << text << "': " << value << " instead of " << expected;
      }
   }
}

TEST(ScanDouble, StopsAtTheEndOfItsRange)
{
   const char text[] = "12345";
   double value = 0.0;
   // The range stops after "123", so the digits past it are never read.
   EXPECT_EQ(ScanDouble(text, text + 3, value), text + 3);
   EXPECT_EQ(value, 123.0);
}

struct MeasurementCase {
   const char *chunk;
   ChunkContents contents;
   double x, y, z;
};

// "1-2+3" is three numbers because a sign ends one number and begins the next. "1 2 ." is Other
// because a lone point is no number.
const MeasurementCase kMeasurementCases[] = {
   {"1\t2\t3\n", ChunkContents::ThreeNumbers, 1, 2, 3},
   {"  -1.5 2.25e1\t \t+3 and more\n", ChunkContents::ThreeNumbers, -1.5, 22.5, 3},
   {"1-2+3", ChunkContents::ThreeNumbers, 1, -2, 3},
   {"0x10 inf -0", ChunkContents::ThreeNumbers, 16, INFINITY, -0.0},
   {"", ChunkContents::WhiteSpace, 0, 0, 0},
   {" \t\r\n", ChunkContents::WhiteSpace, 0, 0, 0},
   {"1 2\n", ChunkContents::Other, 0, 0, 0},
   {"1,2,3\n", ChunkContents::Other, 0, 0, 0},
   {"x y z\n", ChunkContents::Other, 0, 0, 0},
   {"1 2 .\n", ChunkContents::Other, 0, 0, 0},
};

TEST(ScanMeasurement, TakesThreeNumbersOrNone)
{
   for (const MeasurementCase &c : kMeasurementCases) {
      double x = 7, y = 8, z = 9;
      EXPECT_EQ(ScanMeasurement(c.chunk, x, y, z), c.contents) << "'" << c.chunk << "'";
      if (c.contents == ChunkContents::ThreeNumbers) {
         EXPECT_TRUE(SameDouble(x, c.x) && SameDouble(y, c.y) && SameDouble(z, c.z))
            << "'" << c.chunk << "': " << x << " " << y << " " << z;
      } else {
         // A chunk that is not three numbers must leave 7, 8 and 9 in place.
         EXPECT_TRUE(x == 7 && y == 8 && z == 9) << "'" << c.chunk << "' changed the values";
      }
   }
}

TEST(FormatDouble, AgreesWithPrintfInTheCLocale)
{
   const double values[] = {0.0,  -0.0,       1.0,     -1.0,      0.5e-6,   -0.5e-6,
                            1.5e-6, 2.5e-6,   0.1,     1234567.0000005, 2.0 / 3.0,
                            1e15, 123456789012345678.0, 1e191, 1e300,    -DBL_MAX,
                            DBL_MAX, DBL_MIN, 4.9e-324, INFINITY, -INFINITY, NAN, -NAN};
   // Switches this thread to the C locale so that snprintf is the oracle; the previous locale
   // comes back at the end.
   const locale_t previous = uselocale(CLocale());
   for (double value : values) {
      // The first call only measures the text, since DBL_MAX prints more than 300 digits. The
      // second gets length + 1 bytes to hold the terminator.
      const int length = snprintf(nullptr, 0, "%f", value);
      std::string expected(length, '\0');
      snprintf(expected.data(), length + 1, "%f", value);
      EXPECT_EQ(FormatDouble(value), expected);
   }
   uselocale(previous);
}

}  // namespace
