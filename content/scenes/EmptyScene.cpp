#include "content/scenes/EmptyScene.h"

// The scene has no content; the file keeps one builder per scene, as the others.
