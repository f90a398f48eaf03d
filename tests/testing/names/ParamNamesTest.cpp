/*
 * Checks the test-name generators on small tables, then the names of the whole registered suite.
 * The table tests call the generators directly with hand-made param infos, as gtest would, and
 * compare the results in order. The last test asks ctest for its list and searches the text for
 * printed parameter bytes.
 */
#include "tests/testing/ParamNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Named {
    const char* name;
    int value;
};

template <class P>
std::vector<std::string> NamesOf(const std::vector<P>& table) {
    std::vector<std::string> out;
    // Indices must start at 0 and rise, because index 0 clears the generator's static set of used
    // names.
    for (size_t i = 0; i < table.size(); ++i)
        out.push_back(testing_support::ParamName()(::testing::TestParamInfo<P>(table[i], i)));
    return out;
}

TEST(ParamNamesTest, NamesAreTheCasesOwnMadeValidAndUnique) {
    // "/" leaves no letters or digits, so index 3 gives Case3. The second "q" is at index 4 and
    // becomes q_4, while "Q" counts as different.
    EXPECT_EQ(
        NamesOf(std::vector<Named>{{"two bytes", 1}, {"q", 2}, {"Q", 3}, {"/", 4}, {"q", 5}, {"a-b", 6}}),
        (std::vector<std::string>{"two_bytes", "q", "Q", "Case3", "q_4", "a_b"}));
    EXPECT_EQ(NamesOf(std::vector<bool>{false, true}), (std::vector<std::string>{"False", "True"}));
    EXPECT_EQ(NamesOf(std::vector<int>{-2, 0, 7}), (std::vector<std::string>{"Minus2", "0", "7"}));
    struct Plain {
        float x;
    };
    EXPECT_EQ(NamesOf(std::vector<Plain>{{1}, {2}}), (std::vector<std::string>{"Case0", "Case1"}));
    // A second table starts afresh.
    EXPECT_EQ(NamesOf(std::vector<Named>{{"q", 1}}), (std::vector<std::string>{"q"}));
}

TEST(ParamNamesTest, CasesWithoutANameAreNamedByTheirFields) {
    struct Round {
        float in;
    };
    const std::vector<Round> table{{0.5f}, {-1.5f}, {1e20f}, {0.5f}};
    std::vector<std::string> names;
    const auto name =
        testing_support::NameBy([](const Round& r) { return "Of" + testing_support::NumberName(r.in); });
    for (size_t i = 0; i < table.size(); ++i)
        names.push_back(name(::testing::TestParamInfo<Round>(table[i], i)));
    // 1e20f prints as 1e+20 and loses its plus; the repeated 0.5 at index 3 gets _3.
    EXPECT_EQ(names, (std::vector<std::string>{"Of0_5", "Ofminus1_5", "Of1e20", "Of0_5_3"}));
}

// Every test the suite registers has a name that two builds of one commit share: no
// printed parameter bytes ("12-byte object <01-00 ...>").
TEST(ParamNamesTest, NoTestNameOfTheSuiteHoldsRawBytes) {
    // With -N ctest lists the tests without running them, so this test does not start itself
    // again.
    const std::string cmd = std::string(BUSGAME_CTEST) + " --test-dir " + BUSGAME_BUILD_DIR + " -N 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    // Without this check a failed listing would hold no matches and pass.
    ASSERT_NE(out.find("Total Tests:"), std::string::npos) << out.substr(0, 2000);
    const std::regex bytes("byte object|GetParam\\(\\)|<[0-9A-F]{2}-[0-9A-F]{2}");
    int found = 0;
    std::string first;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), bytes); it != std::sregex_iterator(); ++it) {
        if (found++ == 0) {
            // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the text.
            const size_t line = out.rfind('\n', it->position());
            first = out.substr(line + 1, out.find('\n', it->position()) - line - 1);
        }
    }
    EXPECT_EQ(found, 0) << "for example: " << first;
}

}  // namespace
