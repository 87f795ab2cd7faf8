// Screenshot: writes an RGBA frame (top row first) as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// False (and an error naming the file) when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}
