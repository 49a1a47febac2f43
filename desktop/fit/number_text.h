// Numbers in and out as the "%lf" conversions give them, with a point as the
// decimal separator whatever the process locale.
#ifndef VEXOR_NUMBER_TEXT_H
#define VEXOR_NUMBER_TEXT_H

#include <string>

// Converts the number at the start of [first, last) after any white space:
// an optional sign, then a decimal or hexadecimal number, an infinity or a
// NaN. Returns the end of the number, or nullptr (value untouched) when the
// text holds none there. A value out of range becomes an infinity or zero.
const char *ScanDouble(const char *first, const char *last, double &value);

// What a chunk of the raw-measurement file holds.
enum class ChunkContents { ThreeNumbers, WhiteSpace, Other };

// Converts a zero-terminated chunk as "%lf\t%lf\t%lf" does: white space of
// any length (none included) between the numbers, anything after the third
// ignored. x, y and z are set only when the chunk holds three numbers.
ChunkContents ScanMeasurement(const char *chunk, double &x, double &y, double &z);

// The fixed-point text of value with six decimals, "%lf" in the C locale,
// whole however long.
std::string FormatDouble(double value);

#endif
