/*
 * Checks the table that turns a scene name into a music clip name, both through the plain function
 * and through the shared supplier object that wraps it.
 */
#include "game/flow/MusicSupplier.h"

#include <gtest/gtest.h>

namespace {

TEST(MusicSupplierTest, ClipForEachSceneName) {
    // Names must match exactly, including case: "newdriving" has a clip, but "NewDriving" and
    // "newdriving3" give an empty string, as an empty name does.
    const struct {
        const char* scene;
        const char* clip;
    } cases[] = {
        {"newdriving", "TovB_Background Track v.3"},
        {"splashscreen", "TovB_Splash Screen Music"},
        {"minigame4washing", "TovB_Mini Games Track"},
        {"minigame5gas filling", "TovB_Mini Games Track"},
        {"minigame6customization", "TovB_Mini Games Track"},
        {"oldminigame", "TovB_Mini Games Track"},
        // The overlay asks with the scene names: these scenes start their own music.
        {"newdriving3", ""},
        {"SplashScreen", ""},
        {"NewDriving", ""},
        {"Minigame4washing", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(MusicSupplier::SupplyForScene(c.scene), c.clip);
    }
}

TEST(MusicSupplierTest, OneSupplierThatAnswersAsTheFunction) {
    const MusicClipNameSupplier& a = MusicSupplier::Supplier();
    // Comparing addresses shows that both calls hand out one object and not equal copies.
    EXPECT_EQ(&a, &MusicSupplier::Supplier());
    EXPECT_EQ(a("newdriving"), "TovB_Background Track v.3");
}

}  // namespace
