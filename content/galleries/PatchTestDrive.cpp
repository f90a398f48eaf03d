/*
 * Builds the ordinary driving scene first, then adds one object carrying the patch tester, already
 * set to execute, and the game tester.
 */
#include "content/galleries/PatchTestDrive.h"

#include "content/driving/DrivingScene.h"
#include "engine/core/GameObject.h"
#include "game/road/PatchTester.h"

namespace content {

void PatchTestDrive::Build() {
    DrivingScene::Build();
    engine::GameObject* tester = engine::GameObject::Create("PatchTester");
    tester->AddComponent<PatchTester>()->execute = true;
    tester->AddComponent<DrivingGameTester>();
}

}  // namespace content
