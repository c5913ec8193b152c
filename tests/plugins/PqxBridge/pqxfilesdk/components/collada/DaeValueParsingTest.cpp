// Numbers, integers, tokens, vectors and matrices of COLLADA element texts, and the element
// text readers: the syntax is the same in every process locale, and failures are reported only
// through the result and the end position.
#include "collada/DaeParse.h"

#include "../../DecimalCommaLocale.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace pqx_dae_value_parsing_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

class DaeValueParsing : public PqxFormatFixture
{
protected:
    // Runs after the test body, when its documents and tokens have been destroyed, so a block
    // still counted here was never freed.
    void TearDown() override { EXPECT_EQ(BlocksSinceSetUp(), 0) << "every libxml2 string is given back"; }
};

constexpr double cDaeInfinity = std::numeric_limits<double>::infinity();

// A text and what a parse of it must give. mEnd is the offset in bytes from the start of the text
// at which the parse stops, leading blanks included.
struct DaeNumberCase
{
    const char *mText;
    double mValue;
    bool mOk;
    size_t mEnd;
};

// An exponent sign without digits is passed over, so "1e" is 1 and ends at 2. A number too large
// gives an infinity and fails, but the end still lies behind all its digits. A number too small
// gives 0: 1e-400 succeeds, 1e-5000 fails. The byte a0 is no blank, so nothing is read there; its
// literal is in two pieces because the hex escape would otherwise take in the 5.
const DaeNumberCase cDaeNumberCases[] = {
    {"1.5e3", 1500, true, 5},
    {"-.25", -0.25, true, 4},
    {"  +7", 7, true, 4},
    {".", 0, false, 1},
    {"+", 0, false, 1},
    {"12abc", 12, true, 2},
    {"1e", 1, true, 2},
    {"1E-2", 0.01, true, 4},
    {"2.5e+3", 2500, true, 6},
    {"1e400", cDaeInfinity, false, 5},
    {"-1e400", -cDaeInfinity, false, 6},
    {"1e-400", 0, true, 6},
    {"1e-5000", 0, false, 7},
    {"9999999999e99999999999", cDaeInfinity, false, 22},
    // Zero digits stay zero beyond the window too, instead of becoming an infinity.
    {"0e5000", 0, false, 6},
    {"", 0, false, 0},
    {"\xa0" "5", 0, false, 0},
};

TEST_F(DaeValueParsing, NumbersGiveTheirValueResultAndEnd)
{
    for (const DaeNumberCase &lCase : cDaeNumberCases) {
        SCOPED_TRACE(lCase.mText);
        // Starting from 99 shows that a failing parse also writes its value, such as 0 for an
        // empty text.
        double lValue = 99;
        const char *lEnd = nullptr;
        EXPECT_EQ(DaeParseNumber(lValue, lCase.mText, &lEnd), lCase.mOk);
        EXPECT_DOUBLE_EQ(lValue, lCase.mValue);
        // The comparison above takes 0 and -0 as equal; the sign bit tells them apart.
        EXPECT_EQ(std::signbit(lValue), std::signbit(lCase.mValue));
        EXPECT_EQ(size_t(lEnd - lCase.mText), lCase.mEnd);
    }
    // A parse from where "12abc" stopped fails without moving.
    const char *lText = "12abc";
    const char *lEnd = nullptr;
    double lValue = 0;
    ASSERT_TRUE(DaeParseNumber(lValue, lText, &lEnd));
    // The rest is "abc": the end is set to the very place the parse started from, and the value
    // becomes 0.
    const char *lAgain = nullptr;
    EXPECT_FALSE(DaeParseNumber(lValue, lEnd, &lAgain));
    EXPECT_EQ(lAgain, lEnd);
    EXPECT_EQ(lValue, 0);
    EXPECT_FALSE(DaeParseNumber(lValue, nullptr));
}

TEST_F(DaeValueParsing, RandomNumbersReadBackAsTheCLibraryReadsThem)
{
    // The C functions used below follow the process locale. With a decimal comma, the text and the
    // reference value would no longer be in the syntax under test.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 lRandom(280);
    std::uniform_real_distribution<double> lMantissa(1.0, 10.0);
    std::uniform_int_distribution<int> lExponent(-300, 300);
    for (int i = 0; i < 10000; ++i) {
        // Signs alternate. The magnitudes lie between 1e-300 and 1e301, inside the range of normal
        // doubles, so no case here overflows or underflows.
        const double lNumber = (i % 2 ? -1 : 1) * lMantissa(lRandom) * std::pow(10.0, lExponent(lRandom));
        char lText[64];
        // Seventeen significant digits identify a double exactly.
        std::snprintf(lText, sizeof lText, "%.17g", lNumber);
        const double lOracle = std::strtod(lText, nullptr);
        double lValue = 0;
        const char *lEnd = nullptr;
        ASSERT_TRUE(DaeParseNumber(lValue, lText, &lEnd)) << lText;
        EXPECT_EQ(lEnd, lText + std::strlen(lText)) << lText;
        // The bound is relative, as the magnitudes differ by hundreds of powers of ten. It allows
        // for a difference in the last digits and does not ask for the same bits.
        ASSERT_LE(std::abs(lValue - lOracle), 1e-14 * std::abs(lOracle)) << lText;
    }
}

TEST_F(DaeValueParsing, IntegersSaturateAndTokensStopAtBlanks)
{
    struct IntCase
    {
        const char *mText;
        int mValue;
        bool mOk;
        size_t mEnd;
    };
    // A number out of range gives the nearest limit and fails, yet all its digits are consumed.
    // The limits themselves succeed: -2147483648 is the smallest int, while 2147483648 is one
    // above the largest.
    const IntCase lCases[] = {
        {"  -42x", -42, true, 5},
        {"x", 0, false, 0},
        {"99999999999", std::numeric_limits<int>::max(), false, 11},
        {"-99999999999", std::numeric_limits<int>::min(), false, 12},
        {"2147483648", std::numeric_limits<int>::max(), false, 10},
        {"-2147483648", std::numeric_limits<int>::min(), true, 11},
        {"+2147483647", std::numeric_limits<int>::max(), true, 11},
        {"99999999999999999999999999999", std::numeric_limits<int>::max(), false, 29},
    };
    for (const IntCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mText);
        // Starting from 5 shows that a text without digits sets the value to 0.
        int lValue = 5;
        const char *lEnd = nullptr;
        EXPECT_EQ(DaeParseInt(lValue, lCase.mText, &lEnd), lCase.mOk);
        EXPECT_EQ(lValue, lCase.mValue);
        EXPECT_EQ(size_t(lEnd - lCase.mText), lCase.mEnd);
    }

    const char *lText = "  abc def";
    KString lToken;
    const char *lEnd = nullptr;
    ASSERT_TRUE(DaeParseToken(lToken, lText, &lEnd));
    EXPECT_EQ(lToken, "abc");
    EXPECT_EQ(lEnd, lText + 5) << "at the blank before def";
    // The end of one parse serves as the start of the next, and the same variable may take the new
    // end.
    ASSERT_TRUE(DaeParseToken(lToken, lEnd, &lEnd));
    EXPECT_EQ(lToken, "def");
    EXPECT_EQ(*lEnd, '\0');
    KString lKept("kept");
    // A text of blanks holds no token: the parse fails and the string keeps what it had.
    EXPECT_FALSE(DaeParseToken(lKept, " \t\r\n ", &lEnd));
    EXPECT_EQ(lKept, "kept");
    EXPECT_FALSE(DaeParseToken(lKept, nullptr));
}

TEST_F(DaeValueParsing, ListsStopAtTheFirstFailureAndMatricesArriveTransposed)
{
    double lThree[3] = {7, 7, 7};
    const char *lText = "1 2 x";
    const char *lEnd = nullptr;
    EXPECT_FALSE(DaeParseDouble3(lThree, lText, &lEnd));
    // The numbers before the failure are stored although the whole parse fails, so a caller must
    // look at the result before using the array.
    EXPECT_EQ(lThree[0], 1);
    EXPECT_EQ(lThree[1], 2);
    EXPECT_EQ(lEnd, lText + 4) << "at the x";

    double lFour[4] = {};
    // A fifth number is no error. The end stays before the blank that leads to it, so the caller
    // can read on.
    EXPECT_TRUE(DaeParseDouble4(lFour, "1 2 3 4 5", &lEnd));
    EXPECT_EQ(lFour[3], 4);
    EXPECT_STREQ(lEnd, " 5");
    double lTwo[2] = {};
    EXPECT_TRUE(DaeParseDouble2(lTwo, "-1 .5"));
    EXPECT_EQ(lTwo[1], 0.5);
    pqxDouble3 lVector;
    EXPECT_TRUE(DaeParseVector3(lVector, "4 5 6"));
    EXPECT_EQ(lVector[2], 6);

    KPqxVector4 lPoint(0, 0, 0, 7);
    EXPECT_TRUE(DaeParsePoint(lPoint, "1 2 3"));
    EXPECT_EQ(lPoint, KPqxVector4(1, 2, 3, 1));
    EXPECT_EQ(lPoint[3], 1);
    // The w of 7 is set again so that the failing parse below has a value it could wrongly
    // overwrite.
    lPoint.Set(0, 0, 0, 7);
    EXPECT_FALSE(DaeParsePoint(lPoint, "1 2"));
    EXPECT_EQ(lPoint[1], 2);
    EXPECT_EQ(lPoint[3], 7) << "w only becomes 1 on success";

    KPqxMatrix lMatrix;
    ASSERT_TRUE(DaeParseMatrix(lMatrix, "1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1"));
    EXPECT_EQ(lMatrix.Get(3, 0), 5);
    EXPECT_EQ(lMatrix.Get(3, 1), 6);
    EXPECT_EQ(lMatrix.Get(3, 2), 7);
    EXPECT_EQ(lMatrix.Get(0, 3), 0);
    EXPECT_EQ(lMatrix.Get(3, 3), 1);
    ASSERT_TRUE(DaeParseMatrix(lMatrix, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"));
    // Number k stands in row k / 4 and column k % 4 of the text. Number 3, the end of the first
    // text row, must arrive at row 3, column 0, and number 12 at row 0, column 3.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(lMatrix.Get(k % 4, k / 4), k) << "number " << k << " goes to row c, column r";
    // Fifteen numbers are one too few for a matrix.
    EXPECT_FALSE(DaeParseMatrix(lMatrix, "1 0 0 5 0 1 0 6 0 0 1 7 0 0 0"));
}

TEST_F(DaeValueParsing, ElementReadersParseTheWholeTextFromItsStart)
{
    const DaeDocument lDocument = ParseDaeText("<r><d> 2.5 <!-- x --> 9</d><i>-3 4</i><t>\n  tok more</t>"
                                               "<p>1 2 3</p><m>1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1</m><e/></r>");
    xmlNode *lRoot = DaeRootOf(lDocument);
    ASSERT_NE(lRoot, nullptr);
    // There are no blanks between the elements, so stepping from sibling to sibling leads from one
    // element to the next.
    xmlNode *lD = lRoot->children;
    xmlNode *lI = lD->next;
    xmlNode *lT = lI->next;
    xmlNode *lP = lT->next;
    xmlNode *lM = lP->next;
    xmlNode *lE = lM->next;

    double lDouble = 0;
    // The text goes on with 9 after the comment, but one number is read and the rest is ignored.
    DaeReadDouble(lD, lDouble);
    EXPECT_EQ(lDouble, 2.5);
    int lInt = 0;
    DaeReadInt(lI, lInt);
    EXPECT_EQ(lInt, -3);
    KString lToken("before");
    DaeReadToken(lT, lToken);
    EXPECT_EQ(lToken, "tok");
    DaeReadToken(lE, lToken);
    EXPECT_EQ(lToken, "tok") << "an empty text leaves the token";
    KPqxVector4 lPoint;
    DaeReadPoint(lP, lPoint);
    EXPECT_EQ(lPoint, KPqxVector4(1, 2, 3, 1));
    double lThree[3] = {};
    DaeReadDouble3(lP, lThree);
    EXPECT_EQ(lThree[2], 3);
    // The nines show that the slot of the missing number is written: it becomes 0 and does not
    // keep its old value.
    double lFour[4] = {9, 9, 9, 9};
    DaeReadDouble4(lP, lFour);
    EXPECT_EQ(lFour[3], 0) << "the fourth number is missing";
    KPqxMatrix lMatrix;
    DaeReadMatrix(lM, lMatrix);
    EXPECT_EQ(lMatrix.Get(3, 2), 7);
    // An empty element sets a number to 0, unlike a token, which stays as it was.
    DaeReadDouble(lE, lDouble);
    EXPECT_EQ(lDouble, 0) << "no number reads as 0";

    lDouble = 4;
    // A null node leaves the output alone, while an element without a number sets it to 0.
    DaeReadDouble(nullptr, lDouble);
    DaeReadMatrix(nullptr, lMatrix);
    DaeReadToken(nullptr, lToken);
    EXPECT_EQ(lDouble, 4);
    EXPECT_EQ(lToken, "tok");
}

TEST_F(DaeValueParsing, ADecimalCommaLocaleChangesNothing)
{
    DecimalCommaLocale lLocale;
    // Under a locale with a decimal point the checks below would pass without proving anything, so
    // the test is skipped instead.
    if (!lLocale.IsActive())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    // The same table as in the default locale, so each text must give the same result in both.
    for (const DaeNumberCase &lCase : cDaeNumberCases) {
        double lValue = 99;
        EXPECT_EQ(DaeParseNumber(lValue, lCase.mText), lCase.mOk) << lCase.mText;
        EXPECT_DOUBLE_EQ(lValue, lCase.mValue) << lCase.mText;
    }
    double lValue = 0;
    const char *lText = "2,5";
    const char *lEnd = nullptr;
    // A parse that follows the locale would read 2.5 here and stop at the end of the text.
    EXPECT_TRUE(DaeParseNumber(lValue, lText, &lEnd));
    EXPECT_EQ(lValue, 2);
    EXPECT_EQ(lEnd, lText + 1) << "a comma is no decimal point";
    KPqxVector4 lPoint;
    EXPECT_TRUE(DaeParsePoint(lPoint, "0.5 1.25 -2.75"));
    EXPECT_EQ(lPoint, KPqxVector4(0.5, 1.25, -2.75, 1));
    int lInt = 0;
    EXPECT_TRUE(DaeParseInt(lInt, "1234"));
    EXPECT_EQ(lInt, 1234);
}

} // namespace pqx_dae_value_parsing_test
