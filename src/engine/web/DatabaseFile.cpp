// The browser's saves are items of the page's storage named for their desktop paths; setting a damaged one
// aside moves its text to the item of the new name, which keeps every earlier one.
#include "engine/DatabaseFile.h"

#include "engine/web/BrowserStorage.h"

#include <string>

namespace engine {

std::filesystem::path brokenFileName(const std::filesystem::path& file)
{
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".broken-" + std::to_string(n);
        if (!browser::hasItem(browser::itemName(candidate.string())))
            return candidate;
    }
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

}
