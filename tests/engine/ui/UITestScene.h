/*
 * Gives each UI test a fresh world that already holds a canvas and an event system. SetUp fixes
 * the platform and the screen size before it creates objects, and the Make helpers then hang
 * rectangles or graphics under a parent such as root().
 */
#pragma once
// A world with an 800 x 600 screen, an overlay canvas and an event system.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIClasses.h"

namespace engine::testing_ui {

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        Application::SetPlatform(Application::Platform::Desktop);
        // Done before the first AddComponent below, so the UI classes are registered when
        // components are created.
        RegisterUIClasses();
        Screen::SetResolution(800, 600);
        canvas = MakeCanvas("Canvas");
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    Canvas* MakeCanvas(const std::string& name) {
        auto* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        return go->AddComponent<Canvas>();
    }

    // A rectangle centred on its anchors at `position` with that size.
    RectTransform* MakeRect(const std::string& name, Transform* parent, const Vector2& position,
                            const Vector2& size) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    // Sizes and places the rectangle through MakeRect first, then adds T to the same game object,
    // so T starts with its final rectangle.
    template <class T>
    T* MakeGraphic(const std::string& name, Transform* parent, const Vector2& position, const Vector2& size) {
        return MakeRect(name, parent, position, size)->gameObject()->template AddComponent<T>();
    }

    Transform* root() { return canvas->transform(); }

    // Built with the fixture, so it exists before SetUp creates objects.
    World world;
    // Null until SetUp has run; the fixture never deletes it.
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace engine::testing_ui
