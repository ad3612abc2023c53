#pragma once
// Numbers as text, written and read back exactly, with the same digits on every build (some standard
// libraries lack floating-point std::to_chars / std::from_chars).
#include <string>
#include <string_view>

namespace eng {

/// The shortest decimal text that reads back as exactly `value`, laid out as std::to_chars writes it:
/// fixed or scientific, whichever is shorter, fixed on a tie ("0.1", "100", "1e+20", a whole number's
/// exact digits); "inf", "-inf", "nan".
std::string ShortestText(double value);
std::string ShortestText(float value);
/// The same shortest digits in printf's %g layout: fixed when the decimal exponent is -4 to 5, else
/// scientific ("100000", "1e+06", "0.0001").
std::string GeneralText(float value);

/// Reads the whole of `text` as a decimal number, correctly rounded (as std::from_chars: no leading
/// blank or '+', no hexadecimal; "inf" and "nan" read as such). False, leaving `out` alone, when the
/// text is empty, anything is left over, or the value overflows the type or underflows to zero.
bool ParseNumber(std::string_view text, double* out);
bool ParseNumber(std::string_view text, float* out);

}  // namespace eng
