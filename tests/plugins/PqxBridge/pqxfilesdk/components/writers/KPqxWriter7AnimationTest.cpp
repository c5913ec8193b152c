// The version-7 writer's animation blocks and its takes section: the key layout of each
// export version, the converted copy of curves the 2011 layout cannot hold, stacks with
// thumbnails, and one "Take" per stack with its file name, spans and comments.
#include "GeometryWriterFixture.h"

#include "animation/KFCurveKeyAttribute.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxSceneSnapshot.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_animation {

namespace {

// The product is cut towards zero, not rounded. Whole seconds come out exact, so the tests can
// compare them with multiples of kTicksPerSecond.
KTime AnimTestSeconds(double pSeconds)
{
    return KTime(int64_t(pSeconds * double(KTime::kTicksPerSecond)));
}

/// The field's first two values as integers.
std::pair<int64_t, int64_t> AnimTestSpan(const PqxFileNode *pField)
{
    // The spans the tests expect never start below 0, so this pair matches none of them and a
    // missing or short field shows up as a failed comparison instead of a crash.
    if (!pField || pField->mValues.size() < 2)
        return {-1, -1};
    return {pField->mValues[0].AsInteger(), pField->mValues[1].AsInteger()};
}

} // namespace

// Adds stacks and keyed curves to the base fixture's scene for both suites of this file. The
// helpers are public because the rows of a test table call AddCurve() through a PqxWriter7Takes
// reference, which protected access from a test class derived from it would not allow.
class PqxWriter7AnimationFixture : public GeometryWriterFixture
{
public:
    /// A stack of the name with one layer.
    KPqxAnimStack *AddStack(const char *pName)
    {
        // A stack made this way has no layer, so one is created and added by hand. AddCurve()
        // counts on it being the stack's first member.
        KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, pName);
        KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, (std::string(pName) + " layer").c_str());
        lStack->AddMember(lLayer);
        return lStack;
    }

    /// The x translation curve of a new node, in the stack's first layer, with cubic keys at
    /// the times (seconds) and values.
    KPqxAnimCurve *AddCurve(KPqxAnimStack &pStack, std::initializer_list<std::pair<double, float>> pKeys)
    {
        // The cast is unchecked: the stack has to come from AddStack(), where member 0 is the
        // layer.
        auto *lLayer = static_cast<KPqxAnimLayer *>(pStack.GetMember(0));
        // A new node per call ("animated0", "animated1" and so on) gives each curve its own
        // property, so curves never share a channel. With an empty key list the curve is still
        // created, which one of the tests relies on.
        KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, ("animated" + std::to_string(mNodes++)).c_str());
        KPqxAnimCurve *lCurve = lNode->LclTranslation.GetCurve(lLayer, "T", "X", true);
        for (const auto &lKey : pKeys)
            lCurve->AddKey(AnimTestSeconds(lKey.first), KPqxAnimCurveKey(AnimTestSeconds(lKey.first), lKey.second));
        return lCurve;
    }

    // Runs on when a test replaces its scene; the names need only differ from one another.
    int mNodes = 0;
};

class PqxWriter7Animation : public PqxWriter7AnimationFixture
{
};

// The same curve is written for two export versions. The key version follows the export version
// (4008 or 4007), while times and values must come out the same, with 1 s as kTicksPerSecond
// ticks.
TEST_F(PqxWriter7Animation, CurvesWriteTheirKeysInTheLayoutOfTheExportVersion)
{
    KPqxAnimStack *lStack = AddStack("Walk");
    AddCurve(*lStack, {{0.0, 0.0f}, {1.0, 5.0f}, {2.0, 1.0f}});
    for (const auto &[lVersion, lKeyVersion] : {std::pair{"PQX201200", 4008}, std::pair{"PQX201100", 4007}}) {
        SCOPED_TRACE(lVersion);
        const PqxFileTree lTree = WriteScene(1, lVersion);
        const PqxFileNode *lCurve = FirstObjectBlock(lTree, "AnimationCurve");
        ASSERT_NE(lCurve, nullptr) << lTree.Print();
        ASSERT_NE(lCurve->Find("KeyVer"), nullptr);
        EXPECT_EQ(lCurve->Find("KeyVer")->mValues.at(0).AsInteger(), lKeyVersion);
        EXPECT_EQ(ArrayOf(lCurve, "KeyTime"),
                  (std::vector<double>{0.0, double(KTime::kTicksPerSecond), 2.0 * double(KTime::kTicksPerSecond)}));
        EXPECT_EQ(ArrayOf(lCurve, "KeyValueFloat"), (std::vector<double>{0.0, 5.0, 1.0}));
    }
}

// The 2011 layout has no way to hold a tangent that is both chord and monotone. The writer then
// writes a temporary copy of the curve in which such a key is a user tangent with the slopes the
// curve really has. The test checks the written numbers and that the original curve and the scene
// stay untouched.
TEST_F(PqxWriter7Animation, TheOlderLayoutGetsACopyWhoseUnreadableKeysHoldTheCurvesSlopes)
{
    KPqxAnimStack *lStack = AddStack("Walk");
    KPqxAnimCurve *lCurve = AddCurve(*lStack, {{0.0, 0.0f}, {1.0, 5.0f}, {2.0, 1.0f}});
    const uint32_t cBoth = KFCurveKeyAttribute::eTangentChord | KFCurveKeyAttribute::eTangentMonotone;
    lCurve->SetKeyTangentMode(1, KFCurveKeyAttribute::eTangentAuto | cBoth);
    // Makes sure the key really carries both flags. Without them the curve would need no
    // conversion and the rest of the test would prove nothing.
    ASSERT_EQ(lCurve->GetKeyTangentMode(1, true) & cBoth, cBoth);
    const uint32_t lModeBefore = lCurve->GetKeyTangentMode(1, true);
    // The slopes on both sides of the middle key, read from the original curve before the write;
    // these are the numbers the file must hold.
    const float lLeft = lCurve->EvaluateLeftDerivative(AnimTestSeconds(1.0));
    const float lRight = lCurve->EvaluateRightDerivative(AnimTestSeconds(1.0));
    // Done before the snapshot, so that whatever it changes in the scene is already part of the
    // state compared after the write.
    SyncNodeProperties(*mScene);
    const PqxSceneSnapshot lBefore(*mScene);
    // The count covers the whole manager, so a copy left alive outside the scene would be noticed
    // too.
    const int lObjectsBefore = mManager->GetObjectCount();

    const PqxFileTree lTree = WriteScene(0, "PQX201100");
    EXPECT_EQ(PqxSceneSnapshot(*mScene), lBefore) << lBefore.Describe(PqxSceneSnapshot(*mScene));
    EXPECT_EQ(mManager->GetObjectCount(), lObjectsBefore) << "the copy is gone";
    ASSERT_EQ(lCurve->GetKeyCount(), 3);
    EXPECT_EQ(lCurve->GetKeyTangentMode(1, true), lModeBefore);

    // The copy was written: one curve, its middle key a user tangent with the curve's slopes.
    const PqxFileNode *lObjects = lTree.Find("Objects");
    ASSERT_NE(lObjects, nullptr);
    EXPECT_EQ(lObjects->Count("AnimationCurve"), 1);
    const PqxFileNode *lBlock = FirstObjectBlock(lTree, "AnimationCurve");
    ASSERT_NE(lBlock, nullptr);
    // The copy is written under the original curve's name, so a reader cannot tell that it was a
    // copy.
    EXPECT_EQ(lBlock->mValues.at(1).AsText(), lCurve->GetNameWithPrefix().BufferConst());
    const std::vector<double> lFlags = ArrayOf(lBlock, "KeyAttrFlags");
    const std::vector<double> lRuns = ArrayOf(lBlock, "KeyAttrRefCount");
    const std::vector<double> lData = ArrayOf(lBlock, "KeyAttrDataFloat");
    // A run of 1 per key means that no two keys share an attribute. Three attributes of four
    // numbers make the 12 values, and the data of key i starts at index 4 * i, so the middle key's
    // begins at 4.
    ASSERT_EQ(lRuns, (std::vector<double>{1, 1, 1})) << "each key has its own attribute";
    ASSERT_EQ(lData.size(), 12u);
    // The mask cuts out the tangent mode with its extra bits, so equality also shows that chord
    // and monotone are gone from this key.
    EXPECT_EQ(uint32_t(lFlags.at(1)) & KFCurveKeyAttribute::eTangentModeFullMask, KFCurveKeyAttribute::eTangentUser);
    EXPECT_EQ(float(lData[4]), lRight) << "data 0 of a key is its right slope";
    EXPECT_EQ(uint32_t(lFlags.at(0)) & cBoth, lCurve->GetKeyTangentMode(0, true) & cBoth) << "other keys unchanged";
    // The left slope of the middle key is the first key's next-left data.
    EXPECT_EQ(float(lData[1]), lLeft);
}

// An empty curve leaves no "AnimationCurve" block in either layout, but the curve node it hangs on
// is still written.
TEST_F(PqxWriter7Animation, ACurveWithoutKeysHasNoBlockAndNoHeader)
{
    KPqxAnimStack *lStack = AddStack("Walk");
    KPqxAnimCurve *lEmpty = AddCurve(*lStack, {});
    ASSERT_EQ(lEmpty->GetKeyCount(), 0);
    for (const char *lVersion : {"PQX201200", "PQX201100"}) {
        const PqxFileTree lTree = WriteScene(0, lVersion);
        EXPECT_EQ(FirstObjectBlock(lTree, "AnimationCurve"), nullptr) << lVersion;
        EXPECT_NE(FirstObjectBlock(lTree, "AnimationCurveNode"), nullptr) << lVersion;
    }
}

// The thumbnail is no object of its own in the file: its properties and its image are nested in
// the stack's block. Both property blocks have the same name, so their order is all that tells a
// reader which is which.
TEST_F(PqxWriter7Animation, AStackWritesItsThumbnailsPropertiesAndBlockAfterItsOwn)
{
    KPqxAnimStack *lStack = AddStack("Walk");
    lStack->Description.Set(KString("walking"));
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mScene, "look");
    lThumbnail->SetDataFormat(0);
    lThumbnail->SetSize(KPqxThumbnail::e64x64);
    // Changed from its default so that the thumbnail's property block has an entry by which the
    // test can recognise it.
    lThumbnail->CustomWidth.Set(7);
    // 200 does not fit a signed byte. If the data is read back as signed it appears as -56, and
    // the casts in the last check turn that into 200 again.
    lThumbnail->GetThumbnailImage()[5] = 200;
    lStack->SetThumbnail(lThumbnail);
    for (const int lVariant : {0, 1}) {
        SCOPED_TRACE(lVariant);
        const PqxFileTree lTree = WriteScene(lVariant);
        const PqxFileNode *lBlock = FirstObjectBlock(lTree, "AnimationStack");
        ASSERT_NE(lBlock, nullptr) << lTree.Print();
        EXPECT_EQ(lBlock->BlockNames(), (std::vector<std::string>{"Properties70", "Properties70", "Thumbnail"}));
        const PqxFileNode *lOwn = lBlock->Find("Properties70[0]");
        const PqxFileNode *lTheirs = lBlock->Find("Properties70[1]");
        ASSERT_TRUE(lOwn && lTheirs);
        EXPECT_EQ(lOwn->Children("P").at(0)->mValues.at(0).AsText(), "Description");
        EXPECT_EQ(lTheirs->Children("P").at(0)->mValues.at(0).AsText(), "CustomWidth");
        const PqxFileNode *lImage = lBlock->Find("Thumbnail");
        EXPECT_EQ(lImage->Find("Version")->mValues.at(0).AsInteger(), 100);
        EXPECT_EQ(lImage->Find("Format")->mValues.at(0).AsInteger(), 0);
        EXPECT_EQ(lImage->Find("Size")->mValues.at(0).AsInteger(), 64);
        EXPECT_EQ(lImage->Find("ImageEncoding")->mValues.at(0).AsInteger(), 0);
        const std::vector<double> lBytes = ArrayOf(lImage, "ImageData");
        // 64 by 64 pixels with three bytes each, 12288 in all.
        ASSERT_EQ(lBytes.size(), 64u * 64u * 3u);
        EXPECT_EQ(uint8_t(int8_t(lBytes[5])), 200) << "the bytes are stored as they are";
    }
}

class PqxWriter7Takes : public PqxWriter7AnimationFixture
{
protected:
    /// The "Takes" section of the scene written in the variant.
    PqxFileTree WriteTakes(int pVariant = 1)
    {
        // The tree of the whole file is returned, not just the section, so callers look things up
        // under "Takes".
        PqxFileTree lTree = WriteScene(pVariant);
        EXPECT_NE(lTree.Find("Takes"), nullptr) << lTree.Print();
        return lTree;
    }
};

// Each row has one stack and changes one thing about it. Without keys or a stored span, both spans
// are 0 to 1 s. Keys from 0 to 2 s stretch both. A stored local span replaces the local one alone,
// and the reference stays at 0 to 1 s.
TEST_F(PqxWriter7Takes, EachStackButDefaultGetsATakeWithItsNameSpansAndComments)
{
    const int64_t cSecond = KTime::kTicksPerSecond;
    KTime lFrame10, lFrame20;
    // Frames 10 and 20. The expected values are read back from the same objects with Get(), so the
    // row does not depend on the frame rate.
    lFrame10.SetTime(0, 0, 0, 10);
    lFrame20.SetTime(0, 0, 0, 20);
    struct Row
    {
        const char *mCase;
        const char *mStackName;
        // Empty when the stack needs nothing beyond its name; it is tested before the call.
        std::function<void(PqxWriter7Takes &, KPqxAnimStack &)> mSetUp;
        std::string mFileName;
        std::pair<int64_t, int64_t> mLocal;
        std::pair<int64_t, int64_t> mReference;
        const char *mComments; // null: no field
    };
    const Row cRows[] = {
        {"blanks and tabs", "Walk cycle\t2", nullptr, "Walk_cycle_2.tak", {0, cSecond}, {0, cSecond}, nullptr},
        {"keys from 0 to 2 s",
         "Run",
         [](PqxWriter7Takes &f, KPqxAnimStack &s) { f.AddCurve(s, {{0.0, 1.0f}, {2.0, 3.0f}}); },
         "Run.tak",
         {0, 2 * cSecond},
         {0, 2 * cSecond},
         nullptr},
        {"stored local span",
         "Jump",
         [&](PqxWriter7Takes &, KPqxAnimStack &s) { s.SetLocalTimeSpan(KTimeSpan{lFrame10, lFrame20}); },
         "Jump.tak",
         {lFrame10.Get(), lFrame20.Get()},
         {0, cSecond},
         nullptr},
        {"description",
         "Talk",
         [](PqxWriter7Takes &, KPqxAnimStack &s) { s.Description.Set(KString("x")); },
         "Talk.tak",
         {0, cSecond},
         {0, cSecond},
         "x"},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // A stack left from the row before would be written as the first take and be checked in
        // place of this row's.
        mScene->Destroy();
        mScene = NewScene();
        KPqxAnimStack *lStack = AddStack(lRow.mStackName);
        if (lRow.mSetUp)
            lRow.mSetUp(*this, *lStack);
        const PqxFileTree lTree = WriteTakes();
        const PqxFileNode *lTake = lTree.Find("Takes/Take");
        ASSERT_NE(lTake, nullptr) << lTree.Print();
        // The take keeps the stack's name with its blank and tab; the replacement by underscores
        // concerns the file name alone.
        EXPECT_EQ(lTake->mValues.at(0).AsText(), lRow.mStackName);
        EXPECT_EQ(lTake->Find("FileName")->mValues.at(0).AsText(), lRow.mFileName);
        EXPECT_EQ(AnimTestSpan(lTake->Find("LocalTime")), lRow.mLocal);
        EXPECT_EQ(AnimTestSpan(lTake->Find("ReferenceTime")), lRow.mReference);
        const PqxFileNode *lComments = lTake->Find("Comments");
        if (lRow.mComments) {
            ASSERT_NE(lComments, nullptr);
            EXPECT_EQ(lComments->mValues.at(0).AsText(), lRow.mComments);
        } else {
            EXPECT_EQ(lComments, nullptr);
        }
    }
}

// "Current" repeats the name of the active stack even when that stack gets no take, as with
// "Default". With three stacks, "Walk" and "Run" appear in the order they were added, whichever is
// active.
TEST_F(PqxWriter7Takes, CurrentNamesTheActiveStackAndDefaultHasNoTake)
{
    AddStack("Default");
    mScene->ActiveAnimStackName.Set(KString("Default"));
    PqxFileTree lTree = WriteTakes();
    EXPECT_EQ(lTree.Find("Takes/Current")->mValues.at(0).AsText(), "Default");
    EXPECT_EQ(lTree.Find("Takes")->Count("Take"), 0);

    AddStack("Walk");
    AddStack("Run");
    mScene->ActiveAnimStackName.Set(KString("Run"));
    lTree = WriteTakes();
    EXPECT_EQ(lTree.Find("Takes/Current")->mValues.at(0).AsText(), "Run");
    std::vector<std::string> lTakes;
    for (const PqxFileNode *lTake : lTree.Find("Takes")->Children("Take"))
        lTakes.push_back(lTake->mValues.at(0).AsText());
    EXPECT_EQ(lTakes, (std::vector<std::string>{"Walk", "Run"}));
}

TEST_F(PqxWriter7Takes, TextFilesOpenTheSectionWithItsBannerAndPlainDocumentsHaveNone)
{
    AddStack("Walk");
    WriteTakes(0);
    // The name is made of the variant and the export version. The file is opened in binary mode so
    // that line ends arrive unchanged and can be compared byte for byte.
    std::ifstream lText(Path("geometry0PQX201200.pqx"), std::ios::binary);
    std::stringstream lContent;
    lContent << lText.rdbuf();
    const std::string lFile = lContent.str();
    const std::string cBanner = ";Takes section\n;" + std::string(52, '-') + "\n\n";
    const size_t lAt = lFile.find(cBanner);
    // On failure only the last 600 bytes at most are printed.
    ASSERT_NE(lAt, std::string::npos) << lFile.substr(lFile.size() > 600 ? lFile.size() - 600 : 0);
    EXPECT_NE(lFile.compare(lAt - 2, 2, "\n\n"), 0) << "no empty comment before the banner";
    // The section's name has to follow the banner directly, with nothing in between.
    EXPECT_EQ(lFile.find("Takes:", lAt), lAt + cBanner.size());

    const PqxFileTree lBinary = WriteTakes(1);
    std::ifstream lBytes(Path("geometry1PQX201200.pqx"), std::ios::binary);
    std::stringstream lBinaryContent;
    lBinaryContent << lBytes.rdbuf();
    // The binary file has the section but not its banner, since the banner is a comment of the
    // text form.
    EXPECT_EQ(lBinaryContent.str().find("Takes section"), std::string::npos);

    // A document that is not a scene goes through the whole writer, and the file must still be
    // readable, just without the section.
    KPqxDocument *lPlain = KPqxDocument::Create(mManager, "plain");
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    ASSERT_TRUE(WriteDocument(*lWriter, lPlain, Path("plain.pqx")));
    PqxFileTree lTree;
    ASSERT_TRUE(lTree.ReadFile(Path("plain.pqx"))) << lTree.GetError();
    EXPECT_EQ(lTree.Find("Takes"), nullptr);
    lPlain->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer7_animation
