/*
 * Routes lookup and replacement of the expansion-file service through one function-local static
 * slot, so the choice made by SetService is what later Service calls see.
 */
#include <utility>

#include "platform/ServiceSlot.h"
#include "platform/obb/IExpansionFileDownloader.h"

namespace platform {

namespace {
ServiceSlot<IExpansionFileDownloader, DesktopExpansionFileDownloader>& Slot() {
    static ServiceSlot<IExpansionFileDownloader, DesktopExpansionFileDownloader> slot;
    return slot;
}
}  // namespace

IExpansionFileDownloader& ExpansionFileDownloader::Service() {
    return Slot().Get();
}

void ExpansionFileDownloader::SetService(std::unique_ptr<IExpansionFileDownloader> service) {
    Slot().Set(std::move(service));
}

}  // namespace platform
