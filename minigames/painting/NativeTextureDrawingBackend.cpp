/*
 * Stands in for drawing with bookkeeping alone. Each override ignores its arguments and passes its
 * own name to NotSupported, which keeps the failure count and the set of names already logged.
 * Both belong to the object, so a new backend starts at zero and logs each name again.
 */
#include "minigames/painting/NativeTextureDrawingBackend.h"

#include "engine/core/Log.h"

void NativeTextureDrawingBackend::NotSupported(const char* function) {
    // Counted before the once-only check, so repeats still show in failedCalls(): three drawLine
    // calls give a count of 3 and one log line.
    ++failedCalls_;
    // Once per function: the drawer calls some of them every frame.
    if (reported_.insert(function).second)
        engine::Debug::LogError(
            std::string("NativeTextureDrawer: ") + function +
            " is not supported: the native library androidtexturedrawing is not available");
}

void NativeTextureDrawingBackend::enableTextureDrawing(const engine::Texture2DPtr&, int, int, uint8_t,
                                                       uint8_t, uint8_t, uint8_t) {
    NotSupported("enableTextureDrawing");
}
void NativeTextureDrawingBackend::disableTextureDrawing() {
    NotSupported("disableTextureDrawing");
}
void NativeTextureDrawingBackend::setStamp(const std::vector<uint8_t>&, int, int) {
    NotSupported("setStamp");
}
void NativeTextureDrawingBackend::clearStamp() {
    NotSupported("clearStamp");
}
void NativeTextureDrawingBackend::drawLine(int, int, int, int, int, bool, bool, const engine::Color&,
                                           const engine::Color&, bool) {
    NotSupported("drawLine");
}
void NativeTextureDrawingBackend::drawRestoreLine(int, int, int, int, int) {
    NotSupported("drawRestoreLine");
}
int NativeTextureDrawingBackend::drawCutOutLine(int, int, int, int, int, int) {
    NotSupported("drawCutOutLine");
    // Nothing was drawn, so no pixels were cleared. A caller can't tell this result from a line
    // that found nothing to clear.
    return 0;
}
void NativeTextureDrawingBackend::drawImage(const std::vector<engine::Color32>&, int, int, int, int, bool,
                                            bool, bool, bool, const engine::Color&, bool, bool) {
    NotSupported("drawImage");
}
void NativeTextureDrawingBackend::setRestoreTexture(const engine::Texture2DPtr&) {
    NotSupported("setRestoreTexture");
}
void NativeTextureDrawingBackend::setDrawingBounds(int, int, int, int) {
    NotSupported("setDrawingBounds");
}
void NativeTextureDrawingBackend::rebindToTexture(const engine::Texture2DPtr&) {
    NotSupported("rebindToTexture");
}
