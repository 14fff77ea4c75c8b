// The resources as the program finds them in its own module: the cues as WAVE resources, looked
// up by the names the examination passes (resource names match without regard to case), in the
// exact formats the sounds were designed for; and the checkbox bitmaps by their names.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::string_view LoadWave(const char* name) {
    HMODULE self = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(self, name, "WAVE");
    if (found == nullptr)
        return {};
    HGLOBAL loaded = ::LoadResource(self, found);
    const void* bytes = loaded == nullptr ? nullptr : ::LockResource(loaded);
    if (bytes == nullptr)
        return {};
    return {static_cast<const char*>(bytes), ::SizeofResource(self, found)};
}

std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

struct Wave {
    std::uint16_t formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
    std::uint32_t sampleRate = 0, byteRate = 0;
    std::optional<std::uint16_t> samplesPerBlock;
    std::optional<std::uint32_t> factSamples;
    std::string_view data;
};

// A RIFF walk that refuses anything it cannot vouch for, chunk sizes past the end included.
std::optional<Wave> ParseWave(std::string_view b, std::string& why) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        why = "no RIFF WAVE header";
        return std::nullopt;
    }
    if (U32(b, 4) + 8 != b.size()) {
        why = "RIFF size " + std::to_string(U32(b, 4)) + " + 8 != resource size " +
              std::to_string(b.size());
        return std::nullopt;
    }
    Wave w;
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) {
            why = "chunk " + std::string(id) + " runs past the end";
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            haveFormat = true;
            w.formatTag = U16(b, body);
            w.channels = U16(b, body + 2);
            w.sampleRate = U32(b, body + 4);
            w.byteRate = U32(b, body + 8);
            w.blockAlign = U16(b, body + 12);
            w.bitsPerSample = U16(b, body + 14);
            if (size >= 20 && U16(b, body + 16) >= 2)
                w.samplesPerBlock = U16(b, body + 18);
        } else if (id == "fact" && size >= 4) {
            w.factSamples = U32(b, body);
        } else if (id == "data") {
            haveData = true;
            w.data = b.substr(body, size);
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        why = "no fmt or no data chunk";
        return std::nullopt;
    }
    return w;
}

Wave LoadCue(const char* name) {
    const std::string_view bytes = LoadWave(name);
    EXPECT_FALSE(bytes.empty()) << "no WAVE resource " << name;
    std::string why;
    auto wave = ParseWave(bytes, why);
    EXPECT_TRUE(wave.has_value()) << name << ": " << why;
    return wave.value_or(Wave{});
}

TEST(CueResources, StartCueIsMsAdpcmOf46806Samples) {
    const Wave w = LoadCue("ID_start");
    EXPECT_EQ(w.formatTag, 2);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, 22050u);
    EXPECT_EQ(w.bitsPerSample, 4);
    EXPECT_EQ(w.blockAlign, 512);
    EXPECT_EQ(w.samplesPerBlock, std::optional<std::uint16_t>(1012));
    EXPECT_EQ(w.factSamples, std::optional<std::uint32_t>(46806));
    // Whole blocks, enough of them for the samples and not one more.
    EXPECT_EQ(w.data.size() % 512, 0u);
    const std::size_t blocks = w.data.size() / 512;
    EXPECT_GE(blocks * 1012, 46806u);
    EXPECT_LT((blocks - 1) * 1012, 46806u);
}

TEST(CueResources, FinishCueIsUnsigned8BitPcmOf41057Samples) {
    const Wave w = LoadCue("ID_Finish");
    EXPECT_EQ(w.formatTag, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, 22050u);
    EXPECT_EQ(w.byteRate, 22050u);
    EXPECT_EQ(w.bitsPerSample, 8);
    EXPECT_EQ(w.blockAlign, 1);
    EXPECT_EQ(w.data.size(), 41057u);
    // Unsigned 8-bit silence is 0x80 throughout.
    EXPECT_NE(w.data.find_first_not_of('\x80'), std::string_view::npos) << "the cue is silent";
}

TEST(CueResources, NamesMatchWithoutRegardToCase) {
    for (const char* name : {"ID_START", "id_start", "ID_FINISH", "Id_Finish"})
        EXPECT_FALSE(LoadWave(name).empty()) << name;
    EXPECT_TRUE(LoadWave("ID_NONE").empty());
}

TEST(BitmapResources, CheckboxPicturesLoadByName) {
    for (const char* name : {"CHECKBOX", "UNCHECKBOX", "checkbox"}) {
        HBITMAP bitmap = ::LoadBitmapA(::GetModuleHandleA(nullptr), name);
        EXPECT_NE(bitmap, nullptr) << name;
        BITMAP info{};
        EXPECT_GT(::GetObjectA(bitmap, sizeof info, &info), 0) << name;
        EXPECT_GT(info.bmWidth, 0) << name;
        ::DeleteObject(bitmap);
    }
}

} // namespace
