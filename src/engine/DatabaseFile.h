// DatabaseFile: setting a damaged SQLite file aside under a numbered name, keeping the newest few.
//
// A write-ahead-log database is up to three files; its "-wal" and "-shm" companions belong to the file they
// were made for and move with it, or SQLite would replay an old log into the new file made in its place.
// Files set aside form a numbered series beside the file ("prefs.sqlite.broken-1", "-2", ...; the saves of
// `--fresh`, "prefs-before-fresh-1.sqlite", ...): a new one takes the number after the highest, so it never
// lands on an earlier one, and only the newest kKeptSetAside of a series stay (older ones go, with their
// companions, once a new one is set aside), so a disk that damages every file or a habit of starting afresh
// cannot fill the directory.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace engine {

inline constexpr int kKeptSetAside = 3;

// The names directory / (before + n + after), n from 1.
struct SetAsideSeries {
    std::filesystem::path directory;
    std::string before;
    std::string after;

    std::filesystem::path name(int n) const;
};

// "<file>.broken-<n>".
SetAsideSeries brokenSeries(const std::filesystem::path& file);
// The numbers of the series in use (companions count too): files on the desktop, the page's storage items in
// the browser.
std::set<int> setAsideNumbersInUse(const SetAsideSeries& series);
// The name after the highest of the series in use.
std::filesystem::path nextSetAsideName(const SetAsideSeries& series);
std::filesystem::path brokenFileName(const std::filesystem::path& file);

// Renames the database and any companions it has; the error of the first rename that failed.
std::error_code moveDatabase(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes all but the newest `keep` of the series, each with its companions.
void keepNewestSetAside(const SetAsideSeries& series, int keep = kKeptSetAside);

}
