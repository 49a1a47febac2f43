#include "number_text.h"

#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <limits>

namespace {

// White space of the C locale.
bool IsSpace(char c)
{
   return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexPrefix(const char *first, const char *last)
{
   return last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
}

// The C library's conversion in the C locale, for what the fast conversion
// leaves to it: hexadecimal numbers and values out of range.
const char *ScanWithCLibrary(const char *first, const char *last, double &value)
{
   static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
   const std::string text(first, last);
   char *end = nullptr;
   const double converted = strtod_l(text.c_str(), &end, c_locale);
   if (end == text.c_str()) return nullptr;
   value = converted;
   return first + (end - text.c_str());
}

}  // namespace

const char *ScanDouble(const char *first, const char *last, double &value)
{
   while (first != last && IsSpace(*first)) ++first;
   const char *magnitude = first;
   bool negative = false;
   if (magnitude != last && (*magnitude == '+' || *magnitude == '-')) {
      negative = *magnitude == '-';
      ++magnitude;
   }
   // from_chars would take a second sign, which "%lf" does not.
   if (magnitude == last || *magnitude == '+' || *magnitude == '-') return nullptr;
   if (IsHexPrefix(magnitude, last)) return ScanWithCLibrary(first, last, value);

   double converted;
   const auto [end, error] = std::from_chars(magnitude, last, converted);
   if (error == std::errc::invalid_argument) return nullptr;
   if (error == std::errc::result_out_of_range) return ScanWithCLibrary(first, last, value);
   value = negative ? -converted : converted;
   return end;
}

ChunkContents ScanMeasurement(const char *chunk, double &x, double &y, double &z)
{
   const char *last = chunk + strlen(chunk);
   double values[3];
   const char *next = chunk;
   for (double &v : values) {
      next = ScanDouble(next, last, v);
      if (next == nullptr) break;
   }
   if (next == nullptr) {
      while (chunk != last && IsSpace(*chunk)) ++chunk;
      return chunk == last ? ChunkContents::WhiteSpace : ChunkContents::Other;
   }
   x = values[0];
   y = values[1];
   z = values[2];
   return ChunkContents::ThreeNumbers;
}

std::string FormatDouble(double value)
{
   // Sign, every integer digit of the largest double, point, six decimals.
   constexpr int kLongest = 1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 6;
   char text[kLongest + 1];
   const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
   return std::string(text, result.ptr);
}
