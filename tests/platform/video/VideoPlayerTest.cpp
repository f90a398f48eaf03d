/*
 * Runs the video player on the test world's frames, once with the real decoder on the intro clip
 * and on broken files, and once with a scripted decoder where only the clock matters. MakePlayer
 * builds a screen, a player and an audio source, and its handlers record what the player reports
 * in the fixture's counters. Reports arrive from a frame and not from inside Play, so a test steps
 * the world before it reads them. With frames of 0.02 s, 50 steps are one second of video.
 */
#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "platform/video/FFmpegVideoDecoder.h"
#include "platform/video/ScriptedVideoDecoder.h"
#include "tests/testing/WorldFixture.h"

namespace {

using platform::VideoPlayer;

const std::string kClip = std::string(BUSGAME_INTRO_CLIP_DIR) + "/intro_english.mp4";

class VideoPlayerTest : public WorldTest {
protected:
    // Builds the whole set-up but does not start it. The source's playOnAwake is off, so a playing
    // source proves that the player started it. The last step lets the new objects run a frame
    // before the caller uses them.
    VideoPlayer* MakePlayer(const std::string& path) {
        auto* screen = engine::CreatePrimitive(engine::PrimitiveType::Quad,
                                               engine::Material::Create("Unlit/Texture"), "Screen");
        auto* o = engine::GameObject::Create("Video");
        auto* player = o->AddComponent<VideoPlayer>();
        source = o->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        player->clip = std::make_shared<platform::VideoClip>(platform::VideoClip{"clip", path});
        player->targetMaterialRenderer = screen->GetComponent<engine::MeshRenderer>();
        player->SetTargetAudioSource(0, source);
        player->prepareCompleted.Add(player, "t",
                                     std::function<void(VideoPlayer*)>([this](VideoPlayer*) { prepared++; }));
        player->loopPointReached.Add(player, "t", std::function<void(VideoPlayer*)>([this](VideoPlayer* p) {
                                         ended++;
                                         // Taken inside the handler, because the clock may change
                                         // once the end has been reported.
                                         endedAt = p->time();
                                     }));
        player->errorReceived.Add(player, "t",
                                  std::function<void(VideoPlayer*, std::string)>(
                                      [this](VideoPlayer*, std::string m) { errors.push_back(m); }));
        Step(1);
        return player;
    }
    static uint32_t Checksum(const engine::Texture2D& t) {
        uint32_t sum = 0;
        // Multiplying by 31 makes the order of the pixels count: black followed by red 1 gives 1,
        // red 1 followed by black gives 31. Overflow wraps, which unsigned arithmetic defines.
        for (const engine::Color32& c : t.GetPixels32()) sum = sum * 31 + c.r + 7u * c.g + 13u * c.b;
        return sum;
    }

    engine::AudioSource* source = nullptr;
    int prepared = 0;
    int ended = 0;
    double endedAt = 0;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, TheGeneratedClipDecodesIntoTheTextureWithItsSoundAndEnds) {
    VideoPlayer* player = MakePlayer(kClip);
    player->Play();
    EXPECT_EQ(prepared, 0);  // reported from the frame, not from inside Play
    Step(1);
    ASSERT_EQ(prepared, 1) << (errors.empty() ? "" : errors[0]);
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->width(), 480);
    EXPECT_EQ(player->height(), 270);
    EXPECT_NEAR(player->length(), 4.0, 0.05);
    ASSERT_NE(player->texture(), nullptr);
    EXPECT_EQ(player->targetMaterialRenderer->material()->mainTexture(), player->texture());
    ASSERT_NE(player->audioClip(), nullptr);
    EXPECT_NEAR(player->audioClip()->length(), 4.0f, 0.1f);
    EXPECT_EQ(source->clip(), player->audioClip());
    EXPECT_TRUE(source->isPlaying());

    // The bus drives in: the picture changes as the clock runs.
    const uint32_t first = Checksum(*player->texture());
    Step(50);
    EXPECT_NEAR(player->time(), 1.0, 0.03);
    const uint32_t later = Checksum(*player->texture());
    EXPECT_NE(first, later);
    // Sky blue in the top left corner (texel rows run from the bottom).
    const engine::Color32 sky = engine::Color32::FromColor(player->texture()->GetPixel(5, 265));
    EXPECT_GT(sky.b, 180);
    EXPECT_LT(sky.r, 140);

    // About 3 s of the clip are left, or 150 frames; the cap of 200 ends the loop if the end is
    // not reported.
    for (int i = 0; i < 200 && ended == 0; ++i) Step(1);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(endedAt, 4.0, 0.05);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, SetTimeSeeksThePictureAndTheSound) {
    VideoPlayer* player = MakePlayer(kClip);
    player->Play();
    Step(2);
    player->SetTime(3.0);
    EXPECT_DOUBLE_EQ(player->time(), 3.0);
    EXPECT_NEAR(source->time(), 3.0f, 0.01f);
    // 30 frames are 0.6 s, so the clock goes from 3.0 to 3.6. The next 30 would reach 4.2, past
    // the end of the 4 s clip.
    Step(30);
    EXPECT_NEAR(player->time(), 3.6, 0.03);
    EXPECT_EQ(ended, 0);
    Step(30);
    EXPECT_EQ(ended, 1);
}

// One unusable input. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BadFile {
    const char* name;
    std::string bytes;  // empty: the file does not exist
};

class VideoPlayerBadFileTest : public VideoPlayerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(VideoPlayerBadFileTest, ReportsAnErrorFromTheFrameAndNeverPrepares) {
    const std::string path = dataHome() + "/bad.mp4";
    if (!GetParam().bytes.empty())
        std::ofstream(path, std::ios::binary) << GetParam().bytes;
    VideoPlayer* player = MakePlayer(path);
    player->Play();
    EXPECT_TRUE(errors.empty());
    Step(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].empty());
    // Further frames must neither repeat the error nor try the file again with success.
    Step(20);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(errors.size(), 1u);
}

// TruncatedHeader passes its length of 16 because the literal contains zero bytes. Built from the
// bare pointer, the string would end at the first of them, come out empty, and turn the case into
// a second missing file.
INSTANTIATE_TEST_SUITE_P(Files, VideoPlayerBadFileTest,
                         ::testing::Values(BadFile{"Missing", ""},
                                           BadFile{"Text", "this is not a video file, only words"},
                                           BadFile{"TruncatedHeader", std::string("\x00\x00\x00\x20"
                                                                                  "ftypisom\x00\x00\x02\x00",
                                                                                  16)},
                                           BadFile{"Noise", std::string(8192, '\x5a')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, StopRewindsAndAnotherPlayStartsOver) {
    VideoPlayer::SetDecoderFactory(&platform::ScriptedVideoDecoder::Make);
    VideoPlayer* player = MakePlayer("scripted");
    player->Play();
    Step(20);
    ASSERT_GT(player->time(), 0.2);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    // Stop also drops the prepared state, so the second Play has to prepare again and the count
    // goes to 2.
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->time(), 0.0);
    EXPECT_FALSE(source->isPlaying());
    player->Play();
    Step(1);
    EXPECT_EQ(prepared, 2);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, AHandlerMayDestroyThePlayerItHearsFrom) {
    VideoPlayer* player = MakePlayer(dataHome() + "/absent.mp4");
    // The raw pointer dangles once the handler has run, so the test asks the Ref, which turns
    // false when its object is destroyed.
    engine::Ref<VideoPlayer> ref(player);
    player->errorReceived.Add(player, "destroy",
                              std::function<void(VideoPlayer*, std::string)>(
                                  [](VideoPlayer* p, std::string) { engine::Destroy(p->gameObject()); }));
    player->Play();
    Step(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(errors.size(), 1u);
    // More frames after the destruction, to show that nothing still updates the dead player.
    Step(5);
}

TEST_F(VideoPlayerTest, OnlyLocalFilesAreOpened) {
    platform::FFmpegVideoDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open("http://127.0.0.1:9/intro.mp4", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(VideoPlayerTest, AScriptedClipRunsOnTheGameClockAndLoops) {
    VideoPlayer::SetDecoderFactory(&platform::ScriptedVideoDecoder::Make);
    // The script has to be set before Play, since that is when the player gets a decoder.
    platform::ScriptedVideoDecoder::NextScript().length = 1.0;
    VideoPlayer* player = MakePlayer("scripted");
    player->isLooping = true;
    player->Play();
    Step(1);
    ASSERT_EQ(prepared, 1);
    // With the step above this makes 50 frames, right at the 1 s length and not yet past it. Two
    // more frames cross the end; the player then reports it, starts again near 0 and goes on
    // playing.
    Step(49);
    EXPECT_EQ(ended, 0);
    Step(2);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LT(player->time(), 0.05);
    Step(52);
    EXPECT_EQ(ended, 2);
}

}  // namespace
