// The readers of coilix-levels' option values (--levels, --paces, every whole number) on any text: each gives a
// value inside its range or an error quoting the text, and never throws or reads past it.
#include "levels/LevelsArguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto levels = levels::parseLevelList(text)) {
        if (levels->empty() || levels->size() > 100000)
            std::abort();
        for (int level : *levels)
            if (level < 1 || level > 9999)
                std::abort();
    }
    if (auto paces = levels::parsePaces(text)) {
        if (paces->empty())
            std::abort();
        for (double every : *paces)
            if (!(every >= 0.05 && every <= 60))
                std::abort();
    }
    (void)levels::wholeNumber(text);
    return 0;
}
