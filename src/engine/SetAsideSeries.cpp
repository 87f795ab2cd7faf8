// The naming of a set-aside series, the same on every platform; which numbers are in use is each platform's own
// (files beside the saves on the desktop, items of the page's storage in the browser: DatabaseFile.cpp).
#include "DatabaseFile.h"

#include <set>

namespace engine {

std::filesystem::path SetAsideSeries::name(int n) const
{
    return directory / (before + std::to_string(n) + after);
}

SetAsideSeries brokenSeries(const std::filesystem::path& file)
{
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return { directory, file.filename().string() + ".broken-", "" };
}

std::filesystem::path nextSetAsideName(const SetAsideSeries& series)
{
    const std::set<int> numbers = setAsideNumbersInUse(series);
    return series.name(numbers.empty() ? 1 : *numbers.rbegin() + 1);
}

std::filesystem::path brokenFileName(const std::filesystem::path& file)
{
    const std::filesystem::path name = nextSetAsideName(brokenSeries(file));
    return file.has_parent_path() ? name : name.filename();
}

}
