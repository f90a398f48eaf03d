#pragma once
// The framework's one HTTP GET scheduler: six transfers at a time, the rest queued in
// arrival order; a transfer without progress for 8 s is restarted, at most three times.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/io/HttpRequest.h"
#include "framework/fetch/TovBaseWWWRequestState.h"

namespace Tov::Base::WWWSupport::Services {

class TovBaseWWWRequester : public engine::Behaviour {
public:
    class TovBaseWWWRequestInternal : public std::enable_shared_from_this<TovBaseWWWRequestInternal> {
    public:
        explicit TovBaseWWWRequestInternal(std::string url) : requestUrl(std::move(url)) {}

        // Raised when the transfer completed or finally timed out.
        engine::Event<> OnRequestDone;
        TovBaseWWWRequestState requestState = TovBaseWWWRequestState::None;
        int requestRecallCount = 0;
        std::string requestUrl;
        std::shared_ptr<engine::HttpRequest> requestWWW;

        void StartRequest();
        void StopRequest();
        bool IsTimeout() const { return requestState == TovBaseWWWRequestState::Timeout; }
        bool AssertState(TovBaseWWWRequestState state) const { return requestState == state; }
        bool AssertRecallCountBelowLimit() const { return requestRecallCount < RequestRecallLimit; }
        void StartRequestRecall();
        void DisposeRequest();
        void HandleRequestTimeout();
        void RiseOnRequestDone() { OnRequestDone.Raise(); }
        // One per start or restart of the record; runs on the scheduler's object.
        engine::Routine RequestRoutine();
    };

    static constexpr float RequestTimeout = 8.0f;
    // Bounds each transfer as a whole, also one whose progress keeps creeping.
    static constexpr float RequestTransferTimeout = 120.0f;
    static constexpr int RequestRecallLimit = 3;
    static constexpr int ConcurentRequestsCount = 6;
    static const std::string& LogTag();

    static TovBaseWWWRequester* Instance();

    void StartRequest(const std::shared_ptr<TovBaseWWWRequestInternal>& request);
    void StartRequestRecall(const std::shared_ptr<TovBaseWWWRequestInternal>& request);
    void StopRequest(const std::shared_ptr<TovBaseWWWRequestInternal>& request);
    void TryStartNextPendingRequest();
    void HandleOnRequestDone(const std::shared_ptr<TovBaseWWWRequestInternal>& request);

    int RunningCount() const { return static_cast<int>(requestRunningDict.size()); }
    int PendingCount() const { return static_cast<int>(requestPendingList.size()); }

private:
    static engine::Ref<TovBaseWWWRequester>& instance();

    // The scheduler keeps a record alive while it is queued or running, even if its owner
    // drops the handle meanwhile.
    std::deque<std::shared_ptr<TovBaseWWWRequestInternal>> requestPendingList;
    std::map<std::shared_ptr<TovBaseWWWRequestInternal>, engine::RoutineHandle> requestRunningDict;
};

}  // namespace Tov::Base::WWWSupport::Services
