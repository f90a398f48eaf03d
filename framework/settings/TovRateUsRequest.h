#pragma once
// Asks the player for a rating: a two-button pop-up, then the parental gate, then the
// platform's review dialog.
#include <functional>

class TovRateUsRequest {
public:
    static constexpr const char* ASK_RATE_US_QUESTION = "Enjoying Tovik? Give a rating and let us know";
    static constexpr const char* YES = "Yes";
    static constexpr const char* NO = "No";

    // Opens the parental gate and reports whether it was passed (no fade, kept after the check).
    using ParentalGate = std::function<void(std::function<void(bool passed)>)>;
    // The parental gate lives above this folder; whoever wires the framework sets it.
    static void SetParentalGate(ParentalGate gate);

    // Without a gate set, a yes opens nothing (the review is never shown ungated).
    static void ShowRateUsRequestPopup();
};
