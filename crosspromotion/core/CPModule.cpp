/*
 * Gives each page its start-up and its open flag. Start lets the orientation controller choose the
 * canvas and tweener, registers for the images and then reports to the manager. An override of
 * Start or OnDestroy has to call the base version, or the page is not reported or not
 * unregistered.
 */
#include "crosspromotion/core/CPModule.h"

#include "crosspromotion/core/CPHelper.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPOrientationController.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "engine/ui/Canvas.h"

namespace Tov::CrossPromotion {

void CPModule::OnOpenModule() {
    isOpen = CPHelper::SingleInputCheck();
}

void CPModule::OnCloseModule() {
    isOpen = false;
}

std::string CPModule::ScreenSource() const {
    return std::string("page.") + CPModuleTypeName(ModuleType());
}

void CPModule::RegisterCameraToCanvas() {
    if (engine::Canvas* c = canvas.Get())
        c->worldCamera = CPManager::GetCPCamera();
}

void CPModule::InitializeModuleOrientation() {
    cpOrientationController = GetComponent<CPOrientationController>();
    if (CPOrientationController* controller = cpOrientationController.Get())
        controller->Initialize();
}

CPTweenerInOut* CPModule::Tweener() const {
    return cpTweener.Get();
}

void CPModule::Start() {
    // Reported from Start, when every object of the page scene exists.
    if (reported)
        return;
    reported = true;
    InitializeModuleOrientation();
    RegisterForOnLoadedBackendImagesLoaded();
    // Must stay last: the final page's report runs the manager's InitializeModules inside this
    // call, so canvas and tweener have to be set by now.
    if (CPManager* manager = CPManager::Instance())
        manager->OnModuleLoaded(this);
}

void CPModule::OnDestroy() {
    UnregisterForOnLoadedBackendImagesLoaded();
}

}  // namespace Tov::CrossPromotion
