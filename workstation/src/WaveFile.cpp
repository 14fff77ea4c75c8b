#include "workstation/WaveFile.h"

#include <cstring>

namespace workstation {

namespace {

std::uint32_t LittleEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

std::optional<std::uint32_t> WaveFactFrames(std::span<const unsigned char> image) {
    if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 ||
        std::memcmp(image.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::size_t at = 12;
    while (image.size() - at >= 8) {
        const unsigned char* header = image.data() + at;
        const std::uint32_t size = LittleEndian32(header + 4);
        at += 8;
        if (std::memcmp(header, "fact", 4) == 0)
            return size >= 4 && image.size() - at >= 4
                       ? std::optional<std::uint32_t>(LittleEndian32(image.data() + at))
                       : std::nullopt;
        // Chunks are padded to an even length.
        const std::size_t padded = static_cast<std::size_t>(size) + (size & 1U);
        if (padded > image.size() - at)
            return std::nullopt;
        at += padded;
    }
    return std::nullopt;
}

} // namespace workstation
