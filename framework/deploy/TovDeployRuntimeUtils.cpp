/*
 * Maps marker classes to their full names and back through one static table that pairs each name
 * with a type and a factory. Lookups by exact name go through GetClass and Make, the looser plan
 * lookup scans simple names, and FullNameOf goes from object to name. The typed getters replace a
 * missing class with an Unknown marker, so they do not return null. A marker class absent from the
 * table cannot be found by name and has an empty full name.
 */
#include "framework/deploy/TovDeployRuntimeUtils.h"

#include <cctype>
#include <typeinfo>

namespace Tov::Deploy {

std::string DeployMarker::ToString() const {
    return Runtime::TovDeployRuntimeUtils::FullNameOf(*this);
}

}  // namespace Tov::Deploy

namespace Tov::Deploy::Runtime {

namespace {

// The name is passed by hand and must match the class's namespace and name, since lookups compare
// this text and not the type.
template <class T>
TovDeployRuntimeUtils::MarkerClass Entry(const char* fullName) {
    return {fullName, std::type_index(typeid(T)), [] { return std::make_shared<const T>(); }};
}

}  // namespace

const std::vector<TovDeployRuntimeUtils::MarkerClass>& TovDeployRuntimeUtils::Classes() {
    // Order counts for the case-insensitive search, which returns the first entry of the right
    // kind. The list is built once, on first use.
    static const std::vector<MarkerClass> classes = {
        Entry<Platforms::Amazon>("Tov.Deploy.Platforms.Amazon"),
        Entry<Platforms::Google>("Tov.Deploy.Platforms.Google"),
        Entry<Platforms::Huawei>("Tov.Deploy.Platforms.Huawei"),
        Entry<Platforms::IOS>("Tov.Deploy.Platforms.IOS"),
        Entry<Platforms::Carrier>("Tov.Deploy.Platforms.Carrier"),
        Entry<Platforms::SamsungKids>("Tov.Deploy.Platforms.SamsungKids"),
        Entry<Platforms::Unknown>("Tov.Deploy.Platforms.Unknown"),
        Entry<Plans::Amazon>("Tov.Deploy.Plans.Amazon"),
        Entry<Plans::AmazonFreeTime>("Tov.Deploy.Plans.AmazonFreeTime"),
        Entry<Plans::Google>("Tov.Deploy.Plans.Google"),
        Entry<Plans::Huawei>("Tov.Deploy.Plans.Huawei"),
        Entry<Plans::IOS>("Tov.Deploy.Plans.IOS"),
        Entry<Plans::Carrier>("Tov.Deploy.Plans.Carrier"),
        Entry<Plans::SamsungKids>("Tov.Deploy.Plans.SamsungKids"),
        Entry<Plans::Unknown>("Tov.Deploy.Plans.Unknown"),
        Entry<BuildEnvironment::BatchMode>("Tov.Deploy.BuildEnvironment.BatchMode"),
        Entry<BuildEnvironment::Cloud>("Tov.Deploy.BuildEnvironment.Cloud"),
        Entry<BuildEnvironment::Editor>("Tov.Deploy.BuildEnvironment.Editor"),
        Entry<BuildEnvironment::Unknown>("Tov.Deploy.BuildEnvironment.Unknown"),
    };
    return classes;
}

std::string TovDeployRuntimeUtils::FullNameOf(const DeployMarker& marker) {
    // typeid on a reference gives the object's dynamic type, and the comparison is exact: a class
    // derived from a listed one is not found.
    std::type_index type(typeid(marker));
    for (const MarkerClass& c : Classes())
        if (c.type == type)
            return c.fullName;
    return {};
}

// Exact, case-sensitive match; each hit creates a new object.
std::shared_ptr<const DeployMarker> TovDeployRuntimeUtils::Make(const std::string& fullName) {
    for (const MarkerClass& c : Classes())
        if (c.fullName == fullName)
            return c.make();
    return nullptr;
}

bool TovDeployRuntimeUtils::SimpleNameEqualsIgnoreCase(const std::string& fullName, const std::string& name) {
    // Everything after the last dot is compared: "Tov.Deploy.Plans.AmazonFreeTime" yields
    // "AmazonFreeTime", which equals "amazonfreetime". A name without dots is compared whole.
    size_t dot = fullName.rfind('.');
    std::string_view simple =
        dot == std::string::npos ? std::string_view(fullName) : std::string_view(fullName).substr(dot + 1);
    if (simple.size() != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(simple[i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

std::shared_ptr<const Platforms::IPlatform> TovDeployRuntimeUtils::GetPlatform(
    const std::string& platformName) {
    // Letter case counts here, so "google" ends as Unknown while "Google" is found. The fallback
    // covers a missing name; a class of another kind still throws MarkerKindError.
    auto found = GetClass<Platforms::IPlatform>("Tov.Deploy.Platforms." + platformName);
    return found ? found : std::make_shared<const Platforms::Unknown>();
}

std::shared_ptr<const Plans::IPlan> TovDeployRuntimeUtils::GetPlan(const std::string& planName) {
    auto found = GetClass<Plans::IPlan>("Tov.Deploy.Plans." + planName);
    return found ? found : std::make_shared<const Plans::Unknown>();
}

std::shared_ptr<const BuildEnvironment::IBuildEnvironment> TovDeployRuntimeUtils::GetBuildEnvironment(
    const std::string& buildEnvironmentName) {
    auto found =
        GetClass<BuildEnvironment::IBuildEnvironment>("Tov.Deploy.BuildEnvironment." + buildEnvironmentName);
    return found ? found : std::make_shared<const BuildEnvironment::Unknown>();
}

std::shared_ptr<const Plans::IPlan> TovDeployRuntimeUtils::GetPlanFromDifferentStringFormat(
    const std::string& planName) {
    // Platforms and plans share simple names such as "Google", so the template checks the kind of
    // each match and goes on past those that are not plans.
    auto found = GetClassFromDifferentStringFormat<Plans::IPlan>(planName);
    return found ? found : std::make_shared<const Plans::Unknown>();
}

// Null, IOS and Unknown give false. A new Android marker has to be added here as well as to the
// table.
bool TovDeployRuntimeUtils::IsAndroidPlatform(const Platforms::IPlatform* targetPlatform) {
    if (!targetPlatform)
        return false;
    const std::type_info& type = typeid(*targetPlatform);
    return type == typeid(Platforms::Amazon) || type == typeid(Platforms::Google) ||
           type == typeid(Platforms::Huawei) || type == typeid(Platforms::Carrier) ||
           type == typeid(Platforms::SamsungKids);
}

}  // namespace Tov::Deploy::Runtime
