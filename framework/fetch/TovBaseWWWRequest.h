#pragma once
// An owner's handle of one scheduled HTTP GET.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/io/HttpRequest.h"
#include "framework/fetch/TovBaseWWWRequester.h"

namespace Tov::Base::WWWSupport {

class TovBaseWWWRequest {
public:
    using TovBaseWWWRequestInternal = Services::TovBaseWWWRequester::TovBaseWWWRequestInternal;

    TovBaseWWWRequest(const std::string& url, bool autoStart);
    // Stops listening; a running transfer still ends normally and frees its slot.
    ~TovBaseWWWRequest();
    TovBaseWWWRequest(const TovBaseWWWRequest&) = delete;
    TovBaseWWWRequest& operator=(const TovBaseWWWRequest&) = delete;

    // Once, when the transfer completed (with or without error) or finally timed out.
    engine::Event<> OnRequestDone;

    void StartRequest() { internalRequest->StartRequest(); }
    void StopRequest() { internalRequest->StopRequest(); }

    Services::TovBaseWWWRequestState RequestState() const { return internalRequest->requestState; }
    const std::string& RequestUrl() const { return internalRequest->requestUrl; }
    engine::HttpRequest* RequestWWW() const { return internalRequest->requestWWW.get(); }
    bool IsCompleted() const { return RequestState() == Services::TovBaseWWWRequestState::Completed; }
    // Meaningful for a completed request only.
    bool HasError() const;

    void RiseOnRequestDone();

private:
    std::shared_ptr<TovBaseWWWRequestInternal> internalRequest;
};

}  // namespace Tov::Base::WWWSupport
