// Building COLLADA elements: attributes and their order, array texts, value texts and effect
// parameters, compared as the text libxml2 saves.
#include "collada/DaeArrayText.h"
#include "collada/DaeBuild.h"
#include "collada/DaeFixedNumber.h"
#include "collada/DaeSourceBuild.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxMatrix.h"
#include "system/KPqxColor.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace dae_element_build_test {

using namespace pqxsdk_2012_0;

// Each test builds elements under mParent and compares the saved text as a whole string, so
// attribute order, whitespace and number formatting all count.
class DaeElementBuild : public ::testing::Test
{
protected:
    // The parent belongs to no document; it exists only to collect what the builders append, and
    // its own name never reaches the compared text.
    DaeElementBuild() : mParent(xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("p"))) {}
    // xmlFreeNode frees the whole subtree, so elements that the builders attached must not be
    // freed separately.
    ~DaeElementBuild() override { xmlFreeNode(mParent); }

    /// The saved text of the parent's children, unindented.
    std::string SavedChildren() const
    {
        xmlBuffer *lBuffer = xmlBufferCreate();
        // Dumping the children one by one leaves the parent's own tag out and joins siblings with
        // nothing between them. Since formatting is off, a newline in the result comes from the
        // built text itself.
        for (xmlNode *lChild = mParent->children; lChild; lChild = lChild->next)
            xmlNodeDump(lBuffer, nullptr, lChild, 0, 0);
        // The string copies the content, because xmlBufferContent points into the buffer that is
        // freed next.
        std::string lText(reinterpret_cast<const char *>(xmlBufferContent(lBuffer)));
        xmlBufferFree(lBuffer);
        return lText;
    }
    // Returns the saved text and starts over with an empty parent, so one test can make many
    // independent comparisons. Node pointers obtained from builders before this call dangle
    // afterwards.
    std::string TakeSaved()
    {
        const std::string lText = SavedChildren();
        xmlFreeNode(mParent);
        mParent = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("p"));
        return lText;
    }

    // Owned by the fixture and replaced by each TakeSaved, so read it anew for each build instead
    // of keeping a copy.
    xmlNode *mParent;
};

// libxml2 saves attributes in the order they were added, which is why a plain string comparison is
// enough to fix that order.
TEST_F(DaeElementBuild, InputsAccessorsAndArraysKeepTheirAttributeOrder)
{
    struct BuildCase
    {
        const char *mLabel;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*mBuild)(xmlNode *);
        const char *mSaved;
    };
    // The table covers what gets left out: a set or idx of -1, a null source, a stride of 1, and a
    // null or empty param name write no attribute. Inputs take a bare id and gain the "#" (uv
    // becomes #uv), whereas accessors are given the reference with its "#" already there.
    const BuildCase lCases[] = {
        {"input offset only", [](xmlNode *p) { DaeAddInput(p, "VERTEX", nullptr, 0, -1); },
         "<input semantic=\"VERTEX\" offset=\"0\"/>"},
        {"input all", [](xmlNode *p) { DaeAddInput(p, "TEXCOORD", "uv", 2, 1); },
         "<input semantic=\"TEXCOORD\" offset=\"2\" set=\"1\" source=\"#uv\"/>"},
        {"input idx", [](xmlNode *p) { DaeAddInputIdx(p, "JOINT", "j", 3); },
         "<input semantic=\"JOINT\" idx=\"3\" source=\"#j\"/>"},
        {"input no idx", [](xmlNode *p) { DaeAddInputIdx(p, "JOINT", nullptr, -1); }, "<input semantic=\"JOINT\"/>"},
        {"accessor stride 1", [](xmlNode *p) { DaeAddAccessor(p, "#a", 4, 1, "TIME", "float"); },
         "<accessor source=\"#a\" count=\"4\"><param name=\"TIME\" type=\"float\"/></accessor>"},
        {"accessor stride 3 no name", [](xmlNode *p) { DaeAddAccessor(p, "#a", 4, 3, "", "float"); },
         "<accessor source=\"#a\" count=\"4\" stride=\"3\"><param type=\"float\"/></accessor>"},
        {"accessor null name out", [](xmlNode *p) { DaeAddAccessorOut(p, "#a", 2, 1, nullptr, "name"); },
         "<accessor source=\"#a\" count=\"2\"><param type=\"name\" flow=\"OUT\"/></accessor>"},
        {"common ST", [](xmlNode *p) { DaeAddCommonAccessorST(p, "#t", 5); },
         "<technique_common><accessor source=\"#t\" count=\"5\" stride=\"2\"><param name=\"S\" type=\"float\"/>"
         "<param name=\"T\" type=\"float\"/></accessor></technique_common>"},
        {"technique XYZ", [](xmlNode *p) { DaeAddTechniqueAccessorXYZ(p, "MAYA", "#v", 1); },
         "<technique profile=\"MAYA\"><technique_common><accessor source=\"#v\" count=\"1\" stride=\"3\">"
         "<param name=\"X\" type=\"float\" flow=\"OUT\"/><param name=\"Y\" type=\"float\" flow=\"OUT\"/>"
         "<param name=\"Z\" type=\"float\" flow=\"OUT\"/></accessor></technique_common></technique>"},
        {"matrix array", [](xmlNode *p) { DaeAddArray(p, "float4x4", "1 2", "m", 2); },
         "<array type=\"float4x4\" id=\"m\" count=\"2\">1 2</array>"},
        {"escaped text", [](xmlNode *p) { DaeAddArray(p, "IDREF", "a&b<c>", "i", 1); },
         "<IDREF_array id=\"i\" count=\"1\">a&amp;b&lt;c&gt;</IDREF_array>"},
    };
    for (const BuildCase &lCase : lCases) {
        // Names the case in a failure message, since all cases share one expectation line.
        SCOPED_TRACE(lCase.mLabel);
        lCase.mBuild(mParent);
        EXPECT_EQ(TakeSaved(), lCase.mSaved);
    }
    // Most types just gain "_array", but "name" becomes "Name_array". The match is case-sensitive,
    // so "Name" gives an empty text, as does "float4x4", which the table above shows written as a
    // generic array element with a type attribute.
    for (const char *lType : {"float", "name", "int", "bool", "IDREF", "float4x4", "Name"})
        EXPECT_EQ(std::string(DaeArrayElementName(lType).BufferConst()),
                  std::string(lType) == "float4x4" || std::string(lType) == "Name"
                      ? ""
                      : (std::string(lType) == "name" ? "Name" : lType) + std::string("_array"));
}

TEST_F(DaeElementBuild, ArrayTextsBreakLinesAndCountValues)
{
    // Seventeen values are one more than a line holds: 0 to 15 are separated by spaces and 16
    // follows a newline. The text opens with two newlines and has none at its end.
    KPqxArray<double> lDoubles;
    std::string lExpected = "\n\n";
    for (int i = 0; i < 17; ++i) {
        lDoubles.Add(i);
        if (i > 0)
            lExpected += i == 16 ? '\n' : ' ';
        char lNumber[32];
        std::snprintf(lNumber, sizeof lNumber, "%d.000000", i);
        lExpected += lNumber;
    }
    DaeAddDoubleArray(mParent, "d", lDoubles);
    EXPECT_EQ(TakeSaved(), "<float_array id=\"d\" count=\"17\">" + lExpected + "</float_array>");

    // The fourth component, 9 here, must not appear: two vectors give a count of 6. The text opens
    // with a newline and each vector's line ends with one.
    KPqxArray<KPqxVector4> lVectors;
    lVectors.Add(KPqxVector4(1, 2, 3, 9));
    lVectors.Add(KPqxVector4(-0.5, 1e300, 0, 9));
    DaeAddVector3Array(mParent, "v", lVectors);
    // The longest numbers get the room they need.
    char lBig[400];
    std::snprintf(lBig, sizeof lBig, "%f", 1e300);
    // 1e300 has 301 digits before the point, then the point and six decimals: 301 + 1 + 6 = 308.
    // This makes sure that the expected text was not cut short.
    ASSERT_EQ(std::string(lBig).size(), 308u);
    EXPECT_EQ(TakeSaved(), "<float_array id=\"v\" count=\"6\">\n1.000000 2.000000 3.000000\n-0.500000 " + std::string(lBig) +
                               " 0.000000\n</float_array>");

    KPqxArray<KPqxVector2> lUvs;
    lUvs.Add(KPqxVector2(0.25, std::nan("")));
    // Discards whatever count earlier writes left, so that the check below sees only the NaN of
    // this array, which is written as 0.000000.
    DaeTakeNotFiniteCount();
    DaeAddVector2Array(mParent, "uv", lUvs);
    EXPECT_EQ(TakeSaved(), "<float_array id=\"uv\" count=\"2\">\n0.250000 0.000000\n</float_array>");
    EXPECT_EQ(DaeTakeNotFiniteCount(), 1);

    // Two names with a space before each make 62 characters and a third would make 93; the
    // expected break falls between them and takes the place of the space. The first name keeps its
    // space after the opening newline.
    KStringList lNames;
    const std::string lName[4] = {std::string(30, 'a'), std::string(30, 'b'), std::string(30, 'c'),
                                  std::string(30, 'd')};
    for (const std::string &lText : lName)
        lNames.Add(lText.c_str());
    DaeAddNameArray(mParent, "n", lNames);
    EXPECT_EQ(TakeSaved(), "<Name_array id=\"n\" count=\"4\">\n " + lName[0] + " " + lName[1] + "\n" + lName[2] +
                               " " + lName[3] + "</Name_array>");
}

// The array texts format numbers themselves; every value must read exactly as "%f" writes it
// in the C locale: ties at the sixth decimal, values just beside them, signed zeros, small and
// huge magnitudes and random bit patterns.
TEST(DaeFixedNumber, WritesWhatPrintfWritesInTheCLocale)
{
    // A null locale argument only queries the setting and changes nothing.
    ASSERT_NE(std::setlocale(LC_NUMERIC, nullptr), nullptr);
    // snprintf takes its decimal separator from LC_NUMERIC; under a locale with a decimal comma
    // the comparisons below would fail for reasons unrelated to the writer.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Among these, -1e-9 rounds to zero but keeps its sign as -0.000000, and the lowest finite
    // double gives the longest text: a sign, 309 digits, the point and six decimals, 317
    // characters.
    std::vector<double> lValues = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, 0.0000005, 0.0000015, 0.0000025,
                                   0.0078125, 0.0234375, -0.0078125, 1.0 / 3.0, 2.0 / 3.0, 123456.7890125,
                                   -1e-9, 1e-300, 4.9e-324, 999999999.9999995, 1e9, 1e9 - 0.5, -1e9,
                                   1e15 + 0.5, 1e300, -1.7976931348623157e308, 0.1, 0.7, 9.9999995};
    for (int k = 0; k < 2000; ++k) {
        // Exact ties: odd multiples of 2^-7 millionths are representable and sit halfway.
        const double lTie = (2 * k + 1) / 128.0;
        // Ties go to the even digit: for k = 0, 1/128 = 0.0078125 becomes 0.007812, while for k =
        // 1, 3/128 = 0.0234375 becomes 0.023438.
        lValues.push_back(lTie);
        // The nearest doubles on either side are no longer ties and must round towards their own
        // side: just below 0.0078125 gives 0.007812, just above gives 0.007813.
        lValues.push_back(std::nextafter(lTie, 0.0));
        lValues.push_back(std::nextafter(lTie, 1e9));
        lValues.push_back(-lTie * 1e3);
        // Decimal-looking values, which sit near a rounding boundary.
        lValues.push_back(k * 0.0000005 + 0.123);
    }
    // The fixed seed repeats the same bit patterns on each run, so a failure can be reproduced.
    std::mt19937_64 lBits(20270102);
    std::uniform_real_distribution<double> lSpread(-2e9, 2e9);
    for (int k = 0; k < 100000; ++k) {
        std::uint64_t lPattern = lBits();
        double lAny;
        // Copying the bytes turns the random bits into a double without breaking the aliasing
        // rules.
        std::memcpy(&lAny, &lPattern, sizeof lAny);
        // Infinities and NaNs are skipped because "%f" writes them as words, whereas the array
        // text above holds 0.000000 for a NaN.
        if (std::isfinite(lAny))
            lValues.push_back(lAny);
        lValues.push_back(lSpread(lBits));
        // Scaled down to between -2 and 2, where the six decimals make up most of the text.
        lValues.push_back(lSpread(lBits) * 1e-9);
    }
    int lWrong = 0;
    for (const double lValue : lValues) {
        char lOurs[cDaeFixedNumberRoom];
        const std::size_t lLength = DaeWriteFixedNumber(lValue, lOurs);
        // Larger than our own buffer because snprintf cuts its text to fit, and a cut text would
        // show up as a false mismatch.
        char lPrinted[cDaeFixedNumberRoom + 8];
        std::snprintf(lPrinted, sizeof lPrinted, "%f", lValue);
        // The writer's text is taken by its returned length, not by a terminator. lWrong grows
        // only on a mismatch, and only the first five are printed, so a broad failure doesn't
        // flood the log; the total is checked after the loop.
        if (std::string(lOurs, lLength) != lPrinted && ++lWrong <= 5)
            ADD_FAILURE() << std::string(lOurs, lLength) << " instead of " << lPrinted;
    }
    EXPECT_EQ(lWrong, 0);
}

TEST_F(DaeElementBuild, ValueTextsAndEffectParameters)
{
    // The matrix starts as identity and holds its translation in row 3, while the text has it in
    // the fourth column: 5, 6 and 7 are the 4th, 8th and 12th numbers. Both functions give this
    // order, and only the first ends with a newline.
    KPqxMatrix lMatrix;
    lMatrix[3][0] = 5;
    lMatrix[3][1] = 6;
    lMatrix[3][2] = 7;
    const std::string lCollada = "1.000000 0.000000 0.000000 5.000000 0.000000 1.000000 0.000000 6.000000 "
                                 "0.000000 0.000000 1.000000 7.000000 0.000000 0.000000 0.000000 1.000000";
    EXPECT_EQ(std::string(DaeMatrixToText(lMatrix).BufferConst()), lCollada + "\n");
    EXPECT_EQ(std::string(DaeMatrixColumnsToText(lMatrix).BufferConst()), lCollada);

    // The three-component form ignores the colour's alpha: 0.1 goes in and 1.000000 comes out. The
    // four-component form below keeps its 0.5.
    DaeAddColor3(mParent, "diffuse", KPqxColor(0.5, 0.25, 1.0, 0.1));
    DaeAddColor4(mParent, "emission", pqxDouble4{0.0, 0.5, 1.0, 0.5});
    DaeAddFloat(mParent, "shininess", 2.5);
    DaeAddFloat3(mParent, "f3", pqxDouble3{1.0, 2.0, 3.0});
    DaeAddBool(mParent, "wrap", true);
    // The text is expected twice, directly in the element and again in its child.
    DaeAddValue(mParent, "v", "c", "t");
    EXPECT_EQ(TakeSaved(), "<diffuse><color sid=\"diffuse\">0.500000 0.250000 1.000000 1.000000</color></diffuse>"
                           "<emission><color sid=\"emission\">0.000000 0.500000 1.000000 0.500000</color></emission>"
                           "<shininess><float sid=\"shininess\">2.500000</float></shininess>"
                           "<f3 sid=\"f3\"><float3>1.000000 2.000000 3.000000</float3></f3>"
                           "<wrap sid=\"wrap\">TRUE<type>bool</type></wrap><v sid=\"v\">t<c>t</c></v>");

    DaeAddBoolParam(mParent, "b", false, eDaeFlowIn);
    DaeAddFloatParam(mParent, "f", 1.0, eDaeFlowOut);
    DaeAddFloat3Param(mParent, "g", pqxDouble3{0.0, 0.0, 1.0}, eDaeFlowInOut);
    // A null type leaves out the type attribute, and a flow of 5 writes no flow attribute.
    DaeAddParam(mParent, "h", nullptr, "x", 5);
    EXPECT_EQ(TakeSaved(), "<param name=\"b\" type=\"bool\" flow=\"IN\">FALSE</param>"
                           "<param name=\"f\" type=\"float\" flow=\"OUT\">1.000000</param>"
                           "<param name=\"g\" type=\"float3\" flow=\"INOUT\">0.000000 0.000000 1.000000</param>"
                           "<param name=\"h\">x</param>");
}

// The array's id is the source's id with "-array" added, and the accessor refers to it with a
// leading "#". A mismatch between the two would leave the accessor pointing at nothing.
TEST_F(DaeElementBuild, SourcesTieTheirArrayAndAccessorTogether)
{
    const std::string lXyz = "<technique_common><accessor source=\"#p-array\" count=\"0\" stride=\"3\">"
                             "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
                             "<param name=\"Z\" type=\"float\"/></accessor></technique_common>";
    // An empty array still makes a complete source: a count of 0, a text of one newline and the
    // usual X, Y and Z params.
    KPqxArray<KPqxVector4> lNone;
    EXPECT_NE(DaeAddVector3Source(mParent, "p", lNone), nullptr);
    EXPECT_EQ(TakeSaved(), "<source id=\"p\"><float_array id=\"p-array\" count=\"0\">\n</float_array>" + lXyz +
                               "</source>");

    KPqxArray<KPqxVector4> lColors;
    // One colour counts as four numbers in the array but as one element of stride 4 in the
    // accessor. The params say "double" although the array is a float_array.
    lColors.Add(KPqxVector4(1, 0, 0, 0.5));
    DaeAddColorSource(mParent, "c", lColors);
    EXPECT_EQ(TakeSaved(), "<source id=\"c\"><float_array id=\"c-array\" count=\"4\">\n1.000000 0.000000 0.000000 "
                           "0.500000\n</float_array><technique_common><accessor source=\"#c-array\" count=\"1\" "
                           "stride=\"4\"><param name=\"R\" type=\"double\"/><param name=\"G\" type=\"double\"/>"
                           "<param name=\"B\" type=\"double\"/><param name=\"A\" type=\"double\"/></accessor>"
                           "</technique_common></source>");

    KPqxArray<double> lTimes;
    lTimes.Add(0.5);
    lTimes.Add(1.0);
    struct NamesCase
    {
        std::vector<const char *> mNames;
        const char *mAccessors;
    };
    // Each name gets its own accessor, and the values are shared out among the names: two values
    // for A and B give a count of 1 and a stride of 2. An empty list behaves like a single empty
    // name.
    const NamesCase lNameCases[] = {
        {{"TIME"}, "<accessor source=\"#t-array\" count=\"2\"><param name=\"TIME\" type=\"float\"/></accessor>"},
        {{""}, "<accessor source=\"#t-array\" count=\"2\"><param type=\"float\"/></accessor>"},
        {{}, "<accessor source=\"#t-array\" count=\"2\"><param type=\"float\"/></accessor>"},
        {{"A", "B"}, "<accessor source=\"#t-array\" count=\"1\" stride=\"2\"><param name=\"A\" type=\"float\"/>"
                     "</accessor><accessor source=\"#t-array\" count=\"1\" stride=\"2\"><param name=\"B\" "
                     "type=\"float\"/></accessor>"},
    };
    for (const NamesCase &lCase : lNameCases) {
        KStringList lNames;
        for (const char *lName : lCase.mNames)
            lNames.Add(lName);
        DaeAddFloatSource(mParent, "t", lNames, lTimes);
        EXPECT_EQ(TakeSaved(), "<source id=\"t\"><float_array id=\"t-array\" count=\"2\">\n\n0.500000 1.000000"
                               "</float_array><technique_common>" + std::string(lCase.mAccessors) +
                                   "</technique_common></source>");
    }

    KStringList lJoints;
    lJoints.Add("hip");
    lJoints.Add("knee");
    DaeAddNameSource(mParent, "j", lJoints, "name");
    EXPECT_EQ(TakeSaved(), "<source id=\"j\"><Name_array id=\"j-array\" count=\"2\">\n hip knee</Name_array>"
                           "<technique_common><accessor source=\"#j-array\" count=\"2\"><param type=\"name\"/>"
                           "</accessor></technique_common></source>");

    // The same move goes through both matrix sources to show that they differ: the affine one
    // writes the translation as the fourth column, the plain one writes the rows as stored, with
    // 1, 2 and 3 in the last row.
    KPqxArray<KPqxAffineMatrix> lAffine;
    KPqxAffineMatrix lMove;
    // A reference to the base matrix, so the writes below change lMove itself.
    KPqxMatrix &lRows = lMove;
    lRows[3][0] = 1;
    lRows[3][1] = 2;
    lRows[3][2] = 3;
    lAffine.Add(lMove);
    KPqxArray<KPqxMatrix> lStored;
    lStored.Add(lMove);
    const std::string lMatrixTail = "</float_array><technique_common><accessor source=\"#m-array\" count=\"1\" "
                                    "stride=\"16\"><param type=\"float4x4\"/></accessor></technique_common></source>";
    DaeAddAffineMatrixSource(mParent, "m", lAffine);
    EXPECT_EQ(TakeSaved(), "<source id=\"m\"><float_array id=\"m-array\" count=\"16\">\n\n1.000000 0.000000 "
                           "0.000000 1.000000 0.000000 1.000000 0.000000 2.000000 0.000000 0.000000 1.000000 3.000000 "
                           "0.000000 0.000000 0.000000 1.000000" + lMatrixTail);
    DaeAddMatrixSource(mParent, "m", lStored);
    EXPECT_EQ(TakeSaved(), "<source id=\"m\"><float_array id=\"m-array\" count=\"16\">\n\n1.000000 0.000000 "
                           "0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 "
                           "1.000000 2.000000 3.000000 1.000000" + lMatrixTail);

    const double lKeys[] = {1, 2, 3, 4, 5, 6};
    // Three elements of stride 2 read six values from the pointer. Unlike the array sources above,
    // this text has no leading newline, each column gets its own unnamed param, and the name
    // source below writes its stride even when it is 1.
    DaeAddFloatValuesSource(mParent, "k", lKeys, 3, 2);
    const KString lInterpolations[] = {KString("LINEAR")};
    DaeAddNameValuesSource(mParent, "i", lInterpolations, 1, 1);
    EXPECT_EQ(TakeSaved(), "<source id=\"k\"><float_array id=\"k-array\" count=\"6\">1.000000 2.000000 3.000000 "
                           "4.000000 5.000000 6.000000</float_array><technique_common><accessor source=\"#k-array\" "
                           "count=\"3\" stride=\"2\"><param type=\"float\"/><param type=\"float\"/></accessor>"
                           "</technique_common></source><source id=\"i\"><Name_array id=\"i-array\" count=\"1\">"
                           "LINEAR</Name_array><technique_common><accessor source=\"#i-array\" count=\"1\" "
                           "stride=\"1\"><param type=\"name\"/></accessor></technique_common></source>");
    // Null values or a null parent give a null result; the empty text checked last shows that the
    // refused float source left no half-built element behind.
    EXPECT_EQ(DaeAddFloatValuesSource(mParent, "k", nullptr, 3, 2), nullptr);
    EXPECT_EQ(DaeAddNameValuesSource(nullptr, "i", lInterpolations, 1, 1), nullptr);
    EXPECT_EQ(TakeSaved(), "");
}

} // namespace dae_element_build_test
