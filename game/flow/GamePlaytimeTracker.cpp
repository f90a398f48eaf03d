/*
 * Sums frame times while tracking is on and moves the sum into a stored total on each pause. The
 * flag, the running sum and the reference to the current tracker are shared by all instances, so
 * one object is kept across scene loads and later ones destroy themselves.
 */
#include "game/flow/GamePlaytimeTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"

namespace {

bool tracking = false;
float currentGamePlayingTime = 0.0f;
engine::Ref<GamePlaytimeTracker> instance;

}  // namespace

void GamePlaytimeTracker::StartTracker() {
    tracking = true;
    engine::Debug::Log("Time Tracker Start now!");
}

void GamePlaytimeTracker::StopTracker() {
    tracking = false;
    engine::Debug::Log("Time Tracker Stop now!");
}

bool GamePlaytimeTracker::IsTracking() {
    return tracking;
}

float GamePlaytimeTracker::CurrentGamePlayingTime() {
    return currentGamePlayingTime;
}

void GamePlaytimeTracker::Start() {
    engine::DontDestroyOnLoad(gameObject());
    // Two live trackers would each add the frame time to the same sum and count it double.
    if (GamePlaytimeTracker* live = instance.Get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void GamePlaytimeTracker::Update() {
    if (tracking)
        currentGamePlayingTime += engine::Time::deltaTime();
}

void GamePlaytimeTracker::OnApplicationPause(bool paused) {
    if (!paused)
        return;
    if (engine::PlayerPrefs::HasKey("GamePlayingTime")) {
        // The stored value is the total up to the previous pause, so only the time since then is
        // added.
        const float total = engine::PlayerPrefs::GetFloat("GamePlayingTime") + currentGamePlayingTime;
        engine::PlayerPrefs::SetFloat("GamePlayingTime", total);
        engine::PlayerPrefs::Save();
        engine::Debug::Log("Total Game Playing Time: " + std::to_string(total));
    } else {
        engine::PlayerPrefs::SetFloat("GamePlayingTime", currentGamePlayingTime);
        engine::PlayerPrefs::Save();
    }
    // Without this the next pause would add the same seconds again: 30 s, a pause, 20 s and a
    // pause store 30, then 50.
    currentGamePlayingTime = 0.0f;
}

void GamePlaytimeTracker::ResetClassState() {
    tracking = false;
    currentGamePlayingTime = 0.0f;
    instance = nullptr;
}
