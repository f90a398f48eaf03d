#pragma once
// Runs the real busgame executable in a folder of the test's own (log, report, output and a
// data folder, so that runs in parallel never share preferences). Header-only: the test
// target defines BUSGAME_BINARY. The folder is kept when the test failed, for a look.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class BusgameRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("busgame_run_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            std::filesystem::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Script(const std::string& name) {
        return std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/" + name;
    }
    // busgame with `args` (and environment settings `env`, "NAME=value ..."), a log and a
    // report in the test's folder, which is also its working folder (relative screenshots
    // land there); the exit code.
    int Run(const std::string& args, const std::string& env = "") const {
        const std::string cmd = "cd '" + dir_.string() + "' && " + env + " BUSGAME_DATA_HOME=" + Path("data") + " " +
                                std::string(BUSGAME_BINARY) + " " + args +
                                " --log " + Path("log.txt") + " --report " + Path("report.json") + " > " +
                                Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Report() const {
        std::ifstream in(Path("report.json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    int CountLogLines(const std::string& text) const {
        std::ifstream in(Path("log.txt"));
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos)
                ++n;
        return n;
    }
    std::vector<std::string> LogLines() const {
        std::ifstream in(Path("log.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static void ExpectCleanLog(const nlohmann::json& report) {
        EXPECT_EQ(report["log"]["errors"], 0);
        EXPECT_EQ(report["log"]["exceptions"], 0);
    }

    std::filesystem::path dir_;
};
