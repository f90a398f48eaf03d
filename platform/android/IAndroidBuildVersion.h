#pragma once
// The Android platform bridge's read of the API level ("android.os.Build$VERSION",
// field "SDK_INT"). Off Android there is no such class: the read answers nullopt.
#include <memory>
#include <optional>

namespace platform {

class IAndroidBuildVersion {
public:
    virtual ~IAndroidBuildVersion() = default;
    virtual std::optional<int> SdkInt() = 0;
};

// Answers nullopt off Android; on the emulated Android platform the level set here
// (a current one by default).
class DesktopAndroidBuildVersion : public IAndroidBuildVersion {
public:
    static constexpr int kEmulatedSdkInt = 33;
    std::optional<int> SdkInt() override;
};

// Scriptable for tests: answers `level` whatever the platform.
class FakeAndroidBuildVersion : public IAndroidBuildVersion {
public:
    explicit FakeAndroidBuildVersion(std::optional<int> level) : level(level) {}
    std::optional<int> level;
    int reads = 0;
    std::optional<int> SdkInt() override {
        ++reads;
        return level;
    }
};

class AndroidBuildVersion {
public:
    static IAndroidBuildVersion& Service();
    static void SetService(std::unique_ptr<IAndroidBuildVersion> service);
};

}  // namespace platform
