// NumberText: floating-point numbers to and from text, without locale, the same on every platform.
//
// The browser's C++ library has integer std::from_chars / std::to_chars but not the floating-point ones, so
// every floating-point conversion goes through these instead; integers keep using the standard ones.
//
// - fromChars() reads as std::from_chars does in its general format: no leading blanks or '+', "inf",
//   "infinity" and "nan" in any case, the longest prefix that reads as a number. A number too large for the
//   type, or one whose digits are not all zero but that reads as zero, is result_out_of_range and leaves
//   `value` unchanged, as is an error.
// - toChars() writes the shortest text that reads back as the same value, as std::to_chars does without a
//   format: fixed or scientific, whichever is shorter (fixed on a tie), "inf", "-inf", "nan".
#pragma once

#include <charconv>
#include <concepts>

namespace engine {

// Integers read as std::from_chars reads them, so that a template can call fromChars for any number.
template<std::integral T>
std::from_chars_result fromChars(const char* first, const char* last, T& value)
{
    return std::from_chars(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);

std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value);

}
