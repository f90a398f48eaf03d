#pragma once
// The menu's back key: quits the application, unless a scene change runs or a framework
// screen covers the menu.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class SplashBackButton : public engine::Behaviour {
public:
    void Update() override;

    static void describe(engine::ClassBuilder<SplashBackButton>&) {}
};
