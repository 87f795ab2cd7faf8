// PrefsCommand: the support and QA view of the player's saved preferences: list every key, set or delete one.
//
// `coilix [--data-dir DIR] --prefs` prints one line per key, sorted: the key, its type (int, float, text) and
// its value, separated by tabs; backslashes, tabs and line breaks inside keys and texts are written as \\, \t,
// \n and \r so every entry stays on one line. `--prefs-set KEY=TYPE:VALUE` and `--prefs-delete KEY` change the
// file; all changes are checked first and then written in one transaction, so a malformed argument changes
// nothing. The key ends at the first "=" that is followed by a known type and a colon.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct PrefsCommandOptions {
    std::optional<std::filesystem::path> dataDir;
    bool list { false };
    std::vector<std::string> sets; // KEY=TYPE:VALUE, applied in order
    std::vector<std::string> deletes; // applied after the sets
};

// Exit codes: 0 done, 1 the file could not be used or written, 2 a malformed argument.
int runPrefsCommand(const PrefsCommandOptions& options);
int runPrefsCommand(const PrefsCommandOptions& options, std::ostream& out, std::ostream& err);

}
