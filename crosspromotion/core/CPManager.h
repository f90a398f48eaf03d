#pragma once
// The module's manager in "CPMain": writes the module versions, waits for the language
// tables, loads the page scenes and, once every page has reported, initialises them and
// announces the module to the framework.
#include <vector>

#include "crosspromotion/core/CPTypes.h"
#include "crosspromotion/core/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
}

namespace Tov::CrossPromotion {

class CPModule;

class CPManager : public engine::Behaviour, public IInitializable {
public:
    // A page scene that has not reported after this long (real time) no longer holds the
    // module's announcement back.
    static constexpr float PagesLoadTimeout = 10.0f;

    engine::Ref<engine::Camera> cpCamera;

    static CPManager* Instance();
    static engine::Camera* GetCPCamera();
    static bool IsModuleLanguageLoaded();
    static bool IsAllModuleLoaded();
    static bool IsRequestedToBeAnimateIn();
    static void SetIsRequestedToBeAnimateIn(bool value);

    const std::vector<engine::Ref<CPModule>>& CPModuleList() const { return cpModulesList; }
    std::vector<CPModule*> LiveModules() const;
    CPModule* FindModule(CPModuleType type) const;

    void Initialize() override;
    void OnModuleLoaded(CPModule* module);
    void ShowHideCrossPromotion(CrossPromotionStatus status);

    void Awake() override;
    void OnDestroy() override;

private:
    void UseDevelopmentBackend();
    void LoadModule(CPModuleType type);
    void InitializeModules();
    engine::Routine PagesTimeout();

    CrossPromotionStatus crossPromotionStatus = CrossPromotionStatus::Show;
    bool isAllModuleLoaded = false;
    bool isModuleLanguageLoaded = false;
    int modulesToLoadCount = 0;
    std::vector<engine::Ref<CPModule>> cpModulesList;
};

}  // namespace Tov::CrossPromotion
