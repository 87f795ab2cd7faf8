// The browser's saves are items of the page's storage named for their desktop paths; setting a damaged one
// aside copies its text to the item of the next name of its series and removes the original. A series is the
// items whose names are the desktop's names of it, so the same numbering and the same newest few are kept.
#include "engine/DatabaseFile.h"

#include "engine/web/BrowserStorage.h"

#include <charconv>
#include <set>
#include <string>
#include <string_view>

namespace engine {

namespace {

// The item names of a series start with this.
std::string seriesStart(const SetAsideSeries& series)
{
    return browser::itemName((series.directory / series.before).string());
}

// The number of an item of the series, or 0 for one outside it.
int numberIn(const SetAsideSeries& series, std::string_view item)
{
    const std::string start = seriesStart(series);
    if (!item.starts_with(start))
        return 0;
    item.remove_prefix(start.size());
    int n = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), n);
    if (error != std::errc {} || n < 1 || end == item.data() || *item.data() == '0')
        return 0;
    return std::string_view(end, static_cast<std::size_t>(item.data() + item.size() - end)) == series.after ? n : 0;
}

}

std::set<int> setAsideNumbersInUse(const SetAsideSeries& series)
{
    std::set<int> numbers;
    for (const std::string& item : browser::itemNamesStartingWith(seriesStart(series)))
        if (const int n = numberIn(series, item); n > 0)
            numbers.insert(n);
    return numbers;
}

std::error_code moveDatabase(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::string source = browser::itemName(from.string());
    auto text = browser::readItem(source);
    if (!text)
        return std::make_error_code(std::errc::io_error);
    if (!*text)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    // Copied before the original goes, so a refused copy loses nothing.
    if (!browser::writeItem(browser::itemName(to.string()), **text))
        return std::make_error_code(std::errc::no_space_on_device);
    browser::removeItem(source);
    return {};
}

void keepNewestSetAside(const SetAsideSeries& series, int keep)
{
    const std::set<int> numbers = setAsideNumbersInUse(series);
    int toRemove = static_cast<int>(numbers.size()) - keep;
    for (auto it = numbers.begin(); toRemove > 0; ++it, --toRemove)
        browser::removeItem(browser::itemName(series.name(*it).string()));
}

}
