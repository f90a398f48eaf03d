#include "toolkit/platform/SplitterUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

TEST(SplitterUtilTest, Lines) {
    struct Case {
        const char* line;
        Fields fields;
    } cases[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}},
        {"a,,b", {"a", "b"}},
        {"\"x\"", {"x"}},
        {"", {}},
        {",,,", {}},
        {"a,b\r", {"a", "b"}},
        {"\"a,b,c\",d", {"a,b,c", "d"}},
        {"\"a,,b\"", {"a,b"}},             // empty pieces are dropped inside quotes too
        {"a,\"open,never closed", {"a"}},  // an open field at the end is lost
        {"\"\"", {""}},
        {"\",x", {}},  // a lone quote opens a field
        {"\"x,\"", {"x,"}},
        {"a\"b,c", {"a\"b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitterUtil::split(c.line), c.fields);
    }
}

}  // namespace
