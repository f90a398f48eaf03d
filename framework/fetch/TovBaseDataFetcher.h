#pragma once
// Fetches the backend data: one GET, retried up to six times two seconds apart, then the
// answer text or the failure is reported. Lives on its own persistent object.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/fetch/TovBaseWWWRequest.h"

namespace Tov::Base::Core {

class TovBaseDataFetcher : public engine::Behaviour {
public:
    enum class TovBaseDataFetcherState { None = 0, Fetching = 1, Retrying = 2, Failed = 3, Completed = 4 };

    static constexpr float DataRequestRetryPeriod = 2.0f;
    static constexpr int DataRequestRetryLimit = 6;
    // An answer larger than this counts as a failed request: the backend's answer is small.
    static constexpr std::size_t MaxAnswerBytes = 4u << 20;
    static constexpr const char* dataFetcherName = "TovBaseDataFetcher";
    static const std::string& LogTag();

    static TovBaseDataFetcher* Instance();

    engine::Event<const std::string&> OnDataFetchComplete;
    engine::Event<> OnDataFetchFailure;

    void FetchData(bool isForced);

    bool IsCompleted() const { return dataFetcherState == TovBaseDataFetcherState::Completed; }
    bool IsFetching() const {
        return dataFetcherState == TovBaseDataFetcherState::Fetching ||
               dataFetcherState == TovBaseDataFetcherState::Retrying;
    }
    bool AssertState(TovBaseDataFetcherState state) const { return dataFetcherState == state; }
    bool AssertDataRequestRetryBelowLimit() const { return dataRequestRetryCount < DataRequestRetryLimit; }
    TovBaseDataFetcherState State() const { return dataFetcherState; }
    int RetryCount() const { return dataRequestRetryCount; }
    // The request in flight or last finished, or null.
    WWWSupport::TovBaseWWWRequest* DataRequest() const { return dataRequest.get(); }

    void Update() override;
    void OnDestroy() override;

private:
    void HandleFailedRequest();
    void StartDataRequest();
    void HandleOnDataRequestDone();
    void StopDataRequest();
    void Fail();
    engine::Routine DataRequestRetryRoutine();

    TovBaseDataFetcherState dataFetcherState = TovBaseDataFetcherState::None;
    int dataRequestRetryCount = 0;
    bool isRetryWaiting = false;
    engine::RoutineHandle dataRequestRetryRoutine;
    std::unique_ptr<WWWSupport::TovBaseWWWRequest> dataRequest;
};

}  // namespace Tov::Base::Core
