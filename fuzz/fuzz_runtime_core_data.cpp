/*
 * Reads each input as the runtime core record and then asks that record for its module
 * information.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/TovBaseRuntimeCoreData.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    // Queried below even if FromJson fails, so the call must cope with a default or partly filled
    // record.
    Tov::Base::TovBaseRuntimeCoreData record;
    std::string error;
    (void)Tov::Base::TovBaseRuntimeCoreData::FromJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                                      record, &error);
    (void)record.GetModuleInformationData();
    return 0;
}
