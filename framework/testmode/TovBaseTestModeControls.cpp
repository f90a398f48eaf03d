#include "framework/testmode/TovBaseTestModeControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/UIBuilder.h"

namespace Tov::Base::TestMode::Services {

void TovBaseTestModeControls::Initialize() {
    DisableControls(true);
}

void TovBaseTestModeControls::EnableControls() {
    gameObject()->SetActive(true);
}

void TovBaseTestModeControls::DisableControls(bool immediately) {
    if (immediately || !gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    StartCoroutine(HideRoutine());
}

engine::Routine TovBaseTestModeControls::HideRoutine() {
    co_await engine::Seconds{0.3f};
    gameObject()->SetActive(false);
}

void TovBaseTestModeControls::DisplayTestMode(const TovBaseTestModeData& data) {
    shownTestModeEnabled = data.IsTestModeEnabled();
    shownTier = data.TestModeTierType();
}

void RegisterTovBaseTestModeControlsTemplate() {
    engine::Templates::Register(TovBaseTestModeControls::ResourceName, [] {
        engine::GameObject* root = engine::UIBuilder::OverlayCanvas(TovBaseTestModeControls::ResourceName, 900);
        root->AddComponent<TovBaseTestModeControls>();
        return root;
    });
}

}  // namespace Tov::Base::TestMode::Services
