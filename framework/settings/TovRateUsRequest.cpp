/*
 * Chains the steps through nested callbacks, so nothing waits: each step starts only when the one
 * before it reports success. The gate is a single function shared by the whole process.
 */
#include "framework/settings/TovRateUsRequest.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/settings/TovGenericMessagePopUp.h"
#include "framework/settings/TovRateUs.h"

namespace {

TovRateUsRequest::ParentalGate& Gate() {
    static TovRateUsRequest::ParentalGate gate;
    return gate;
}

}  // namespace

void TovRateUsRequest::SetParentalGate(ParentalGate gate) {
    Gate() = std::move(gate);
}

void TovRateUsRequest::ShowRateUsRequestPopup() {
    TovGenericMessagePopUp::ShowTwoButton(ASK_RATE_US_QUESTION, YES, NO, [](bool yes) {
        if (!yes)
            return;
        // The gate is looked up when the player answers, not when the pop-up opens, so one set in
        // between still counts.
        if (!Gate()) {
            engine::Debug::LogError("TovRateUsRequest: no parental gate set, no review requested");
            return;
        }
        Gate()([](bool passed) {
            if (passed)
                Tov::Base::TovRateUs::RequestNativeRateUsPopup();
        });
    });
}
