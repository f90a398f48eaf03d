#pragma once
// Small drivers of the toolkit galleries: they stand in for the scene wiring a game would
// bring (advancing steps, switching languages), so each piece can be seen working.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace content {

// On a step object: answers the step messages and completes its step two seconds after it
// started, so the sequencer walks through every camera.
class GalleryStepper : public engine::Behaviour {
public:
    void PrepareStep() {}
    void StartStep();
    void Next();
    static void describe(engine::ClassBuilder<GalleryStepper>& b);
};

// Loads the language table in English, then German, every three seconds.
class GalleryLanguageSwitcher : public engine::Behaviour {
public:
    void Start() override;
    void Switch();
    static void describe(engine::ClassBuilder<GalleryLanguageSwitcher>& b);

private:
    bool german_ = false;
};

}  // namespace content
