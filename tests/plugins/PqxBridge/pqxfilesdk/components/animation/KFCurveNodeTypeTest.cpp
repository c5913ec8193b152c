// The curve-node data types: the built-in table, the registry and its look-ups, the text
// conversions (also under a decimal-comma locale) and value comparison.
#include "../../DecimalCommaLocale.h"
#include "animation/KFCurveNodeType.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace pqxsdk_2012_0::test {
namespace {

// Checks the curve-node data types against a hand-written table of expected properties, then tries
// registry look-ups, text conversion, defaults and comparison on selected types. The table and the
// global type pointers are shared by the tests and stay unchanged. The registry is shared by the
// whole process, so the one test that adds types to it does so in a child process. Buffers are
// mostly filled with marker values before a call, which lets a test tell what was written from
// what was left alone.
struct BuiltInTypeRow
{
    // Copied from the type's global pointer when the table is initialised, so that pointer has to
    // be set by then.
    KFCurveNodeType *mPointer;
    const char *mName;
    // A root type names itself: the base of "Number" is "Number", while "Real" and "Bool" also
    // lead to "Number".
    const char *mBase;
    int mComponents;
    // In bytes: eight per component, so Vector has 3 * 8 = 24 and Matrix 16 * 8 = 128. Time is the
    // exception, with no components but one 8-byte tick count.
    int mValueSize;
    /// Component names 0 to 4 joined by commas; null for a type without names.
    const char *mComponentNames;
};

// The 47 built-in types in their registration order.
const BuiltInTypeRow cBuiltInTypes[] = {
    {KFCurveNodeTypeNumber, "Number", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeTime, "Time", "Time", 0, 8, "?,?,?,?,?"},
    {KFCurveNodeTypeVector, "Vector", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeVector4, "Vector4", "Vector4", 4, 32, "x,y,z,w,?"},
    {KFCurveNodeTypeMatrix, "Matrix", "Matrix", 16, 128, nullptr},
    {KFCurveNodeTypeReal, "Real", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeInteger, "Integer", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeFloat, "Float", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeAction, "Action", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeIntensity, "Intensity", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeConeAngle, "Cone angle", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeFog, "Fog", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeShape, "Shape", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeFieldOfView, "FieldOfView", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeFieldOfViewX, "FieldOfViewX", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeFieldOfViewY, "FieldOfViewY", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeOpticalCenterX, "OpticalCenterX", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeOpticalCenterY, "OpticalCenterY", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeRoll, "Roll", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeCameraIndex, "Camera Index", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeTimeWarp, "TimeWarp", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeVisibility, "Visibility", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeBool, "Bool", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeEnum, "Enum", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeColor, "Color", "Vector", 3, 24, "r,g,b,?,?"},
    {KFCurveNodeTypeColorAndAlpha, "ColorAndAlpha", "Vector4", 4, 32, "r,g,b,a,?"},
    {KFCurveNodeTypeTranslationUV, "Translation UV", "Vector", 3, 24, "U,V,?,?,?"},
    {KFCurveNodeTypeScalingUV, "Scaling UV", "Vector", 3, 24, "U,V,?,?,?"},
    {KFCurveNodeTypeHSB, "HSB", "Vector", 3, 24, "H,S,B,?,?"},
    {KFCurveNodeTypeTranslation, "Translation", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeScaling, "Scaling", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeRotation, "Rotation", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeLclTranslation, "Lcl Translation", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeLclScaling, "Lcl Scaling", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeLclRotation, "Lcl Rotation", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeMatrixTranslation, "Matrix Translation", "Matrix", 16, 128, nullptr},
    {KFCurveNodeTypeMatrixScaling, "Matrix Scaling", "Matrix", 16, 128, nullptr},
    {KFCurveNodeTypeMatrixRotation, "Matrix Rotation", "Matrix", 16, 128, nullptr},
    {KFCurveNodeTypeMatrixTransformation, "Matrix Transformation", "Matrix", 16, 128, nullptr},
    {KFCurveNodeTypeOrientation, "Orientation", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeLookAt, "Look at", "Vector", 3, 24, "x,y,z,?,?"},
    {KFCurveNodeTypeQuaternion, "Quaternion", "Vector4", 4, 32, "x,y,z,w,?"},
    {KFCurveNodeTypeLclQuaternion, "Lcl Quaternion", "Vector4", 4, 32, "x,y,z,w,?"},
    {KFCurveNodeTypeOcclusion, "Occlusion", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeWeight, "Weight", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeIKReachTranslation, "IK Reach Translation", "Number", 1, 8, nullptr},
    {KFCurveNodeTypeIKReachRotation, "IK Reach Rotation", "Number", 1, 8, nullptr},
};

// Joins five names whatever the component count, so that the "?" given past the last name is
// checked too: a Vector yields "x,y,z,?,?".
std::string JoinedTypeComponentNames(const KFCurveNodeType &pType)
{
    // A null first name marks a type without names. Leaving here also keeps a null pointer from
    // being appended to a string below.
    if (!pType.GetComponentName(0))
        return "none";
    std::string lNames;
    // Five is one more than the longest set of names (x, y, z, w), so each named type shows at
    // least one "?".
    for (int i = 0; i < 5; ++i)
        lNames += std::string(i ? "," : "") + pType.GetComponentName(i);
    return lNames;
}

// Scans the registry in its present order, so the result changes when types are added; -1 means
// that no entry has the name.
int RegistryPositionOf(const char *pName)
{
    for (int i = 0; i < KFCurveNodeType::GetTypeCount(); ++i)
        if (std::strcmp(KFCurveNodeType::GetTypeAt(i)->GetName(), pName) == 0)
            return i;
    return -1;
}

TEST(PqxCurveNodeTypes, BuiltInTableMatchesItsRows)
{
    // Adding or dropping a row stops the build until this count is changed as well.
    static_assert(sizeof cBuiltInTypes / sizeof cBuiltInTypes[0] == 47);
    for (const BuiltInTypeRow &lRow : cBuiltInTypes) {
        SCOPED_TRACE(lRow.mName);
        // Fatal on purpose, because the next line dereferences the pointer.
        ASSERT_NE(lRow.mPointer, nullptr);
        const KFCurveNodeType &lType = *lRow.mPointer;
        EXPECT_STREQ(lType.GetName(), lRow.mName);
        // Compares addresses, so the look-up has to return the very object behind the global and
        // not another type of the same name.
        EXPECT_EQ(KFCurveNodeType::Find(lRow.mName), lRow.mPointer);
        EXPECT_STREQ(lType.GetBaseType()->GetName(), lRow.mBase);
        EXPECT_EQ(lType.GetComponentCount(), lRow.mComponents);
        EXPECT_EQ(lType.GetValueSize(), lRow.mValueSize);
        // The helper returns "none" for a nameless type, so the row's null is turned into the same
        // word before comparing.
        EXPECT_EQ(JoinedTypeComponentNames(lType), lRow.mComponentNames ? lRow.mComponentNames : "none");
        // Time keys hold times; every other type's keys hold numbers.
        EXPECT_EQ(lType.GetKeyValueType(), lRow.mPointer == KFCurveNodeTypeTime ? KFCurveNodeTypeTime
                                                                                 : KFCurveNodeTypeNumber);
        // These six names are the whole set expected to be discrete. For the other rows, Time and
        // the vector and matrix types included, the answer must be false.
        const bool lDiscrete = std::strcmp(lRow.mName, "Bool") == 0 || std::strcmp(lRow.mName, "Action") == 0 ||
                               std::strcmp(lRow.mName, "Integer") == 0 || std::strcmp(lRow.mName, "Enum") == 0 ||
                               std::strcmp(lRow.mName, "Camera Index") == 0 ||
                               std::strcmp(lRow.mName, "Visibility") == 0;
        EXPECT_EQ(KFCurveNodeType::IsDiscrete(&lType), lDiscrete);
    }
}

TEST(PqxCurveNodeTypes, RegistryIsSortedByBytesAfterStartUp)
{
    // Fatal if wrong: with fewer types the loop below would pass the null of a missing entry to
    // strcmp.
    ASSERT_EQ(KFCurveNodeType::GetTypeCount(), 47);
    // Each neighbour must be strictly smaller, which also rules out two built-in types with one
    // name.
    for (int i = 1; i < 47; ++i)
        EXPECT_LT(std::strcmp(KFCurveNodeType::GetTypeAt(i - 1)->GetName(), KFCurveNodeType::GetTypeAt(i)->GetName()),
                  0);
    EXPECT_STREQ(KFCurveNodeType::GetTypeAt(0)->GetName(), "Action");
    EXPECT_STREQ(KFCurveNodeType::GetTypeAt(46)->GetName(), "Weight");
    // Upper-case letters sort before lower-case ones.
    EXPECT_LT(RegistryPositionOf("IK Reach Rotation"), RegistryPositionOf("Integer"));
    EXPECT_LT(RegistryPositionOf("Look at"), RegistryPositionOf("Matrix"));
    // The valid positions are 0 to 46; the first one past the end gives null.
    EXPECT_EQ(KFCurveNodeType::GetTypeAt(47), nullptr);
}

TEST(PqxCurveNodeTypes, FindIsCaseSensitiveWithTheTriggerAlias)
{
    // No row of the table is called "Trigger"; the name is an alias that leads to the Action type.
    // The alias is case sensitive too, as the next check shows.
    EXPECT_EQ(KFCurveNodeType::Find("Trigger"), KFCurveNodeTypeAction);
    EXPECT_EQ(KFCurveNodeType::Find("trigger"), nullptr);
    EXPECT_EQ(KFCurveNodeType::Find("lcl rotation"), nullptr);
    // Row 34, counted from zero, is "Lcl Rotation". This index has to follow when rows are
    // inserted before it or reordered.
    EXPECT_EQ(KFCurveNodeType::Find("Lcl Rotation"), cBuiltInTypes[34].mPointer);
    EXPECT_EQ(KFCurveNodeType::Find(""), nullptr);
    EXPECT_EQ(KFCurveNodeType::Find(nullptr), nullptr);
}

/// Fills the registry to 50 and tries a 51st; true when every step answered as it should.
bool FillRegistryAndOverflow()
{
    // Static because the registry hands out the addresses of these objects later on, so they must
    // outlive the registration.
    static KFCurveNodeType s_cExtraA("Extra A"), s_cExtraB("Extra B"), s_cSecondNumber("Number");
    // Register answers null when the name was new, and the already registered type when it was
    // not.
    bool lOk = s_cExtraA.Register() == nullptr && s_cExtraB.Register() == nullptr;
    // A second "Number" answers the first.
    lOk = lOk && s_cSecondNumber.Register() == KFCurveNodeTypeNumber;
    // 47 built-in types plus three make 50, so the second "Number" takes up a place even though
    // Register answered with the first.
    lOk = lOk && KFCurveNodeType::GetTypeCount() == 50;
    // Remembers the order of the full registry so that the refused registration can be shown to
    // have moved nothing.
    KFCurveNodeType *lBefore[50];
    for (int i = 0; i < 50; ++i)
        lBefore[i] = KFCurveNodeType::GetTypeAt(i);
    // "Aardvark" would sort before "Action", so if it were let in, every entry would shift and the
    // comparison below would notice.
    static KFCurveNodeType s_cRefused("Aardvark");
    // A refusal gives null just as a successful registration does, so only the unchanged count
    // tells the two apart.
    lOk = lOk && s_cRefused.Register() == nullptr && KFCurveNodeType::GetTypeCount() == 50;
    for (int i = 0; i < 50; ++i)
        lOk = lOk && KFCurveNodeType::GetTypeAt(i) == lBefore[i];
    // The refused name must stay unknown, while a type that got in before the registry was full is
    // still found.
    return lOk && KFCurveNodeType::Find("Aardvark") == nullptr && KFCurveNodeType::Find("Extra B") == &s_cExtraB;
}

// The child reports through its exit code alone, 0 for success and 1 for failure. std::_Exit ends
// it without running static destructors or exit handlers.
TEST(PqxCurveNodeTypes, FullRegistryRefusesAFurtherType)
{
    // The registry is process-wide: the types are registered in a child process.
    EXPECT_EXIT(std::_Exit(FillRegistryAndOverflow() ? 0 : 1), testing::ExitedWithCode(0), "");
}

struct FromTextCase
{
    KFCurveNodeType *mType;
    const char *mText;
    bool mResult;
    // What the output array holds after the call. A 9 means that the component was not written;
    // entries past the type's component count are not compared.
    double mValues[3];
};

TEST(PqxCurveNodeTypes, FromTextReadsBraceListsAndNumbers)
{
    // A failed read is not undone: "{1,2}" answers false but leaves 1 and 2 behind, and "{1,2,3"
    // stores all three before the missing brace fails it. White space may precede a number but not
    // the comma or the opening brace. A single number is lenient: "abc" succeeds with 0, and
    // trailing text is ignored.
    const FromTextCase lCases[] = {
        {KFCurveNodeTypeVector, "{1,2,3}", true, {1, 2, 3}},
        {KFCurveNodeTypeVector, "{1,2}", false, {1, 2, 9}},
        {KFCurveNodeTypeVector, "{1;2;3}", false, {1, 9, 9}},
        {KFCurveNodeTypeVector, "{1,2,3", false, {1, 2, 3}},
        {KFCurveNodeTypeVector, " {1,2,3}", false, {9, 9, 9}},
        {KFCurveNodeTypeVector, "{1,2,3}xyz", true, {1, 2, 3}},
        {KFCurveNodeTypeVector, "{ -1.5, 2e1,+.25}", true, {-1.5, 20, 0.25}},
        {KFCurveNodeTypeVector, "{1 ,2,3}", false, {1, 9, 9}},
        {KFCurveNodeTypeVector, "{,2,3}", false, {0, 9, 9}},
        {KFCurveNodeTypeVector, "", false, {9, 9, 9}},
        {KFCurveNodeTypeColor, "{0.5,0.25,1}", true, {0.5, 0.25, 1}},
        {KFCurveNodeTypeNumber, "abc", true, {0, 9, 9}},
        {KFCurveNodeTypeNumber, " 1.5kg", true, {1.5, 9, 9}},
        {KFCurveNodeTypeNumber, "-2.75", true, {-2.75, 9, 9}},
    };
    for (const FromTextCase &lCase : lCases) {
        SCOPED_TRACE(std::string(lCase.mType->GetName()) + " \"" + lCase.mText + "\"");
        // 9 occurs in no input text, so finding it afterwards proves that the component was left
        // untouched.
        double lValues[3] = {9, 9, 9};
        EXPECT_EQ(lCase.mType->FromText(lCase.mText, lValues), lCase.mResult);
        // One for Number and three for the vector types, which keeps the loop inside the
        // three-element arrays.
        const int lCount = lCase.mType->GetComponentCount();
        for (int i = 0; i < lCount; ++i)
            EXPECT_EQ(lValues[i], lCase.mValues[i]) << "component " << i;
    }
}

TEST(PqxCurveNodeTypes, ToTextWritesTwoDecimalsAndTruncates)
{
    char lText[64];
    const double lNumber = 1.5;
    ASSERT_TRUE(KFCurveNodeTypeNumber->ToText(lText, sizeof lText, &lNumber));
    EXPECT_STREQ(lText, "1.50");
    // Four values serve both types: the Vector conversion uses the first three and the Quaternion
    // one all four.
    const double lVector[4] = {1, 2, 3, 4};
    ASSERT_TRUE(KFCurveNodeTypeVector->ToText(lText, sizeof lText, lVector));
    EXPECT_STREQ(lText, "{1.00,2.00,3.00}");
    ASSERT_TRUE(KFCurveNodeTypeQuaternion->ToText(lText, sizeof lText, lVector));
    EXPECT_STREQ(lText, "{1.00,2.00,3.00,4.00}");

    // Seven characters and a NUL; nothing past the length.
    std::memset(lText, '#', sizeof lText);
    ASSERT_TRUE(KFCurveNodeTypeVector->ToText(lText, 8, lVector));
    // Both strings are built with an explicit length of 8, so the terminating NUL takes part in
    // the comparison.
    EXPECT_EQ(std::string(lText, 8), std::string("{1.00,2\0", 8));
    EXPECT_EQ(lText[8], '#');
    // With room for one character only the NUL is written, and the call still succeeds.
    ASSERT_TRUE(KFCurveNodeTypeVector->ToText(lText, 1, lVector));
    EXPECT_EQ(lText[0], '\0');
    lText[0] = '#';
    // A zero or negative length leaves no room even for the NUL, so the call answers false and the
    // '#' must survive.
    EXPECT_FALSE(KFCurveNodeTypeVector->ToText(lText, 0, lVector));
    EXPECT_FALSE(KFCurveNodeTypeNumber->ToText(lText, -1, &lNumber));
    EXPECT_EQ(lText[0], '#');
    // The widest value fits the private buffer and is cut to the caller's.
    const double lHuge = -1.7976931348623157e308;
    // With two decimals this value has a sign, 309 digits, a point and two more digits, 313
    // characters in all, of which 63 fit.
    ASSERT_TRUE(KFCurveNodeTypeNumber->ToText(lText, sizeof lText, &lHuge));
    EXPECT_EQ(std::strlen(lText), sizeof lText - 1);
    EXPECT_EQ(lText[0], '-');
}

TEST(PqxCurveNodeTypes, MatrixTextComesBackRoundedToTwoDecimals)
{
    double lMatrix[16];
    // Gives negative and positive cells. Cell 1 is 1.23456 - 7 = -5.76544, is written as -5.77 and
    // has to be read back as that.
    for (int i = 0; i < 16; ++i)
        lMatrix[i] = i * 1.23456 - 7.0;
    // No cell needs more than five characters, so the whole list stays under 100 and is not
    // truncated.
    char lText[512];
    // Written through one matrix type and read through another: both use the same list of 16
    // numbers.
    ASSERT_TRUE(KFCurveNodeTypeMatrixRotation->ToText(lText, sizeof lText, lMatrix));
    double lRead[16];
    ASSERT_TRUE(KFCurveNodeTypeMatrix->FromText(lText, lRead));
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(lRead[i], std::round(lMatrix[i] * 100.0) / 100.0) << i;
}

TEST(PqxCurveNodeTypes, TimeTextAndDefaults)
{
    char lText[32];
    int64_t lTicks = 0;
    ASSERT_TRUE(KFCurveNodeTypeTime->ToText(lText, sizeof lText, &lTicks));
    // Starts away from zero so that the 0 expected below must come from FromText.
    int64_t lRead = 12345;
    EXPECT_TRUE(KFCurveNodeTypeTime->FromText(lText, &lRead));
    EXPECT_EQ(lRead, 0);
    EXPECT_TRUE(KFCurveNodeTypeTime->SetDefault(&lRead));
    EXPECT_EQ(lRead, 0);

    // Filled with 5 first, so each zero must have been written. The default of a matrix type is
    // all zeros, not an identity matrix.
    double lMatrix[16];
    std::fill(lMatrix, lMatrix + 16, 5.0);
    EXPECT_TRUE(KFCurveNodeTypeMatrixTransformation->SetDefault(lMatrix));
    for (double lValue : lMatrix)
        EXPECT_EQ(lValue, 0.0);
    // The plain type has no values.
    KFCurveNodeType lPlain("Plain");
    // A type built from a name alone refuses all three value operations and is its own base. It is
    // never registered here, so it may live on the stack.
    EXPECT_FALSE(lPlain.SetDefault(lMatrix));
    EXPECT_FALSE(lPlain.FromText("1", lMatrix));
    EXPECT_FALSE(lPlain.ToText(lText, sizeof lText, lMatrix));
    EXPECT_EQ(lPlain.GetComponentName(0), nullptr);
    EXPECT_EQ(lPlain.GetBaseType(), &lPlain);
}

TEST(PqxCurveNodeTypes, IsEqualWithinTheToleranceInclusive)
{
    const double lZero[3] = {0, 0, 0};
    const double lX[3] = {0.01, 0, 0};
    const double lY[3] = {0, 0.02, 0};
    // The difference equals the tolerance exactly and still counts as equal; the 0.02 in the
    // second component below does not.
    EXPECT_TRUE(KFCurveNodeTypeLclTranslation->IsEqual(lZero, lX, 0.01));
    EXPECT_FALSE(KFCurveNodeTypeLclTranslation->IsEqual(lZero, lY, 0.01));
    const int64_t lTimeA = 100, lTimeB = 101;
    EXPECT_TRUE(KFCurveNodeTypeTime->IsEqual(&lTimeA, &lTimeA, 0.0));
    // Times ignore the tolerance: one tick apart is unequal even with a tolerance of 1000.
    EXPECT_FALSE(KFCurveNodeTypeTime->IsEqual(&lTimeA, &lTimeB, 1000.0));
}

TEST(PqxCurveNodeTypes, TextIgnoresTheProcessLocale)
{
    // Stays in scope to the end of the test because the last probe needs the locale too.
    DecimalCommaLocale lLocale;
    if (!lLocale.IsActive())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    char lProbe[16];
    std::snprintf(lProbe, sizeof lProbe, "%.2f", 1.5);
    // Shows that the decimal comma is really in force; without it the checks below would pass in
    // any case.
    ASSERT_STREQ(lProbe, "1,50");

    char lText[64];
    const double lNumber = 1.5;
    ASSERT_TRUE(KFCurveNodeTypeNumber->ToText(lText, sizeof lText, &lNumber));
    EXPECT_STREQ(lText, "1.50");
    double lRead = 0;
    // A parser following the locale would stop at the point and return 2.
    ASSERT_TRUE(KFCurveNodeTypeNumber->FromText("2.25", &lRead));
    EXPECT_EQ(lRead, 2.25);
    double lVector[3] = {};
    // Here the comma separates components, so reading it as a decimal sign would also break the
    // list.
    ASSERT_TRUE(KFCurveNodeTypeVector->FromText("{1.5,2.5,3.5}", lVector));
    EXPECT_EQ(lVector[2], 3.5);
    ASSERT_TRUE(KFCurveNodeTypeVector->ToText(lText, sizeof lText, lVector));
    EXPECT_STREQ(lText, "{1.50,2.50,3.50}");
    // The thread's locale is the process's again afterwards.
    std::snprintf(lProbe, sizeof lProbe, "%.2f", 1.5);
    EXPECT_STREQ(lProbe, "1,50");
}

} // namespace
} // namespace pqxsdk_2012_0::test
