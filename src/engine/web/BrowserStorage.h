// BrowserStorage: the page's own storage of texts by name (the browser's localStorage), as the browser build's
// saves keep them.
//
// Each item is a whole text under a name; setting one replaces it whole or, when the browser refuses (its
// storage full, or turned off for the page), leaves the old one as it was. So an item is always one written
// state, and a write-out that puts everything in one item is all-or-nothing. Storage is shared by every tab of
// the page's origin; the page lets only one tab at a time play (see the page's script). Names are the
// desktop's paths with "coilix:" before them, so --data-dir keeps saves apart here too. Main thread only.
#pragma once

#include "engine/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::browser {

// Why the page may not use its storage (a browser setting, a private window), or nothing when it may.
Result<void> storageUsable();
// The item's text; nullopt when there is none. An error when storage cannot be read at all.
Result<std::optional<std::string>> readItem(std::string_view name);
// Replaces the item whole; an error, with the item unchanged, when the browser refuses.
Result<void> writeItem(std::string_view name, std::string_view text);
void removeItem(std::string_view name);
bool hasItem(std::string_view name);
// The names of every item that starts with `prefix`.
std::vector<std::string> itemNamesStartingWith(std::string_view prefix);

// The item name for a path of the desktop's layout.
std::string itemName(std::string_view path);

}
