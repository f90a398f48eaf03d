#pragma once
// The plain logo: plays its clip, then loads the scene "Intro".
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class LogoScript : public engine::Behaviour {
public:
    static constexpr const char* MainSceneName = "Intro";

    void LoadMain();
    void LateUpdate() override;

    static void describe(engine::ClassBuilder<LogoScript>& b);
};
