#pragma once
// Base of every page: created with its page scene, it reports to the manager, which
// initialises all pages once each has reported.
#include "crosspromotion/core/CPTypes.h"
#include "crosspromotion/core/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
}

namespace Tov::CrossPromotion {

class CPOrientationController;
class CPTweenerInOut;

class CPModule : public engine::Behaviour, public IInitializable {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<CPTweenerInOut> cpTweener;  // the teaser's; may be absent
    bool canBeShow = false;
    engine::Ref<CPOrientationController> cpOrientationController;  // taken from the page's own object

    void Initialize() override = 0;
    virtual void FillVisualizersWithCPData() {}
    virtual CPModuleType ModuleType() const = 0;
    virtual void RegisterForOnLoadedBackendImagesLoaded() = 0;
    virtual void UnregisterForOnLoadedBackendImagesLoaded() = 0;
    virtual void CheckIfModuleCanBeShow() {}
    virtual void OnOpenModule();
    virtual void OnCloseModule();

    bool IsOpen() const { return isOpen; }
    void RegisterCameraToCanvas();
    void InitializeModuleOrientation();
    CPTweenerInOut* Tweener() const;

    void Start() override;
    void OnDestroy() override;

protected:
    // The base open step: refused (left closed) while two or more fingers touch.
    bool isOpen = false;
    // Name of this page's on-screen reason.
    std::string ScreenSource() const;

private:
    bool reported = false;
};

}  // namespace Tov::CrossPromotion
