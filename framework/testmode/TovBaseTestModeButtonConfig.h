/*
 * Passes a button's look around as a plain value, apart from any live image or text component,
 * with a pair of such looks bundled for a button that switches between two states.
 */
#pragma once
// A test-mode button's look: its text and image colour. Only the setter interface changes it.
#include <string>

#include "engine/math/Math.h"

namespace Tov::Base::TestMode::Services {

class ITovBaseTestModeButtonConfigSetter {
public:
    virtual ~ITovBaseTestModeButtonConfigSetter() = default;
    virtual void SetButtonText(const std::string& text) = 0;
    virtual void SetButtonColor(const engine::Color& color) = 0;
};

class TovBaseTestModeButtonConfig : public ITovBaseTestModeButtonConfigSetter {
public:
    TovBaseTestModeButtonConfig() = default;
    TovBaseTestModeButtonConfig(std::string text, const engine::Color& color)
        : buttonText(std::move(text)), buttonColor(color) {}

    // Both accessors return references into this object, so a caller must copy what has to outlive
    // it.
    const std::string& ButtonText() const { return buttonText; }
    const engine::Color& ButtonColor() const { return buttonColor; }

    void SetButtonText(const std::string& text) override { buttonText = text; }
    void SetButtonColor(const engine::Color& color) override { buttonColor = color; }

private:
    std::string buttonText;
    // A default-built look is white with an empty text until the setters run.
    engine::Color buttonColor = engine::Color::white();
};

// The toggle button's looks for test mode on and off.
struct TovBaseTestModeButtonSettings {
    // The panel's template assigns both looks directly; the accessors below only read them.
    TovBaseTestModeButtonConfig enabledButtonConfig;
    TovBaseTestModeButtonConfig disabledButtonConfig;
    const TovBaseTestModeButtonConfig& EnabledButtonConfig() const { return enabledButtonConfig; }
    const TovBaseTestModeButtonConfig& DisabledButtonConfig() const { return disabledButtonConfig; }
};

}  // namespace Tov::Base::TestMode::Services
