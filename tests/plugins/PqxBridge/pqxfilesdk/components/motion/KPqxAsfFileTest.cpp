// ASF skeleton files: hand-written files in the usual conventions parsed into skeletons, the
// warnings and errors of damaged ones, the exact printed text and a parse-print-parse round trip.
#include "motion/KPqxAsfFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Holds the messages of the last parse: ParseAsfText clears it before reading, so a test must look
// at it before parsing another text.
std::string gAsfMessages;

// Serves as the sink for warnings and errors alike, so a test sees both in the order they came but
// cannot tell them apart except by their words.
void CollectAsfMessage(const char *pMessage)
{
    gAsfMessages += pMessage;
}

// The process number keeps test programs that run at the same time from overwriting each other's
// files. Within one process the names are reused, so each user removes its file when done.
std::string AsfScratchPath(const char *pName)
{
    return (std::filesystem::temp_directory_path() /
            ("kalvex_asf_" + std::to_string(getpid()) + "_" + pName))
        .string();
}

void WriteAsfText(const std::string &pPath, const std::string &pText)
{
    // The stream is a temporary that closes at the end of the statement, so the text is complete
    // on disk before the parser opens it. Binary mode keeps line ends as written.
    std::ofstream(pPath, std::ios::binary) << pText;
}

std::string ReadAsfText(const std::string &pPath)
{
    // A file that cannot be opened gives an empty string and no error of its own; the comparison
    // in the test then fails.
    std::ifstream lIn(pPath, std::ios::binary);
    std::stringstream lText;
    lText << lIn.rdbuf();
    return lText.str();
}

/// Parses the text with messages on; the messages land in gAsfMessages.
bool ParseAsfText(const std::string &pText, KPqxAsfSkeleton &outSkeleton, bool pCollapse = false, bool pT = true,
                  bool pR = true)
{
    // The text takes the way of a real file: written, opened, parsed, closed and removed. The
    // result is false if either the opening or the parsing fails. The last three parameters go
    // straight to the parser: whether bones without channels are collapsed, and how offsets and
    // rotations are split.
    const std::string lPath = AsfScratchPath("parse.asf");
    WriteAsfText(lPath, pText);
    KPqxAsfFile lFile(true);
    lFile.SetWarningSink(CollectAsfMessage);
    lFile.SetErrorSink(CollectAsfMessage);
    gAsfMessages.clear();
    const bool lOpened = lFile.Open(lPath.c_str(), "r");
    const bool lOk = lOpened && lFile.Parse(&outSkeleton, pCollapse, pT, pR);
    lFile.Close();
    std::remove(lPath.c_str());
    return lOk;
}

// The unit of 0.45 is deliberate: lengths are multiplied by 2.54/0.45, about 5.644, so an unscaled
// length is noticed at once. The lines after it are replaced one at a time to make the damaged
// files.
const char *const cAsfHeader = ":version 1.10\n"
                               ":name walker\n"
                               ":units\n"
                               "  mass 1.0\n"
                               "  length 0.45\n"
                               "  angle deg\n"
                               ":documentation\n"
                               "  hand written\n"
                               ":root\n"
                               "  order TX TY TZ RX RY RZ\n"
                               "  axis XYZ\n"
                               "  position 0 0 0\n"
                               "  orientation 0 0 0\n";

// The bones differ on purpose. The first has a direction of length 2 and ranges over three lines,
// the second an open lower limit with a comma, the third its range on the line after the keyword.
const char *const cAsfBones = ":bonedata\n"
                              "  begin\n"
                              "    id 1\n"
                              "    name lfemur\n"
                              "    direction 0 -2 0\n"
                              "    length 7\n"
                              "    axis 0 0 20 XYZ\n"
                              "    dof rx ry rz\n"
                              "    limits (-160.0 20.0)\n"
                              "           (-70.0 70.0)\n"
                              "           (-60.0 70.0)\n"
                              "  end\n"
                              "  begin\n"
                              "    id 2\n"
                              "    name ltibia\n"
                              "    direction 0 -1 0\n"
                              "    length 7\n"
                              "    axis 0 0 20 XYZ\n"
                              "    dof rx\n"
                              "    limits (-inf, 1.5)\n"
                              "  end\n"
                              "  begin\n"
                              "    id 3\n"
                              "    name rfemur\n"
                              "    direction 0 -1 0\n"
                              "    length 5\n"
                              "    axis 0 0 -20 XYZ\n"
                              "    dof rx\n"
                              "    limits\n"
                              "      (-180 180)\n"
                              "  end\n";

// Two parents claim ltibia, so this also tests which listing counts.
const char *const cAsfHierarchy = ":hierarchy\n"
                                  "  begin\n"
                                  "    root lfemur rfemur\n"
                                  "    lfemur ltibia\n"
                                  "    rfemur ltibia\n"
                                  "  end\n";

std::string AsfText(const std::string &pHeader, const std::string &pBones, const std::string &pHierarchy)
{
    return pHeader + pBones + pHierarchy;
}

// Replaces the first match only, so the searched text must first occur at the wanted place:
// "direction 0 -1 0" would change ltibia and never reach rfemur. If it is not found, the test is
// marked as failed and the text comes back unchanged, so no case passes on an undamaged file
// unnoticed.
std::string ReplacedAsf(std::string pText, const std::string &pFrom, const std::string &pTo)
{
    const size_t lAt = pText.find(pFrom);
    EXPECT_NE(lAt, std::string::npos) << pFrom;
    if (lAt != std::string::npos)
        pText.replace(lAt, pFrom.size(), pTo);
    return pText;
}

const std::string cAsfWalker = AsfText(cAsfHeader, cAsfBones, cAsfHierarchy);

struct AsfParseCase
{
    const char *mLabel;
    std::string mText;
    bool mOk;
    /// Text the messages must hold; "" asks for no message at all.
    const char *mMessage;
    // Runs whenever the parse left a root, even if it failed, so a check must fit the outcome its
    // row expects. A null function checks nothing.
    std::function<void(KPqxAsfSkeleton &)> mCheck;
};

TEST(PqxAsfFile, ParsesFilesAndReportsDamagedOnes)
{
    // Looks a bone up by name and marks the test as failed if it is missing, also when there is no
    // root to search from.
    const auto lBone = [](KPqxAsfSkeleton &pSkeleton, const char *pName) {
        KPqxAsfBone *lFound = pSkeleton.mRoot ? pSkeleton.mRoot->FindBone(pName) : nullptr;
        EXPECT_NE(lFound, nullptr) << pName;
        return lFound;
    };
    // Version 1.1 is silent because it is the same number as 1.10, while 1.2 draws a warning and
    // is still read. Only the lower-case name "root" is forbidden. In the cycle case lfemur
    // already has a parent, yet the error comes all the same: the cycle is noticed before the rule
    // that the first listing wins could drop the line.
    const std::vector<AsfParseCase> lCases = {
        {"conventional file", cAsfWalker, true, "",
         [&](KPqxAsfSkeleton &s) {
             EXPECT_STREQ(s.mName, "walker");
             EXPECT_DOUBLE_EQ(s.mLengthUnit, 0.45);
             EXPECT_DOUBLE_EQ(s.mAngleUnit, 1.0);
             EXPECT_EQ(s.mRoot->mChannelCount, 6);
             EXPECT_EQ(s.mRoot->mChannels[3], KPqxAsfBone::eRx);
             KPqxAsfBone *lFemur = lBone(s, "lfemur");
             KPqxAsfBone *lTibia = lBone(s, "ltibia");
             // 2.54 / 0.45 · 7 is about 39.511, the length as the skeleton stores it.
             EXPECT_DOUBLE_EQ(lFemur->mLength, 2.54 / 0.45 * 7);
             // The file says -2; directions are brought to length 1, so the length keyword alone
             // sets the bone's size.
             EXPECT_DOUBLE_EQ(lFemur->mDirection[1], -1.0);
             EXPECT_EQ(lFemur->mAxisOrder, 0);
             EXPECT_DOUBLE_EQ(lFemur->mLimits[KPqxAsfBone::eRy][0], -70.0);
             // The flags hold two entries per channel code, the lower limit at twice the code and
             // the upper one after it. A set flag means that side has a finite limit.
             EXPECT_TRUE(lFemur->mLimitFlags[2 * KPqxAsfBone::eRz + 1]);
             // The first listing wins: rfemur's later claim leaves ltibia under lfemur.
             EXPECT_EQ(lTibia->mParent, lFemur);
             // A limit of -inf clears the flag and leaves 0 as the number, so the number means
             // nothing without its flag. The other side of the same range keeps its 1.5.
             EXPECT_FALSE(lTibia->mLimitFlags[2 * KPqxAsfBone::eRx]);
             EXPECT_DOUBLE_EQ(lTibia->mLimits[KPqxAsfBone::eRx][0], 0.0);
             EXPECT_TRUE(lTibia->mLimitFlags[2 * KPqxAsfBone::eRx + 1]);
             EXPECT_DOUBLE_EQ(lTibia->mLimits[KPqxAsfBone::eRx][1], 1.5);
             KPqxAsfBone *lRight = lBone(s, "rfemur");
             EXPECT_TRUE(lRight->mLimitFlags[2 * KPqxAsfBone::eRx]);
             EXPECT_DOUBLE_EQ(lRight->mLimits[KPqxAsfBone::eRx][0], -180.0);
             // The line that lost ltibia does no harm to the bone that made the claim: it stays
             // under the root.
             EXPECT_EQ(lRight->mParent, s.mRoot);
             EXPECT_EQ(s.mRoot->mChildren.GetCount(), 2);
         }},
        {"version 1.2", ReplacedAsf(cAsfWalker, "1.10", "1.2"), true,
         "ASF read warning (line 1): Bad File format version (1.200000), trying 1.10\n", nullptr},
        {"version 1.1", ReplacedAsf(cAsfWalker, "1.10", "1.1"), true, "", nullptr},
        {"name without a word", ReplacedAsf(cAsfWalker, ":name walker", ":name"), true,
         "Can't read skeleton name, using \"Untitled\"\n",
         [](KPqxAsfSkeleton &s) { EXPECT_STREQ(s.mName, "Untitled"); }},
        {"radians", ReplacedAsf(cAsfWalker, "angle deg", "angle rad"), true, "",
         [](KPqxAsfSkeleton &s) { EXPECT_DOUBLE_EQ(s.mAngleUnit, 57.29577951308232); }},
        {"other angle unit", ReplacedAsf(cAsfWalker, "angle deg", "angle grad"), true,
         "Unknown angle unit, using default (deg)\n",
         [](KPqxAsfSkeleton &s) { EXPECT_DOUBLE_EQ(s.mAngleUnit, 1.0); }},
        {"no direction", ReplacedAsf(cAsfWalker, "direction 0 -2 0\n", ""), false, "Bone has no direction\n",
         nullptr},
        {"directions", ReplacedAsf(cAsfWalker, "direction 0 -2 0", "directions 0 0 3"), true, "",
         [&](KPqxAsfSkeleton &s) { EXPECT_DOUBLE_EQ(lBone(s, "lfemur")->mDirection[2], 1.0); }},
        {"bone named root", ReplacedAsf(cAsfWalker, "name rfemur", "name root"), false, "Forbidden bone name\n",
         nullptr},
        {"bone named Root",
         ReplacedAsf(ReplacedAsf(ReplacedAsf(cAsfWalker, "name rfemur", "name Root"), "root lfemur rfemur",
                                 "root lfemur Root"),
                     "rfemur ltibia", "Root ltibia"),
         true, "", [&](KPqxAsfSkeleton &s) { lBone(s, "Root"); }},
        {"unknown parent", ReplacedAsf(cAsfWalker, "lfemur ltibia", "x ltibia"), false,
         "Unknown parent bone name (x)\n", nullptr},
        {"unknown child", ReplacedAsf(cAsfWalker, "lfemur ltibia", "lfemur y"), false,
         "Unknown child bone name (y)\n", nullptr},
        {"own child", ReplacedAsf(cAsfWalker, "lfemur ltibia", "lfemur lfemur"), false,
         "Bone hierarchy cycle (lfemur)\n", nullptr},
        {"cycle", ReplacedAsf(cAsfWalker, "rfemur ltibia", "ltibia lfemur"), false, "Bone hierarchy cycle (lfemur)\n",
         nullptr},
        {"end after the last bone", AsfText(cAsfHeader, cAsfBones, ""), false, "", nullptr},
        {"skin and unknown section",
         AsfText(cAsfHeader, cAsfBones, std::string(":skin\n a.obj\n b.obj\n:xyz 1\n 2\n") + cAsfHierarchy), true,
         "Ignoring unknown keyword (:xyz 1)\n", nullptr},
        {"bone data before the root", std::string(cAsfBones) + cAsfHeader, false, "Bone data before the root\n",
         nullptr},
        {"no root", ":version 1.10\n:name x\n", false, "", nullptr},
        {"seven channels", ReplacedAsf(cAsfWalker, "dof rx ry rz", "dof rx ry rz tx ty tz rx"), false,
         "Too many channels\n", nullptr},
        {"limits missing", ReplacedAsf(cAsfWalker, "limits (-inf, 1.5)", "limits"), false, "Can't read dof limits\n",
         nullptr},
        {"unknown axis order", ReplacedAsf(cAsfWalker, "axis 0 0 -20 XYZ", "axis 0 0 -20 abc"), false,
         "Unknown rotation order\n", nullptr},
    };
    for (const AsfParseCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        // A new skeleton for each case, so that bones from the case before cannot satisfy a check.
        KPqxAsfSkeleton lSkeleton;
        EXPECT_EQ(ParseAsfText(lCase.mText, lSkeleton), lCase.mOk);
        // An empty expected text demands silence only of files that parse. For a refused file it
        // falls to the search below, where an empty text is found everywhere, so any message or
        // none will do.
        if (lCase.mMessage[0] == '\0' && lCase.mOk)
            EXPECT_EQ(gAsfMessages, "");
        else
            EXPECT_NE(gAsfMessages.find(lCase.mMessage), std::string::npos) << gAsfMessages;
        if (lCase.mCheck && lSkeleton.mRoot)
            lCase.mCheck(lSkeleton);
    }
}

TEST(PqxAsfFile, RefusesHierarchiesDeeperThanTheLimit)
{
    std::string lBones = ":bonedata\n";
    std::string lHierarchy = ":hierarchy\n begin\n";
    // The bound is included, so the chain has one bone more than the limit value. The first bone
    // has no one before it, which is why its hierarchy line is skipped.
    for (int i = 0; i <= KPqxAsfFile::cMaxDepth; ++i) {
        lBones += " begin\n name b" + std::to_string(i) + "\n direction 1 0 0\n length 1\n end\n";
        if (i > 0)
            lHierarchy += " b" + std::to_string(i - 1) + " b" + std::to_string(i) + "\n";
    }
    KPqxAsfSkeleton lSkeleton;
    EXPECT_FALSE(ParseAsfText(cAsfHeader + lBones + lHierarchy + " end\n", lSkeleton));
    // The message is checked as well, because the parse could also fail for some other reason and
    // still return false.
    EXPECT_NE(gAsfMessages.find("Bone hierarchy too deep"), std::string::npos);
}

TEST(PqxAsfFile, ParsesTheHandWrittenFixtures)
{
    KPqxAsfSkeleton lWalker;
    ASSERT_TRUE(ParseAsfText(ReadAsfText(PQX_ASF_FIXTURES "/walker.asf"), lWalker));
    // Compares the whole text, so this one warning, with its line number, is the only thing the
    // parser may say about the file.
    EXPECT_EQ(gAsfMessages, "ASF read warning (line 46): Ignoring unknown keyword (:xyz unknown)\n");
    KPqxAsfBone *lRight = lWalker.mRoot->FindBone("rfemur");
    ASSERT_NE(lRight, nullptr);
    // A bone without channels is still there because this parse does not collapse; with collapsing
    // on it would have been removed.
    EXPECT_EQ(lRight->mChannelCount, 0);
    EXPECT_EQ(lRight->mAxisOrder, 10);
    EXPECT_EQ(lWalker.mRoot->FindBone("ltibia")->mParent, lWalker.mRoot->FindBone("lfemur"));

    KPqxAsfSkeleton lRadians;
    ASSERT_TRUE(ParseAsfText(ReadAsfText(PQX_ASF_FIXTURES "/radians.asf"), lRadians));
    EXPECT_STREQ(lRadians.mName, "Untitled");
    EXPECT_DOUBLE_EQ(lRadians.mAngleUnit, KPqxAsfSkeleton::cRadian);
    EXPECT_EQ(lRadians.mRoot->mAxisOrder, 10);
    EXPECT_DOUBLE_EQ(lRadians.mRoot->mAxis[2], 30.0);
    KPqxAsfBone *lBone = lRadians.mRoot->FindBone("a");
    ASSERT_NE(lBone, nullptr);
    // One component of a direction at unit length, hence the square root of a half. It passes
    // through a division, so a tolerance is used.
    EXPECT_NEAR(lBone->mDirection[0], std::sqrt(0.5), 1e-12);
    ASSERT_EQ(lBone->mChannelCount, 6);
    // Ranges spread over three lines, two on a line, with and without commas.
    const double lExpected[6][2] = {{-1, 1}, {0, 0}, {-2, 2}, {-3, 3}, {0, 1}, {5, 6}};
    // The limits are indexed by channel code, not by their place in the file. Entry 1 is the open
    // one: its numbers are 0 and its lower flag is clear, while the other lower flags are set.
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(lBone->mLimits[i][0], lExpected[i][0]) << i;
        EXPECT_DOUBLE_EQ(lBone->mLimits[i][1], lExpected[i][1]) << i;
        EXPECT_EQ(lBone->mLimitFlags[2 * i], i != 1) << i;
    }
}

TEST(PqxAsfFile, ComputesBoneFramesAndCollapsesDummies)
{
    // The hips have no dof line, which makes them the dummy that collapsing removes. They are
    // turned 90 degrees about Z and lie along Z, so their turn and their offset can be told apart
    // in the bones below.
    const std::string lText = std::string(cAsfHeader) +
                              ":bonedata\n"
                              " begin\n name hips\n direction 0 0 1\n length 2.54\n axis 0 0 90 xyz\n end\n"
                              " begin\n name a\n direction 0 1 0\n length 2.54\n axis 0 0 0 xyz\n dof rx\n"
                              " limits (-1 1)\n end\n"
                              " begin\n name b\n direction 1 0 0\n length 2.54\n axis 0 0 0 xyz\n dof rx\n"
                              " limits (-1 1)\n end\n"
                              " begin\n name c\n direction 1 0 0\n length 2.54\n axis 0 0 0 xyz\n dof rx\n"
                              " limits (-1 1)\n end\n"
                              ":hierarchy\n begin\n root hips c\n hips a b\n end\n";
    // A unit of 2.54 makes the length factor 1, so the expected values can be read straight from
    // the text. The root gets a position, which would otherwise be zero in either mode.
    const std::string lUnitLength = ReplacedAsf(ReplacedAsf(lText, "length 0.45", "length 2.54"), "position 0 0 0",
                                                "position 1 2 3");
    {
        SCOPED_TRACE("offsets and pre-rotations");
        KPqxAsfSkeleton lSkeleton;
        // With the two flags at true, the parent's offset is kept apart in its own field and the
        // base translation stays zero. Bone a points along Y with length 2.54, and its parent, the
        // hips, along Z with the same length.
        ASSERT_TRUE(ParseAsfText(lUnitLength, lSkeleton));
        KPqxAsfBone *lA = lSkeleton.mRoot->FindBone("a");
        EXPECT_DOUBLE_EQ(lSkeleton.mRoot->mOffset[0], 0.0);
        EXPECT_DOUBLE_EQ(lA->mOffset[1], 2.54);
        EXPECT_DOUBLE_EQ(lA->mParentOffset[2], 2.54);
        EXPECT_DOUBLE_EQ(lA->mBaseTranslation[2], 0.0);
    }
    {
        SCOPED_TRACE("base translation and rotation");
        KPqxAsfSkeleton lSkeleton;
        // With both flags at false, the same 2.54 along Z moves into the base translation, and the
        // root's position shows up there as well. A caller must know which mode was used before
        // reading these fields.
        ASSERT_TRUE(ParseAsfText(lUnitLength, lSkeleton, false, false, false));
        EXPECT_DOUBLE_EQ(lSkeleton.mRoot->mBaseTranslation[1], 2.0);
        KPqxAsfBone *lA = lSkeleton.mRoot->FindBone("a");
        // The hips' axis turns 90 degrees about Z: a's rotation from it is -90 about Z, and the
        // hips' offset (0, 0, 2.54) lies along the parent axis.
        EXPECT_NEAR(lA->mBaseRotation[2], -90.0, 1e-9);
        EXPECT_NEAR(lA->mBaseTranslation[2], 2.54, 1e-12);
    }
    {
        SCOPED_TRACE("collapse");
        KPqxAsfSkeleton lSkeleton;
        // The hips disappear and their children move to the root. Bone a still has the hips' 2.54
        // in its parent offset, so it keeps its place.
        ASSERT_TRUE(ParseAsfText(lUnitLength, lSkeleton, true));
        KPqxAsfBone *lRoot = lSkeleton.mRoot;
        EXPECT_EQ(lRoot->FindBone("hips"), nullptr);
        // Stops before the indexing below if a child is missing. The root's own child c comes
        // first, then the hips' children in reverse order, b before a.
        ASSERT_EQ(lRoot->mChildren.GetCount(), 3);
        EXPECT_STREQ(lRoot->mChildren[0]->mName, "c");
        EXPECT_STREQ(lRoot->mChildren[1]->mName, "b");
        EXPECT_STREQ(lRoot->mChildren[2]->mName, "a");
        EXPECT_EQ(lRoot->mChildren[2]->mParent, lRoot);
        EXPECT_DOUBLE_EQ(lRoot->mChildren[2]->mParentOffset[2], 2.54);
    }
}

// Writes through a real file, as the parser's helper does, and returns what landed there. The
// skeleton is only read back as text, so a caller may change it and print it again.
std::string PrintAsfSkeleton(KPqxAsfSkeleton &pSkeleton)
{
    const std::string lPath = AsfScratchPath("print.asf");
    KPqxAsfFile lFile;
    EXPECT_TRUE(lFile.Open(lPath.c_str(), "w"));
    EXPECT_TRUE(lFile.Print(&pSkeleton));
    // Buffered text may reach the disk only on closing, so the result of the close counts as much
    // as that of the print, and the file is read only afterwards.
    EXPECT_TRUE(lFile.Close());
    std::string lText = ReadAsfText(lPath);
    std::remove(lPath.c_str());
    return lText;
}

TEST(PqxAsfFile, PrintsTheSkeletonText)
{
    KPqxAsfSkeleton lSkeleton;
    ASSERT_TRUE(ParseAsfText(cAsfWalker, lSkeleton));
    KPqxAsfBone *lRight = lSkeleton.mRoot->FindBone("rfemur");
    // Without channels a bone gets neither a dof nor a limits line. Only the count changes; the
    // channel code stays in its array, so the count can be restored further down.
    lRight->mChannelCount = 0;
    lSkeleton.mRoot->FindBone("lfemur")->mUnlimited = false;
    // The file is not a copy of what was read. Directions have unit length, lengths are the stored
    // ones with six significant digits (39.5111 for 7 in the source), and the documentation is the
    // writer's own. The hierarchy lists only bones with children, so the second claim on ltibia is
    // gone.
    const std::string lExpected = ":version 1.10\n"
                                  ":name walker\n"
                                  ":units\n"
                                  "  mass 1\n"
                                  "  length 0.45\n"
                                  "  angle deg\n"
                                  ":documentation\n"
                                  "  ASF file generated by Velmora\n"
                                  ":root\n"
                                  "  axis xyz\n"
                                  "  order  tx ty tz rx ry rz\n"
                                  "  position 0 0 0\n"
                                  "  orientation 0 0 0\n"
                                  ":bonedata\n"
                                  "  begin\n"
                                  "    id 1\n"
                                  "    name lfemur\n"
                                  "    direction 0 -1 0\n"
                                  "    length 39.5111\n"
                                  "    axis 0 0 20 xyz\n"
                                  "    dof rx ry rz\n"
                                  "    limits( -160.000000 , 20.000000 )\n"
                                  "( -70.000000 , 70.000000 )\n"
                                  "( -60.000000 , 70.000000 )\n"
                                  "\n"
                                  "  end\n"
                                  "  begin\n"
                                  "    id 2\n"
                                  "    name ltibia\n"
                                  "    direction 0 -1 0\n"
                                  "    length 39.5111\n"
                                  "    axis 0 0 20 xyz\n"
                                  "    dof rx\n"
                                  "    limits( -inf , 1.500000 )\n"
                                  "\n"
                                  "  end\n"
                                  "  begin\n"
                                  "    id 3\n"
                                  "    name rfemur\n"
                                  "    direction 0 -1 0\n"
                                  "    length 28.2222\n"
                                  "    axis 0 0 -20 xyz\n"
                                  "  end\n"
                                  ":hierarchy\n"
                                  "  begin\n"
                                  "    root lfemur rfemur\n"
                                  "    lfemur ltibia\n"
                                  "  end\n";
    EXPECT_EQ(PrintAsfSkeleton(lSkeleton), lExpected);

    // This switch overrides the flags: ltibia still has its upper limit of 1.5, yet both sides
    // print as infinite.
    lSkeleton.mRoot->FindBone("ltibia")->mUnlimited = true;
    lRight->mChannelCount = 1;
    // Clearing the one flag opens that side alone, so the range prints as -inf to 180 although the
    // stored -180 is untouched.
    lRight->mLimitFlags[2 * KPqxAsfBone::eRx] = false;
    const std::string lText = PrintAsfSkeleton(lSkeleton);
    // The searched text runs on to the next bone's id, which ties the range to ltibia; the range
    // alone could belong to any bone.
    EXPECT_NE(lText.find("    limits( -inf , inf )\n\n  end\n  begin\n    id 3"), std::string::npos) << lText;
    EXPECT_NE(lText.find("    limits( -inf , 180.000000 )\n"), std::string::npos) << lText;
}

// Compares two skeletons bone by bone from the top, children in their order, so a changed order
// counts as a difference even if the same bones are there. The name is traced at every level,
// which makes a failure show the path to the bone.
void ExpectSameAsfBones(const KPqxAsfBone &pFirst, const KPqxAsfBone &pSecond)
{
    SCOPED_TRACE(pFirst.mName);
    EXPECT_STREQ(pFirst.mName, pSecond.mName);
    // The counts must agree before the loop reads both channel lists by the first one's count.
    ASSERT_EQ(pFirst.mChannelCount, pSecond.mChannelCount);
    for (int i = 0; i < pFirst.mChannelCount; ++i) {
        // Limits and flags are stored by channel code, so the code and not the position has to be
        // used to find them.
        const int lCode = pFirst.mChannels[i];
        EXPECT_EQ(lCode, pSecond.mChannels[i]);
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(pFirst.mLimitFlags[2 * lCode + j], pSecond.mLimitFlags[2 * lCode + j]);
            EXPECT_NEAR(pFirst.mLimits[lCode][j], pSecond.mLimits[lCode][j], 1e-6);
        }
    }
    // Lengths are printed with six significant digits: 39.51111 comes back as 39.5111, about
    // 0.00001 off. The limits have six decimals and get a tighter bound.
    EXPECT_NEAR(pFirst.mLength, pSecond.mLength, 1e-3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pFirst.mDirection[i], pSecond.mDirection[i], 1e-5);
        EXPECT_NEAR(pFirst.mAxis[i], pSecond.mAxis[i], 1e-5);
    }
    // Guards the indexing of the second list. A failure ends the comparison of this branch only;
    // its siblings are still compared.
    ASSERT_EQ(pFirst.mChildren.GetCount(), pSecond.mChildren.GetCount());
    for (int i = 0; i < pFirst.mChildren.GetCount(); ++i)
        ExpectSameAsfBones(*pFirst.mChildren[i], *pSecond.mChildren[i]);
}

TEST(PqxAsfFile, ParsePrintParseKeepsTheSkeleton)
{
    KPqxAsfSkeleton lFirst;
    ASSERT_TRUE(ParseAsfText(cAsfWalker, lFirst));
    // The printed length unit scales lengths again on reading: print with a unit of 2.54 so
    // that the stored lengths come back unchanged.
    lFirst.mLengthUnit = 2.54;
    KPqxAsfSkeleton lSecond;
    // With the original unit of 0.45 the printed 39.5111 would be multiplied by 5.644 again and
    // come back as about 223. The unit of 2.54 makes that factor 1.
    ASSERT_TRUE(ParseAsfText(PrintAsfSkeleton(lFirst), lSecond));
    EXPECT_STREQ(lSecond.mName, "walker");
    ExpectSameAsfBones(*lFirst.mRoot, *lSecond.mRoot);
}

} // namespace
} // namespace pqxsdk_2012_0::test
