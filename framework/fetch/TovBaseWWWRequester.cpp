/*
 * Runs HTTP GETs as coroutines on one shared component, with a fixed number of slots and a queue
 * behind them. A record's StartRequest hands it to the scheduler, which queues it or starts
 * RequestRoutine; the routine polls the transfer once a frame and raises OnRequestDone at the end.
 * The scheduler listens to that event too, and answers it by freeing the slot and pulling in the
 * next queued record. RequestRoutine does nothing unless the record is Pending, so that state must
 * be set before the scheduler is called.
 */
#include "framework/fetch/TovBaseWWWRequester.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Http.h"
#include "framework/core/TovBaseThreadManager.h"
#include "framework/core/TovLogger.h"
#include "framework/fetch/TovBaseWWWLog.h"

namespace Tov::Base::WWWSupport::Services {

using Record = TovBaseWWWRequester::TovBaseWWWRequestInternal;
using State = TovBaseWWWRequestState;

void WWWLog(const std::string& message) {
    TovLogger::Log(TovBaseWWWRequester::LogTag(), message + "\n");
}
void WWWLogError(const std::string& message) {
    TovLogger::LogError(TovBaseWWWRequester::LogTag(), message + "\n");
}

namespace {
// Relative tolerance with an absolute floor of about 9.5e-7, which decides for values below
// roughly 0.95. Equal readings count as the same, while 0.50 followed by 0.51 counts as progress.
bool SameProgress(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8);
}
}  // namespace

const std::string& TovBaseWWWRequester::LogTag() {
    static const std::string tag = std::string("<color=lime>") + "TovBaseWWWRequester" + "</color>";
    return tag;
}

engine::Ref<TovBaseWWWRequester>& TovBaseWWWRequester::instance() {
    static engine::Ref<TovBaseWWWRequester> ref;
    static bool resetRegistered = false;
    // The flag is set before the callback is added, so the callback's own call of instance()
    // cannot register a second one. After a reset the next Instance() builds a new scheduler.
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ResetRegistry::Add([] { TovBaseWWWRequester::instance() = nullptr; });
    }
    return ref;
}

TovBaseWWWRequester* TovBaseWWWRequester::Instance() {
    auto& ref = instance();
    if (!ref) {
        engine::GameObject* go = engine::GameObject::Create("TovBaseWWWRequester");
        ref = go->AddComponent<TovBaseWWWRequester>();
        engine::DontDestroyOnLoad(go);
    }
    return ref.Get();
}

// ---- record ----

void Record::StartRequest() {
    // A record starts only once: any state but None makes this a no-op, so a finished or cancelled
    // record cannot be reused.
    if (!AssertState(State::None))
        return;
    requestState = State::Pending;
    TovBaseWWWRequester::Instance()->StartRequest(shared_from_this());
}

// Cancelling raises no OnRequestDone, so an owner waiting for the event hears nothing.
void Record::StopRequest() {
    if (!AssertState(State::Pending) && !AssertState(State::Running))
        return;
    requestState = State::Cancelled;
    // Holds the record until the end of this method, since the scheduler is about to drop its own
    // reference.
    auto self = shared_from_this();
    // The routine is stopped before the transfer is disposed of, so it does not poll a transfer
    // that a worker is tearing down.
    TovBaseWWWRequester::Instance()->StopRequest(self);
    DisposeRequest();
}

void Record::StartRequestRecall() {
    requestState = State::Pending;
    requestRecallCount++;
    // Must come before the restart: the new routine stores its own transfer in requestWWW, which a
    // later dispose would throw away.
    DisposeRequest();
    TovBaseWWWRequester::Instance()->StartRequestRecall(shared_from_this());
}

void Record::DisposeRequest() {
    std::shared_ptr<engine::HttpRequest> www = std::move(requestWWW);
    requestWWW = nullptr;
    if (!www)
        return;
    // The record has let go first, so no main-thread code reads it while a worker disposes of it.
    TovBaseThreadManager::RunAsync([www = std::move(www)]() mutable {
        www->Dispose();
        www.reset();
    });
}

// With a limit of 3, the timeouts at counts 0, 1 and 2 restart the transfer and the fourth ends
// it, so a record makes at most four transfers. On that last one requestWWW is already empty when
// listeners run, and only the Timeout state tells them of the failure.
void Record::HandleRequestTimeout() {
    if (AssertRecallCountBelowLimit()) {
        StartRequestRecall();
        return;
    }
    DisposeRequest();
    RiseOnRequestDone();
}

engine::Routine Record::RequestRoutine() {
    // Keeps the record alive across the suspensions, even if everyone else lets go of it.
    auto self = shared_from_this();
    if (!AssertState(State::Pending))
        co_return;
    requestState = State::Running;
    requestWWW = engine::Http::Get(requestUrl, TovBaseWWWRequester::RequestTransferTimeout);
    std::shared_ptr<engine::HttpRequest> www = requestWWW;
    // Suspending here, before any path can raise OnRequestDone, gives the scheduler time to attach
    // its listener after StartCoroutine returns.
    co_await engine::NextFrame{};

    // A first reading of 0 differs from -1 and counts as progress, so the stall clock starts from
    // that reading.
    float lastProgress = -1.0f;
    float stalledTime = 0.0f;
    while (!www->isDone()) {
        float progress = www->progress();
        if (SameProgress(progress, lastProgress)) {
            stalledTime += engine::Time::deltaTime();
            if (stalledTime >= TovBaseWWWRequester::RequestTimeout) {
                requestState = State::Timeout;
                HandleRequestTimeout();
                co_return;
            }
        } else {
            requestState = State::Running;
            stalledTime = 0.0f;
            lastProgress = progress;
        }
        co_await engine::NextFrame{};
    }
    // The transfer stays in requestWWW on this path, so listeners can read its result. Completed
    // also covers a transfer that ended with an error.
    requestState = State::Completed;
    RiseOnRequestDone();
}

// ---- scheduler ----

void TovBaseWWWRequester::StartRequest(const std::shared_ptr<Record>& request) {
    // With five running the new record takes the sixth slot; with six it waits. A queued record
    // gets no listener yet, so the one below is added once, when it really starts.
    if (static_cast<int>(requestRunningDict.size()) >= ConcurentRequestsCount) {
        WWWLog("Adding a request to the pending list.\n Url: " + request->requestUrl);
        requestPendingList.push_back(request);
        return;
    }
    WWWLog("Starting request.\n Url: " + request->requestUrl);
    // Reserve the slot before the step's first part runs.
    auto& slot = requestRunningDict[request];
    // A std::map reference stays valid when other entries are inserted, so the slot can be filled
    // after the coroutine's first part has run.
    slot = StartCoroutine(request->RequestRoutine());
    // The record owns the event that stores this callback; a shared pointer here would make a
    // cycle and the record would never be freed.
    std::weak_ptr<Record> weak = request;
    request->OnRequestDone.Add(this, "TovBaseWWWRequester", [this, weak] {
        if (auto r = weak.lock())
            HandleOnRequestDone(r);
    });
}

// The listener from the first start is still attached and is not added again, or completion would
// be handled twice.
void TovBaseWWWRequester::StartRequestRecall(const std::shared_ptr<Record>& request) {
    WWWLog("Recalling request.\n Url: " + request->requestUrl);
    // The restart keeps the record's slot: no six-slot test, no queue.
    requestRunningDict[request] = StartCoroutine(request->RequestRoutine());
}

void TovBaseWWWRequester::StopRequest(const std::shared_ptr<Record>& request) {
    WWWLog("Stopping request.\n Url: " + request->requestUrl);
    auto it = requestRunningDict.find(request);
    if (it != requestRunningDict.end()) {
        StopCoroutine(it->second);
        requestRunningDict.erase(it);
    } else {
        std::erase(requestPendingList, request);
    }
}

void TovBaseWWWRequester::TryStartNextPendingRequest() {
    if (requestPendingList.empty())
        return;
    WWWLog("Starting next pending request");
    std::shared_ptr<Record> next = requestPendingList.front();
    // Removed before starting, because StartRequest puts the record at the back of the queue if
    // the slots are full again.
    requestPendingList.pop_front();
    StartRequest(next);
}

void TovBaseWWWRequester::HandleOnRequestDone(const std::shared_ptr<Record>& request) {
    WWWLog("Request completed.\n Url: " + request->requestUrl);
    // The slot must be free before the next record is tried, or the slot test would send it back
    // to the queue.
    requestRunningDict.erase(request);
    std::erase(requestPendingList, request);
    TryStartNextPendingRequest();
}

}  // namespace Tov::Base::WWWSupport::Services
