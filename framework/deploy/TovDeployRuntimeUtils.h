#pragma once
// Marker objects by class name: the deployment settings name platform, plan and
// build environment by the simple names of the marker classes.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/deploy/BuildEnvironment.h"
#include "framework/deploy/DeployMarker.h"
#include "framework/deploy/Plans.h"
#include "framework/deploy/Platforms.h"

namespace Tov::Deploy::Runtime {

// A class found by name that is not of the kind asked for.
class MarkerKindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TovDeployRuntimeUtils {
public:
    struct MarkerClass {
        std::string fullName;  // "Tov.Deploy.Platforms.Google"
        std::type_index type;
        std::function<std::shared_ptr<const DeployMarker>()> make;
    };
    // Every marker class of the build, in declaration order.
    static const std::vector<MarkerClass>& Classes();
    // The full class name of a marker; "" for a type outside the table.
    static std::string FullNameOf(const DeployMarker& marker);

    // The class of the kind's namespace + "." + name; a new Unknown marker when there is none.
    static std::shared_ptr<const Platforms::IPlatform> GetPlatform(const std::string& platformName);
    static std::shared_ptr<const Plans::IPlan> GetPlan(const std::string& planName);
    static std::shared_ptr<const BuildEnvironment::IBuildEnvironment> GetBuildEnvironment(
        const std::string& buildEnvironmentName);

    // A new instance of the class with this full name, or none when there is no such class.
    // Throws MarkerKindError when the class is not an I.
    template <class I>
    static std::shared_ptr<const I> GetClass(const std::string& classNameWithNameSpace) {
        std::shared_ptr<const DeployMarker> made = Make(classNameWithNameSpace);
        if (!made)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<const I>(made);
        if (!typed)
            throw MarkerKindError(classNameWithNameSpace + " does not implement the interface asked for");
        return typed;
    }

    // The first class of kind I whose simple name equals the text, ignoring letter case.
    template <class I>
    static std::shared_ptr<const I> GetClassFromDifferentStringFormat(const std::string& platformName) {
        for (const MarkerClass& c : Classes()) {
            if (!SimpleNameEqualsIgnoreCase(c.fullName, platformName))
                continue;
            auto made = c.make();
            if (auto typed = std::dynamic_pointer_cast<const I>(made))
                return typed;
        }
        return nullptr;
    }
    // As above for plans, falling back to the Unknown plan.
    static std::shared_ptr<const Plans::IPlan> GetPlanFromDifferentStringFormat(const std::string& planName);

    // The exact classes Amazon, Google, Huawei, Carrier and SamsungKids.
    static bool IsAndroidPlatform(const Platforms::IPlatform* targetPlatform);

private:
    static std::shared_ptr<const DeployMarker> Make(const std::string& fullName);
    static bool SimpleNameEqualsIgnoreCase(const std::string& fullName, const std::string& name);
};

}  // namespace Tov::Deploy::Runtime
