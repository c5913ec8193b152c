// The version-6 writer's takes and animation section: the takes with their files and spans,
// the time warps of a take, the channels of animated objects grouped by kind, and the current
// time-warp set, read back from memory files.
#include "Writer6Fixture.h"

#include "animation/KFCurveTimeWarpSet.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxMaterials.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxContainers.h"
#include "support/pqx/PqxSceneSnapshot.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_takes {

using Texts = std::vector<std::string>;
using Numbers = std::vector<double>;

// Each test gets a scene of its own from NewScene(), which the destructor destroys. A test that
// needs a clean scene halfway calls Destroy() and assigns a new one to mScene, so the member must
// point at a live scene when the test ends. The helpers build takes, warps and keyed curves in
// that scene, and WriteTakes6() turns it into a tree the test can look into.
class PqxWriter6TakesFixture : public Writer6Fixture
{
protected:
    // Built in the constructor, so the scene is there before any test body runs.
    PqxWriter6TakesFixture() : mScene(NewScene()) {}
    ~PqxWriter6TakesFixture() override { mScene->Destroy(); }

    /// What the writer's takes section writes into a memory file of the encoding, read back;
    /// the section's answer in `mTakesResult`, the text of a text file in `mTakesText`.
    PqxFileTree WriteTakes6(bool pBinary = true)
    {
        // Declared before lFile, so the writer is destroyed after the file. This is why the
        // writer's pointer to the file has to be cleared by hand below.
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(pBinary ? 1 : 0);
        KPqxFile lFile(pBinary);
        KPqxFileHeaderInfo lHeader;
        lHeader.mFileVersion = 6100;
        EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, lWriter.get(), pBinary, false, &lHeader));
        lWriter->mFile = &lFile;
        mTakesResult = lWriter->WriteTakes(mScene);
        // The section is written, so the writer lets go of the file before it is closed and goes
        // out of scope; otherwise the writer's own clean-up would run with a dangling pointer.
        lWriter->mFile = nullptr;
        void *lBytes = nullptr;
        size_t lSize = 0;
        // Closing hands over the finished bytes through lBytes and lSize. From here on this
        // function owns the block: it is parsed and, for a text file, copied into a string before
        // KPqxMemFree() releases it, so the release has to stay last.
        EXPECT_TRUE(lFile.ProjectClose(&lBytes, &lSize));
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadMemory(lBytes, lSize)) << lTree.GetError();
        // A std::string must not be built from a null pointer, hence the test of lBytes. The
        // explicit length keeps the text whole even if it held a zero byte.
        mTakesText = pBinary || !lBytes ? std::string() : std::string(static_cast<const char *>(lBytes), lSize);
        KPqxMemFree(lBytes);
        return lTree;
    }

    /// A new stack of the name with its first layer.
    KPqxAnimLayer *AddTake(const char *pName)
    {
        // The stack is made through the scene and then looked up again by name, because the call
        // answers only with success or failure. A stack that cannot be found gives a null layer,
        // which the callers' curve checks then report.
        EXPECT_TRUE(mScene->CreateAnimStack(pName));
        KPqxAnimStack *lStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>(pName);
        return lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    }

    // Adds one key per pair of seconds and value. A null curve is a fatal failure, but it ends
    // only this helper, which is why it returns void; the calling test goes on. An empty list
    // would add no key.
    static void KeyTakeCurve(KPqxAnimCurve *pCurve, std::initializer_list<std::pair<double, float>> pKeys)
    {
        ASSERT_NE(pCurve, nullptr);
        for (const auto &[lSeconds, lValue] : pKeys) {
            // The time is needed twice: as the place where the key is inserted and inside the key
            // itself. The two have to agree.
            const KTime lTime = Seconds6(lSeconds);
            pCurve->AddKey(lTime, KPqxAnimCurveKey(lTime, lValue));
        }
    }

    /// Keys on the property's curve in the layer, the property made animatable first.
    static void KeyTakeProperty(KPqxProperty pProperty, KPqxAnimLayer *pLayer,
                                std::initializer_list<std::pair<double, float>> pKeys)
    {
        // The property comes by value but stands for the object's own property, so the flag and
        // the new curve show up on the object the caller passed it from.
        pProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
        KeyTakeCurve(pProperty.GetCurve<KPqxAnimCurve>(pLayer, true), pKeys);
    }

    // The "Take" blocks in file order. A file without a "Takes" section is reported as a failure
    // here and gives an empty list, so callers assert the size before they index, and an empty
    // result without a failure means a section that holds no takes.
    static std::vector<const PqxFileNode *> TakesIn(const PqxFileTree &pTree)
    {
        const PqxFileNode *lTakes = pTree.Find("Takes");
        EXPECT_NE(lTakes, nullptr) << pTree.Print();
        return lTakes ? lTakes->Children("Take") : std::vector<const PqxFileNode *>{};
    }

    /// The names of a block's children, with their first value when it is a string.
    static Texts ChildrenOf(const PqxFileNode &pBlock)
    {
        // A string value is joined to the name with a blank, other values are dropped: a "Channel"
        // whose first value is the string Transform becomes "Channel Transform", while a "Version"
        // holding a double stays "Version". The list keeps the file's order, so a comparison
        // checks order as well as content.
        Texts lChildren;
        for (const PqxFileNode &lChild : pBlock.mChildren)
            lChildren.push_back(lChild.mName + (lChild.mValues.empty() || lChild.mValues[0].mType != 'S'
                                                    ? ""
                                                    : " " + lChild.mValues[0].AsText()));
        return lChildren;
    }

    /// The take's time-warp curve under the number.
    KPqxAnimCurve *AddTimeWarp(const char *pTake, int pNumber, const char *pName)
    {
        // The first warp of a take makes the take's set and later ones join it, so two calls with
        // the same take name give one set with two curves.
        KPqxTimeWarpSet *lSet = mScene->GetTimeWarpSet(pTake);
        if (!lSet)
            lSet = mScene->AddTimeWarpSet(pTake);
        KPqxAnimCurve *lCurve = KPqxScene::CreateAnimCurve(mScene, pName);
        // Two keys, which is the number the tests expect to find as the warp's KeyCount.
        KeyTakeCurve(lCurve, {{0.0, 0.0f}, {2.0, 1.0f}});
        // The map is keyed by pointers, so the number itself is dressed up as one and points at
        // nothing. Going through intptr_t widens the int to pointer size before the cast.
        lSet->mMap.Add(reinterpret_cast<const void *>(intptr_t(pNumber)), lCurve);
        return lCurve;
    }

    // The span in ticks, as doubles, so that it compares directly with the values read from a
    // LocalTime or ReferenceTime field.
    static Numbers SecondsSpan(double pStart, double pStop)
    {
        return {double(Seconds6(pStart).Get()), double(Seconds6(pStop).Get())};
    }

    // Owned by the fixture; tests may replace it after destroying the old one.
    KPqxScene *mScene;
    // Overwritten by each WriteTakes6() call, so check it before writing again.
    bool mTakesResult = false;
    std::string mTakesText;
};

using PqxWriter6TimeWarps = PqxWriter6TakesFixture;
using PqxWriter6Takes = PqxWriter6TakesFixture;

// Checks two things for a take with warps: the "TimeWarps" block with its numbered curves, and the
// "TimeWarpID" by which a channel names the warp that drives it. The row without warps makes sure
// that neither field appears when there is nothing to refer to.
TEST_F(PqxWriter6TimeWarps, TheTakesWarpsAreStoredAndReferredToByTheChannelsTheyDrive)
{
    struct Row
    {
        const char *mCase;
        int mWarps;
        bool mLinked;
    };
    const Row cRows[] = {{"no time warps", 0, false}, {"two unnamed warps, rotation linked", 2, true}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // A new scene for each row, so that stacks and warps of the row before do not count in
        // this one.
        mScene->Destroy();
        mScene = NewScene();
        KPqxAnimLayer *lLayer = AddTake("Take 1");
        KPqxNode *lArm = PqxSceneAddNode(*mScene, nullptr, "arm");
        // Rotation keys are needed in both rows, since a channel without keys would leave no "R"
        // block to look into.
        KeyTakeCurve(lArm->LclRotation.GetCurve(lLayer, "Lcl Rotation", "X", true), {{0.0, 0.0f}, {1.0, 90.0f}});
        // The numbers start at 3, so that a writer which stored positions instead of numbers would
        // be caught: two warps get 3 and 4, not 0 and 1.
        for (int i = 0; i < lRow.mWarps; ++i)
            AddTimeWarp("Take 1", 3 + i, "");
        if (lRow.mLinked) {
            // Index 1 is the second warp, the one added under number 4; this is where the 4
            // expected in "TimeWarpID" comes from.
            KPqxAnimCurve *lSecond = static_cast<KPqxAnimCurve *>(mScene->GetTimeWarpSet("Take 1")->mMap.GetFromIndex(1));
            // The link is a plain connection: the warp's curve becomes a source of the rotation's
            // curve node in this layer.
            lArm->LclRotation.GetCurveNode(lLayer)->RootProperty.ConnectSrcObject(lSecond);
        }
        const PqxFileTree lTree = WriteTakes6();
        const std::vector<const PqxFileNode *> lTakes = TakesIn(lTree);
        ASSERT_EQ(lTakes.size(), 1u);
        const PqxFileNode *lWarps = lTakes[0]->Find("TimeWarps");
        // The outer channel is the transform, the inner one the first of its parts. Without keys
        // on translation, that first part is the rotation, "R".
        const PqxFileNode *lRotation = lTakes[0]->Find("Model/Channel/Channel");
        ASSERT_NE(lRotation, nullptr) << lTree.Print();
        EXPECT_EQ(lRotation->mValues.at(0).AsText(), "R");
        if (lRow.mWarps == 0) {
            EXPECT_EQ(lWarps, nullptr);
            EXPECT_EQ(lRotation->Find("TimeWarpID"), nullptr);
            continue;
        }
        ASSERT_NE(lWarps, nullptr) << lTree.Print();
        EXPECT_EQ(Pqx6FieldValues(lWarps->Find("Version")), Numbers{100});
        Numbers lNumbers;
        Texts lNames;
        for (const PqxFileNode *lWarp : lWarps->Children("TW")) {
            lNumbers.push_back(lWarp->mValues.at(0).AsReal());
            lNames.push_back(Pqx6FieldTexts(lWarp->Find("Channel")).at(0));
            EXPECT_EQ(Pqx6FieldValues(lWarp->Find("Channel/KeyCount")), Numbers{2}) << "the warp's keys";
        }
        EXPECT_EQ(lNumbers, (Numbers{3, 4}));
        // The warps were created with empty names, so the writer makes names up. They count from 0
        // by position and do not follow the numbers 3 and 4.
        EXPECT_EQ(lNames, (Texts{"TimeWarp0", "TimeWarp1"}));
        EXPECT_EQ(Pqx6FieldValues(lRotation->Find("TimeWarpID")), Numbers{4});
    }
    // The current set is state outside the writer, read here through a free function, so a set
    // left behind would reach whatever runs next.
    EXPECT_EQ(GetCurrentTimeWarpSet(), nullptr);
}

// The current time-warp set is global to the process and is set while a take is being written.
// Three ways out are tried: a complete section, a section cut short by a full file, and a writer
// destroyed after it wrote the warps but not the rest of the take.
TEST_F(PqxWriter6TimeWarps, NoTimeWarpSetIsLeftCurrentAfterTheSectionAFailureOrADestroyedWriter)
{
    AddTake("Take 1");
    AddTimeWarp("Take 1", 1, "warp");
    WriteTakes6();
    EXPECT_TRUE(mTakesResult);
    EXPECT_EQ(GetCurrentTimeWarpSet(), nullptr) << "after the section";

    // A file too small for the takes, each with a warp: the section stops at the failure.
    for (int i = 0; i < 40; ++i) {
        // Adds "Take 2" to "Take 41" beside the existing "Take 1", far more than the 700 bytes
        // below can hold.
        const std::string lName = "Take " + std::to_string(i + 2);
        AddTake(lName.c_str());
        AddTimeWarp(lName.c_str(), 1, "warp");
    }
    {
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
        std::vector<unsigned char> lBlock(700);
        KPqxFile *lFile = KPqxNew<KPqxFile>();
        // The file writes straight into the caller's block, whose size is fixed, so running out of
        // room becomes a write error. The block is declared before the file is made and outlives
        // it.
        ASSERT_TRUE(lFile->ProjectCreateMemoryDirect(lBlock.data(), lBlock.size(), lWriter.get(), 6100, true, false));
        lWriter->mFile = lFile;
        EXPECT_FALSE(lWriter->WriteTakes(mScene));
        // An error ID of -1 stands for no error, so any other value shows that the file recorded
        // the failure.
        EXPECT_NE(lFile->GetLastErrorID(), -1);
        EXPECT_EQ(GetCurrentTimeWarpSet(), nullptr) << "after a failure";
        // Cleared before the file is deleted, because the writer lives on until the end of the
        // block.
        lWriter->mFile = nullptr;
        KPqxDelete(lFile);
    }

    {
        Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
        WriteInto6(*lWriter, true, [&] {
            // Called on its own, without the code of WriteTakes() that would clear the current set
            // at the end of the take. The set therefore stays current, as the next check confirms.
            EXPECT_TRUE(lWriter->WriteTimeWarps(mScene, mScene->RootProperty.FindSrcObject<KPqxAnimStack>("Take 1")));
        });
        EXPECT_NE(GetCurrentTimeWarpSet(), nullptr) << "inside the take";
        // The writer is destroyed early to show that its destructor clears the set it left
        // current.
        lWriter.reset();
        EXPECT_EQ(GetCurrentTimeWarpSet(), nullptr) << "after the writer is gone";
    }
}

// One model has a keyed rotation and a keyed property of its own, one has a curve without keys,
// and one is animated only through its camera attribute. The test fixes which of them get a block,
// the order of the channels inside it, and that writing leaves the scene as it was.
TEST_F(PqxWriter6TimeWarps, AnimatedModelsCarryTheirTransformThenTheirOwnAndTheirAttributesChannels)
{
    KPqxAnimLayer *lLayer = AddTake("Take 1");
    KPqxNode *lArm = PqxSceneAddNode(*mScene, nullptr, "arm");
    KeyTakeCurve(lArm->LclRotation.GetCurve(lLayer, "Lcl Rotation", "Y", true), {{0.0, 0.0f}, {1.0, 45.0f}});
    KeyTakeProperty(KPqxProperty::CreateOnObject(lArm, DTNumber, "Bend"), lLayer, {{0.5, 2.0f}});
    KPqxNode *lStill = PqxSceneAddNode(*mScene, nullptr, "still");
    // Asking for the curve with creation switched on makes one with no keys. It must not be enough
    // to give the node a block.
    ASSERT_NE(lStill->LclTranslation.GetCurve(lLayer, "Lcl Translation", "X", true), nullptr)
        << "a curve without keys";
    KPqxCamera *lCamera = KPqxCamera::Create(mScene, "lens");
    PqxSceneAddNode(*mScene, nullptr, "rig")->SetNodeAttribute(lCamera);
    KeyTakeProperty(lCamera->FieldOfView, lLayer, {{0.0, 40.0f}, {1.0, 60.0f}});
    // Taken after all set-up, so any difference found later was made by the write.
    const PqxSceneSnapshot lBefore(*mScene);

    const PqxFileTree lTree = WriteTakes6();
    const std::vector<const PqxFileNode *> lTakes = TakesIn(lTree);
    ASSERT_EQ(lTakes.size(), 1u);
    Texts lModels;
    for (const PqxFileNode *lModel : lTakes[0]->Children("Model"))
        lModels.push_back(lModel->mValues.at(0).AsText());
    EXPECT_EQ(lModels, (Texts{"Model::arm", "Model::rig"})) << "keyless curves animate nothing";
    const PqxFileNode &lArmBlock = *lTakes[0]->Find("Model");
    EXPECT_EQ(ChildrenOf(lArmBlock), (Texts{"Version", "Channel Transform", "Channel Bend"}));
    EXPECT_EQ(lArmBlock.Find("Version")->mValues.at(0).mType, 'D') << "a double";
    EXPECT_EQ(Pqx6FieldValues(lArmBlock.Find("Version")), Numbers{1.1});
    EXPECT_EQ(Pqx6FieldTexts(lArmBlock.Find("Channel/Channel")), Texts{"R"});
    // One part only: translation and scaling have no keys here, so the transform channel holds
    // nothing but "R".
    EXPECT_EQ(lArmBlock.Find("Channel")->Count("Channel"), 1);
    // The path goes from the transform to the rotation to its axes. Index 1 is the Y axis, the one
    // keyed above with two keys.
    EXPECT_EQ(Pqx6FieldValues(lArmBlock.Find("Channel/Channel/Channel[1]/KeyCount")), Numbers{2}) << lTree.Print();
    const PqxFileNode &lRig = *lTakes[0]->Children("Model").at(1);
    EXPECT_EQ(ChildrenOf(lRig), (Texts{"Version", "Channel FieldOfView"}));
    // The field of view has a single curve, so its key fields sit directly in the property's
    // channel, with no axis channel in between.
    EXPECT_EQ(Pqx6FieldValues(lRig.Find("Channel/KeyVer")), Numbers{4005});

    EXPECT_EQ(PqxSceneSnapshot(*mScene), lBefore) << lBefore.Describe(PqxSceneSnapshot(*mScene));
    // One property of each origin is checked: the node's transform, a property added to the node,
    // and one of the attribute. GetCurveNode() must still find the curve node, while the
    // older-style mirror made from it is gone.
    for (const KPqxProperty &lProperty :
         std::vector<KPqxProperty>{lArm->LclRotation, lArm->FindProperty("Bend"), lCamera->FieldOfView})
        EXPECT_EQ(lProperty.GetCurveNode(lLayer)->GetKFCurveNode(true), nullptr) << "every mirror is released";
}

// Five stacks go in and two takes come out. "Default", the unselected "Hidden" and the layerless
// "Bare" are left out, each for a different reason, and the remaining two show derived and stored
// values side by side.
TEST_F(PqxWriter6Takes, StacksBecomeTakesWithTheirFilesSpansAndComments)
{
    AddTake("Default");
    AddTake("Walk\tCycle 1");
    AddTake("Run");
    AddTake("Hidden");
    // A stack without a layer.
    KPqxAnimStack::Create(mScene, "Bare");
    KPqxTakeInfo lRun;
    lRun.name = "Run";
    // The reference span is left unset, so the file must take the local span from here (2 to 4 s)
    // but fall back to 0 to 1 s for the reference.
    lRun.localTimeSpan = KTimeSpan{Seconds6(2), Seconds6(4)};
    lRun.description = "fast";
    ASSERT_TRUE(mScene->SetTakeInfo(lRun));
    KPqxTakeInfo lHidden;
    lHidden.name = "Hidden";
    lHidden.select = false;
    ASSERT_TRUE(mScene->SetTakeInfo(lHidden));
    mScene->ActiveAnimStackName.Set("Run");

    const PqxFileTree lTree = WriteTakes6();
    EXPECT_TRUE(mTakesResult);
    EXPECT_EQ(Pqx6FieldTexts(lTree.Find("Takes/Current")), Texts{"Run"});
    const std::vector<const PqxFileNode *> lTakes = TakesIn(lTree);
    Texts lNames;
    for (const PqxFileNode *lTake : lTakes)
        lNames.push_back(lTake->mValues.at(0).AsText());
    EXPECT_EQ(lNames, (Texts{"Walk\tCycle 1", "Run"})) << "no default, unselected or bare take";
    ASSERT_EQ(lTakes.size(), 2u);
    const PqxFileNode &lWalk = *lTakes[0];
    // Tab and blank each become an underscore in the file name, while the take's own name keeps
    // them.
    EXPECT_EQ(Pqx6FieldTexts(lWalk.Find("FileName")), Texts{"Walk_Cycle_1.tak"});
    EXPECT_EQ(Pqx6FieldValues(lWalk.Find("LocalTime")), SecondsSpan(0, 1)) << "no animation: 0 to 1 s";
    EXPECT_EQ(Pqx6FieldValues(lWalk.Find("ReferenceTime")), SecondsSpan(0, 1));
    EXPECT_EQ(lWalk.Find("Comments"), nullptr);
    // Writing has a lasting effect on the scene: afterwards it holds take information for this
    // stack, with the same spans that went into the file.
    const KPqxTakeInfo *lMade = mScene->GetTakeInfo("Walk\tCycle 1");
    ASSERT_NE(lMade, nullptr) << "the take gets its information";
    EXPECT_EQ(lMade->localTimeSpan.mStop.Get(), Seconds6(1).Get());
    EXPECT_EQ(lMade->referenceTimeSpan.mStop.Get(), Seconds6(1).Get());
    const PqxFileNode &lRunTake = *lTakes[1];
    EXPECT_EQ(Pqx6FieldValues(lRunTake.Find("LocalTime")), SecondsSpan(2, 4)) << "as stored";
    EXPECT_EQ(Pqx6FieldValues(lRunTake.Find("ReferenceTime")), SecondsSpan(0, 1));
    EXPECT_EQ(Pqx6FieldTexts(lRunTake.Find("Comments")), Texts{"fast"});
    EXPECT_EQ(mScene->GetTakeInfo("Bare"), nullptr);

    // With "Default" alone there is no take to write, yet the section and its "Current" field must
    // still be there.
    mScene->Destroy();
    mScene = NewScene();
    AddTake("Default");
    const PqxFileTree lDefaultOnly = WriteTakes6();
    EXPECT_NE(lDefaultOnly.Find("Takes/Current"), nullptr) << lDefaultOnly.Print();
    EXPECT_TRUE(TakesIn(lDefaultOnly).empty()) << "only the default stack";
}

// Spans for takes without stored ones are gathered while the stacks are written, and the range is
// not reset in between. "First" has keys from 1 to 3 s and gets just that. "Second" has keys from
// 5 to 6 s, but joined with the earlier range it gets 1 to 6 s. The order of the stacks therefore
// changes the result.
TEST_F(PqxWriter6Takes, TheDefaultSpanOfALaterTakeCoversTheEarlierTakesToo)
{
    KPqxNode *lMover = PqxSceneAddNode(*mScene, nullptr, "mover");
    // Both takes key the same property; the layer passed to GetCurve() keeps their curves apart.
    KeyTakeCurve(lMover->LclTranslation.GetCurve(AddTake("First"), "Lcl Translation", "X", true),
                 {{1.0, 0.0f}, {3.0, 1.0f}});
    KeyTakeCurve(lMover->LclTranslation.GetCurve(AddTake("Second"), "Lcl Translation", "X", true),
                 {{5.0, 0.0f}, {6.0, 1.0f}});
    const PqxFileTree lTree = WriteTakes6();
    const std::vector<const PqxFileNode *> lTakes = TakesIn(lTree);
    ASSERT_EQ(lTakes.size(), 2u);
    EXPECT_EQ(Pqx6FieldValues(lTakes[0]->Find("LocalTime")), SecondsSpan(1, 3));
    EXPECT_EQ(Pqx6FieldValues(lTakes[1]->Find("LocalTime")), SecondsSpan(1, 6));
    EXPECT_EQ(mScene->GetTakeInfo("Second")->referenceTimeSpan.mStart.Get(), Seconds6(1).Get());
}

// One animated object of each of several kinds is put in the scene, and the material is given a
// curve without keys. The switcher's node appears twice in the take: first as a bare "Channel" at
// the take's own level, then as an ordinary "Model" block.
TEST_F(PqxWriter6Takes, GroupsComeInTheirOrderWithTheSwitchersChannelsFirst)
{
    KPqxAnimLayer *lLayer = AddTake("Take 1");
    KPqxCameraSwitcher *lSwitcher = KPqxCameraSwitcher::Create(mScene, "switcher");
    KPqxNode *lSwitching = PqxSceneAddNode(*mScene, nullptr, "switching");
    lSwitching->SetNodeAttribute(lSwitcher);
    // The scene's camera settings have to know the switcher; having it as a node attribute is set
    // up separately above.
    mScene->GetGlobalCameraSettings()->SetCameraSwitcher(lSwitcher);
    KeyTakeCurve(lSwitching->LclTranslation.GetCurve(lLayer, "Lcl Translation", "Z", true), {{0.0, 1.0f}});
    KPqxGenericNode *lGeneric = KPqxGenericNode::Create(mScene, "helper");
    KeyTakeProperty(KPqxProperty::CreateOnObject(lGeneric, DTNumber, "Weight"), lLayer, {{0.0, 1.0f}});
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, "wood");
    KeyTakeProperty(lTexture->TextureAlpha, lLayer, {{0.0, 1.0f}});
    KPqxSurfacePhong *lStill = KPqxSurfacePhong::Create(mScene, "still");
    lStill->DiffuseFactor.ModifyFlag(KPqxProperty::eAnimatable, true);
    ASSERT_NE(lStill->DiffuseFactor.GetCurve<KPqxAnimCurve>(lLayer, true), nullptr) << "a curve without keys";

    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        const PqxFileTree lTree = WriteTakes6(lBinary);
        const std::vector<const PqxFileNode *> lTakes = TakesIn(lTree);
        ASSERT_EQ(lTakes.size(), 1u);
        Texts lBlocks;
        // Skips the three fields that open a take, so that the list holds the animation blocks
        // alone, in file order.
        for (const PqxFileNode &lChild : lTakes[0]->mChildren)
            if (lChild.mName != "FileName" && lChild.mName != "LocalTime" && lChild.mName != "ReferenceTime")
                lBlocks.push_back(lChild.mName + " " + lChild.mValues.at(0).AsText());
        EXPECT_EQ(lBlocks, (Texts{"Channel Transform", "Model Model::switching", "GenericNode " + std::string(lGeneric->GetNameWithPrefix().BufferConst()),
                                  "Texture Texture::wood"}))
            << "the switcher's channels without header; no block for the keyless material";
        EXPECT_EQ(Pqx6FieldValues(lTakes[0]->Find("Texture/Version")), Numbers{1.1});
        // The section banners are comments and exist in text files only; mTakesText is empty after
        // a binary write.
        if (lBinary)
            continue;
        const std::string lDashes = ";" + std::string(52, '-') + "\n";
        size_t lAt = 0;
        // Each search starts where the one before matched, so the loop proves the order of the
        // banners and not just their presence. The materials and constraints banners are expected
        // although no such block is written.
        for (const std::string &lText :
             {";Takes and animation section\n" + lDashes + "\nTakes:", std::string(";Models animation\n"),
              std::string(";Generic nodes animation\n"), std::string(";Textures animation\n"),
              std::string(";Materials animation\n"), std::string(";Constraints animation\n")}) {
            lAt = mTakesText.find(lText, lAt);
            ASSERT_NE(lAt, std::string::npos) << lText << " in\n" << mTakesText;
        }
        // The materials' banner is followed by one more empty comment line than the others.
        const size_t lMaterials = mTakesText.find(lDashes, mTakesText.find(";Materials animation")) + lDashes.size();
        // What lies between the materials' line of dashes and the next banner: nothing but blanks
        // and exactly two line ends.
        const std::string lGap = mTakesText.substr(lMaterials, mTakesText.find(";Constraints", lMaterials) - lMaterials);
        EXPECT_EQ(lGap.find_first_not_of(" \n"), std::string::npos) << lGap;
        EXPECT_EQ(std::count(lGap.begin(), lGap.end(), '\n'), 2) << mTakesText;
    }
}

// The takes belong to a scene. For any other document the writer answers false and puts nothing
// into the file, not even an empty "Takes" block.
TEST_F(PqxWriter6Takes, APlainDocumentHasNoTakesSection)
{
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "plain");
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] { EXPECT_FALSE(lWriter->WriteTakes(lDocument)); });
    EXPECT_EQ(lTree.Find("Takes"), nullptr);
    lDocument->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer6_takes
