#pragma once
// Scenes: a build list of named builders, single and additive loads, async
// operations that complete on a later frame, unloads and their events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

struct Scene {
    int handle = 0;  // 0: not a valid scene
    bool IsValid() const;
    std::string name() const;
    int buildIndex() const;
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene&) const = default;
};

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

private:
    friend class World;
    bool done_ = false;
    float progress_ = 0;
};

// Builds a scene's content: creates objects, adds components and sets fields, in
// the order a scene file would hold them.
using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    // The build list, in build-index order.
    static void AddToBuild(const std::string& name, SceneBuilder builder);
    static int sceneCountInBuildSettings();
    static std::string NameOfBuildIndex(int index);

    // Queued to the end of the frame, as the engine does. An unknown name logs an error.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Completes on a later frame; nullptr (and an error line) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int index);
    static Scene GetSceneAt(int index);  // loaded scenes in load order
    static int sceneCount();
    static bool IsLoaded(const std::string& name);
    // A load or unload has been asked for and has not completed yet (the engine's
    // "is a level loading" flag, polled by the scene-change overlay).
    static bool isLoadingScene();

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace engine
