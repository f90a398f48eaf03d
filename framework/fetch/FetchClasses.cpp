#include "framework/fetch/FetchClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/fetch/TovBaseWWWRequester.h"

namespace Tov::Base::WWWSupport {

void RegisterFrameworkFetchClasses() {
    engine::ClassRegistry::Register<Services::TovBaseWWWRequester, engine::Behaviour>("TovBaseWWWRequester");
}

}  // namespace Tov::Base::WWWSupport
