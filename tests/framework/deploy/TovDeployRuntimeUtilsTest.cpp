/*
 * Pins down how names turn into the marker objects for platforms, plans and build environments,
 * and how those markers are compared. The Get calls by short name are case-sensitive and fall back
 * to an Unknown marker, while the DifferentStringFormat calls ignore case. GetClass takes a full
 * dotted name and tells a missing class from one of the wrong kind. The last two tests check that
 * platform questions look at the exact class, both in the utilities and in DeploymentInfo.
 */
#include "framework/deploy/TovDeployRuntimeUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "framework/deploy/DeploymentInfo.h"

namespace {

using Tov::Deploy::DeploymentInfo;
using Tov::Deploy::Runtime::MarkerKindError;
using Tov::Deploy::Runtime::TovDeployRuntimeUtils;
namespace Platforms = Tov::Deploy::Platforms;
namespace Plans = Tov::Deploy::Plans;
namespace Env = Tov::Deploy::BuildEnvironment;

// A platform of the game's own that derives from Google: not Google for the exact checks.
class GoogleVariant : public Platforms::Google {};

TEST(TovDeployRuntimeUtilsTest, NamesGiveTheirMarkersAndPrintAsFullClassNames) {
    struct Case {
        std::string name;
        std::string expected;
    };
    // Lookup by short name respects case: "IOS" is found but "ios" gives Unknown. The result can
    // be used without a null check for the names tried here, as even "" and the dotted
    // "Google.Extra" yield a marker whose ToString works.
    for (const Case& c :
         {Case{"Amazon", "Tov.Deploy.Platforms.Amazon"}, Case{"Google", "Tov.Deploy.Platforms.Google"},
          Case{"SamsungKids", "Tov.Deploy.Platforms.SamsungKids"}, Case{"IOS", "Tov.Deploy.Platforms.IOS"},
          Case{"ios", "Tov.Deploy.Platforms.Unknown"}, Case{"", "Tov.Deploy.Platforms.Unknown"},
          Case{"Google.Extra", "Tov.Deploy.Platforms.Unknown"}}) {
        EXPECT_EQ(TovDeployRuntimeUtils::GetPlatform(c.name)->ToString(), c.expected) << c.name;
    }
    EXPECT_EQ(TovDeployRuntimeUtils::GetPlan("AmazonFreeTime")->ToString(),
              "Tov.Deploy.Plans.AmazonFreeTime");
    EXPECT_EQ(TovDeployRuntimeUtils::GetPlan("Nope")->ToString(), "Tov.Deploy.Plans.Unknown");
    EXPECT_EQ(TovDeployRuntimeUtils::GetBuildEnvironment("Editor")->ToString(),
              "Tov.Deploy.BuildEnvironment.Editor");
    EXPECT_EQ(TovDeployRuntimeUtils::GetBuildEnvironment("editor")->ToString(),
              "Tov.Deploy.BuildEnvironment.Unknown");
}

TEST(TovDeployRuntimeUtilsTest, GetClassOfAnotherKindIsAnError) {
    // A name that matches no class gives null, whereas a name of an existing class of another kind
    // throws. Callers can therefore treat null as "not there" and need not wonder whether they
    // asked for the wrong interface.
    EXPECT_EQ(TovDeployRuntimeUtils::GetClass<Plans::IPlan>("Tov.Deploy.Plans.NoSuchPlan"), nullptr);
    EXPECT_THROW(TovDeployRuntimeUtils::GetClass<Plans::IPlan>("Tov.Deploy.Platforms.Amazon"),
                 MarkerKindError);
    auto plan = TovDeployRuntimeUtils::GetClass<Plans::IPlan>("Tov.Deploy.Plans.Amazon");
    ASSERT_NE(plan, nullptr);
    // The pointer has the interface type, so typeid on the object is what proves that the concrete
    // class was created.
    EXPECT_EQ(typeid(*plan), typeid(Plans::Amazon));
}

TEST(TovDeployRuntimeUtilsTest, DifferentStringFormatIgnoresCaseWithinTheKind) {
    auto platform =
        TovDeployRuntimeUtils::GetClassFromDifferentStringFormat<Platforms::IPlatform>("samsungKIDS");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(typeid(*platform), typeid(Platforms::SamsungKids));
    // "Amazon" names a platform and a plan: each kind finds its own class.
    auto amazonPlan = TovDeployRuntimeUtils::GetClassFromDifferentStringFormat<Plans::IPlan>("AMAZON");
    ASSERT_NE(amazonPlan, nullptr);
    EXPECT_EQ(typeid(*amazonPlan), typeid(Plans::Amazon));
    // AmazonFreeTime exists as a plan only. Asking for it as a platform gives null here and not
    // MarkerKindError, because this search stays within the requested kind.
    EXPECT_EQ(
        TovDeployRuntimeUtils::GetClassFromDifferentStringFormat<Platforms::IPlatform>("AmazonFreeTime"),
        nullptr);
    EXPECT_EQ(typeid(*TovDeployRuntimeUtils::GetPlanFromDifferentStringFormat("amazonfreetime")),
              typeid(Plans::AmazonFreeTime));
    // The plan-specific call replaces a miss by the Unknown plan, unlike the template above, which
    // returns null. The result can thus be dereferenced directly.
    EXPECT_EQ(typeid(*TovDeployRuntimeUtils::GetPlanFromDifferentStringFormat("cloud")),
              typeid(Plans::Unknown));
    EXPECT_EQ(typeid(*TovDeployRuntimeUtils::GetClassFromDifferentStringFormat<Env::IBuildEnvironment>(
                  "batchmode")),
              typeid(Env::BatchMode));
}

TEST(TovDeployRuntimeUtilsTest, AndroidPlatformsAreTheExactStoreClasses) {
    struct Case {
        std::shared_ptr<const Platforms::IPlatform> platform;
        bool android;
    };
    // GoogleVariant is the case that matters: a dynamic_cast to Google would succeed on it, yet
    // the answer must be false. A new subclass of a store platform does not become an Android
    // platform by inheritance.
    for (const Case& c : {Case{std::make_shared<Platforms::Amazon>(), true},
                          Case{std::make_shared<Platforms::Google>(), true},
                          Case{std::make_shared<Platforms::Huawei>(), true},
                          Case{std::make_shared<Platforms::Carrier>(), true},
                          Case{std::make_shared<Platforms::SamsungKids>(), true},
                          Case{std::make_shared<Platforms::IOS>(), false},
                          Case{std::make_shared<Platforms::Unknown>(), false},
                          Case{std::make_shared<GoogleVariant>(), false}}) {
        EXPECT_EQ(TovDeployRuntimeUtils::IsAndroidPlatform(c.platform.get()), c.android)
            << typeid(*c.platform).name();
    }
    // Null is a permitted argument and counts as no Android platform.
    EXPECT_FALSE(TovDeployRuntimeUtils::IsAndroidPlatform(nullptr));
}

TEST(DeploymentInfoTest, PlatformChecksAreExactAndDefaultIsUnknown) {
    DeploymentInfo info = DeploymentInfo::Default();
    EXPECT_EQ(info.Platform->ToString(), "Tov.Deploy.Platforms.Unknown");
    EXPECT_EQ(info.Plan->ToString(), "Tov.Deploy.Plans.Unknown");
    EXPECT_EQ(info.Environment->ToString(), "Tov.Deploy.BuildEnvironment.Unknown");
    // An Unknown platform answers no to the three questions, so code that branches on them needs
    // its own path for this case.
    EXPECT_FALSE(info.IsGooglePlatform() || info.IsAmazonPlatform() || info.IsIOSPlatform());

    info.Platform = std::make_shared<Platforms::Google>();
    EXPECT_TRUE(info.IsGooglePlatform());
    // Replacing the marker is enough to change the answers, since they follow the current Platform
    // object. The derived class turns the Google answer back to false.
    info.Platform = std::make_shared<GoogleVariant>();
    EXPECT_FALSE(info.IsGooglePlatform());
    info.Platform = std::make_shared<Platforms::Amazon>();
    EXPECT_TRUE(info.IsAmazonPlatform());
    info.Platform = std::make_shared<Platforms::IOS>();
    EXPECT_TRUE(info.IsIOSPlatform());
}

}  // namespace
