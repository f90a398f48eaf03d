#include "engine/io/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/testing/WorldFixture.h"

using engine::FileIO;
namespace fs = std::filesystem;

namespace {

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing_support::MakeFreshDataHome(); }
    void TearDown() override { testing_support::RemoveTree(dir_); }
    std::string dir_;
};

TEST_F(FileIOTest, AtomicWriteReplacesWholeFileAndLeavesNoTemp) {
    const std::string path = dir_ + "/data.json";
    ASSERT_TRUE(FileIO::WriteAtomic(path, std::string(100000, 'a')));
    ASSERT_TRUE(FileIO::WriteAtomic(path, "short"));
    std::string text;
    ASSERT_TRUE(FileIO::ReadAll(path, text));
    EXPECT_EQ(text, "short");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(FileIOTest, FailuresComeBackAsTextNotAsPartialData) {
    std::string text = "stale";
    std::string error;
    EXPECT_FALSE(FileIO::ReadAll(dir_ + "/missing", text, &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(FileIO::ReadAll(dir_, text, &error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(FileIO::WriteAtomic(dir_ + "/no/such/folder/file", "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
