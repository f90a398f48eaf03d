#include "framework/fetch/TovBaseWWWRequest.h"

#include <exception>

#include "framework/fetch/TovBaseWWWLog.h"

namespace Tov::Base::WWWSupport {

TovBaseWWWRequest::TovBaseWWWRequest(const std::string& url, bool autoStart)
    : internalRequest(std::make_shared<TovBaseWWWRequestInternal>(url)) {
    internalRequest->OnRequestDone.Add(this, &TovBaseWWWRequest::RiseOnRequestDone);
    if (autoStart)
        StartRequest();
}

TovBaseWWWRequest::~TovBaseWWWRequest() {
    internalRequest->OnRequestDone.RemoveAll(this);
}

bool TovBaseWWWRequest::HasError() const {
    auto* www = RequestWWW();
    return www && www->hasError();
}

void TovBaseWWWRequest::RiseOnRequestDone() {
    // Raised on a copy: an owner may delete this handle from its own callback.
    engine::Event<> done = OnRequestDone;
    std::string url = RequestUrl();
    try {
        done.Raise();
    } catch (const std::exception& e) {
        // The scheduler's bookkeeping runs after this and must still free the slot.
        Services::WWWLogError("Request done callback failed.\n Url: " + url + "\n Error: " + e.what());
    } catch (...) {
        Services::WWWLogError("Request done callback failed.\n Url: " + url);
    }
}

}  // namespace Tov::Base::WWWSupport
