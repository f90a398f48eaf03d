/*
 * Registers the web requester and the data fetcher with the engine's class registry, each under a
 * text name and with engine::Behaviour as its base.
 */
#include "framework/fetch/FetchClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/fetch/TovBaseDataFetcher.h"
#include "framework/fetch/TovBaseWWWRequester.h"

namespace Tov::Base::WWWSupport {

void RegisterFrameworkFetchClasses() {
    engine::ClassRegistry::Register<Services::TovBaseWWWRequester, engine::Behaviour>("TovBaseWWWRequester");
    engine::ClassRegistry::Register<Core::TovBaseDataFetcher, engine::Behaviour>("TovBaseDataFetcher");
}

}  // namespace Tov::Base::WWWSupport
