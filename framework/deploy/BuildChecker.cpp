/*
 * Supplies the build's deployment settings to the rest of the program. The getters share one
 * static record, and Determine fills it on first use, either from the settings resource through
 * RuntimeSettingsLoader or, if a setting is missing or malformed, entirely from placeholder
 * values. Real and placeholder values are therefore not mixed. After filling, the record is logged
 * and later calls return it unchanged until the registered reset callback empties it.
 */
#include "framework/deploy/BuildChecker.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/deploy/CommonRuntimeSettings.h"
#include "framework/deploy/RuntimeSettingsLoader.h"
#include "framework/deploy/SettingsParse.h"
#include "framework/deploy/TovDeployRuntimeUtils.h"

namespace Tov::Deploy::Runtime {

// Empty means not yet determined; the presence of a value is what stops Determine from running
// again.
std::optional<BuildChecker::BuildData> BuildChecker::_buildData;

namespace {

// Thrown for settings that are missing or do not parse, so that they end in the same handler as
// exceptions from the marker lookups.
class FillFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a failure happened, in place of a stack trace in the error text.
constexpr const char* kFillTrace = "  at Tov.Deploy.Runtime.BuildChecker.FillBuildData";

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

const BuildChecker::BuildData& BuildChecker::GetData() {
    Determine();
    // Determine leaves a value behind on both of its paths, so the dereference holds. The
    // reference points into the static record and must not be kept across a reset.
    return *_buildData;
}

std::shared_ptr<const Platforms::IPlatform> BuildChecker::GetPlatform() {
    Determine();
    return _buildData->DeploymentInfo.Platform;
}

std::shared_ptr<const Plans::IPlan> BuildChecker::GetPlan() {
    Determine();
    return _buildData->DeploymentInfo.Plan;
}

std::shared_ptr<const BuildEnvironment::IBuildEnvironment> BuildChecker::GetBuildEnvironment() {
    Determine();
    return _buildData->DeploymentInfo.Environment;
}

void BuildChecker::Determine() {
    if (_buildData)
        return;
    // Once per process in the game; a test's fresh world starts over.
    static bool resetRegistered = false;
    // A flag of its own is needed because _buildData becomes empty again after a reset, and
    // testing that instead would register the callback once more.
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ResetRegistry::Add([] { _buildData.reset(); });
    }
    std::string error;
    // A failed fill leaves a half-filled record in _buildData, so SetFakeBuildData has to replace
    // it before anyone reads it.
    if (!FillBuildData(error)) {
        engine::Debug::LogError("BuildChecker.Determine: There is a problem filling the build data!(" +
                                error + ") Will use automatically generated data instead.");
        SetFakeBuildData();
    }
    PrintData();
}

// Reads the settings in groups; once a read fails, the later groups are skipped. Returns false
// with the reason in error, which includes the first missing key if there is one.
bool BuildChecker::FillBuildData(std::string& error) {
    error.clear();
    RuntimeSettingsLoader loader;
    // The fields are written straight into the shared record, which starts from BuildData's
    // defaults.
    _buildData = BuildData{};
    BuildData& data = *_buildData;

    std::string firstMissing;
    // Reads one setting and remembers the first key that failed, which is the cause worth
    // reporting.
    auto read = [&](CommonRuntimeSettings key, std::string& out) {
        if (loader.GetValue(ToString(key), out))
            return true;
        if (firstMissing.empty())
            firstMissing = ToString(key);
        return false;
    };
    // A missing setting reaches its parser as "", so the parser's complaint would mislead; the
    // missing key is named instead.
    auto missingOr = [&](const std::string& message) {
        return firstMissing.empty() ? message : "Missing or not a string: " + Quoted(firstMissing);
    };

    try {
        std::string platform, plan, environment;
        // The && chain stops at the first failure: with Plan missing, BuildEnvironment is not read
        // and firstMissing is "Plan". An unloadable resource fails at EngineVersion, so loading is
        // tried, and its error logged, once per fill.
        bool ok = read(CommonRuntimeSettings::EngineVersion, data.EngineVersion) &&
                  read(CommonRuntimeSettings::VCSVersion, data.VCSVersion) &&
                  read(CommonRuntimeSettings::Platform, platform) &&
                  read(CommonRuntimeSettings::Plan, plan) &&
                  read(CommonRuntimeSettings::BuildEnvironment, environment);
        data.DeploymentInfo.Platform = TovDeployRuntimeUtils::GetPlatform(platform);
        data.DeploymentInfo.Plan = TovDeployRuntimeUtils::GetPlan(plan);
        data.DeploymentInfo.Environment = TovDeployRuntimeUtils::GetBuildEnvironment(environment);

        std::string versionCode;
        if (ok)
            ok = read(CommonRuntimeSettings::BundleVersion, data.BundleVersion) &&
                 read(CommonRuntimeSettings::BundleIdentifier, data.BundleIdentifier) &&
                 read(CommonRuntimeSettings::BundleVersionCode, versionCode);
        // Runs even when ok is already false; versionCode is then "" and a parse failure reports
        // the key that was missing earlier.
        if (!SettingsParse::TryParseInt(versionCode, data.BundleVersionCode))
            throw FillFailure(missingOr("BundleVersionCode " + Quoted(versionCode) + " is not an integer"));

        if (ok) {
            std::string overlayMode, advertisementEnabled;
            ok = read(CommonRuntimeSettings::OverlayMode, overlayMode) &&
                 read(CommonRuntimeSettings::AdvertisementEnabled, advertisementEnabled);
            // Name and parse are checked together: a present but unknown text is quoted in the
            // message, while an absent one is reported as missing.
            if (!TryParseOverlayMode(overlayMode, data.OverlayMode))
                throw FillFailure(
                    missingOr("OverlayMode " + Quoted(overlayMode) + " is not a member of OverlayMode"));
            if (!SettingsParse::TryParseBool(advertisementEnabled, data.AdvertisementEnabled))
                throw FillFailure(missingOr("AdvertisementEnabled " + Quoted(advertisementEnabled) +
                                            " is not True or False"));
        }

        if (ok) {
            std::string obbMode, obbVersion;
            ok = read(CommonRuntimeSettings::OBBMode, obbMode) &&
                 read(CommonRuntimeSettings::OBBVersion, obbVersion);
            if (!TryParseOBBMode(obbMode, data.ObbMode))
                throw FillFailure(missingOr("OBBMode " + Quoted(obbMode) + " is not a member of OBBMode"));
            if (!SettingsParse::TryParseInt(obbVersion, data.ObbVersion))
                throw FillFailure(missingOr("OBBVersion " + Quoted(obbVersion) + " is not an integer"));
        }

        // Last check for a failed read that no parser tripped over. Without it, a default value
        // would pass for a real setting.
        if (!ok)
            throw FillFailure(missingOr("a setting could not be read"));
        // Reached when all twelve settings were read and accepted, so the record is complete.
        return true;
    } catch (const std::exception& e) {
        error = std::string("BuildChecker.FillPlatformData: Fields missing or could not parse value \r\n ") +
                e.what() + "\n" + kFillTrace;
    } catch (...) {
        // Covers thrown objects not derived from std::exception, so that these too lead to the
        // placeholder data instead of escaping through a getter.
        error = std::string("BuildChecker.FillPlatformData: Fields missing or could not parse value \r\n ") +
                "unknown failure\n" + kFillTrace;
    }
    return false;
}

void BuildChecker::SetFakeBuildData() {
    engine::Debug::LogWarning("Fake data");
    // Built in a local and moved in whole, so nothing from a partly successful fill survives.
    BuildData data;
    data.VCSVersion = "222";
    data.EngineVersion = EngineVersionText;
    // Unknown markers make IsGooglePlatform, IsAmazonPlatform and IsIOSPlatform all answer false.
    data.DeploymentInfo = Tov::Deploy::DeploymentInfo::Default();
    data.BundleVersion = "111";
    data.BundleIdentifier = PlaceholderBundleIdentifier;
    data.BundleVersionCode = 1;
    data.OverlayMode = Runtime::OverlayMode::Full;
    data.AdvertisementEnabled = false;
    data.ObbVersion = 1;
    data.ObbMode = Runtime::OBBMode::None;
    _buildData = std::move(data);
}

void BuildChecker::PrintData() {
    const BuildData& d = *_buildData;
    // An empty marker pointer prints as empty text instead of being dereferenced.
    auto markerName = [](const auto& marker) { return marker ? marker->ToString() : std::string(); };
    engine::Debug::Log("buildData.bundleVersion=" + d.BundleVersion);
    engine::Debug::Log("buildData.engineVersion=" + d.EngineVersion);
    engine::Debug::Log("buildData.vcsVersion=" + d.VCSVersion);
    engine::Debug::Log("buildData.deploymentInfo.environment=" + markerName(d.DeploymentInfo.Environment));
    engine::Debug::Log("buildData.deploymentInfo.platform=" + markerName(d.DeploymentInfo.Platform));
    engine::Debug::Log("buildData.deploymentInfo.plan=" + markerName(d.DeploymentInfo.Plan));
    engine::Debug::Log(std::string("buildData.advertisementpEnabled=") +
                       engine::Debug::Bool(d.AdvertisementEnabled));
    engine::Debug::Log("buildData.bundleIdentifier=" + d.BundleIdentifier);
    engine::Debug::Log("buildData.overlayMode=" + ToString(d.OverlayMode));
    engine::Debug::Log("buildData.obbMode=" + ToString(d.ObbMode));
    engine::Debug::Log("buildData.obbVersion=" + std::to_string(d.ObbVersion));
}

}  // namespace Tov::Deploy::Runtime
