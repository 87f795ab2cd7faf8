// LevelsArguments: the readers of coilix-levels' option values. Each takes the text as typed and gives the value
// or an error that quotes it; none throws, and every number is checked against its range before it is used.
#pragma once

#include "engine/Result.h"

#include <string>
#include <vector>

namespace levels {

// A whole number in decimal, nothing before or after it.
engine::Result<long long> wholeNumber(const std::string& text);

// "7", "1-100", or several of them with commas: "1-40,100,150-152" (1 <= A <= B <= 9999, at most 100,000 levels).
engine::Result<std::vector<int>> parseLevelList(const std::string& text);

// "0.15,0.8,2": seconds between taps, each from 0.05 to 60.
engine::Result<std::vector<double>> parsePaces(const std::string& text);

}
