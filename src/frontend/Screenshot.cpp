#include "Screenshot.h"

#include "engine/Log.h"
#include "engine/Result.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace frontend {

namespace {

// Every byte, then the close, which is where a full disk shows for a buffered write.
engine::Result<void> writeAll(const std::string& path, const unsigned char* bytes, std::size_t length)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return engine::Error { std::strerror(errno) };
    int error = std::fwrite(bytes, 1, length, out) == length ? 0 : (errno != 0 ? errno : EIO);
    if (std::fclose(out) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    if (error != 0)
        return engine::Error { std::strerror(error) };
    return {};
}

}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        engine::Log::error("Screenshot {0} not written: no frame", path);
        return false;
    }
    // Encoded in memory and written here, where every write is checked: stb's own file writer reports success
    // whatever the disk says (on /dev/full, say).
    std::vector<unsigned char> png;
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(context)->insert(static_cast<std::vector<unsigned char>*>(context)->end(), bytes,
            bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        engine::Log::error("Screenshot {0} could not be encoded", path);
        return false;
    }
    const engine::Result<void> written = writeAll(path, png.data(), png.size());
    if (!written) {
        engine::Log::error("Screenshot {0} could not be written ({1})", path, written.error());
        return false;
    }
    engine::Log::info("Screenshot written to {0}", path);
    return true;
}

}
