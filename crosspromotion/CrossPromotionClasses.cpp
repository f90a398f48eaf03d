/*
 * Registers the cross-promotion module's component classes with the engine's class registry, each
 * under a text name and with its base class. After the classes come the loading overlay's template
 * and the loader's own registration, so both find the classes already known.
 */
#include "crosspromotion/CrossPromotionClasses.h"

#include "crosspromotion/aboutus/CPAboutUsDataManager.h"
#include "crosspromotion/aboutus/CPAboutUsManager.h"
#include "crosspromotion/core/CPInvokeHelper.h"
#include "crosspromotion/core/CPOrientationController.h"
#include "crosspromotion/core/TovBaseLanguageTextSnippetCrossPromotion.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "crosspromotion/data/CPDataManager.h"
#include "crosspromotion/pages/CPNewsManager.h"
#include "crosspromotion/pages/CPPageDataManagers.h"
#include "crosspromotion/settings/CPSettingsManager.h"
#include "crosspromotion/settings/CPSettingsUIManager.h"
#include "crosspromotion/settings/CPSettingsUIModule.h"
#include "crosspromotion/webview/CPWebViewLoadingOverlay.h"
#include "engine/core/ClassRegistry.h"

namespace Tov::CrossPromotion {

// A new component class of this module needs a line of its own here. The text repeats the C++
// class name without its namespace; keep the two in step when renaming, because lookups by name go
// by the text.
void RegisterCrossPromotionClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    ClassRegistry::Register<CPManager, Behaviour>("CPManager");
    ClassRegistry::Register<CPTweenerInOut, Behaviour>("CPTweenerInOut");
    ClassRegistry::Register<CPDataManager, Behaviour>("CPDataManager");
    ClassRegistry::Register<CPAboutUsManager, Behaviour>("CPAboutUsManager");
    ClassRegistry::Register<CPSettingsUIManager, Behaviour>("CPSettingsUIManager");
    ClassRegistry::Register<CPSettingsUIModule, Behaviour>("CPSettingsUIModule");
    ClassRegistry::Register<CPSettingsManager, Behaviour>("CPSettingsManager");
    ClassRegistry::Register<CPNewsManager, Behaviour>("CPNewsManager");
    ClassRegistry::Register<CPPromoManager, Behaviour>("CPPromoManager");
    ClassRegistry::Register<CPNewsWebView, Behaviour>("CPNewsWebView");
    ClassRegistry::Register<CPPromoWebView, Behaviour>("CPPromoWebView");
    ClassRegistry::Register<CPWebViewLoadingOverlay, Behaviour>("CPWebViewLoadingOverlay");
    ClassRegistry::Register<CPAboutUsDataManager, Behaviour>("CPAboutUsDataManager");
    ClassRegistry::Register<CPAboutUsSocialMediaButton, Behaviour>("CPAboutUsSocialMediaButton");
    ClassRegistry::Register<CPNewsDataManager, Behaviour>("CPNewsDataManager");
    ClassRegistry::Register<CPPromoDataManager, Behaviour>("CPPromoDataManager");
    ClassRegistry::Register<CPOrientationController, Behaviour>("CPOrientationController");
    // The second type is the direct base, here a class of this module instead of Behaviour. The
    // base is registered on the line before its derived class.
    ClassRegistry::Register<CPAboutUsOrientationController, CPOrientationController>("CPAboutUsOrientationController");
    ClassRegistry::Register<CPInvokeHelper, Behaviour>("CPInvokeHelper");
    // This base comes from the framework's language code and is not registered in this function.
    ClassRegistry::Register<TovBaseLanguageTextSnippetCrossPromotion, Tov::Base::Language::TovBaseLanguageTextSnippet>(
        "TovBaseLanguageTextSnippetCrossPromotion");
    // Comes after the class registrations because the template concerns CPWebViewLoadingOverlay,
    // registered above.
    CPWebViewLoadingOverlay::RegisterTemplate();
    CPLoader::Register();
}

}  // namespace Tov::CrossPromotion
