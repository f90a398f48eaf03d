/*
 * Splits one backend answer into three texts, keeps them and passes each on through the event
 * aggregator. Each extraction parses the full answer again.
 */
#include "framework/fetch/TovModulesDataServices.h"

#include "framework/core/OnCP3ReceiveDataEvent.h"
#include "framework/core/OnCPReceiveDataEvent.h"
#include "framework/core/OnInterstitialReceiveDataEvent.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovLogger.h"
#include "framework/fetch/TovModulesDataServicesKeys.h"

namespace Tov::Base::ModulesDataServicers {

using namespace EventAggregator;

void TovModulesDataServices::GetModulesDataAndSendToModule(const std::string& jsonBackEndData) {
    // Locals take the results first, so a ParseError from any of the three calls leaves the stored
    // values as they were.
    std::string cp, cp3, interstitial;
    try {
        cp = perser.GetModuleData(jsonBackEndData, TovModulesDataServicesKeys::crossPromotionData);
        cp3 = perser.GetModuleData(jsonBackEndData, TovModulesDataServicesKeys::crossPromotion3Data);
        interstitial = perser.GetModuleData(jsonBackEndData, TovModulesDataServicesKeys::interstitialData);
    } catch (const TovModulesDataPerser::ParseError& e) {
        static const std::string tag = TovLogger::ColorTag("red", "TovModulesDataServices");
        TovLogger::LogError(tag, std::string("The backend answer could not be read: ") + e.what());
        return;
    }
    // All three fields are updated before the first event goes out, so a listener that reads the
    // getters sees one consistent answer rather than a mix of old and new.
    crosspromotionData = std::move(cp);
    crosspromotion3Data = std::move(cp3);
    interstitialData = std::move(interstitial);
    TovBaseEventAggregator::GetEvent<OnCPReceiveDataEvent>().Publish(crosspromotionData);
    TovBaseEventAggregator::GetEvent<OnCP3ReceiveDataEvent>().Publish(crosspromotion3Data);
    TovBaseEventAggregator::GetEvent<OnInterstitialReceiveDataEvent>().Publish(interstitialData);
}

}  // namespace Tov::Base::ModulesDataServicers
