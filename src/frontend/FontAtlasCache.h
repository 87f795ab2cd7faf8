// FontAtlasCache: a baked font kept on disk between runs, so a start reads the atlas instead of baking it.
//
// One file per font and bake parameters, named by their key: $XDG_CACHE_HOME/coilix (else ~/.cache/coilix)
// /font-<key>.atlas. The key hashes the font file's bytes together with everything that shapes the bake (the
// baked height, the distance spread, the glyph range and this format's version), so a changed font or a new
// bake setting never reads an old atlas. The file is outside input: the reader checks its length, magic,
// version, key, sizes and every glyph quad, and a checksum over the whole, and names what it refused; a
// refused file is baked again and overwritten. Files are written whole to a temporary name and renamed.
//
// Layout, little-endian: "CXFA", u32 version, u64 key, u32 width, u32 height, f32 baked height, f32 ascent,
// f32 line height, u32 glyph count, glyph count x 9 f32 (u0 v0 u1 v1 x0 y0 x1 y1 advance), width x height
// bytes of distances, u64 checksum (FNV-1a of everything before it).
#pragma once

#include "FontAtlas.h"

#include "engine/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

namespace FontAtlasCache {

inline constexpr std::uint32_t kVersion = 1;
// Larger atlases than this are refused: no bake of ours makes one, and it bounds what a damaged file may ask for.
inline constexpr int kLargestSide = 4096;

// The key of a bake of these font bytes at this height with this build's bake settings.
std::uint64_t key(std::span<const unsigned char> ttf, float bakedPixelHeight);
std::filesystem::path fileFor(const std::filesystem::path& dir, std::uint64_t key);

std::vector<std::uint8_t> encode(const BakedFont& font, std::uint64_t key);
// The font the bytes hold, if they are a whole cache file for `key`; the error names what is wrong.
engine::Result<BakedFont> decode(std::span<const std::uint8_t> bytes, std::uint64_t key);

engine::Result<BakedFont> read(const std::filesystem::path& file, std::uint64_t key);
engine::Result<void> write(const std::filesystem::path& file, const BakedFont& font, std::uint64_t key);

// $XDG_CACHE_HOME/coilix, else $HOME/.cache/coilix; none when neither is an absolute path. Not created here.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;
std::optional<std::filesystem::path> defaultDir(const Environment& environment);
std::optional<std::filesystem::path> defaultDir();

}

}
