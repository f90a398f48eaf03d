#pragma once
// The store's expansion-file downloader of the Google Play build. This machine has no
// store: the desktop service reports itself unavailable, so nothing waits for it.
#include <memory>
#include <optional>
#include <string>

namespace platform {

class IExpansionFileDownloader {
public:
    virtual ~IExpansionFileDownloader() = default;
    virtual bool IsAvailable() = 0;
    // Package name and expansion-file version, set before Initialize.
    virtual void SetPackage(const std::string& packageName, int obbVersion) = 0;
    virtual void Initialize() = 0;
    // The folder expansion files live in.
    virtual std::string GetExpansionFilePath() = 0;
    // The main expansion file in that folder, or nullopt when it is absent.
    virtual std::optional<std::string> GetMainOBBPath(const std::string& folder) = 0;
    // Starts the download with the downloader's own screen (the app is paused meanwhile).
    virtual void FetchOBB() = 0;
};

class DesktopExpansionFileDownloader : public IExpansionFileDownloader {
public:
    bool IsAvailable() override { return false; }
    void SetPackage(const std::string&, int) override {}
    void Initialize() override {}
    std::string GetExpansionFilePath() override { return {}; }
    std::optional<std::string> GetMainOBBPath(const std::string&) override { return std::nullopt; }
    void FetchOBB() override {}
};

// Scriptable for tests: the main file is present or not; records what was asked.
class FakeExpansionFileDownloader : public IExpansionFileDownloader {
public:
    bool available = true;
    std::optional<std::string> mainFile;
    std::string packageName;
    int obbVersion = -1;
    int initializeCalls = 0;
    int fetchCalls = 0;

    bool IsAvailable() override { return available; }
    void SetPackage(const std::string& name, int version) override {
        packageName = name;
        obbVersion = version;
    }
    void Initialize() override { ++initializeCalls; }
    std::string GetExpansionFilePath() override { return "/obb/fake"; }
    std::optional<std::string> GetMainOBBPath(const std::string&) override { return mainFile; }
    void FetchOBB() override { ++fetchCalls; }
};

class ExpansionFileDownloader {
public:
    static IExpansionFileDownloader& Service();
    static void SetService(std::unique_ptr<IExpansionFileDownloader> service);
};

}  // namespace platform
