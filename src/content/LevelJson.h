// LevelJson: reading a level file's bytes and JSON text within limits, before any field is looked at.
//
// Level files come from designers, generators and anyone with a text editor, so the reader assumes nothing:
// a path that is not a regular file is refused without being opened for reading (a pipe would block, a device
// would never end); a file over kMaxLevelFileBytes is refused; the JSON is first walked by a SAX pass that
// stops at the first problem — a syntax error, a number out of range (1e400), nesting deeper than
// kMaxLevelNesting, more than kMaxLevelKeys keys, or a key given twice in one object — so no tree is built from
// a hostile text and no exception leaves the reader. Each error text names the limit it hit.
#pragma once

#include "engine/Result.h"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace content {

// The shipped files are a few kilobytes, four levels deep, with about two hundred keys.
inline constexpr std::size_t kMaxLevelFileBytes = 1 << 20;
inline constexpr int kMaxLevelNesting = 16;
inline constexpr std::size_t kMaxLevelKeys = 2000;

// The whole text of a level file, or why it cannot be used ("not a regular file", "larger than ...").
engine::Result<std::string> readLevelText(const std::filesystem::path& path);

// The parsed text, keys in file order, or the first problem found, with the field path where there is one
// ("spawners[2].yaw: key given twice").
engine::Result<nlohmann::ordered_json> parseLevelJson(std::string_view text);

// A value as an error message may quote it: scalars as written (long texts cut short), structures by kind,
// so a message never re-serialises a large value.
std::string quoteLevelValue(const nlohmann::ordered_json& value);
std::string quoteLevelValue(const nlohmann::json& value);

}
