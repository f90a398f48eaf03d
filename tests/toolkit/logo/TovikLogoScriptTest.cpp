/*
 * Runs the logo scenes frame by frame in a test world and checks when the logo changes state, when
 * Intro takes over and what is left afterwards. A test loads a scene, steps once so that its
 * objects can be found, then counts frames until a condition holds and compares the time with the
 * clip or fade length. The end message is caught by a listener with static results, because the
 * object it sits on is gone when they are read.
 */
#include "toolkit/logo/TovikLogoScript.h"

#include <gtest/gtest.h>

#include "content/Build.h"
#include "content/intro/IntroScenes.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/logo/LogoScript.h"

namespace {

using content::IntroScenes;
using engine::SceneManager;
using State = TovikLogoScript::State;

// Hears the end message on the logo's object.
class EndListener : public engine::Behaviour {
public:
    static inline int heard = 0;
    static inline engine::Ref<engine::Object> argument;
    void OnLogoAnimationComplete(const engine::Value& v) {
        ++heard;
        argument = v.AsObject();
    }
    static void describe(engine::ClassBuilder<EndListener>& b) {
        b.Handler("OnLogoAnimationComplete", &EndListener::OnLogoAnimationComplete);
    }
};

class TovikLogoScriptTest : public WorldTest {
protected:
    void SetUp() override {
        content::RegisterBuild();
        engine::ClassRegistry::Register<EndListener, engine::Behaviour>("EndListener");
        // Static results outlive a test, so they are cleared before each one; the first test
        // relies on a count of zero.
        EndListener::heard = 0;
        EndListener::argument = nullptr;
    }
    // One frame after the load the component can be found but its Start has not run, so a caller
    // steps again before looking at the sprites.
    TovikLogoScript* LoadLogo() {
        SceneManager::LoadScene(IntroScenes::kTovikLogoName);
        Step(1);
        return engine::FindObjectOfType<TovikLogoScript>();
    }
    static bool Shown(engine::Sprite* s) { return s->GetComponent<engine::MeshRenderer>()->enabled(); }
    // Frames until the predicate holds (at most `limit`), or -1.
    template <class F>
    int StepUntil(F f, int limit = 500) {
        // The predicate is tested before each step: 0 means it already held, and n means n steps
        // were run. It is not tested again after the last step.
        for (int i = 0; i < limit; ++i) {
            if (f())
                return i;
            Step(1);
        }
        return -1;
    }
};

TEST_F(TovikLogoScriptTest, PlaysTheClipLoadsIntroThenFadesTheWholeLogoOverIt) {
    TovikLogoScript* logo = LoadLogo();
    ASSERT_NE(logo, nullptr);
    // The Ref turns false once the logo is destroyed, which the raw pointer cannot show, so the
    // fade loop below watches the Ref.
    engine::Ref<TovikLogoScript> ref(logo);
    Step(1);
    ASSERT_TRUE(logo->logoSpriteComplete);
    EXPECT_EQ(logo->logoSpritePieces.size(), 3u);
    EXPECT_EQ(logo->state, State::AnimatingIn);
    EXPECT_TRUE(logo->gameObject()->persistent());

    // The whole logo stays hidden while the pieces fly in and Intro loads.
    const int inFrames = StepUntil([&] { return logo->state == State::LoadingLevel; });
    EXPECT_NEAR(inFrames * kFrameDt, IntroScenes::kClipLength, 3 * kFrameDt);
    EXPECT_FALSE(Shown(logo->logoSpriteComplete.Get()));
    ASSERT_GE(StepUntil([&] { return logo->state == State::AnimatingOut; }), 0);
    EXPECT_TRUE(SceneManager::IsLoaded(IntroScenes::kIntroName));
    EXPECT_FALSE(SceneManager::IsLoaded(IntroScenes::kTovikLogoName));
    EXPECT_TRUE(Shown(logo->logoSpriteComplete.Get()));
    for (const auto& piece : logo->logoSpritePieces) EXPECT_FALSE(Shown(piece.Get()));

    // A linear fade over one second.
    Step(25);
    EXPECT_NEAR(logo->logoSpriteComplete->color().a, 0.5f, 0.03f);
    // The completion comes before the frame's late pass, which destroys the logo.
    const int fadeFrames = StepUntil([&] { return !ref || ref->state == State::Destroying; });
    // The 25 frames already stepped are added back, because fadeFrames counts only from the
    // half-way check.
    EXPECT_NEAR((25 + fadeFrames) * kFrameDt, TovikLogoScript::FadeOutTime, 2 * kFrameDt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(EndListener::heard, 0);  // no target, no message
}

TEST_F(TovikLogoScriptTest, WithATargetTheEndMessageCarriesIt) {
    TovikLogoScript* logo = LoadLogo();
    logo->gameObject()->AddComponent<EndListener>();
    engine::GameObject* target = engine::GameObject::Create("Target");
    // The logo scene is unloaded before the fade, so a target belonging to it would be gone when
    // the message is sent.
    engine::DontDestroyOnLoad(target);
    logo->SetOnCompleteTarget(target);
    engine::Ref<TovikLogoScript> ref(logo);
    ASSERT_GE(StepUntil([&] { return !ref; }), 0);
    EXPECT_EQ(EndListener::heard, 1);
    EXPECT_EQ(EndListener::argument.Get(), target);
}

TEST_F(TovikLogoScriptTest, AStateSetBeyondStartingSkipsTheSetUp) {
    SceneManager::LoadScene(IntroScenes::kTovikLogoName);
    Step(1);
    TovikLogoScript* logo = engine::FindObjectOfType<TovikLogoScript>();
    // Before its Start: the scene says it is already loading the level.
    logo->state = State::LoadingLevel;
    // This step runs Start with the state already past Starting: no sprites are collected, and the
    // same frame moves on to AnimatingOut without loading Intro.
    Step(1);
    EXPECT_FALSE(logo->logoSpriteComplete);
    EXPECT_TRUE(logo->logoSpritePieces.empty());
    EXPECT_EQ(logo->state, State::AnimatingOut);
    EXPECT_FALSE(SceneManager::IsLoaded(IntroScenes::kIntroName));
}

TEST_F(TovikLogoScriptTest, ThePlainLogoLoadsIntroWhenItsClipHasEnded) {
    SceneManager::LoadScene(IntroScenes::kLogoName);
    Step(1);
    ASSERT_NE(engine::FindObjectOfType<LogoScript>(), nullptr);
    const int frames = StepUntil([] { return SceneManager::IsLoaded(IntroScenes::kIntroName); });
    EXPECT_NEAR(frames * kFrameDt, IntroScenes::kClipLength, 4 * kFrameDt);
    EXPECT_EQ(engine::FindObjectOfType<LogoScript>(), nullptr);
    EXPECT_FALSE(SceneManager::IsLoaded(IntroScenes::kLogoName));
}

}  // namespace
