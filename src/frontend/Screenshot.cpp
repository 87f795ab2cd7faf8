/*
 * Checks that a frame holds enough bytes for its size, then has stb_image_write encode it, logging
 * the outcome.
 */
#include "Screenshot.h"

#include "engine/Log.h"

#include <stb_image_write.h>

namespace frontend {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Widened before multiplying, so large sizes do not overflow int; surplus bytes are accepted.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        engine::Log::error("Screenshot {0} not written: no frame", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        engine::Log::error("Screenshot {0} could not be written", path);
        return false;
    }
    engine::Log::info("Screenshot written to {0}", path);
    return true;
}

}
