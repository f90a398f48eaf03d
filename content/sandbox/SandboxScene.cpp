/*
 * Fills the scene being built with a fixed set of objects. The camera comes first and looks at a
 * point just above the middle of the ground; the boxes after it need no links to each other, since
 * Spin and DragMe work on the object they are added to. SandboxScene holds no state, so what Build
 * makes is left to the scene.
 */
#include "content/sandbox/SandboxScene.h"

#include "content/sandbox/DragMe.h"
#include "content/sandbox/Spin.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"

namespace content {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector3;

void SandboxScene::Build() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    // The tag marks this as the main camera, the one DragMe casts its rays from.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.45f, 0.65f, 0.9f, 1);
    camera->fieldOfView = 60;
    cameraObject->transform()->SetPosition({0, 4, -8});
    cameraObject->transform()->LookAt(Vector3(0, 0.5f, 0));
    cameraObject->AddComponent<engine::AudioListener>();

    engine::GameObject* ground =
        engine::CreatePrimitive(PrimitiveType::Plane, Color(0.35f, 0.6f, 0.3f), "Ground");
    ground->transform()->SetPosition({0, 0, 0});
    ground->transform()->SetLocalScale({2, 1, 2});

    engine::GameObject* red =
        engine::CreatePrimitive(PrimitiveType::Cube, Color(0.9f, 0.15f, 0.1f), "Red Box");
    // Half the cube's height of 1, so it stands on the ground at y = 0.
    red->transform()->SetPosition({-2.5f, 0.5f, 1});

    engine::GameObject* blue =
        engine::CreatePrimitive(PrimitiveType::Cube, Color(0.1f, 0.3f, 0.9f), "Blue Box");
    blue->transform()->SetPosition({2.5f, 0.5f, 1});

    engine::GameObject* spinner =
        engine::CreatePrimitive(PrimitiveType::Cube, Color(0.2f, 0.8f, 0.3f), "Spinner");
    spinner->transform()->SetPosition({0, 1, 3});
    // 1.5 high with its centre at 1, so it turns 0.25 above the ground.
    spinner->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    spinner->AddComponent<Spin>()->degreesPerSecond = 30;

    engine::GameObject* box = engine::CreatePrimitive(PrimitiveType::Cube, Color(0.95f, 0.8f, 0.1f), "Box");
    box->transform()->SetPosition({0, 0.5f, -1.5f});
    box->AddComponent<DragMe>();
}

}  // namespace content
