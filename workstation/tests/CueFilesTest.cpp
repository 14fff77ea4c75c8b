// Checks the cue files the generator wrote into the build tree, byte by byte where the format is
// fixed and by their decoded sound where it is not.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef VIDERUR_CUE_DIR
#error "VIDERUR_CUE_DIR must name the folder the cues are generated into"
#endif

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned U16(const std::vector<unsigned char>& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8U;
}
unsigned long U32(const std::vector<unsigned char>& b, std::size_t at) {
    return U16(b, at) | static_cast<unsigned long>(U16(b, at + 2)) << 16U;
}

// Offset of a chunk's body, or 0.
std::size_t FindChunk(const std::vector<unsigned char>& b, const std::string& id) {
    for (std::size_t at = 12; at + 8 <= b.size(); at += 8 + U32(b, at + 4) + (U32(b, at + 4) & 1))
        if (std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4) ==
            id)
            return at + 8;
    return 0;
}

struct CueCase {
    const char* file;
    unsigned formatTag;
    unsigned bitsPerSample;
    unsigned blockAlign;
    unsigned long frames;
    unsigned long dataBytes;
};

void PrintTo(const CueCase& c, std::ostream* os) {
    *os << c.file;
}

class CueFile : public testing::TestWithParam<CueCase> {};

TEST_P(CueFile, HasTheFixedFormat) {
    const CueCase& c = GetParam();
    const auto bytes = ReadFile(std::string(VIDERUR_CUE_DIR) + "/" + c.file);
    ASSERT_GT(bytes.size(), 44U) << c.file;
    const std::size_t fmt = FindChunk(bytes, "fmt ");
    ASSERT_NE(fmt, 0U);
    EXPECT_EQ(U16(bytes, fmt), c.formatTag);
    EXPECT_EQ(U16(bytes, fmt + 2), 1U);      // channels
    EXPECT_EQ(U32(bytes, fmt + 4), 22050UL); // sample rate
    EXPECT_EQ(U16(bytes, fmt + 12), c.blockAlign);
    EXPECT_EQ(U16(bytes, fmt + 14), c.bitsPerSample);
    if (c.formatTag == 2) {
        EXPECT_EQ(U16(bytes, fmt + 18), 1012U); // samples per block
        const std::size_t fact = FindChunk(bytes, "fact");
        ASSERT_NE(fact, 0U);
        EXPECT_EQ(U32(bytes, fact), c.frames);
    }
    const std::size_t data = FindChunk(bytes, "data");
    ASSERT_NE(data, 0U);
    EXPECT_EQ(U32(bytes, data - 4), c.dataBytes);
}

TEST_P(CueFile, SoundsCleanly) {
    const CueCase& c = GetParam();
    const std::string path = std::string(VIDERUR_CUE_DIR) + "/" + c.file;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> s(static_cast<std::size_t>(info.frames));
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    s.resize(c.frames); // whole ADPCM blocks decode past the real end

    float peak = 0;
    float largestStep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        if (i > 0)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    // Clearly audible without being loud.
    EXPECT_GT(peak, 0.25F);
    EXPECT_LT(peak, 0.6F);
    // A click is a jump far steeper than the chime's highest partial makes.
    EXPECT_LT(largestStep, 0.3F);
    // Starts and ends at rest.
    EXPECT_LT(std::abs(s.front()), 0.02F);
    float tail = 0;
    for (std::size_t i = s.size() - 22; i < s.size(); ++i) // the last millisecond
        tail = std::max(tail, std::abs(s[i]));
    EXPECT_LT(tail, 0.02F);
}

INSTANTIATE_TEST_SUITE_P(Cues, CueFile,
                         testing::Values(CueCase{"ID_start.wav", 2, 4, 512, 46806, 47 * 512},
                                         CueCase{"ID_Finish.wav", 1, 8, 1, 41057, 41057}),
                         [](const testing::TestParamInfo<CueCase>& row) {
                             const std::string file = row.param.file;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
