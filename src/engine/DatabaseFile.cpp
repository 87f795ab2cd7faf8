/*
 * Finds which numbers of a set-aside series are taken, moves a database with its companions, and
 * deletes the oldest sets. numberIn reads a number back out of a file name; the directory scan
 * gathers these in an ordered set, and trimming walks that set from its low end. Nothing is
 * remembered between calls, as the directory itself is the record.
 */
#include "DatabaseFile.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

namespace engine {

namespace {

constexpr const char* Companions[] = { "-wal", "-shm" };

// The number of a series' name, or 0 for a name outside the series; a companion counts as its database.
int numberIn(const SetAsideSeries& series, std::string_view name)
{
    if (!name.starts_with(series.before))
        return 0;
    name.remove_prefix(series.before.size());
    int n = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
    // A leading zero is refused so that each number has one spelling: ".broken-01" is no member,
    // and trimming never mistakes it for ".broken-1".
    if (error != std::errc {} || n < 1 || end == name.data() || *name.data() == '0')
        return 0;
    const std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
    if (rest == series.after)
        return n;
    // For "prefs.sqlite.broken-2-wal" the digits end at 2 and "-wal" is left, so a companion
    // without its database still keeps 2 taken.
    for (const char* suffix : Companions)
        if (rest == series.after + suffix)
            return n;
    return 0;
}

}

std::set<int> setAsideNumbersInUse(const SetAsideSeries& series)
{
    std::set<int> numbers;
    std::error_code error;
    // A directory that cannot be opened yields an empty set rather than an error.
    for (std::filesystem::directory_iterator it(series.directory, error), end; !error && it != end; it.increment(error))
        if (const int n = numberIn(series, it->path().filename().string()); n > 0)
            numbers.insert(n);
    return numbers;
}

std::error_code moveDatabase(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    // The database goes first: if this fails, its companions still lie beside it under their old
    // names.
    std::filesystem::rename(from, to, error);
    if (error)
        return error;
    for (const char* suffix : Companions) {
        std::filesystem::path companion = from;
        companion += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(companion, ignored))) {
            std::filesystem::path target = to;
            target += suffix;
            std::filesystem::rename(companion, target, error);
            if (error)
                return error;
        }
    }
    return {};
}

void keepNewestSetAside(const SetAsideSeries& series, int keep)
{
    const std::set<int> numbers = setAsideNumbersInUse(series);
    // With 5, 6, 8 and 9 in use and keep at 3, this is 1 and only 5 goes. With no more than keep
    // in use it is zero or negative and the loop does not run.
    int toRemove = static_cast<int>(numbers.size()) - keep;
    for (auto it = numbers.begin(); toRemove > 0; ++it, --toRemove) {
        const std::filesystem::path name = series.name(*it);
        std::error_code ignored;
        std::filesystem::remove(name, ignored);
        for (const char* suffix : Companions) {
            std::filesystem::path companion = name;
            companion += suffix;
            std::filesystem::remove(companion, ignored);
        }
    }
}

}
