/*
 * Runs the backend fetch as a small state machine on a single persistent component. FetchData
 * resets the retry count and starts a request; its completion event leads to
 * HandleOnDataRequestDone, which either raises the answer text or hands over to
 * HandleFailedRequest. That method waits in a coroutine and starts the next request until the
 * limit is reached, then raises the failure event. Update watches the size of a running answer.
 * Whenever a request is dropped, its handler is removed first, so an old request cannot report
 * into a newer fetch.
 */
#include "framework/fetch/TovBaseDataFetcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/HttpRequest.h"
#include "framework/core/TovLogger.h"
#include "framework/fetch/TovBaseDataFetcherUrlManager.h"

namespace Tov::Base::Core {

namespace {

engine::Ref<TovBaseDataFetcher>& InstanceRef() {
    static engine::Ref<TovBaseDataFetcher> ref;
    // The static initialiser runs once, so the reset hook that drops the reference is added a
    // single time.
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { ref = nullptr; });
        return true;
    }();
    (void)registered;
    return ref;
}

void Log(const std::string& message) {
    TovLogger::Log(TovBaseDataFetcher::LogTag(), message);
}

bool HasWebScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

const std::string& TovBaseDataFetcher::LogTag() {
    static const std::string tag = TovLogger::ColorTag("red", dataFetcherName);
    return tag;
}

TovBaseDataFetcher* TovBaseDataFetcher::Instance() {
    auto& ref = InstanceRef();
    // A fetcher already being destroyed counts as absent, and a new one is created in its place.
    if (TovBaseDataFetcher* fetcher = ref.Get(); fetcher && !fetcher->IsDestroying())
        return fetcher;
    engine::GameObject* go = engine::GameObject::Create(dataFetcherName);
    ref = go->AddComponent<TovBaseDataFetcher>();
    engine::DontDestroyOnLoad(go);
    return ref.Get();
}

void TovBaseDataFetcher::OnDestroy() {
    // Only let go: stopping would reach the scheduler, which may be gone already at the end
    // of a run; it frees a running transfer's slot by itself.
    if (dataRequest) {
        dataRequest->OnRequestDone.RemoveAll(this);
        dataRequest.reset();
    }
    // Instance may have put a successor here while this object was going away; that reference must
    // stay.
    if (InstanceRef().Get() == this)
        InstanceRef() = nullptr;
}

void TovBaseDataFetcher::FetchData(bool isForced) {
    // Only the Fetching state turns an unforced call away. In Retrying, a call cancels the pending
    // work and begins again with a full set of retries.
    if (dataFetcherState == TovBaseDataFetcherState::Fetching && !isForced)
        return;
    if (IsFetching())
        StopDataRequest();
    dataFetcherState = TovBaseDataFetcherState::Fetching;
    dataRequestRetryCount = 0;
    StartDataRequest();
}

void TovBaseDataFetcher::StopDataRequest() {
    if (dataRequest) {
        // Detached before stopping, so that nothing StopRequest raises can reach this object as a
        // finished fetch.
        dataRequest->OnRequestDone.RemoveAll(this);
        dataRequest->StopRequest();
        dataRequest.reset();
    }
    // During the wait no request is running, but the coroutine would still start one later.
    if (isRetryWaiting) {
        isRetryWaiting = false;
        StopCoroutine(dataRequestRetryRoutine);
    }
}

void TovBaseDataFetcher::StartDataRequest() {
    const std::string base = TovBaseDataFetcherUrlManager::GetBaseUrl();
    if (!HasWebScheme(base)) {
        // No retry can mend the build's own address. A build without one is a warning; an
        // address that is not a web address is an error.
        if (base.empty())
            TovLogger::LogWarning(LogTag(), "No backend address is set for this tier.");
        else
            TovLogger::LogError(LogTag(), "The backend address is not a web address.");
        Fail();
        return;
    }
    const std::string url = base + TovBaseDataFetcherUrlManager::GetBuildInformationUrl();
    Log("Starting data fetching from url: " + url);
    if (dataRequest)
        dataRequest->OnRequestDone.RemoveAll(this);
    // A retry, or a fetch after a finished one, still holds the previous request, which is
    // replaced here. The state is left alone, so it stays Retrying during a retried request.
    dataRequest = std::make_unique<WWWSupport::TovBaseWWWRequest>(url, true);
    dataRequest->OnRequestDone.Add(this, &TovBaseDataFetcher::HandleOnDataRequestDone);
}

void TovBaseDataFetcher::Fail() {
    Log("Unable to fetch the data, no more retrying.");
    dataFetcherState = TovBaseDataFetcherState::Failed;
    OnDataFetchFailure.Raise();
}

void TovBaseDataFetcher::Update() {
    // An answer that grows past the cap is cut off while it arrives, not only once it is all here.
    if (!dataRequest || isRetryWaiting || !IsFetching())
        return;
    engine::HttpRequest* www = dataRequest->RequestWWW();
    // Exactly MaxAnswerBytes, 4194304, is still accepted. A finished request is left to the
    // completion handler.
    if (!www || www->isDone() || www->bytesDownloaded() <= MaxAnswerBytes)
        return;
    TovLogger::LogError(LogTag(), "The answer is larger than " + std::to_string(MaxAnswerBytes) + " bytes.");
    // Without this, a completion event from the stop could count the same failure twice.
    dataRequest->OnRequestDone.RemoveAll(this);
    dataRequest->StopRequest();
    HandleFailedRequest();
}

void TovBaseDataFetcher::HandleOnDataRequestDone() {
    if (!dataRequest)
        return;
    bool failed = !dataRequest->IsCompleted() || dataRequest->HasError();
    // Checked again because an answer can arrive in full between two updates.
    if (!failed && dataRequest->RequestWWW()->bytes().size() > MaxAnswerBytes) {
        TovLogger::LogError(LogTag(),
                            "The answer is larger than " + std::to_string(MaxAnswerBytes) + " bytes.");
        failed = true;
    }
    if (failed) {
        HandleFailedRequest();
        return;
    }
    Log("Data fetched!");
    dataFetcherState = TovBaseDataFetcherState::Completed;
    // A copy, because a listener may call FetchData, which replaces the request while the event is
    // still being raised.
    const std::string text = dataRequest->RequestWWW()->text();
    OnDataFetchComplete.Raise(text);
}

void TovBaseDataFetcher::HandleFailedRequest() {
    // The first request is not counted: with a limit of 6, the seventh failure in a row is final.
    if (dataRequestRetryCount < DataRequestRetryLimit) {
        dataFetcherState = TovBaseDataFetcherState::Retrying;
        dataRequestRetryCount++;
        Log("Retrying... #" + std::to_string(dataRequestRetryCount));
        // Update skips the failed request while this is set; it stays in dataRequest until the
        // retry replaces it.
        isRetryWaiting = true;
        dataRequestRetryRoutine = StartCoroutine(DataRequestRetryRoutine());
        return;
    }
    Log("Unable to fetch the data, no more retrying.");
    dataFetcherState = TovBaseDataFetcherState::Failed;
    OnDataFetchFailure.Raise();
}

engine::Routine TovBaseDataFetcher::DataRequestRetryRoutine() {
    co_await engine::Seconds{DataRequestRetryPeriod};
    // Cleared before the start so that Update watches the new request.
    isRetryWaiting = false;
    StartDataRequest();
}

}  // namespace Tov::Base::Core
