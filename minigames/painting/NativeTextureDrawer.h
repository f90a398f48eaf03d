/*
 * Offers a deferred drawing surface: callers choose a target with SetTextureSize and a stamp with
 * SetStamp, then queue lines and images in target coordinates. The setters raise updateTexture and
 * updateStamp, and OnHookPostRender passes the changes on before it empties the queues. Results
 * are therefore available after the camera has rendered, through GetTexture and
 * GetLastAmountClearedPixels, and not straight after a draw call.
 */
#pragma once
// Owns a painting surface's target texture and draws into it: stamp lines, restore
// lines, cut-out lines and images are queued during the frame and drawn after the
// hooked camera has rendered, lines first, through a drawing backend (the software
// rasteriser here; the native library on phones, which this build lacks).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"
#include "minigames/painting/TextureDrawingBackend.h"

namespace engine {
class Camera;
}
class NativeTextureDrawerCameraHook;

class NativeTextureDrawer : public engine::Behaviour {
public:
    // One queued stamp line. Its ends are already shifted by half a stamp, so they differ from the
    // points the caller passed in.
    struct Line {
        engine::Vector3 start{0};
        engine::Vector3 end{0};
        int numStamps = 0;
        bool cutOut = false;
        bool drawOnEmpty = false;
        bool restore = false;
        bool modifyAlpha = false;
        engine::Color multiplyColorA = engine::Color::white();
        engine::Color multiplyColorB = engine::Color::white();
        bool useMultiplyColor = false;
        int cutoutTreshold = 0;
    };
    // One queued image; each draw method sets just the options that differ from these defaults.
    // The multiply colour is meant to count only when useMultiplyColor is on.
    struct Image {
        engine::Texture2DPtr texture;
        engine::Vector2 position{0, 0};
        bool replace = false;
        bool drawOnEmpty = false;
        bool modifyAlpha = false;
        bool useMultiplyColor = false;
        engine::Color multiplyColor{0, 0, 0, 0};
        bool cutout = false;
    };

    // Raised when a rebind has replaced targetTexture; SetTextureSize changes the target without
    // raising it.
    engine::Event<NativeTextureDrawer*> OnNewTexture;
    engine::Texture2DPtr stamp;
    // The size last given to SetTextureSize, kept because a rebind creates its new target from it.
    int textureWidth = 1;
    int textureHeight = 1;
    engine::Color32 clearColor{0, 0, 0, 0};
    engine::Ref<NativeTextureDrawerCameraHook> hook;
    std::deque<Line> lineQueue;
    std::deque<Image> imageQueue;
    int lastClearedPixels = 0;
    bool updateTexture = true;
    bool updateStamp = true;
    // Can be exchanged after the application resumes, so code that keeps the result of GetTexture
    // must fetch it again on OnNewTexture.
    engine::Texture2DPtr targetTexture;
    bool correctEnabled = false;
    int linePixelInterval = 7;
    // With the defaults the cap is reached at 20 times 7, or 140 units; the stamps of longer lines
    // lie further apart than linePixelInterval.
    int maxStampsPerLine = 20;
    // Number of post-render passes until the target is rebound; 0 means that no rebind is waiting.
    int rebindTextureOnPostRender = 0;
    bool enabledInNative = false;
    // The setDrawingTexture value of the last SetTextureSize call; the target is handed to
    // enableTextureDrawing only while this is true.
    bool useDrawingTexture = true;

    void SetTextureSize(int width, int height, const engine::Color& clearColor, bool setDrawingTexture,
                        engine::Texture2DPtr newTexture = nullptr);
    void SetStamp(engine::Texture2DPtr stamp);
    void SetCamera(engine::Camera* cam);
    void SetRestoreTexture(const engine::Texture2DPtr& texture);
    void SetDrawingBounds(int leftBound, int bottomBound, int rightBound, int topBound);

    void DrawLine(const engine::Vector3& start, const engine::Vector3& end, bool cutOut, bool drawOnEmpty,
                  bool modifyAlpha, const engine::Color& multiplyColorA, const engine::Color& multiplyColorB,
                  int cutoutTreshold);
    void DrawLine(const engine::Vector3& start, const engine::Vector3& end, bool cutOut, bool drawOnEmpty,
                  bool modifyAlpha, int cutoutTreshold);
    void DrawRestoreLine(const engine::Vector3& start, const engine::Vector3& end);
    void DrawImage(const engine::Vector2& position, engine::Texture2DPtr texture, bool drawOnEmpty,
                   bool modifyAlpha, const engine::Color& multiplyColor);
    void DrawImage(const engine::Vector2& position, engine::Texture2DPtr texture, bool drawOnEmpty,
                   bool modifyAlpha);
    void ReplaceDrawImage(const engine::Vector2& position, engine::Texture2DPtr texture);
    void CutOutImage(const engine::Vector2& position, engine::Texture2DPtr texture);

    // Covers the cut-out lines of the latest pass alone. The next pass overwrites it, with 0 if it
    // draws no such line, so read it once per frame to miss nothing.
    int GetLastAmountClearedPixels() const { return lastClearedPixels; }
    engine::Texture2DPtr GetTexture() const { return targetTexture; }

    // The backend the drawer works through; chosen by platform when none was set
    // (the native bridge on Android and iPhone, else the software rasteriser).
    void SetBackend(TextureDrawingBackendPtr backend) { backend_ = std::move(backend); }
    const TextureDrawingBackendPtr& backend();

    // The post-render step (public for the hook's event and for tests).
    void OnHookPostRender();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static void describe(engine::ClassBuilder<NativeTextureDrawer>&) {}

private:
    void InternalDrawLine(engine::Vector3 start, engine::Vector3 end, bool cutOut, bool drawOnEmpty,
                          bool restore, bool modifyAlpha, const engine::Color& multiplyColorA,
                          const engine::Color& multiplyColorB, bool useMultiplyColor, int cutoutTreshold);
    int ProcessQueues();
    void Unhook();

    TextureDrawingBackendPtr backend_;
};
