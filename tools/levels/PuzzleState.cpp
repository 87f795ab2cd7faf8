/*
 * Counts the holder row and packs a state into its compact key.
 */
#include "PuzzleState.h"

namespace levels {

int PuzzleState::rowSize() const
{
    int size = 0;
    for (auto count : row)
        size += count;
    return size;
}

PuzzleStateKey PuzzleState::key() const
{
    PuzzleStateKey key;
    // Spawner i takes bits 4i to 4i+3, so 3 and 2 taken from the first two give 0x23.
    for (std::size_t i = 0; i < taken.size(); ++i)
        key.taken |= static_cast<std::uint64_t>(taken[i] & 0xF) << (4 * i);
    std::uint32_t rowBits = 0;
    // Two bits per colour hold the settled counts 0 to 2.
    for (std::size_t c = 0; c < row.size(); ++c)
        rowBits |= static_cast<std::uint32_t>(row[c] & 0x3) << (2 * c);
    key.rest = (waiting & 0xFFFFu) | (rowBits << 16);
    return key;
}

}
