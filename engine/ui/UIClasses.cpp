/*
 * Enters the user interface component types in the class registry, pairing each one with its
 * direct base class and the name it is registered under. The bases declared alongside these types
 * go in ahead of the types that derive from them.
 */
#include "engine/ui/UIClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUIClasses() {
    ClassRegistry::Register<RectTransform, Component>("RectTransform");
    ClassRegistry::Register<Canvas, Behaviour>("Canvas");
    ClassRegistry::Register<CanvasScaler, Behaviour>("CanvasScaler");
    ClassRegistry::Register<CanvasGroup, Behaviour>("CanvasGroup");
    // Graphic comes before Image and Text, which name it as their base; Selectable below likewise
    // precedes Button and Toggle.
    ClassRegistry::Register<Graphic, Behaviour>("Graphic");
    ClassRegistry::Register<Image, Graphic>("Image");
    ClassRegistry::Register<Text, Graphic>("Text");
    ClassRegistry::Register<Selectable, Behaviour>("Selectable");
    ClassRegistry::Register<Button, Selectable>("Button");
    ClassRegistry::Register<Toggle, Selectable>("Toggle");
    ClassRegistry::Register<VerticalLayoutGroup, Behaviour>("VerticalLayoutGroup");
    ClassRegistry::Register<EventSystem, Behaviour>("EventSystem");
}

}  // namespace engine
