/*
 * Checks how a resource name is turned into a file below the resource root. Names fall into three
 * groups: badly formed ones are refused with an error line, well-formed ones without a file give
 * nothing and stay silent, and the rest load with or without their extension. Cases with a label
 * drive the first and last group through parameterised tests. The final test moves the root with
 * an environment variable and puts the variable back before it asserts.
 */
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

using engine::Debug;
using engine::LogType;
using engine::Resources;

namespace {

// The capture is emptied before each test because the tests compare the number of logged lines
// with exact values.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
    }
};

// The name is a std::string because one case contains a zero byte, at which a plain C string would
// end.
struct RefusedCase {
    const char* label;
    std::string name;
};
// Test names show the label, not the bytes of the case.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.label;
}

class ResourcesRefusalTest : public ResourcesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ResourcesRefusalTest, RefusesWithAnErrorLineAndReadsNothing) {
    const std::string& name = GetParam().name;
    EXPECT_FALSE(Resources::IsValidName(name));
    EXPECT_FALSE(Resources::LoadText(name).has_value());
    EXPECT_FALSE(Resources::LoadBytes(name).has_value());
    EXPECT_FALSE(Resources::Exists(name));
    // Four calls but three errors: LoadText, LoadBytes and Exists log one each, while IsValidName
    // only answers.
    EXPECT_EQ(Debug::Count(LogType::Error), 3);
    EXPECT_TRUE(Debug::Contains("refused resource name"));
}

// Some of these names would lead to the real hello file if they were resolved, such as
// "testing/../testing/io/hello". They are refused for their form, whatever they point to. The
// zero-byte case passes its length explicitly: 16 characters, the zero and ".txt" make 21.
INSTANTIATE_TEST_SUITE_P(
    Names, ResourcesRefusalTest,
    ::testing::Values(
        RefusedCase{"ParentOnly", ".."}, RefusedCase{"LeadingParent", "../resources/testing/io/hello"},
        RefusedCase{"InnerParent", "testing/../testing/io/hello"},
        RefusedCase{"TrailingParent", "testing/io/.."}, RefusedCase{"Absolute", "/etc/passwd"},
        RefusedCase{"AbsoluteIntoRoot", std::string(BUSGAME_RESOURCES_DIR) + "/testing/io/hello"},
        RefusedCase{"Backslash", "testing\\io\\hello"}, RefusedCase{"BackslashParent", "..\\etc\\passwd"},
        RefusedCase{"Nul", std::string("testing/io/hello\0.txt", 21)}, RefusedCase{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Plain C strings are enough here, as no name or text in these cases contains a zero byte.
struct LookupCase {
    const char* label;
    const char* name;
    const char* text;
};
// Test names show the label, not the bytes of the case.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.label;
}

class ResourcesLookupTest : public ResourcesTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ResourcesLookupTest, FindsTheFileTheNameStandsFor) {
    auto text = Resources::LoadText(GetParam().name);
    ASSERT_TRUE(text.has_value()) << GetParam().name;
    EXPECT_EQ(*text, GetParam().text);
    EXPECT_TRUE(Resources::Exists(GetParam().name));
    // Nothing at all may be logged, so even the ambiguous name is resolved without a warning.
    EXPECT_EQ(Debug::Captured().size(), 0u);
}

// For "twin" the .json file wins over the .txt one because 'j' sorts before 't'. Two dots are
// refused only as a whole path segment, so "a..b" is an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Names, ResourcesLookupTest,
    ::testing::Values(LookupCase{"WithoutExtension", "testing/io/hello", "hello resources\n"},
                      LookupCase{"WithExtension", "testing/io/hello.txt", "hello resources\n"},
                      LookupCase{"JsonWithoutExtension", "testing/io/config", "{\"level\": 3}\n"},
                      // Several extensions: the first file name in byte order wins, every time.
                      LookupCase{"AmbiguousPicksFirstByName", "testing/io/twin", "twin json"},
                      LookupCase{"ExplicitTwin", "testing/io/twin.txt", "twin txt"},
                      LookupCase{"OnlyLastExtensionDropped", "testing/io/archive.tar", "tarball"},
                      LookupCase{"DoubleDotInsideASegmentIsAName", "testing/io/a..b", "dotted"},
                      LookupCase{"NestedFolders", "testing/io/nested/deeper/leaf", "deep"}),
    [](const auto& info) { return std::string(info.param.label); });

// "archive" finds nothing because only one extension may be left out, "nested" is a folder, and
// the last name treats a file as a folder. These names are well formed, so unlike refused ones
// they leave no log line.
TEST_F(ResourcesTest, MissingResourcesReturnNothingAndLogNothing) {
    for (const char* name : {"testing/io/absent", "testing/io/archive", "testing/nowhere/hello",
                             "testing/io/nested", "testing/io/hello.txt/more"}) {
        EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
        EXPECT_FALSE(Resources::LoadBytes(name).has_value()) << name;
        EXPECT_FALSE(Resources::Exists(name)) << name;
    }
    EXPECT_EQ(Debug::Captured().size(), 0u);
}

TEST_F(ResourcesTest, BytesKeepEveryByte) {
    auto bytes = Resources::LoadBytes("testing/io/blob");
    ASSERT_TRUE(bytes.has_value());
    // Zero bytes in the middle must not end the data, and the bytes 10 and 13 must not be
    // translated as line ends.
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0, 1, 2, 255, 0, 10, 13}));
}

TEST_F(ResourcesTest, EnvironmentVariableMovesTheRoot) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("busgame-resources-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "only_here.txt") << "elsewhere";
    const char* old = std::getenv("BUSGAME_RESOURCES");
    // Copies the value, since the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    setenv("BUSGAME_RESOURCES", dir.c_str(), 1);
    auto text = Resources::LoadText("sub/only_here");
    // The variable replaces the normal root and does not add a second one, so the usual hello file
    // must be out of reach here.
    bool helloSeen = Resources::Exists("testing/io/hello");
    // The environment is restored before the assertions, because a failing ASSERT leaves the
    // function at once. A variable that was not set is removed again, not set to an empty string.
    if (old)
        setenv("BUSGAME_RESOURCES", saved.c_str(), 1);
    else
        unsetenv("BUSGAME_RESOURCES");
    fs::remove_all(dir);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "elsewhere");
    EXPECT_FALSE(helloSeen);
}

}  // namespace
