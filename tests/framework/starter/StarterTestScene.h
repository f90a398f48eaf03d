/*
 * Assembles the starter scene object by object and supplies a fixture that loads it, steps frames
 * and reads its progress from captured log lines. SetUp registers the build functions under scene
 * names, so loading a scene by name runs them. Video goes through a scripted decoder whose script
 * is static and is reset for every test. Changes to the script, the clip path or a platform
 * service belong after SetUp and before LoadStarter.
 */
#pragma once
// A starter scene like the build's, made in the test, with the next scene "Next" after it.
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkClasses.h"
#include "framework/starter/TovStarter.h"
#include "framework/starter/TovStarterLogHelper.h"
#include "platform/video/ScriptedVideoDecoder.h"
#include "platform/video/VideoPlayer.h"
#include "tests/testing/WorldFixture.h"

namespace starter_test {

using namespace Tov::Starter2;

// Read when BuildStarter runs, so a new path has no effect on a scene already built. Being inline,
// it is one variable shared by all sources that include this header.
inline std::string g_clipPath = "scripted.mp4";

// The fader does not get its image from the sibling component by itself here; the reference is set
// by hand.
inline TovStarterFader* Fader(const char* name, engine::Transform* parent) {
    auto* o = engine::GameObject::Create(name, parent);
    o->AddComponent<engine::RectTransform>();
    auto* image = o->AddComponent<engine::Image>();
    auto* fader = o->AddComponent<TovStarterFader>();
    fader->image = image;
    return fader;
}

// Builds the parts first and connects them by pointer, with the starter itself added last, when
// everything it refers to exists. It keeps no state of its own, so it can be registered under a
// second scene name to produce a duplicate starter.
inline void BuildStarter() {
    auto* eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    TovStarterFader* background = Fader("Background", canvasObject->transform());
    TovStarterFader* english = Fader("LogoEnglish", canvasObject->transform());
    TovStarterFader* chinese = Fader("LogoChinese", canvasObject->transform());

    auto* camera = engine::GameObject::Create("VideoCamera")->AddComponent<engine::Camera>();
    auto* videoObject = engine::GameObject::Create("VideoPlayer");
    auto* videoPlayer = videoObject->AddComponent<platform::VideoPlayer>();
    // Keeps the source from starting by itself when the scene loads.
    videoObject->AddComponent<engine::AudioSource>()->playOnAwake = false;

    auto* root = engine::GameObject::Create("TovStarter");
    auto* listener = root->AddComponent<engine::AudioListener>();
    auto* stepsObject = engine::GameObject::Create("PlatformSteps", root->transform());
    auto* platformSteps = stepsObject->AddComponent<TovStarterBuildPlatformSteps>();
    platformSteps->googleOBBDownloadHandler = stepsObject->AddComponent<GoogleOBBHandler>();
    auto* playerObject = engine::GameObject::Create("Player", root->transform());
    auto* player = playerObject->AddComponent<TovStarterPlayer>();
    auto* logo = playerObject->AddComponent<TovStarterLogo>();
    logo->faderEnglish = english;
    logo->faderChinese = chinese;
    auto* video = playerObject->AddComponent<TovStarterVideo>();
    video->videoCamera = camera;
    video->videoPlayer = videoPlayer;
    // Both languages use the same path; the clip's name is what tells them apart.
    video->videoClipEnglish =
        std::make_shared<platform::VideoClip>(platform::VideoClip{"english", g_clipPath});
    video->videoClipChinese =
        std::make_shared<platform::VideoClip>(platform::VideoClip{"chinese", g_clipPath});
    player->logo = logo;
    player->video = video;
    auto* starter = root->AddComponent<TovStarter>();
    starter->eventSystem = eventSystem;
    starter->audioListener = listener;
    starter->player = player;
    starter->backgroundFader = background;
    starter->buildPlatformSteps = platformSteps;
}

inline void BuildNext() {
    engine::GameObject::Create("NextMarker");
}

class StarterTest : public WorldTest {
protected:
    void SetUp() override {
        RegisterFrameworkClasses();
        engine::SceneManager::AddToBuild("TovStarter", &BuildStarter);
        engine::SceneManager::AddToBuild("Next", &BuildNext);
        platform::VideoPlayer::SetDecoderFactory(&platform::ScriptedVideoDecoder::Make);
        // The script is static, so changes made by an earlier test would otherwise carry over into
        // this one.
        Script() = platform::ScriptedVideoDecoder::Script{};
        Script().length = 2.0;
        // Comes last, so lines logged during the setup are not counted by the tests.
        engine::Debug::ClearCapture();
    }
    static platform::ScriptedVideoDecoder::Script& Script() {
        return platform::ScriptedVideoDecoder::NextScript();
    }

    void LoadStarter() {
        engine::SceneManager::LoadScene("TovStarter");
        Step(2);  // the load with every Awake, then the Starts
    }
    // Steps until a log line holding `text` appears; the simulated seconds it took, or -1.
    float StepUntilLog(const std::string& text, float limit = 30.0f) {
        // The log is searched before the first step, so a line that is already there gives 0 and
        // one that appears in the third step gives three times kFrameDt. Lines from before the
        // call count too, so wait for a text that has not been logged yet.
        float elapsed = 0;
        while (elapsed < limit) {
            if (Count(text) > 0)
                return elapsed;
            Step(1);
            elapsed += kFrameDt;
        }
        return -1;
    }
    // Counts entries containing the text anywhere, with case respected. An entry that holds it
    // twice still counts once.
    static int Count(const std::string& text) {
        int n = 0;
        for (const auto& e : engine::Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                ++n;
        return n;
    }
    // Keeps the starter's own lines, in order and without their tag. Searching backwards from
    // position 0 can match only at the start, so a line that mentions the tag further on is left
    // out.
    static std::vector<std::string> StarterLines() {
        std::vector<std::string> out;
        const std::string tag = TovStarterLogHelper::LogTag + ": ";
        for (const auto& e : engine::Debug::Captured())
            if (e.message.rfind(tag, 0) == 0)
                out.push_back(e.message.substr(tag.size()));
        return out;
    }
    // Looks the object up anew on every call, so the result is null once the scene holding it is
    // gone.
    static TovStarterVideo* Video() { return engine::FindObjectOfType<TovStarterVideo>(); }
    static platform::VideoPlayer* Player() { return engine::FindObjectOfType<platform::VideoPlayer>(); }
};

}  // namespace starter_test
