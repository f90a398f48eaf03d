/*
 * Collects drawing requests in two queues and carries them out in OnHookPostRender, which the hook
 * on the camera calls. Setters such as SetTextureSize and SetStamp store the new state and raise a
 * flag; the post-render step sends flagged state to the backend first and then lets ProcessQueues
 * draw, so requests use the latest stamp and target. Restore texture and drawing bounds skip this
 * path and reach the backend at once. The drawer needs a live hook to draw, so Start and Update
 * both try to attach one to the main camera.
 */
#include "minigames/painting/NativeTextureDrawer.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "minigames/painting/NativeTextureDrawerCameraHook.h"
#include "minigames/painting/NativeTextureDrawingBackend.h"
#include "minigames/painting/SoftwareTextureDrawingBackend.h"

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using engine::Mathf::SaturatingToInt;

// The backend is chosen on first use, so a different one is best given to SetBackend before any
// other call. One that is set later has not received the stamp, target or bounds already sent to
// its predecessor.
const TextureDrawingBackendPtr& NativeTextureDrawer::backend() {
    if (!backend_) {
        if (engine::Application::isMobilePlatform())
            backend_ = std::make_shared<NativeTextureDrawingBackend>();
        else
            backend_ = std::make_shared<SoftwareTextureDrawingBackend>();
    }
    return backend_;
}

// Requests queued before this point are dropped and an earlier stamp is replaced by the clear one,
// so users of the drawer must do their setup after Start has run.
void NativeTextureDrawer::Start() {
    lineQueue.clear();
    imageQueue.clear();
    SetStamp(nullptr);
    if (engine::Camera* cam = engine::Camera::main())
        SetCamera(cam);
}

void NativeTextureDrawer::Update() {
    // Covers a scene that had no main camera at Start, and a hook that has since gone away; until
    // one is attached the queues just grow.
    if (!hook)
        if (engine::Camera* cam = engine::Camera::main())
            SetCamera(cam);
}

void NativeTextureDrawer::OnEnable() {
    // The post-render event comes from the camera's object, so disabling this component does not
    // stop it; this flag does. Requests made meanwhile stay queued and are drawn once the drawer
    // is enabled again.
    correctEnabled = true;
}

void NativeTextureDrawer::OnDisable() {
    correctEnabled = false;
}

// Shuts the backend's drawing down and then leaves the hook's event, so that a later camera render
// cannot call into a destroyed drawer.
void NativeTextureDrawer::OnDestroy() {
    enabledInNative = false;
    const TextureDrawingBackendPtr& b = backend();
    b->disableTextureDrawing();
    if (b->IsNative())
        b->clearStamp();
    SetStamp(nullptr);
    Unhook();
}

void NativeTextureDrawer::OnApplicationPause(bool paused) {
    if (paused)
        return;
    // On resume, asks the next post-render step for a new target. The native branch there is what
    // sets enabledInNative, so a drawer on the software backend is never rebound.
    if (enabled() && targetTexture && enabledInNative)
        rebindTextureOnPostRender = 1;
}

void NativeTextureDrawer::SetTextureSize(int width, int height, const Color& color, bool setDrawingTexture,
                                         engine::Texture2DPtr newTexture) {
    // Two of the four argument combinations change the target: the flag without a texture creates
    // one, and a texture without the flag is adopted. The other two keep the present target, while
    // size, clear colour and the update request are taken over in all four.
    if (setDrawingTexture && !newTexture) {
        // The old target is dropped here; whoever still holds it (a saved bus) keeps it.
        targetTexture = engine::Texture2D::Create(std::max(width, 0), std::max(height, 0),
                                                  engine::TextureFormat::ARGB32, false);
        targetTexture->SetName("NativeTextureDrawer target");
    } else if (!setDrawingTexture && newTexture) {
        targetTexture = std::move(newTexture);
    }
    useDrawingTexture = setDrawingTexture;
    clearColor = Color32::FromColor(color);
    textureWidth = width;
    textureHeight = height;
    updateTexture = true;
}

void NativeTextureDrawer::SetStamp(engine::Texture2DPtr newStamp) {
    // A null stamp turns into a single clear texel, so stamp is not null after this call and the
    // code that reads its size and pixels has something to work on.
    if (!newStamp) {
        newStamp = engine::Texture2D::Create(1, 1, engine::TextureFormat::ARGB32, false);
        newStamp->SetPixel(0, 0, Color::clear());
    }
    stamp = std::move(newStamp);
    updateStamp = true;
}

// Leaves the hook component on the camera and only stops listening to it; SetCamera, by contrast,
// also destroys the old hook.
void NativeTextureDrawer::Unhook() {
    if (NativeTextureDrawerCameraHook* h = hook.Get())
        h->OnPostRenderEvent.Remove(this, &NativeTextureDrawer::OnHookPostRender);
    hook = nullptr;
}

void NativeTextureDrawer::SetCamera(engine::Camera* cam) {
    // A destroyed component can linger for a while, as the IsDestroying test below allows for, so
    // the listener is removed first; otherwise the old hook could still trigger a drawing pass.
    if (NativeTextureDrawerCameraHook* old = hook.Get()) {
        old->OnPostRenderEvent.Remove(this, &NativeTextureDrawer::OnHookPostRender);
        engine::Destroy(old);
    }
    hook = nullptr;
    if (!cam)
        return;
    cam->gameObject()->AddComponent<NativeTextureDrawerCameraHook>();
    // The first live hook of that object; a second one removes itself.
    for (auto* h : cam->gameObject()->GetComponents<NativeTextureDrawerCameraHook>()) {
        // When the same camera is set again, the old hook may still be listed; skipping it makes
        // the new one the source of events.
        if (!h->IsDestroying()) {
            hook = h;
            break;
        }
    }
    if (NativeTextureDrawerCameraHook* h = hook.Get())
        h->OnPostRenderEvent.Add(this, &NativeTextureDrawer::OnHookPostRender);
}

void NativeTextureDrawer::SetRestoreTexture(const engine::Texture2DPtr& texture) {
    // The native library copies the bytes during the call; the rasteriser holds the texture weakly.
    backend()->setRestoreTexture(texture);
}

void NativeTextureDrawer::SetDrawingBounds(int leftBound, int bottomBound, int rightBound, int topBound) {
    // Not queued: lines and images requested earlier in the frame but not yet drawn will also meet
    // the new bounds.
    backend()->setDrawingBounds(leftBound, bottomBound, rightBound, topBound);
}

void NativeTextureDrawer::DrawLine(const Vector3& start, const Vector3& end, bool cutOut, bool drawOnEmpty,
                                   bool modifyAlpha, const Color& multiplyColorA, const Color& multiplyColorB,
                                   int cutoutTreshold) {
    InternalDrawLine(start, end, cutOut, drawOnEmpty, false, modifyAlpha, multiplyColorA, multiplyColorB,
                     true, cutoutTreshold);
}

void NativeTextureDrawer::DrawLine(const Vector3& start, const Vector3& end, bool cutOut, bool drawOnEmpty,
                                   bool modifyAlpha, int cutoutTreshold) {
    InternalDrawLine(start, end, cutOut, drawOnEmpty, false, modifyAlpha, Color::white(), Color::white(),
                     false, cutoutTreshold);
}

// Needs a restore texture in the backend, given through SetRestoreTexture; the cut-out, alpha and
// colour options are all off for such a line.
void NativeTextureDrawer::DrawRestoreLine(const Vector3& start, const Vector3& end) {
    InternalDrawLine(start, end, false, false, true, false, Color::white(), Color::white(), false, 0);
}

void NativeTextureDrawer::InternalDrawLine(Vector3 start, Vector3 end, bool cutOut, bool drawOnEmpty,
                                           bool restore, bool modifyAlpha, const Color& multiplyColorA,
                                           const Color& multiplyColorB, bool useMultiplyColor,
                                           int cutoutTreshold) {
    // The interval divides the line length below, so zero or a negative value is refused before it
    // can produce an infinite or negative stamp count.
    if (linePixelInterval <= 0) {
        engine::Debug::LogError("NativeTextureDrawer: linePixelInterval " +
                                std::to_string(linePixelInterval) + " must be at least 1; line not drawn");
        return;
    }
    // Stamp positions are bottom-left corners: move the ends so that stamps sit centred.
    const float halfW = stamp ? static_cast<float>(stamp->width()) * 0.5f : 0.0f;
    const float halfH = stamp ? static_cast<float>(stamp->height()) * 0.5f : 0.0f;
    // With a 32 by 32 stamp, a line starting at (100, 50) is stored as starting at (84, 34).
    start.x -= halfW;
    start.y -= halfH;
    end.x -= halfW;
    end.y -= halfH;
    const float distance = glm::length(end - start);
    // At an interval of 7, a line of 70 units gets 10 stamps, while one of 700 would get 100 and
    // is cut to the default limit of 20, which spreads its stamps wider. A tap of length 0 still
    // gets one.
    int numStamps = SaturatingToInt(distance / static_cast<float>(linePixelInterval));
    // The inner max keeps the upper limit at 1 or more, because std::clamp is undefined when its
    // upper bound lies below the lower one.
    numStamps = std::clamp(numStamps, 1, std::max(1, maxStampsPerLine));
    Line line;
    line.start = start;
    line.end = end;
    line.numStamps = numStamps;
    line.cutOut = cutOut;
    line.drawOnEmpty = drawOnEmpty;
    line.restore = restore;
    line.modifyAlpha = modifyAlpha;
    line.multiplyColorA = multiplyColorA;
    line.multiplyColorB = multiplyColorB;
    line.useMultiplyColor = useMultiplyColor;
    line.cutoutTreshold = cutoutTreshold;
    lineQueue.push_back(line);
}

void NativeTextureDrawer::DrawImage(const Vector2& position, engine::Texture2DPtr texture, bool drawOnEmpty,
                                    bool modifyAlpha, const Color& multiplyColor) {
    Image image;
    // The request holds the texture itself, not its pixels; they are read when the queue is
    // processed, so changes made to the texture before then appear in the drawing.
    image.texture = std::move(texture);
    image.position = position;
    image.drawOnEmpty = drawOnEmpty;
    image.modifyAlpha = modifyAlpha;
    image.useMultiplyColor = true;
    image.multiplyColor = multiplyColor;
    imageQueue.push_back(std::move(image));
}

void NativeTextureDrawer::DrawImage(const Vector2& position, engine::Texture2DPtr texture, bool drawOnEmpty,
                                    bool modifyAlpha) {
    Image image;
    image.texture = std::move(texture);
    image.position = position;
    image.drawOnEmpty = drawOnEmpty;
    image.modifyAlpha = modifyAlpha;
    imageQueue.push_back(std::move(image));
}

void NativeTextureDrawer::ReplaceDrawImage(const Vector2& position, engine::Texture2DPtr texture) {
    Image image;
    image.texture = std::move(texture);
    image.position = position;
    image.replace = true;
    // A replacing image is queued with both drawOnEmpty and modifyAlpha on, whereas the DrawImage
    // overloads leave that choice to the caller.
    image.drawOnEmpty = true;
    image.modifyAlpha = true;
    imageQueue.push_back(std::move(image));
}

void NativeTextureDrawer::CutOutImage(const Vector2& position, engine::Texture2DPtr texture) {
    Image image;
    image.texture = std::move(texture);
    image.position = position;
    image.cutout = true;
    imageQueue.push_back(std::move(image));
}

// The order of the steps matters: a rebind may exchange the target, the stamp and target must
// reach the backend before anything is drawn with them, and the queues come last.
void NativeTextureDrawer::OnHookPostRender() {
    if (!correctEnabled)
        return;
    const TextureDrawingBackendPtr& b = backend();
    // Counts passes down: the 1 set on resume reaches 0 here and rebinds in this same pass, while
    // a 3 would wait for the third. At 0 the first test fails, so the counter never goes negative.
    if (rebindTextureOnPostRender > 0 && --rebindTextureOnPostRender == 0) {
        engine::Debug::Log("Trying to rebind");
        if (targetTexture) {
            engine::Debug::Log("Rebinding on " + targetTexture->ToString());
            engine::Debug::Log("Rebinding on name " + targetTexture->name());
            targetTexture = engine::Texture2D::Create(std::max(textureWidth, 0), std::max(textureHeight, 0),
                                                      engine::TextureFormat::RGBA32, false);
            targetTexture->SetName("NativeTextureDrawer target");
            targetTexture->Apply(false, true);
            b->rebindToTexture(targetTexture);
            // Raised after the backend has been bound, so a listener that asks for GetTexture()
            // receives a target that is ready for use.
            OnNewTexture.Raise(this);
        } else {
            engine::Debug::Log("Texture changed while waiting to rebind, aborting");
        }
    }
    std::vector<uint8_t> stampBytes;
    if (updateStamp && stamp) {
        const std::vector<Color32> px = stamp->GetPixels32();
        stampBytes.reserve(px.size() * 4);
        // Flattens the pixels to four bytes each in the order r, g, b, a, whatever the stamp's own
        // format; a 64 by 64 stamp gives 16384 bytes.
        for (const Color32& c : px) stampBytes.insert(stampBytes.end(), {c.r, c.g, c.b, c.a});
    }
    if (b->IsNative()) {
        if (updateStamp && stamp)
            b->setStamp(stampBytes, stamp->width(), stamp->height());
        if (updateTexture && targetTexture) {
            engine::Debug::Log("updateTexture on " + targetTexture->ToString());
            engine::Debug::Log("updateTexture on name " + targetTexture->name() + " " +
                               std::to_string(targetTexture->width()) + "x" +
                               std::to_string(targetTexture->height()));
            // The second argument of Apply gives up the readable copy after the upload. A target
            // that comes round again therefore fails isReadable and is not uploaded over what has
            // been drawn on it.
            if (targetTexture->isReadable() && targetTexture->Apply(false, true))
                engine::Debug::Log("updateTexture targetTexture applied ");
            else
                engine::Debug::Log("updateTexture targetTexture was already applied ");
            // Set for an adopted texture as well as for one created here, so both are rebound
            // after a resume.
            enabledInNative = true;
            if (useDrawingTexture)
                b->enableTextureDrawing(targetTexture, textureWidth, textureHeight, clearColor.r,
                                        clearColor.g, clearColor.b, clearColor.a);
            engine::Debug::Log("updateTexture enabled in native");
        }
    } else {
        if (updateStamp && stamp)
            b->setStamp(stampBytes, stamp->width(), stamp->height());
        if (updateTexture && useDrawingTexture && targetTexture)
            b->enableTextureDrawing(targetTexture, textureWidth, textureHeight, clearColor.r, clearColor.g,
                                    clearColor.b, clearColor.a);
    }
    // Both requests are used up by this pass; SetTextureSize and SetStamp raise them again.
    updateStamp = false;
    updateTexture = false;
    // Code that reads the count while the queues are being processed sees 0 rather than the
    // previous pass's result.
    lastClearedPixels = 0;
    lastClearedPixels = ProcessQueues();
}

// Empties both queues through the backend and returns the sum of what drawCutOutLine reports;
// images add nothing to it, even those that cut out.
int NativeTextureDrawer::ProcessQueues() {
    const TextureDrawingBackendPtr& b = backend();
    const bool native = b->IsNative();
    int cleared = 0;
    // Requests made by the backend's callees during processing wait for the next frame.
    std::deque<Line> lines;
    lines.swap(lineQueue);
    std::deque<Image> images;
    images.swap(imageQueue);
    for (const Line& l : lines) {
        // Saturating keeps a coordinate far outside the int range at its limit, where a plain cast
        // would be undefined.
        const int sx = SaturatingToInt(l.start.x), sy = SaturatingToInt(l.start.y);
        const int ex = SaturatingToInt(l.end.x), ey = SaturatingToInt(l.end.y);
        const int n = native ? l.numStamps : std::max(1, l.numStamps);
        // Cutting out takes precedence: a line with both cutOut and restore set is not restored.
        if (l.cutOut) {
            cleared += b->drawCutOutLine(sx, sy, ex, ey, n, l.cutoutTreshold);
        } else if (l.restore) {
            b->drawRestoreLine(sx, sy, ex, ey, n);
        } else if (native) {
            // The library takes 8-bit colours.
            b->drawLine(sx, sy, ex, ey, n, l.drawOnEmpty, l.modifyAlpha,
                        Color32::FromColor(l.multiplyColorA).ToColor(),
                        Color32::FromColor(l.multiplyColorB).ToColor(), l.useMultiplyColor);
        } else {
            // The software backend receives the colours as floats, without the rounding to 8 bits.
            b->drawLine(sx, sy, ex, ey, n, l.drawOnEmpty, l.modifyAlpha, l.multiplyColorA, l.multiplyColorB,
                        l.useMultiplyColor);
        }
    }
    // Images keep their request order but follow all the lines, so an image can cover a line that
    // was requested after it in the same frame.
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& img = images[i];
        // An empty request is passed over with a warning, as reading its pixels would dereference
        // null; the images after it are still drawn.
        if (!img.texture) {
            engine::Debug::LogWarning("NativeTextureDrawer: image request without a texture skipped");
            continue;
        }
        const std::vector<Color32> px = img.texture->GetPixels32();
        const int x = SaturatingToInt(img.position.x), y = SaturatingToInt(img.position.y);
        const bool last = i + 1 == images.size();
        if (native)
            b->drawImage(px, x, y, img.texture->width(), img.texture->height(), img.replace, img.drawOnEmpty,
                         img.modifyAlpha, false, Color::white(), false, img.cutout);
        else
            b->drawImage(px, x, y, img.texture->width(), img.texture->height(), img.replace, img.drawOnEmpty,
                         img.modifyAlpha, last, img.multiplyColor, img.useMultiplyColor, img.cutout);
    }
    return cleared;
}
