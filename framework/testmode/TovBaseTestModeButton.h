#pragma once
// A button of the test-mode panel that can also be dragged (the panel moves with it).
// Drag events are ignored while the developer console is open and maximised.
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "framework/core/ITovBaseInitializable.h"
#include "framework/testmode/TovBaseTestModeButtonConfig.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Tov::Base::TestMode::Services {

class TovBaseTestModeButton : public engine::Button,
                              public ITovBaseInitializable,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
public:
    using OnComplete = std::function<void()>;

    engine::Event<engine::PointerEventData&> OnButtonBeginDrag;
    engine::Event<engine::PointerEventData&> OnButtonDrag;
    engine::Event<engine::PointerEventData&> OnButtonEndDrag;

    bool IsDragged() const { return isDragged; }

    void Initialize() override;
    void ApplyConfig(const TovBaseTestModeButtonConfig& config);
    TovBaseTestModeButtonConfig GetConfig() const;
    void ToggleButtonInstantly(bool animatedIn);
    void AnimateButton(bool animateIn, float duration, OnComplete onComplete = {});
    void TryStopButtonTweens();
    void ToggleAlpha(bool isTransparent);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    bool isDragged = false;
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Text> buttonText;
};

}  // namespace Tov::Base::TestMode::Services
