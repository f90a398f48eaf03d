#pragma once
// Cuts the backend answer by top-level key and publishes one event per module.
#include <string>

#include "framework/fetch/TovModulesDataPerser.h"

namespace Tov::Base::ModulesDataServicers {

class TovModulesDataServices {
public:
    // Publishes OnCPReceiveDataEvent, OnCP3ReceiveDataEvent and OnInterstitialReceiveDataEvent,
    // each with its value ("" for a missing key). An answer that is no JSON object publishes
    // nothing and is logged; the last values stay.
    void GetModulesDataAndSendToModule(const std::string& jsonBackEndData);

    const std::string& CrosspromotionData() const { return crosspromotionData; }
    const std::string& Crosspromotion3Data() const { return crosspromotion3Data; }
    const std::string& InterstitialData() const { return interstitialData; }

private:
    std::string crosspromotionData;
    std::string crosspromotion3Data;
    std::string interstitialData;
    TovModulesDataPerser perser;
};

}  // namespace Tov::Base::ModulesDataServicers
