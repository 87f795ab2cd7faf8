/*
 * Parses the values of command-line options strictly: one bad part rejects the whole text, and the
 * error quotes it in full.
 */
#include "LevelsArguments.h"

#include <algorithm>
#include <charconv>

namespace levels {

engine::Result<long long> wholeNumber(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Stopping short of the end means trailing characters, so "12x" fails, as does a number too
    // large for long long. A minus sign is accepted here; callers check the range.
    if (text.empty() || error != std::errc {} || stop != end)
        return engine::Error { "expected a whole number, got \"" + text + "\"" };
    return value;
}

// "1-3,7" gives 1, 2, 3, 7. Order and duplicates are kept as written.
engine::Result<std::vector<int>> parseLevelList(const std::string& text)
{
    const engine::Error bad { "--levels: expected N, A-B or a comma-separated list of them (1 <= A <= B <= 9999), got \"" + text + "\"" };
    std::vector<int> levels;
    std::size_t start = 0;
    // Using <= lets an empty text or a trailing comma produce one empty part, which wholeNumber
    // then rejects.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto dash = part.find('-');
        const auto first = wholeNumber(part.substr(0, dash));
        const auto last = dash == std::string::npos ? first : wholeNumber(part.substr(dash + 1));
        // The size is checked before the range is appended, so repeated ranges cannot grow the
        // list without bound: an eleventh "1-9999" is refused.
        if (!first || !last || *first < 1 || *last < *first || *last > 9999 || levels.size() + static_cast<std::size_t>(*last - *first) > 100000)
            return bad;
        for (long long level = *first; level <= *last; ++level)
            levels.push_back(static_cast<int>(level));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return levels;
}

engine::Result<std::vector<double>> parsePaces(const std::string& text)
{
    std::vector<double> paces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string word = text.substr(start, comma - start);
        double every = 0;
        const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), every);
        // The range test is negated so that "nan", which from_chars can parse, fails it too.
        if (word.empty() || error != std::errc {} || stop != word.data() + word.size() || !(every >= 0.05 && every <= 60))
            return engine::Error { "--paces: expected seconds from 0.05 to 60 between commas, got \"" + text + "\"" };
        paces.push_back(every);
        start = comma + 1;
    }
    return paces;
}

}
