// Curve-node trees stored as nested "Channel" fields of the container, written to memory and
// disk in both encodings and read back, the binary form checked by the independent listing; the
// reading rules; and the readers' processing of a layered node read from a file.
#include "KFCurveEvaluateFixture.h"
#include "KFCurveNodeFixture.h"

#include "../fileio/PqxFieldFixtures.h"

#include "animation/KFCurveImportProcessing.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveLayerMerge.h"
#include "animation/KFCurveSettings.h"
#include "animation/KFCurveTimeWarpSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using KA = KFCurveKeyAttribute;

/// A curve of linear keys at whole seconds.
KFCurve *StorageCurve(const std::vector<float> &pValues, float pDefault = 0.0f)
{
    // The value's index is its time in seconds: {150, 170} gives keys at 0 s and 1 s. An empty
    // list gives a curve without keys that still carries the default value.
    KFCurve *lCurve = KFCurve::Create();
    for (size_t i = 0; i < pValues.size(); ++i)
        lCurve->AddKey(Seconds(double(i)), LinearKey(Seconds(double(i)), pValues[i]));
    lCurve->SetDefaultValue(pDefault);
    return lCurve;
}

/// The same names, type, layers, curves and time warp, down the children and the layer chain.
void ExpectSameNode(const KFCurveNode *pExpected, const KFCurveNode *pActual, bool pTypes, const std::string &pPath)
{
    // The traces of the recursive calls stack up, so a failure names its place: "/" leads to a
    // child and "@" to a layer, as in "Transform/Lcl Translation@1@3/X" for the X channel of layer
    // 3. A failed ASSERT leaves only the current call; the caller goes on with the next sibling.
    SCOPED_TRACE(pPath);
    ASSERT_NE(pActual, nullptr);
    EXPECT_STREQ(pActual->GetName(), pExpected->GetName());
    EXPECT_STREQ(pActual->GetUserName(), pExpected->GetUserName());
    // Trees built by ReadNewChannel have no node types, so their comparisons pass false here.
    if (pTypes) {
        EXPECT_EQ(pActual->GetType(), pExpected->GetType());
    }
    EXPECT_EQ(pActual->GetLayerId(), pExpected->GetLayerId());
    EXPECT_EQ(pActual->GetLayerType(), pExpected->GetLayerType());
    EXPECT_EQ(pActual->GetTimeWarp(), pExpected->GetTimeWarp());
    // Both nodes must have a curve or both must lack one. This has to be fatal, because the lines
    // below use the actual curve whenever the expected one exists.
    ASSERT_EQ(pActual->GetCurve() != nullptr, pExpected->GetCurve() != nullptr);
    if (const KFCurve *lExpected = pExpected->GetCurve()) {
        const KFCurve *lActual = pActual->GetCurve();
        EXPECT_EQ(lActual->GetDefaultValue(), lExpected->GetDefaultValue());
        // Fatal as well, since the loop indexes the actual keys by the expected count.
        ASSERT_EQ(lActual->GetKeyCount(), lExpected->GetKeyCount());
        for (int i = 0; i < lExpected->GetKeyCount(); ++i) {
            EXPECT_EQ(lActual->GetKeyTime(i), lExpected->GetKeyTime(i));
            EXPECT_EQ(lActual->GetKeyValue(i), lExpected->GetKeyValue(i));
            EXPECT_EQ(lActual->GetKeyAttribute(i)->mFlags, lExpected->GetKeyAttribute(i)->mFlags);
        }
    }
    // The counts must agree before the children are compared by index; children are matched by
    // position, so their order counts too.
    ASSERT_EQ(pActual->GetChildCount(), pExpected->GetChildCount());
    for (int i = 0; i < pExpected->GetChildCount(); ++i)
        ExpectSameNode(pExpected->GetChild(i), pActual->GetChild(i), pTypes,
                       pPath + "/" + pExpected->GetChild(i)->GetName());
    // The layers form a linked chain, so comparing the next layer recursively covers the rest of
    // the chain, along with the children of each layer.
    ASSERT_EQ(pActual->GetNextLayer() != nullptr, pExpected->GetNextLayer() != nullptr);
    if (pExpected->GetNextLayer())
        ExpectSameNode(pExpected->GetNextLayer(), pActual->GetNextLayer(), pTypes,
                       pPath + "@" + std::to_string(pExpected->GetNextLayer()->GetLayerId()));
}

/// Bytes of a file written in memory.
std::vector<unsigned char> WriteToMemory(const PqxFieldEncoding &pEncoding, const std::function<void(KPqxFile &)> &pWrite)
{
    // Declared before the file so that it outlives it: the fixed clock then covers creating,
    // writing and closing.
    PqxFixedClockScope lClock;
    KPqxFile lFile;
    lFile.SetVersion7(true);
    KPqxFileHeaderInfo lInfo;
    lInfo.mFileVersion = 7100;
    // Only the binary or text choice is passed on, not the byte order. Callers therefore have to
    // leave out the big-endian encodings.
    EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, pEncoding.mBinary, false, &lInfo));
    pWrite(lFile);
    // An id of -1 means that no error was recorded. The check comes after the caller's writes and
    // before the close, so a failed field write shows up here.
    EXPECT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
    return PqxCloseToBytes(lFile);
}

// Fixture that keeps a current time-warp set holding one warp under id 7, so that TimeWarpID
// fields can be resolved while reading. Tests write id 7 for a warp that is found and id 9 for one
// that is not. The set is installed for the fixture's lifetime, and Tree builds the nodes that are
// written or read into.
class PqxCurveNodeStorage : public KFCurveNodes
{
protected:
    PqxCurveNodeStorage()
    {
        // The warp is not passed to Own. Its lifetime hangs on the holder count raised below,
        // which the destructor gives back.
        mWarp = KFCurveNodeCreate("TimeWarp", KFCurveNodeTypeTimeWarp);
        mWarp->SetCurve(StorageCurve({0, 2}));
        mWarp->IncHolderCount();
        mSet.Add(7, mWarp);
        // The set is installed by address and is a member of the fixture, so the destructor must
        // uninstall it before the member goes away.
        SetCurrentTimeWarpSet(&mSet);
    }
    ~PqxCurveNodeStorage() override
    {
        // Uninstalled first, so that no current set points at the member while the nodes and the
        // warp are torn down.
        SetCurrentTimeWarpSet(nullptr);
        // The nodes go before the warp, because a rotation node may still refer to it through
        // SetTimeWarp.
        for (KFCurveNode *lNode : mNodes)
            KFCurveNodeDestroy(lNode);
        // The base destructor runs after this one and destroys whatever mNodes lists. Without the
        // clear, each node would be destroyed twice.
        mNodes.clear();
        // Gives back the hold taken in the constructor; the warp is destroyed here only if nobody
        // else holds it.
        if (mWarp->DecHolderCount() < 1)
            KFCurveNodeDestroy(mWarp);
    }

    /// "Transform" over local translation, rotation and scaling nodes with X, Y, Z channels;
    /// with keys: curves on every channel, a user name, the time warp on the rotation, and
    /// layers 1 and 3 on the translation and rotation.
    KFCurveNode *Tree(bool pKeyed)
    {
        // Only the root is registered with Own; the nodes added below it are not listed for
        // separate destruction. The typed null makes the root a node without a type.
        KFCurveNode *lRoot = Own(KFCurveNodeCreate("Transform", static_cast<KFCurveNodeType *>(nullptr)));
        KFCurveNodeType *const lTypes[] = {KFCurveNodeTypeLclTranslation, KFCurveNodeTypeLclRotation,
                                           KFCurveNodeTypeLclScaling};
        const char *const lNames[] = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"};
        for (int n = 0; n < 3; ++n) {
            KFCurveNode *lNode = KFCurveNodeCreateWithChannels(lTypes[n], lNames[n]);
            lRoot->AddChild(lNode);
            // Without keys only the skeleton of typed nodes and channels is made. It serves as a
            // reading target, so all curves, names, layers and warps found in it later must come
            // from the file.
            if (!pKeyed)
                continue;
            // The values differ between nodes and between channels, so mixed-up channels are
            // noticed: n = 1, c = 2 gives 1, 2.5 and 0 at 0, 1 and 2 s. The default of 1.5 matches
            // none of the keys.
            for (int c = 0; c < 3; ++c)
                lNode->GetChild(c)->SetCurve(StorageCurve({float(n), float(c) + 0.5f, float(n * c) - 2.0f}, 1.5f));
            if (n == 0)
                lNode->SetUserName("Move");
            // Scaling stays without layers, so one tree covers both layered and unlayered nodes.
            if (n == 2)
                continue;
            lNode->SetLayered(true);
            // Ids 1 and 3 leave a gap on purpose: a reader that numbered layers by their position
            // in the chain would give the second one id 2 and fail the comparison.
            lNode->InsertLayer(1);
            lNode->InsertLayer(3);
            // The channels of an inserted layer already have curves, so keys can be added
            // directly. The value encodes layer and channel: layer 3, channel 2 gets 32.
            for (KFCurveNode *lLayer = lNode->GetNextLayer(); lLayer; lLayer = lLayer->GetNextLayer())
                for (int c = 0; c < 3; ++c)
                    lLayer->GetChild(c)->GetCurve()->AddKey(
                        Seconds(0.5), LinearKey(Seconds(0.5), float(lLayer->GetLayerId() * 10 + c)));
        }
        if (pKeyed) {
            // Child 1 is the rotation node. The warp is written as its id in the current set,
            // which is why the set has to be installed before a tree is written.
            EXPECT_TRUE(lRoot->GetChild(1)->SetTimeWarp(mWarp));
        }
        return lRoot;
    }

    KFCurveNode *mWarp = nullptr;
    KFCurveTimeWarpSet mSet;
};

TEST_F(PqxCurveNodeStorage, TreesComeBackFromMemoryAndDiskInEveryEncoding)
{
    KFCurveNode *lTree = Tree(true);
    // Precondition for the comparisons below: the layers are really there, and the second in the
    // chain has id 3.
    ASSERT_EQ(lTree->GetChild(0)->GetNextLayer()->GetNextLayer()->GetLayerId(), 3);
    // Makes a writer for either kind of name. The inner lambda copies the tree pointer and the
    // flag, because it is used after the outer call and its parameter have ended.
    const auto lWrite = [&](bool pShortNames) {
        return [=](KPqxFile &pFile) {
            EXPECT_TRUE(lTree->WriteToFile(&pFile, false, pShortNames, false, "Channel", false, 4008));
        };
    };
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        for (bool lDisk : {false, true}) {
            // The byte order is chosen before the header is written: on disk only.
            if (lEncoding.mBigEndian && !lDisk)
                continue;
            SCOPED_TRACE(std::string(lEncoding.mName) + (lDisk ? ", disk" : ", memory"));
            // The file is written anew for each combination, here with short names such as "T" for
            // "Lcl Translation".
            const auto lBytes = lDisk ? PqxWriteFields(lEncoding, lWrite(true)) : WriteToMemory(lEncoding, lWrite(true));
            // Short names read into an existing tree find their nodes by type.
            PqxOpenedFields lOpened(lBytes);
            ASSERT_TRUE(lOpened.IsOpen()) << lOpened->GetLastErrorString();
            // The target has the same typed nodes but no curves. The types are what lets "T" in
            // the file find the node called "Lcl Translation".
            KFCurveNode *lRead = Tree(false);
            ASSERT_TRUE(lRead->ReadNamedChannel(&lOpened.File()));
            ExpectSameNode(lTree, lRead, true, "Transform");
            // The very same node, not a copy: the id read from the file is looked up in the
            // current time-warp set.
            EXPECT_EQ(lRead->GetChild(1)->GetTimeWarp(), mWarp);
            // The links from a layer back to layer 0 must be rebuilt on reading, both for the node
            // itself and for each of its channels; the next line checks the X channel.
            EXPECT_EQ(lRead->GetChild(0)->GetNextLayer()->GetObjectLayer(), lRead->GetChild(0));
            EXPECT_EQ(lRead->GetChild(0)->GetNextLayer()->GetChild(0)->GetObjectLayer(), lRead->GetChild(0)->GetChild(0));
            // The first read consumed the only "Channel" field at the top level, so a second one
            // finds nothing and reports false.
            EXPECT_FALSE(lRead->ReadNamedChannel(&lOpened.File())) << "one channel only";

            // The full names build a new tree (of no types).
            PqxOpenedFields lAgain(lDisk ? PqxWriteFields(lEncoding, lWrite(false)) : WriteToMemory(lEncoding, lWrite(false)));
            // Here nothing exists beforehand, so names have to come from the file in full; with
            // short names the comparison of GetName would fail.
            KFCurveNode *lNew = Own(KFCurveNode::ReadNewChannel(&lAgain.File()));
            ExpectSameNode(lTree, lNew, false, "Transform");
            // At the end of the channels the building reader answers with null, where
            // ReadNamedChannel answers with false.
            EXPECT_EQ(KFCurveNode::ReadNewChannel(&lAgain.File()), nullptr);
        }
    }
}

TEST_F(PqxCurveNodeStorage, TheListingShowsTheNestedFields)
{
    KFCurveNode *lTree = Tree(true);
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("tree.pqx");
    {
        // The inner scope ends the file and the clock before the listing opens the same path; the
        // file must be closed by then for its contents to be complete.
        PqxFixedClockScope lClock;
        KPqxFile lFile;
        lFile.SetVersion7(true);
        ASSERT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, true, false));
        ASSERT_TRUE(lFile.ProjectWriteHeader());
        // The third argument asks for short names, which is why the listing is expected to show
        // "T" and not "Lcl Translation".
        lTree->WriteToFile(&lFile, false, true, false, "Channel", false, 4008);
        ASSERT_TRUE(lFile.ProjectClose());
    }
    const std::vector<std::string> lListing = PqxListing(lPath);
    // A path lists field names without sibling numbers, so all nodes below the root share
    // "/Channel/Channel". The search therefore accepts a line anywhere in the listing. Layers
    // nest: the block of layer 3 lies inside that of layer 1. The two LayerType lines belong to
    // translation (1) and rotation (2).
    for (const char *lLine : {"value /Channel 0 S Transform", "value /Channel/Channel 0 S T",
                              "value /Channel/Channel/UserName 0 S Move", "value /Channel/Channel/TimeWarpID 0 I 7",
                              "value /Channel/Channel/LayerChannel/LayerID 0 I 1",
                              "value /Channel/Channel/LayerChannel/LayerChannel/LayerID 0 I 3",
                              "value /Channel/Channel/LayerType 0 I 1", "value /Channel/Channel/LayerType 0 I 2",
                              "value /Channel/Channel/Channel 0 S X"})
        EXPECT_NE(std::find(lListing.begin(), lListing.end(), lLine), lListing.end()) << lLine;
}

/// A field of one string value whose block the body fills.
void WriteBlockField(KPqxFile &pFile, const char *pName, const char *pValue, const std::function<void()> &pBody = {})
{
    // The value has to precede the block, and each begin needs its end. The body runs while the
    // block is open, so calls to this function from inside it produce nested fields.
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteString(pValue);
    pFile.FieldWriteBlockBegin();
    // An empty function object must not be called. The block is still written, so the field reads
    // as a channel with no contents.
    if (pBody)
        pBody();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

/// Three empty axis channels.
void WriteAxes(KFCurveNode *, KPqxFile &pFile)
{
    for (const char *lAxis : {"X", "Y", "Z"})
        WriteBlockField(pFile, "Channel", lAxis);
}

/// Makes a one-section file written as version 7100 say it holds the version (binary: its start,
/// header extension and section footer, whose version word lies 140 bytes before the end; text:
/// its header line and header extension).
void SayVersion(std::vector<unsigned char> &pBytes, bool pBinary, int pVersion)
{
    // The binary layout has fixed places for the version. Those outside the footer are left to
    // PqxPatchVersion.
    if (pBinary) {
        PqxPatchVersion(pBytes, pVersion);
        // Writes the version with its lowest byte first, which fits little-endian files only: 4000
        // is 0x0FA0 and becomes A0 0F 00 00. Data shorter than 140 bytes is left alone, as the
        // index would fall before the start.
        for (size_t i = 0; i < 4 && pBytes.size() >= 140; ++i)
            pBytes[pBytes.size() - 140 + i] = static_cast<unsigned char>(uint32_t(pVersion) >> (8 * i));
        return;
    }
    std::string lText(pBytes.begin(), pBytes.end());
    constexpr int kWritten = 7100;
    const std::string lOld = std::to_string(kWritten), lNew = std::to_string(pVersion);
    // The search resumes at the place just replaced, so the new version must not contain the old
    // digits, or the loop would never end; callers skip 7100 itself. Each occurrence in the text
    // changes, so the test data must not hold these digits either.
    for (size_t at = lText.find(lOld); at != std::string::npos; at = lText.find(lOld, at))
        lText.replace(at, lOld.size(), lNew);
    char lDotted[16], lWanted[16];
    // The dotted form is made of thousands, hundreds and the rest: 7100 becomes "7.1.0" and 4000
    // becomes "4.0.0".
    std::snprintf(lDotted, sizeof lDotted, "%d.%d.%d", kWritten / 1000, kWritten / 100 % 10, kWritten % 100);
    std::snprintf(lWanted, sizeof lWanted, "%d.%d.%d", pVersion / 1000, pVersion / 100 % 10, pVersion % 100);
    for (size_t at = lText.find(lDotted); at != std::string::npos; at = lText.find(lDotted, at))
        lText.replace(at, std::strlen(lDotted), lWanted);
    pBytes.assign(lText.begin(), lText.end());
}

TEST_F(PqxCurveNodeStorage, ReadingRules)
{
    // One reading rule: mWrite fills a file, which is then made to claim mVersion, and mCheck
    // reads it back. The check gets the file positioned at its start and must read the channels in
    // the order in which they were written.
    struct Rule
    {
        const char *mWhat;
        int mVersion;
        std::function<void(KPqxFile &)> mWrite;
        std::function<void(KPqxFile &)> mCheck;
    };
    const auto lRotation = [this](const char *pName) {
        return Own(KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclRotation, pName));
    };
    // Builds a rule on which layer type a node ends up with, given its type, its name, the number
    // of axis channels in the file and the stored LayerType. The closures copy these arguments,
    // because they run long after this call has returned.
    const auto lLayerType = [this](KFCurveNodeType *pType, const char *pName, int pChannels, int pStored) {
        return Rule{pName, 7100,
                    [=](KPqxFile &f) {
                        WriteBlockField(f, "Channel", pName, [&] {
                            for (int c = 0; c < pChannels; ++c)
                                WriteBlockField(f, "Channel", c == 0 ? "X" : c == 1 ? "Y" : "Z");
                            f.FieldWriteIntField("LayerType", pStored);
                        });
                    },
                    [=, this](KPqxFile &f) {
                        // The node starts without children, so all its channels are made by the
                        // read.
                        KFCurveNode *lNode = Own(KFCurveNodeCreate(pName, pType));
                        ASSERT_TRUE(lNode->ReadNamedChannel(&f));
                        EXPECT_EQ(lNode->GetChildCount(), pChannels);
                        // Rotations, known by type or by the name "R", get 2 with three channels
                        // whatever was stored. With fewer channels the stored value stands, except
                        // that 2 becomes 0: two channels with 2 give 0, and with 1 give 1. Scaling
                        // gets 3 and anything else 1, so a translation stored as 3 still reads as
                        // 1.
                        const int lExpected = pType == KFCurveNodeTypeLclRotation || std::string(pName) == "R"
                                                  ? (pChannels == 3 ? 2 : (pStored == 2 ? 0 : pStored))
                                              : pType == KFCurveNodeTypeLclScaling || std::string(pName) == "S" ? 3
                                                                                                              : 1;
                        EXPECT_EQ(lNode->GetLayerType(), lExpected);
                    }};
    };
    const Rule lRules[] = {
        {"channel names before a parenthesis", 7100,
         [](KPqxFile &f) {
             // One, two and three blanks before the parenthesis probe how far the name matching
             // goes, and the lower-case "y" shows that case does not matter. The different
             // defaults tell which channel received which block.
             WriteBlockField(f, "Channel", "P", [&] {
                 WriteBlockField(f, "Channel", "X (Local)", [&] { f.FieldWriteDoubleField("Default", 3.0); });
                 WriteBlockField(f, "Channel", "y  (World)", [&] { f.FieldWriteDoubleField("Default", 4.0); });
                 WriteBlockField(f, "Channel", "Z   (Far)", [&] { f.FieldWriteDoubleField("Default", 5.0); });
             });
         },
         [&](KPqxFile &f) {
             KFCurveNode *lNode = Own(KFCurveNodeCreateWithChannels(KFCurveNodeTypeVector, "P"));
             ASSERT_TRUE(lNode->ReadNamedChannel(&f));
             ASSERT_EQ(lNode->GetChildCount(), 4) << "three blanks before the parenthesis make a new channel";
             // Both pointers are checked before the default values are read through them.
             ASSERT_TRUE(lNode->GetChild(0)->GetCurve() && lNode->GetChild(1)->GetCurve());
             EXPECT_EQ(lNode->GetChild(0)->GetCurve()->GetDefaultValue(), 3.0f);
             EXPECT_EQ(lNode->GetChild(1)->GetCurve()->GetDefaultValue(), 4.0f);
             // The original Z channel got nothing, since the third block went into the new child 3
             // under its complete name.
             EXPECT_EQ(lNode->GetChild(2)->GetCurve(), nullptr);
             EXPECT_STREQ(lNode->GetChild(3)->GetName(), "Z   (Far)");
             EXPECT_STREQ(lNode->GetChild(3)->GetUserName(), "Z   (Far)");
         }},
        {"user names equal to the name or suppressed are not written", 7100,
         [this](KPqxFile &f) {
             // Writes the same node three times: with a user name equal to its name, with a
             // different one that the fourth argument suppresses, and with that one allowed. Only
             // the third block should contain a UserName field.
             KFCurveNode *lSame = Own(KFCurveNodeCreate("N", KFCurveNodeTypeNumber));
             lSame->SetUserName("N");
             lSame->WriteToFile(&f);
             lSame->SetUserName("Other");
             lSame->WriteToFile(&f, false, false, true);
             lSame->WriteToFile(&f);
         },
         [](KPqxFile &f) {
             for (const char *lUserName : {"", "", "Other"}) {
                 // Each round consumes one of the three channels, in writing order. A missing
                 // field yields the passed fallback, here the empty string, so "" stands for "not
                 // written".
                 ASSERT_TRUE(f.FieldReadBegin("Channel"));
                 ASSERT_TRUE(f.FieldReadBlockBegin());
                 EXPECT_EQ(std::string(f.FieldReadStringField("UserName", "")), lUserName);
                 f.FieldReadBlockEnd();
                 f.FieldReadEnd();
             }
         }},
        lLayerType(KFCurveNodeTypeLclRotation, "Lcl Rotation", 3, 0),
        lLayerType(KFCurveNodeTypeLclRotation, "Lcl Rotation", 2, 2),
        lLayerType(nullptr, "R", 2, 1),
        lLayerType(KFCurveNodeTypeLclTranslation, "Lcl Translation", 3, 3),
        lLayerType(nullptr, "Position Translation", 3, 0),
        lLayerType(KFCurveNodeTypeLclScaling, "Lcl Scaling", 3, 1),
        lLayerType(nullptr, "S", 3, 0),
        {"version 4000 drops the rotation layer type of long names", 4000,
         [](KPqxFile &f) {
             WriteBlockField(f, "Channel", "Lcl Rotation", [&] { WriteAxes(nullptr, f); });
             WriteBlockField(f, "Channel", "R", [&] { WriteAxes(nullptr, f); });
         },
         [&](KPqxFile &f) {
             // Makes sure that the changed version reached the reader; otherwise the expectations
             // below would be tested against 7100.
             ASSERT_EQ(f.GetCurrentSectionVersion(), 4000);
             KFCurveNode *lLong = lRotation("Lcl Rotation");
             ASSERT_TRUE(lLong->ReadNamedChannel(&f));
             // Both blocks have three axes and no stored layer type, so only the name in the file
             // differs: the long one ends with 0, while "R" keeps the rotation type 2.
             EXPECT_EQ(lLong->GetLayerType(), 0);
             KFCurveNode *lShort = lRotation("R");
             ASSERT_TRUE(lShort->ReadNamedChannel(&f));
             EXPECT_EQ(lShort->GetLayerType(), 2);
         }},
        {"time-warp ids", 7100,
         [](KPqxFile &f) {
             // Two places for an id are covered: on axis channels inside a rotation and on
             // ordinary channels below the root, each once with the known id 7 and once with the
             // unknown 9.
             WriteBlockField(f, "Channel", "Transform", [&] {
                 WriteBlockField(f, "Channel", "R", [&] {
                     WriteBlockField(f, "Channel", "X");
                     WriteBlockField(f, "Channel", "Y", [&] { f.FieldWriteIntField("TimeWarpID", 7); });
                     WriteBlockField(f, "Channel", "Z", [&] { f.FieldWriteIntField("TimeWarpID", 9); });
                 });
                 WriteBlockField(f, "Channel", "W", [&] { f.FieldWriteIntField("TimeWarpID", 7); });
                 WriteBlockField(f, "Channel", "U", [&] { f.FieldWriteIntField("TimeWarpID", 9); });
             });
         },
         [&](KPqxFile &f) {
             KFCurveNode *lRoot = Own(KFCurveNodeCreate("Transform", static_cast<KFCurveNodeType *>(nullptr)));
             // The block named "R" lands in this node through its type. W and U match nothing and
             // become new children, which makes three in all.
             KFCurveNode *lNode = KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclRotation, "Lcl Rotation");
             lRoot->AddChild(lNode);
             ASSERT_TRUE(lRoot->ReadNamedChannel(&f));
             ASSERT_EQ(lRoot->GetChildCount(), 3);
             // Y hands up 7 first and Z follows with 9; the unknown id does not take away the warp
             // already set.
             EXPECT_EQ(lNode->GetTimeWarp(), mWarp) << "the axis channel's id goes to its parent";
             EXPECT_EQ(lNode->GetChild(1)->GetTimeWarp(), nullptr);
             EXPECT_EQ(lRoot->GetChild(1)->GetTimeWarp(), mWarp);
             EXPECT_EQ(lRoot->GetChild(2)->GetTimeWarp(), nullptr) << "an id the set does not hold";
         }},
        {"an axis channel of layer 0 hands every warp it holds to its parent", 7100,
         [](KPqxFile &f) {
             // Here one axis channel sits inside another. The warp moves from X to Y and, as Y is
             // an axis channel itself, on to "T".
             WriteBlockField(f, "Channel", "Transform", [&] {
                 WriteBlockField(f, "Channel", "T", [&] {
                     WriteBlockField(f, "Channel", "Y", [&] {
                         WriteBlockField(f, "Channel", "X", [&] { f.FieldWriteIntField("TimeWarpID", 7); });
                     });
                 });
                 // The first Z block names layer 2 ahead of its warp id, and a second, empty block
                 // of the same name follows. Both end up in a single child.
                 WriteBlockField(f, "Channel", "S", [&] {
                     WriteBlockField(f, "Channel", "Z", [&] {
                         f.FieldWriteIntField("LayerID", 2);
                         f.FieldWriteIntField("TimeWarpID", 7);
                     });
                     WriteBlockField(f, "Channel", "Z");
                 });
             });
         },
         [&](KPqxFile &f) {
             KFCurveNode *lRead = Own(KFCurveNode::ReadNewChannel(&f));
             ASSERT_NE(lRead, nullptr);
             ASSERT_EQ(lRead->GetChildCount(), 2);
             KFCurveNode *lMove = lRead->GetChild(0), *lScale = lRead->GetChild(1);
             ASSERT_EQ(lMove->GetChildCount(), 1);
             ASSERT_EQ(lScale->GetChildCount(), 1);
             EXPECT_EQ(lMove->GetTimeWarp(), mWarp) << "through an axis channel over an axis channel";
             EXPECT_EQ(lMove->GetChild(0)->GetTimeWarp(), nullptr);
             EXPECT_EQ(lScale->GetTimeWarp(), mWarp) << "from a block read at another layer";
             EXPECT_EQ(lScale->GetChild(0)->GetTimeWarp(), nullptr);
             // What was read reads back the same from its written form.
             PqxOpenedFields lAgain(kPqxFieldEncodings[0], [&](KPqxFile &pFile) { lRead->WriteToFile(&pFile); });
             ASSERT_TRUE(lAgain.IsOpen());
             // Compared without types, as neither tree has any. The second tree is registered with
             // Own on the way, so it is destroyed at the end like the first.
             ExpectSameNode(lRead, Own(KFCurveNode::ReadNewChannel(&lAgain.File())), false, "reread");
         }},
        {"channels that match no child are skipped when none may be made", 7100,
         [](KPqxFile &f) {
             // Two identical channels, one for each of the nodes read below. Q matches no child of
             // either node, while X matches in both.
             for (int i = 0; i < 2; ++i)
                 WriteBlockField(f, "Channel", "P", [&] {
                     f.FieldWriteDoubleField("Default", 1.0);
                     WriteBlockField(f, "Channel", "Q", [&] { f.FieldWriteDoubleField("Default", 2.0); });
                     WriteBlockField(f, "Channel", "X", [&] { f.FieldWriteDoubleField("Default", 5.0); });
                 });
         },
         [this](KPqxFile &f) {
             // A parent of a curve takes no channels it does not have.
             KFCurveNode *lCurved = Own(KFCurveNodeCreate("P", KFCurveNodeTypeNumber));
             // The curve starts empty with default 0, so the 1.0 checked later can only come from
             // the file.
             lCurved->SetCurve(StorageCurve({}));
             lCurved->AddChild(KFCurveNodeCreate("X", static_cast<KFCurveNodeType *>(nullptr)));
             ASSERT_TRUE(lCurved->ReadNamedChannel(&f));
             // Q was passed over and the reading went on behind it, as the 5.0 of the following X
             // shows.
             EXPECT_EQ(lCurved->GetChildCount(), 1);
             EXPECT_EQ(lCurved->GetCurve()->GetDefaultValue(), 1.0f);
             ASSERT_NE(lCurved->GetChild(0)->GetCurve(), nullptr);
             EXPECT_EQ(lCurved->GetChild(0)->GetCurve()->GetDefaultValue(), 5.0f);
             // Nor does one that may not make channels.
             KFCurveNode *lClosed = Own(KFCurveNodeCreate("P", KFCurveNodeTypeNumber));
             lClosed->AddChild(KFCurveNodeCreate("X", static_cast<KFCurveNodeType *>(nullptr)));
             // The last argument forbids making channels, so this node refuses Q although it has
             // no curve of its own.
             ASSERT_TRUE(lClosed->ReadNamedChannel(&f, false, false));
             EXPECT_EQ(lClosed->GetChildCount(), 1);
             EXPECT_EQ(lClosed->GetCurve(), nullptr) << "a node with children keeps no curve read";
             EXPECT_EQ(lClosed->GetChild(0)->GetCurve()->GetDefaultValue(), 5.0f);
         }},
        {"defaults only", 7100,
         [this](KPqxFile &f) { Tree(true)->WriteToFile(&f, true); },
         [this](KPqxFile &f) {
             // The tree written had keys and layers, but the writer was told to store defaults
             // only. Each node must come back without layers, and its X channel with a curve that
             // has no keys and a default of 1.5.
             KFCurveNode *lRead = Own(KFCurveNode::ReadNewChannel(&f));
             ASSERT_NE(lRead, nullptr);
             ASSERT_EQ(lRead->GetChildCount(), 3);
             for (int n = 0; n < 3; ++n) {
                 EXPECT_EQ(lRead->GetChild(n)->GetNextLayer(), nullptr);
                 const KFCurve *lCurve = lRead->GetChild(n)->GetChild(0)->GetCurve();
                 ASSERT_NE(lCurve, nullptr);
                 EXPECT_EQ(lCurve->GetKeyCount(), 0);
                 EXPECT_EQ(lCurve->GetDefaultValue(), 1.5f);
             }
         }},
        {"layer fields and user names read by themselves", 7100,
         [](KPqxFile &f) {
             WriteBlockField(f, "Channel", "Lcl Translation", [&] {
                 f.FieldWriteBegin("UserName");
                 f.FieldWriteString("Move");
                 f.FieldWriteEnd();
                 f.FieldWriteIntField("LayerID", 4);
                 f.FieldWriteIntField("LayerType", 3);
                 WriteBlockField(f, "LayerChannel", "Lcl Translation", [&] { f.FieldWriteIntField("LayerID", 5); });
                 f.FieldWriteIntField("TimeWarpID", 7);
             });
         },
         [this](KPqxFile &f) {
             KFCurveNode *lNode = Own(KFCurveNodeCreate("Lcl Translation", KFCurveNodeTypeLclTranslation));
             // ReadUserName and ReadLayerFields look for fields inside the block that is currently
             // open. The caller therefore opens the channel and its block first, and closes both
             // afterwards in reverse order.
             ASSERT_TRUE(f.FieldReadBegin("Channel"));
             ASSERT_TRUE(f.FieldReadBlockBegin());
             lNode->ReadUserName(&f);
             lNode->ReadLayerFields(&f);
             f.FieldReadBlockEnd();
             f.FieldReadEnd();
             EXPECT_STREQ(lNode->GetUserName(), "Move");
             EXPECT_EQ(lNode->GetLayerId(), 4);
             // The file says 3, but a translation node settles on 1, the same result as when the
             // whole channel is read.
             EXPECT_EQ(lNode->GetLayerType(), 1);
             ASSERT_NE(lNode->GetNextLayer(), nullptr);
             EXPECT_EQ(lNode->GetNextLayer()->GetLayerId(), 5);
             EXPECT_EQ(lNode->GetTimeWarp(), mWarp);
         }},
    };
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        // SayVersion writes little-endian bytes, and the rules do not depend on the byte order.
        if (lEncoding.mBigEndian)
            continue;
        for (const Rule &r : lRules) {
            SCOPED_TRACE(std::string(lEncoding.mName) + ": " + r.mWhat);
            // Files are always written as 7100 and relabelled afterwards, so an old version tests
            // the reader's rules and not the writer's.
            std::vector<unsigned char> lBytes = PqxWriteFields(lEncoding, r.mWrite);
            if (r.mVersion != 7100)
                SayVersion(lBytes, lEncoding.mBinary, r.mVersion);
            PqxOpenedFields lOpened(std::move(lBytes));
            ASSERT_TRUE(lOpened.IsOpen()) << lOpened->GetLastErrorString();
            r.mCheck(lOpened.File());
        }
    }
}

TEST_F(PqxCurveNodeStorage, LayeredNodesReadFromAFileMergeIntoLayerZero)
{
    const auto lWrite = [this](KPqxFile &f) {
        KFCurveNode *lNode = Own(KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclRotation, "Lcl Rotation"));
        // Only X moves: 150 to 170 on layer 0 and 0 to 30 on layer 1. Turns about a single axis
        // add up, so the composite runs from 150 to 200 and crosses 180, where Euler angles may
        // jump by a whole turn.
        lNode->GetChild(0)->SetCurve(StorageCurve({150, 170}));
        lNode->GetChild(1)->SetCurve(StorageCurve({0, 0}));
        lNode->GetChild(2)->SetCurve(StorageCurve({0, 0}));
        lNode->SetLayered(true);
        lNode->InsertLayer(1);
        KFCurveNode *lLayer = lNode->GetNextLayer();
        // An inserted layer already has curves on its channels, so they are replaced here.
        lLayer->GetChild(0)->ReplaceCurve(StorageCurve({0, 30}));
        lLayer->GetChild(1)->ReplaceCurve(StorageCurve({0, 0}));
        lLayer->GetChild(2)->ReplaceCurve(StorageCurve({0, 0}));
        lNode->WriteToFile(&f);
    };
    PqxOpenedFields lOpened(kPqxFieldEncodings[0], lWrite);
    ASSERT_TRUE(lOpened.IsOpen());
    KFCurveNode *lNode = Own(KFCurveNodeCreateWithChannels(KFCurveNodeTypeLclRotation, "Lcl Rotation"));
    ASSERT_TRUE(lNode->ReadNamedChannel(&lOpened.File()));
    ASSERT_NE(lNode->GetNextLayer(), nullptr);
    // The merge has to compose rotations rather than add angles, which depends on this layer type
    // having survived the file.
    ASSERT_EQ(lNode->GetLayerType(), KFCurveNode::eLayerRotation);

    // The composite of the layers, sampled as the merge samples it.
    KTime lStart, lStop, lPeriod;
    lNode->GetAnimationInterval(lStart, lStop);
    GetLayerMergePeriod(lPeriod);
    std::vector<std::array<double, 3>> lComposite;
    // The composite must be sampled now, because the merge rewrites layer 0. Both loops step from
    // the same start by the same period, so that index i means the same time in each.
    for (KTime t = lStart; t <= lStop; t = t + lPeriod) {
        std::array<double, 3> v{};
        lNode->Evaluate(v.data(), t);
        lComposite.push_back(v);
    }
    // Guards against a comparison over next to no samples, which would prove little.
    ASSERT_GT(lComposite.size(), 20u);
    const int lKeysBefore = lNode->GetChild(1)->GetCurve()->GetKeyCount();

    // Replaces the curves of layer 0 by the composite, using the interval and period sampled
    // above.
    MergeLayers(lNode, nullptr, 0, eLayerMergeReplaceCurves, lStart, lStop, lPeriod, nullptr, nullptr, true);
    // Evaluates layer 0 alone. A merge that left part of the motion on layer 1 would therefore
    // show as a difference.
    const auto lLayerZero = [&](KTime t) {
        std::array<double, 3> v{};
        lNode->EvaluateLayer(v.data(), t, 0);
        return v;
    };
    // The same rotations, the angles possibly a turn apart.
    size_t i = 0;
    for (KTime t = lStart; t <= lStop; t = t + lPeriod, ++i) {
        const auto v = lLayerZero(t);
        // The remainder drops whole turns: -160 against 200 differs by -360, which counts as 0.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(std::remainder(v[size_t(c)] - lComposite[i][size_t(c)], 360.0), 0.0, 1e-3) << i;
    }
    // Even the constant Y channel gains keys, because the merge stores sampled values. The
    // reduction at the end relies on this.
    EXPECT_GT(lNode->GetChild(1)->GetCurve()->GetKeyCount(), lKeysBefore);

    // Run over an unlimited time span, so all keys are filtered. It has to follow the merge, whose
    // angles may still jump by a turn.
    ApplyImportRotationFilter(*lNode, KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite));
    const KFCurve *lX = lNode->GetChild(0)->GetCurve();
    // Fifty degrees spread over more than twenty samples make steps of a few degrees. A leftover
    // jump from 180 to -180 would be far above the limit.
    for (int k = 1; k < lX->GetKeyCount(); ++k)
        EXPECT_LT(std::abs(lX->GetKeyValue(k) - lX->GetKeyValue(k - 1)), 10.0f) << k;
    // 170 + 30 = 200, and not the equivalent -160: the filter carries the curve on past 180.
    EXPECT_NEAR(lX->GetKeyValue(lX->GetKeyCount() - 1), 200.0f, 1e-3);

    // The reducer is tested under the setting that enables it, so that setting is confirmed first.
    ASSERT_TRUE(GetConstantKeyReductionOnImport());
    ApplyImportConstantKeyReducer(*lNode, KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite));
    EXPECT_EQ(lNode->GetChild(1)->GetCurve()->GetKeyCount(), 1) << "a constant channel keeps one key";
    // X changes all the time, so the reducer must not thin it out as if it were constant.
    EXPECT_GT(lX->GetKeyCount(), 2);
}

} // namespace
} // namespace pqxsdk_2012_0::test
