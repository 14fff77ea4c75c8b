#include "workstation/WaveFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id;
    const auto n = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        c += static_cast<char>((n >> (8 * i)) & 0xFF);
    c += body;
    if (body.size() % 2 != 0)
        c += '\0';
    return c;
}

std::string Riff(const std::string& chunks) {
    return Chunk("RIFF", "WAVE" + chunks);
}

std::optional<std::uint32_t> Frames(const std::string& image) {
    return workstation::WaveFactFrames(
        {reinterpret_cast<const unsigned char*>(image.data()), image.size()});
}

const std::string kFact46806 = Chunk("fact", std::string("\xD6\xB6\x00\x00", 4));

TEST(WaveFactFrames, ReadsTheCountWhereverTheChunkIs) {
    EXPECT_EQ(Frames(Riff(Chunk("fmt ", std::string(20, '\1')) + kFact46806 + Chunk("data", "ab"))),
              46806U);
    // An odd-sized chunk before it is padded to an even length.
    EXPECT_EQ(Frames(Riff(Chunk("LIST", "odd") + kFact46806)), 46806U);
}

TEST(WaveFactFrames, NothingForImagesWithoutAUsableChunk) {
    EXPECT_EQ(Frames(""), std::nullopt);
    EXPECT_EQ(Frames("RIFF"), std::nullopt);
    EXPECT_EQ(Frames(Riff(Chunk("fmt ", std::string(16, '\1')) + Chunk("data", "abcd"))),
              std::nullopt);
    std::string notWave = Riff(kFact46806);
    notWave.replace(8, 4, "AVI ");
    EXPECT_EQ(Frames(notWave), std::nullopt);
    // Cut off inside the fact chunk, and a chunk claiming more than the image holds.
    const std::string whole = Riff(kFact46806);
    EXPECT_EQ(Frames(whole.substr(0, whole.size() - 2)), std::nullopt);
    std::string liar = Riff(Chunk("junk", "xy") + kFact46806);
    liar[16] = '\x7F';
    EXPECT_EQ(Frames(liar), std::nullopt);
}

} // namespace
