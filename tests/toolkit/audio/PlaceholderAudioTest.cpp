// The packaged placeholder clips decode and have sound in them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "tests/testing/WorldFixture.h"

namespace {

// Turns a resource path into a test name, since googletest accepts just letters, digits and
// underscores there. The folder is cut first: "music/TovB_Splash Screen Music" gives
// TovBSplashScreenMusic. Without a slash, find returns npos, npos + 1 wraps to 0 and the whole
// string is used. Paths within one suite must still differ after this, because test names have to
// be unique.
std::string ResourceTestName(const std::string& resource) {
    std::string out;
    // isalnum is undefined for negative values, hence the cast of the character.
    for (char c : resource.substr(resource.find('/') + 1))
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

class PlaceholderAudio : public WorldTest, public testing::WithParamInterface<const char*> {};

TEST_P(PlaceholderAudio, DecodesToAnAudibleClip) {
    engine::AudioClipPtr clip = engine::AudioClip::Load(GetParam());
    ASSERT_NE(clip, nullptr) << GetParam();
    EXPECT_GT(clip->length(), 0.02f);
    // samples() counts per channel, so the buffer needs that number times the channel count.
    std::vector<float> samples(static_cast<size_t>(clip->samples() * clip->channels()));
    ASSERT_TRUE(clip->GetData(samples, 0));
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // A peak of 0.05 or less counts as silence; above 1.0 the data would leave the normal sample
    // range.
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Music, PlaceholderAudio,
                         testing::Values("music/TovB_Background Track v.3", "music/TovB_Splash Screen Music",
                                         "music/TovB_Mini Games Track"),
                         [](const auto& info) { return ResourceTestName(info.param); });
INSTANTIATE_TEST_SUITE_P(Sounds, PlaceholderAudio,
                         testing::Values("sounds/load", "sounds/click", "sounds/ding", "sounds/bell",
                                         "sounds/horn", "sounds/door", "sounds/crash", "sounds/bump",
                                         "sounds/engine", "sounds/signfall", "sounds/signflip",
                                         "sounds/swipe", "sounds/pop", "sounds/yeah", "sounds/sad",
                                         "sounds/applause"),
                         [](const auto& info) { return ResourceTestName(info.param); });

}  // namespace
