/*
 * Checks how audio clips come into being and how their samples behave: decoding WAV bytes,
 * generating tones, chords and noise, joining, reading, writing and loading. Most encoded inputs
 * are built in memory by small little-endian writers, and the bad-data cases are mostly such files
 * cut short or altered. Tests on shared samples compare whole sample blocks, since two clips may
 * hold equal samples and must still act as separate clips. Several tests expect an exact number of
 * logged errors, so they depend on that count being zero when they start.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// RIFF numbers are little-endian, so the low byte goes first: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A PCM WAV file in memory.
std::vector<uint8_t> MakeWav(int channels, int rate, int bits, const std::vector<int>& samples) {
    const uint32_t bytesPer = bits / 8;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPer;
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. Six 16-bit samples add 12, giving 48.
    Put32(b, 36 + dataSize);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    // Bytes per second, so 8000 Hz mono at 16 bits gives 8000 * 1 * 2 = 16000.
    Put32(b, static_cast<uint32_t>(rate) * channels * bytesPer);
    Put16(b, static_cast<uint16_t>(channels * bytesPer));
    Put16(b, static_cast<uint16_t>(bits));
    PutTag(b, "data");
    Put32(b, dataSize);
    for (int s : samples) {
        if (bits == 16) {
            // Going through int16_t keeps the two's complement pattern: -16384 becomes 0xC000 and
            // is written as 00 C0.
            Put16(b, static_cast<uint16_t>(static_cast<int16_t>(s)));
        } else {
            // 8-bit WAV samples are unsigned with silence at 128, so callers pass 0 to 255 here,
            // not signed values.
            b.push_back(static_cast<uint8_t>(s));
        }
    }
    return b;
}

class AudioClipTest : public WorldTest {};

TEST_F(AudioClipTest, DecodesA16BitMonoWav) {
    // Both ends of the 16-bit range are included. Dividing by 32768 maps -32768 to exactly -1,
    // while 32767 stays just under 1.
    const std::vector<int> pcm = {0, 16384, -16384, 32767, -32768, 8192};
    auto bytes = MakeWav(1, 8000, 16, pcm);
    AudioClipPtr clip = AudioClip::Decode("beep", bytes);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 6);
    EXPECT_FLOAT_EQ(clip->length(), 6.0f / 8000.0f);
    const auto& data = *clip->data();
    // This has to be an ASSERT: the loop below indexes the decoded data by the length of pcm.
    ASSERT_EQ(data.size(), pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_NEAR(data[i], pcm[i] / 32768.0f, 1e-6f) << i;
}

TEST_F(AudioClipTest, DecodesAn8BitStereoWav) {
    // The values are interleaved, so these are two frames, (128, 255) and (0, 128). samples()
    // counts frames per channel and gives 2, not 4.
    auto bytes = MakeWav(2, 11025, 8, {128, 255, 0, 128});
    AudioClipPtr clip = AudioClip::DecodeWAV("st", bytes.data(), bytes.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 2);
    const auto& d = *clip->data();
    EXPECT_NEAR(d[0], 0.0f, 1e-6f);
    // 8-bit values are centred on 128: (255 - 128) / 128 is 127/128, and 0 gives -1.
    EXPECT_NEAR(d[1], 127 / 128.0f, 1e-6f);
    EXPECT_NEAR(d[2], -1.0f, 1e-6f);
}

// The name becomes part of the test's name, so it must be unique in the list and hold only
// characters GoogleTest accepts there.
struct BadData {
    const char* name;
    std::vector<uint8_t> bytes;
};

class AudioClipBadDataTest : public AudioClipTest, public testing::WithParamInterface<BadData> {};

TEST_P(AudioClipBadDataTest, LogsAndGivesNull) {
    const auto& bytes = GetParam().bytes;
    EXPECT_EQ(AudioClip::Decode("bad", bytes.data(), bytes.size()), nullptr);
    // A refused input must be reported once: neither silently dropped nor logged again by each
    // layer it passes through.
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

std::vector<uint8_t> Truncated() {
    auto b = MakeWav(1, 8000, 16, {1, 2, 3, 4});
    // Twenty bytes are the 12-byte RIFF header plus the 8-byte fmt chunk header, so the chunk
    // promises 16 bytes of which none are left.
    b.resize(20);
    return b;
}
// A 44-byte header whose data chunk claims nearly 4 GB.
std::vector<uint8_t> HugeClaim() {
    auto b = MakeWav(1, 8000, 16, {});
    // Bytes 40 to 43 hold the data size, which becomes 0xFFFFFFF0. Adding the 44-byte offset in 32
    // bits would wrap round to 28, so this case also catches a bounds check that overflows.
    for (int i = 0; i < 4; ++i) b[40 + i] = 0xff;
    b[40] = 0xf0;
    return b;
}
std::vector<uint8_t> NoSamples() { return MakeWav(1, 8000, 16, {}); }
// 16-bit stereo whose data chunk holds one byte: less than one sample frame (found by fuzzing).
std::vector<uint8_t> LessThanOneFrame() {
    // A 16-bit stereo frame takes 2 * 2 = 4 bytes, so one byte rounds down to zero whole frames
    // although the chunk is not empty. NoSamples covers the size of exactly 0.
    return {'R', 'I', 'F', 'F', 0x24, 0, 0xff, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0x10, 0, 0, 0, 1, 0,
            2, 0, 0x44, 0x2c, 0, 0, 0x36, 0xb1, 2, 0, 1, 0, 0x10, 0, 'd', 'a', 't', 'a', 1, 0, 0, 0, 0, 0, 0,
            0x41, 0, 0, 0, 1};
}
std::vector<uint8_t> FakeOgg() {
    std::vector<uint8_t> b = {'O', 'g', 'g', 'S'};
    // The signature alone matches the format; the filler is a fixed pattern wrapping at 256 (i = 7
    // gives 259, stored as 3), so the failure is the same on every run.
    for (int i = 0; i < 200; ++i) b.push_back(static_cast<uint8_t>(i * 37));
    return b;
}

INSTANTIATE_TEST_SUITE_P(Inputs, AudioClipBadDataTest,
                         testing::Values(BadData{"Empty", {}}, BadData{"Unknown", {'I', 'D', '3', 4, 0, 0}},
                                         BadData{"TruncatedWav", Truncated()},
                                         BadData{"HugeDataClaim", HugeClaim()},
                                         BadData{"NoSamples", NoSamples()},
                                         BadData{"LessThanOneFrame", LessThanOneFrame()},
                                         BadData{"CorruptOgg", FakeOgg()}),
                         [](const testing::TestParamInfo<BadData>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AudioClipTest, ToneIsAudibleAndRampsAtTheEnds) {
    AudioClipPtr tone = AudioClip::Tone("a", 440, 0.5f, 0.8f, 22050);
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->samples(), 11025);
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);
    const auto& d = *tone->data();
    // The ends must be exactly zero, since a jump from or to silence is heard as a click. The peak
    // check below makes sure the ramps leave the middle at full amplitude.
    EXPECT_EQ(d.front(), 0.0f);
    EXPECT_EQ(d.back(), 0.0f);
    float peak = 0;
    for (float s : d) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.8f, 0.01f);
}

TEST_F(AudioClipTest, ChordStaysWithinItsAmplitude) {
    // Three tones of 0.9 each could add up to 2.7, so the amplitude has to bound the sum. The
    // lower limit of 0.3 rules out a clip that passes by being nearly silent.
    AudioClipPtr chord = AudioClip::Chord("c", {261.6f, 329.6f, 392.0f}, 0.25f, 0.9f);
    float peak = 0;
    for (float s : *chord->data()) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 0.9f);
    EXPECT_GT(peak, 0.3f);
}

TEST_F(AudioClipTest, NoiseIsRepeatableBySeed) {
    auto a = AudioClip::Noise("n", 0.1f, 0.5f, 3);
    auto b = AudioClip::Noise("n", 0.1f, 0.5f, 3);
    auto c = AudioClip::Noise("n", 0.1f, 0.5f, 4);
    EXPECT_EQ(*a->data(), *b->data());
    EXPECT_NE(*a->data(), *c->data());
}

TEST_F(AudioClipTest, ConcatJoinsMatchingClips) {
    auto a = AudioClip::Tone("a", 440, 0.1f);
    auto b = AudioClip::Tone("b", 660, 0.2f);
    // Its 44100 Hz differs from the rate of the other two. Concat leaves it out with one error and
    // still joins the rest.
    auto odd = AudioClip::Tone("odd", 660, 0.2f, 0.5f, 44100);
    auto song = AudioClip::Concat("song", {a, b, odd});
    EXPECT_EQ(song->samples(), a->samples() + b->samples());
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(AudioClipTest, GetAndSetData) {
    auto clip = AudioClip::Create("buf", 4, 2, 1000);
    auto before = clip->data();
    // The offset counts frames, not floats: offset 1 in a stereo clip skips two floats, and the
    // six values fill frames 1 to 3 of 4.
    EXPECT_TRUE(clip->SetData({1, 2, 3, 4, 5, 6}, 1));
    std::vector<float> out(8);
    EXPECT_TRUE(clip->GetData(out, 0));
    EXPECT_EQ(out, (std::vector<float>{0, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ((*before)[2], 0.0f) << "a block already handed out does not change";
    // Offset 5 lies beyond the four frames, so the write is refused.
    EXPECT_FALSE(clip->SetData({1}, 5));
}

// Sounds made or loaded again share the first one's samples; what may change between
// calls must still give a clip of its own.
TEST_F(AudioClipTest, MadeAgainTheSameSoundIsANewClipOfTheSameSamples) {
    auto first = AudioClip::Chord("first", {392, 494}, 0.3f, 0.3f);
    auto again = AudioClip::Chord("again", {392, 494}, 0.3f, 0.3f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(first, again);
    EXPECT_EQ(first->name(), "first");
    EXPECT_EQ(again->name(), "again");
    EXPECT_EQ(*first->data(), *again->data());

    struct Case {
        const char* name;
        AudioClipPtr clip;
    } others[] = {
        {"other pitch", AudioClip::Chord("x", {392, 495}, 0.3f, 0.3f)},
        {"one tone less", AudioClip::Chord("x", {392}, 0.3f, 0.3f)},
        {"longer", AudioClip::Chord("x", {392, 494}, 0.31f, 0.3f)},
        {"louder", AudioClip::Chord("x", {392, 494}, 0.3f, 0.4f)},
        {"other rate", AudioClip::Chord("x", {392, 494}, 0.3f, 0.3f, 44100)},
    };
    // Every entry differs from the first chord in one sound argument, so sharing that ignored that
    // argument would hand back equal samples and fail here.
    for (const Case& c : others) {
        ASSERT_NE(c.clip, nullptr) << c.name;
        EXPECT_NE(*c.clip->data(), *first->data()) << c.name;
    }
    EXPECT_EQ(*AudioClip::Tone("t", 392, 0.3f, 0.3f)->data(), *AudioClip::Chord("c", {392}, 0.3f, 0.3f)->data());

    // Writing into one clip leaves the next one made alone.
    const std::vector<float> original = *first->data();
    // The vector above is a copy taken before this write. A reference into the clip's block could
    // change along with it and hide a leak into the shared samples.
    ASSERT_TRUE(first->SetData({1, 1, 1}, 0));
    first->SetName("renamed");
    auto third = AudioClip::Chord("third", {392, 494}, 0.3f, 0.3f);
    EXPECT_EQ(*third->data(), original);
    EXPECT_EQ(third->name(), "third");
    EXPECT_EQ(*again->data(), original);
}

TEST_F(AudioClipTest, AResourceLoadedAgainFollowsItsBytes) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("busgame-audioclip-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sounds");
    auto write = [&](const std::vector<int>& samples) {
        const auto bytes = MakeWav(1, 8000, 16, samples);
        // The stream is a temporary, so it is closed at the end of the statement and the bytes are
        // in the file before the next Load reads it.
        std::ofstream(dir / "sounds" / "beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const char* old = std::getenv("BUSGAME_RESOURCES");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is still
    // tested later, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("BUSGAME_RESOURCES", dir.c_str(), 1);

    write({0, 16384, -16384, 0});
    auto a = AudioClip::Load("sounds/beep");
    auto b = AudioClip::Load("sounds/beep");
    ASSERT_TRUE(a && b);
    a->SetData({0.25f}, 0);
    write({0, 8192, -8192, 0, 8192});
    auto c = AudioClip::Load("sounds/beep");
    // With the file gone, Load must give null even though the same path was decoded moments ago.
    fs::remove(dir / "sounds" / "beep.wav");
    auto gone = AudioClip::Load("sounds/beep");

    if (old)
        setenv("BUSGAME_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("BUSGAME_RESOURCES");
    // Cleanup comes before the checks below, so an ASSERT that fails there cannot skip it.
    fs::remove_all(dir);

    EXPECT_NE(a, b);
    // The clip is named after the last part of the path, without its folder.
    EXPECT_EQ(b->name(), "beep");
    ASSERT_EQ(b->samples(), 4);
    EXPECT_NEAR((*b->data())[1], 0.5f, 1e-3f) << "the other clip's write stays its own";
    ASSERT_TRUE(c);
    ASSERT_EQ(c->samples(), 5) << "changed bytes are decoded again";
    EXPECT_NEAR((*c->data())[1], 0.25f, 1e-3f);
    EXPECT_EQ(gone, nullptr);
}

// A resource that is not there gives null quietly, while a missing file named by its full path
// also logs one error.
TEST_F(AudioClipTest, MissingFilesAndResources) {
    EXPECT_EQ(AudioClip::Load("music/no_such_track"), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
    EXPECT_EQ(AudioClip::LoadFile("/nonexistent/dir/x.wav"), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

}  // namespace
