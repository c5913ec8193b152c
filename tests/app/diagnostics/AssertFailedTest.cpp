/*
 * Calls the assertion reporter directly and compares the captured log text with the exact expected
 * layout, for a full message, a null message and an oversized expression.
 */
#include "AssertFailed.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace kalvex::test {

TEST(AssertFailed, LogsFileLineExpressionAndMessageAndAnswersFalse)
{
    LogCapture cLog;
    EXPECT_FALSE(AssertFailed("Mesh.cpp", 42, "i < n", "index out of range"));
    EXPECT_EQ(cLog.Text().toStdString(), "Assertion failed in Mesh.cpp line 42\nThe expression i < n is false.\nindex out of range");
    cLog.Clear();
    // A null message leaves the last line empty, but the line break before it stays.
    EXPECT_FALSE(AssertFailed("Mesh.cpp", 7, "p", nullptr));
    EXPECT_EQ(cLog.Text().toStdString(), "Assertion failed in Mesh.cpp line 7\nThe expression p is false.\n");
}

TEST(AssertFailed, CutsALongTextAt1023Characters)
{
    const std::string sExpression(2000, 'x');
    LogCapture cLog;
    EXPECT_FALSE(AssertFailed("a.cpp", 1, sExpression.c_str(), "never shown"));
    const std::string sText = cLog.Text().toStdString();
    ASSERT_EQ(sText.size(), 1023u);
    // The fixed start takes 48 characters, so 975 of the 2000 x's fit into the 1023 and the
    // message after them is lost.
    EXPECT_EQ(sText.substr(0, 49), "Assertion failed in a.cpp line 1\nThe expression x");
    EXPECT_EQ(sText.find("never shown"), std::string::npos);
}

} // namespace kalvex::test
