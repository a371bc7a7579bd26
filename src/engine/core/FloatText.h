#pragma once
// The shortest decimal text of a float that reads back as the same float, written as the
// standard library's std::to_chars writes it (fixed or scientific, whichever is shorter, fixed on
// a tie), also where that library has no floating-point to_chars (the web build's).

#include <string>

namespace engine {

std::string ShortestFloatText(float value);

/// The double nearest to the float's shortest text (0.1f becomes 0.1, not 0.100000001...).
double ShortestFloatAsDouble(float value);

/// The same text found through printf and strtof alone: what ShortestFloatText uses where the
/// library has no floating-point to_chars.
std::string ShortestFloatTextByPrintf(float value);

}  // namespace engine
