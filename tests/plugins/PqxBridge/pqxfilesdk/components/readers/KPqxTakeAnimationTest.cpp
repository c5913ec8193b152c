// Takes of the version-6 and version-5 readers: the stack and its layers, the body from the main
// file or a take file, time warps, layer names, the channels of the animated objects, the import
// offset and the merge of layers.
#include "TakeFixture.h"

#include "animation/KFCurveSettings.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSceneCameras.h"
#include "core/documents/KPqxThumbnails.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxContainers.h"

#include <cstring>
#include <string>

namespace pqxsdk_2012_0::test {
namespace {

// Full path of the merge option. Its last part must stay equal to the name SetMerge passes to
// AddOption, or the option would be created under one name and set under another.
constexpr const char *cMergeKey = "Import|AdvOptGrp|FileFormat|Pqx|Merge_Layer_and_Timewarp";

// Adds nothing to TakeFixture; the separate class gives these tests a suite name of their own. The
// other empty fixtures below do the same.
class PqxTakes56 : public TakeFixture
{
};

// The version-6 reader looks for a stack with the take's name before it makes one, and adds a
// layer only when the stack has none. The three rows cover both decisions.
TEST_F(PqxTakes56, Version6FindsOrMakesTheStackAndGivesItAFirstLayer)
{
    const std::string lPath = WriteFile("empty6.pqx", 6100, [](KPqxFile &) {});
    struct Row
    {
        const char *mCase;
        int mExistingLayers; // -1: no stack before the take
        int mLayersAfter;
    };
    const Row cRows[] = {{"no stack", -1, 1}, {"stack without layer", 0, 1}, {"stack with two layers", 2, 2}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The rows share one scene. Without the clear, the stack of the previous row would be
        // found again and the "no stack" row would test nothing.
        mScene->Clear();
        KPqxAnimStack *lBefore = nullptr;
        if (lRow.mExistingLayers >= 0) {
            lBefore = KPqxAnimStack::Create(mScene, "Walk");
            for (int i = 0; i < lRow.mExistingLayers; ++i)
                lBefore->AddMember(KPqxAnimLayer::Create(mScene, i == 0 ? "Base" : "Extra"));
        }
        auto lReader = Open<KPqxReaderNative6>(lPath);
        KPqxTakeInfo lInfo = Info("Walk");
        lInfo.description = "a walk";
        ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
        // Exactly one stack shows that an existing "Walk" was reused and not doubled; the pointer
        // comparison below confirms it is the same object.
        EXPECT_EQ(mScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>(), 1);
        KPqxAnimStack *lStack = Stack("Walk");
        ASSERT_NE(lStack, nullptr);
        if (lBefore) {
            EXPECT_EQ(lStack, lBefore);
        }
        EXPECT_EQ(lStack->Description.Get(), KString("a walk"));
        ASSERT_EQ(LayerCount(lStack), lRow.mLayersAfter);
        // The name tells who made the first layer: "Layer0" comes from the reader, in the rows
        // with -1 and 0 existing layers, and "Base" is the test's own layer, which must stay
        // first.
        EXPECT_STREQ(Layer(lStack, 0)->GetName(), lRow.mExistingLayers > 0 ? "Base" : "Layer0");
    }
}

// Unlike the version-6 reader, the version-5 reader does not reuse a stack of the take's name. Two
// stacks called "Walk" are therefore the expected result, and a lookup by name alone could not
// tell them apart.
TEST_F(PqxTakes56, Version5MakesANewStackAndLayerForEveryTake)
{
    const std::string lPath = WriteFile("again5.pqx", 5800, [](KPqxFile &f) {
        Field(
            f, "Model", [&] { f.FieldWriteString("Model::Cube"); },
            [&] { WriteChannel(f, Xyz("T", Keys({{0, 1}, {1, 2}}), Keys({}), Keys({}))); });
    });
    KPqxAnimStack *lOld = KPqxAnimStack::Create(mScene, "Walk");
    KPqxAnimLayer *lOldLayer = KPqxAnimLayer::Create(mScene, "Base");
    lOld->AddMember(lOldLayer);
    auto lReader = Open<KPqxReaderNative5>(lPath);
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Cube");
    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    ASSERT_EQ(mScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>(), 2);
    // Index 1 is the stack made by the read, since the older one entered the scene first. It is
    // fetched by index because both have the same name.
    const KPqxAnimStack *lNew = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(1);
    ASSERT_EQ(LayerCount(lNew), 1);
    EXPECT_STREQ(Layer(lNew, 0)->GetName(), "Layer0");
    // The take's animation goes to its own new stack, not the older one of its name.
    EXPECT_NE(Curve(lCube, "Lcl Translation", Layer(lNew, 0), 0), nullptr);
    EXPECT_EQ(Curve(lCube, "Lcl Translation", lOldLayer, 0), nullptr);
}

// A take can name another file that holds its body. When that file cannot be opened, the outcome
// depends on the main file's generation: the newer one falls back to the block in the main file,
// the older one fails the take.
TEST_F(PqxTakes56, TakeFilesGiveTheBodyOrFailTheTake)
{
    // The take file animates x to 5, the main file's own block to 7.
    WriteFile("walk_take.pqx", 6100, [](KPqxFile &f) { WriteTranslation(f, "Model::Cube", Keys({{0, 5}, {1, 5}}, 5)); });
    struct Row
    {
        const char *mCase;
        const char *mTakeFile;
        int mMainVersion;
        bool mOk;
        float mX;
    };
    // The value of x shows which body was read: 5 from the take file, 7 from the main file. The
    // failing rows never reach that check, so their 0 is only a filler.
    const Row cRows[] = {{"take file", "walk_take.pqx", 6100, true, 5.0f},
                         {"missing, version 2000 on", "gone.pqx", 6100, true, 7.0f},
                         {"missing, older file", "gone.pqx", 1500, false, 0.0f},
                         {"a folder", "tmp", 1500, false, 0.0f}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mScene->Clear();
        const std::string lPath = WriteFile("main.pqx", 6100, [&](KPqxFile &f) {
            // Both sources are in the same take block: the name of the take file, and a
            // translation to fall back on. In the first row the take file wins over the
            // translation, although that is present too.
            f.FieldWriteStringField("FileName", lRow.mTakeFile);
            WriteTranslation(f, "Model::Cube", Keys({{0, 7}, {1, 7}}, 7));
        });
        auto lReader = Open<KPqxReaderNative6>(lPath);
        // The file on disk is written as version 6100 in each row. The generation is overridden
        // after the open and before ReadTake, so that 1500 reaches the older behaviour without a
        // file in an older layout.
        lReader->mFile->SetGeneration(lRow.mMainVersion >= 2000);
        KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
        KPqxTakeInfo lInfo = Info("Walk");
        EXPECT_EQ(lReader->ReadTake(mScene, lInfo), lRow.mOk);
        if (!lRow.mOk) {
            // A failed take must also leave a reason behind: error 3, with a text that names the
            // failed open. There is no curve to look at, so the row ends here.
            EXPECT_EQ(lReader->GetLastErrorID(), 3);
            EXPECT_NE(std::string(lReader->GetLastErrorString()).find("Unable to open file"), std::string::npos)
                << lReader->GetLastErrorString();
            continue;
        }
        KPqxAnimCurve *lX = Curve(lCube, "Lcl Translation", Layer(Stack("Walk"), 0), 0);
        ASSERT_NE(lX, nullptr);
        // Both keys of a source have the same value, so the reading at 0.5 s does not depend on
        // how the keys are interpolated.
        EXPECT_FLOAT_EQ(lX->Evaluate(Sec(0.5)), lRow.mX);
    }
}

// One version-5 body with three kinds of object, each found by a different route: the model by its
// name in the reader's map, the camera switcher through the scene's global camera settings, and
// the generic node among the scene's own generic nodes.
TEST_F(PqxTakes56, Version5BodyFindsModelsSwitcherAndOtherKinds)
{
    const std::string lPath = WriteFile("body5.pqx", 5800, [](KPqxFile &f) {
        Field(
            f, "GenericNode", [&] { f.FieldWriteString("GenericNode::Gizmo"); },
            [&] { WriteChannel(f, Leaf("Visibility", Keys({{0, 0}, {1, 1}}))); });
        // Version-5 takes hold the transform's channels at the top of the model's block.
        Field(
            f, "Model", [&] { f.FieldWriteString("Model::Cube"); },
            [&] { WriteChannel(f, Xyz("T", Keys({{0, 1}, {2, 3}}), Keys({}), Keys({}))); });
        // The switcher's entry has the type "Model" like an ordinary node, so only its name sets
        // it apart.
        Field(
            f, "Model", [&] { f.FieldWriteString("Model::Camera Switcher"); },
            [&] { WriteChannel(f, Leaf("Visibility", Keys({{0, 1}, {1, 0}}, 1))); });
    });
    auto lReader = Open<KPqxReaderNative5>(lPath);
    // The later layout enters models under the full name.
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    // The switcher's node is made directly and not through AddNode, so the reader gets no map
    // entry for it. It can be reached only from the switcher stored in the global camera settings,
    // which is why the attribute must be attached to the node as well.
    KPqxNode *lSwitcherNode = KPqxNode::Create(mManager, "Camera Switcher");
    auto *lSwitcher = KPqxCameraSwitcher::Create(mManager, "");
    lSwitcherNode->SetNodeAttribute(lSwitcher);
    mScene->GetGlobalCameraSettings()->SetCameraSwitcher(lSwitcher);
    KPqxGenericNode *lGizmo = KPqxGenericNode::Create(mManager, "Gizmo");
    mScene->AddGenericNode(lGizmo);
    // The property is created by the test, so it has to be marked animatable here, before the take
    // is read and its channel looks for a property to drive.
    KPqxProperty::CreateOnObject(lGizmo, DTNumber, "Visibility").ModifyFlag(KPqxProperty::eAnimatable, true);

    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    KPqxAnimLayer *lLayer = Layer(Stack("Walk"), 0);
    KPqxAnimCurve *lX = Curve(lCube, "Lcl Translation", lLayer, 0);
    ASSERT_NE(lX, nullptr);
    EXPECT_FLOAT_EQ(lX->Evaluate(Sec(2)), 3.0f);
    // No object of the switcher's name was read: the entry names the switcher's node.
    KPqxAnimCurve *lShown = Curve(lSwitcherNode, "Visibility", lLayer, 0);
    ASSERT_NE(lShown, nullptr);
    // The keys go from 1 at 0 s to 0 at 1 s, while the channel's default is 1. A reading of 0 can
    // therefore come only from the keys.
    EXPECT_FLOAT_EQ(lShown->Evaluate(Sec(1)), 0.0f);
    EXPECT_NE(Curve(lGizmo, "Visibility", lLayer, 0), nullptr);
    // Reading a take must leave no current time warp set behind, even when the body holds no
    // warps.
    EXPECT_EQ(GetCurrentTimeWarpSet(), nullptr);
}

class PqxTimeWarps : public TakeFixture
{
};

// A warp passes through two forms: a node found by its id while the take is read, and a curve in
// the scene afterwards. The test checks that the curve is recorded under the take's name, that it
// is connected to the channel using it, and that the temporary node is gone.
TEST_F(PqxTimeWarps, Version6WarpBecomesACurveOfTheTakeAndTheSetEnds)
{
    const std::string lPath = WriteFile("warp6.pqx", 6100, [](KPqxFile &f) {
        const PqxWrittenTimeWarp lWarp(7);
        lWarp.Write(f);
        KFCurveNode *lT = Xyz("T", Keys({{0, 1}, {1, 2}}), Keys({}), Keys({}));
        // The channel refers to the warp written just before it. The id 7 ties the two together,
        // and the checks below look for the warp under the same id.
        lT->SetTimeWarp(lWarp.GetNode());
        WriteTransform(f, "Model::Cube", lT);
    });
    auto lReader = Open<KPqxReaderNative6>(lPath);
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));

    KPqxTimeWarpSet *lRecord = mScene->GetTimeWarpSet("Walk");
    ASSERT_NE(lRecord, nullptr);
    // The map is keyed by untyped pointers, so the id itself is turned into a pointer value and is
    // never dereferenced. The stored value is untyped too and has to be cast back to a curve.
    auto *lWarpCurve = static_cast<KPqxAnimCurve *>(lRecord->mMap.Find(reinterpret_cast<const void *>(intptr_t(7))));
    ASSERT_NE(lWarpCurve, nullptr);
    EXPECT_STREQ(lWarpCurve->GetName(), "Slow");
    EXPECT_EQ(lWarpCurve->GetKeyCount(), 2);
    // The warp runs at half speed: at 4 s it gives 2, the time at which the channel is to be read.
    EXPECT_FLOAT_EQ(lWarpCurve->Evaluate(Sec(4)), 2.0f);
    KPqxAnimCurveNode *lNode = lCube->FindProperty("Lcl Translation").GetCurveNode(Layer(Stack("Walk"), 0), false);
    ASSERT_NE(lNode, nullptr);
    // The warp curve hangs on the curve node's root property, found there by its name "Slow".
    // Comparing pointers shows that it is the recorded curve and not a second one.
    EXPECT_EQ(lNode->RootProperty.FindSrcObject(lWarpCurve->GetName()), lWarpCurve);
    // Ids such as 7 can occur again in the next take, so neither the node nor the current set may
    // outlive the read.
    EXPECT_EQ(FindTimeWarpNode(7), nullptr);
    EXPECT_EQ(GetCurrentTimeWarpSet(), nullptr);
}

// Covers the cleanup on the failing path. The file does hold warp 7, so a reader that returned
// early without clearing could leave that node to be found by a later take.
TEST_F(PqxTimeWarps, Version5BodyWithoutItsStackFailsWithTheSetCleared)
{
    const std::string lPath = WriteFile("warp5.pqx", 5800, [](KPqxFile &f) {
        Field(
            f, "TimeWarps", [] {},
            [&] { Field(f, "TW", [&] { f.FieldWriteInt(7); }, [&] { WriteChannel(f, Leaf("Slow", Keys({{0, 0}, {1, 1}}))); }); });
    });
    auto lReader = Open<KPqxReaderNative5>(lPath);
    KPqxTakeInfo lInfo = Info("NoStack");
    // ReadTakeObjects is called directly because ReadTake would first make the stack. The scene
    // has no stack called "NoStack", so the body has no place to go and the call must return
    // false.
    EXPECT_FALSE(lReader->ReadTakeObjects(lReader->mFile, mScene, lInfo));
    EXPECT_EQ(GetCurrentTimeWarpSet(), nullptr);
    EXPECT_EQ(FindTimeWarpNode(7), nullptr);
}

class PqxTakeObjects6 : public TakeFixture
{
};

TEST_F(PqxTakeObjects6, ChannelsReachThePropertiesTheyName)
{
    const std::string lPath = WriteFile("channels6.pqx", 6100, [](KPqxFile &f) {
        Field(
            f, "Model", [&] { f.FieldWriteString("Model::Cube"); },
            [&] {
                // Version-6 files put T, R, S and Visibility under one "Transform" channel, and
                // the reader has to spread them over four properties. The last argument of Keys is
                // the channel's default, which counts even when the key list is empty, as for y =
                // 2 and z = 3.
                KFCurveNode *lTransform = Leaf("Transform", nullptr);
                lTransform->AddChild(Xyz("T", Keys({{0, 1}, {1, 4}}, 1), Keys({}, 2), Keys({}, 3)));
                lTransform->AddChild(Xyz("R", Keys({}, 10), Keys({}, 20), Keys({}, 30)));
                lTransform->AddChild(Xyz("S", Keys({{0, 2}, {1, 3}}, 2), Keys({}, 1), Keys({}, 1)));
                lTransform->AddChild(Leaf("Visibility", Keys({{0, 1}, {1, 0}}, 1)));
                WriteChannel(f, lTransform);
                // No property is called "Bogus". Such a channel must be passed over without
                // failing the take, so the ReadTake below still has to succeed.
                WriteChannel(f, Leaf("Bogus", Keys({{0, 1}}, 1)));
            });
        // The entry names the node, but the property belongs to the camera attached to it. The
        // reader has to go on to the node's attribute to find FieldOfView.
        Field(
            f, "Model", [&] { f.FieldWriteString("Model::Cam"); },
            [&] { WriteChannel(f, Leaf("FieldOfView", Keys({{0, 30}, {1, 60}}, 30))); });
    });
    auto lReader = Open<KPqxReaderNative6>(lPath);
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    KPqxNode *lCamNode = AddNode(*lReader, "Cam", "Model::Cam");
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "");
    lCamNode->SetNodeAttribute(lCamera);
    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    KPqxAnimLayer *lLayer = Layer(Stack("Walk"), 0);

    KPqxAnimCurveNode *lT = lCube->FindProperty("Lcl Translation").GetCurveNode(lLayer, false);
    ASSERT_NE(lT, nullptr);
    // Defaults become the channel values; only keyed channels get curves.
    EXPECT_FLOAT_EQ(lT->GetChannelValue(1, -1), 2.0f);
    // The fallback argument -1 equals none of the written defaults, so it cannot be mistaken for a
    // value that was read.
    EXPECT_FLOAT_EQ(lT->GetChannelValue(2, -1), 3.0f);
    ASSERT_NE(lT->GetCurve(0), nullptr);
    EXPECT_EQ(lT->GetCurve(1), nullptr);
    EXPECT_FLOAT_EQ(lT->GetCurve(0)->Evaluate(Sec(1)), 4.0f);
    KPqxAnimCurveNode *lR = lCube->FindProperty("Lcl Rotation").GetCurveNode(lLayer, false);
    ASSERT_NE(lR, nullptr);
    // The rotation has no keys at all and still gets a curve node, because its defaults 10, 20 and
    // 30 have to be kept somewhere.
    EXPECT_FLOAT_EQ(lR->GetChannelValue(2, -1), 30.0f);
    ASSERT_NE(Curve(lCube, "Lcl Scaling", lLayer, 0), nullptr);
    ASSERT_NE(Curve(lCube, "Visibility", lLayer, 0), nullptr);
    EXPECT_FLOAT_EQ(Curve(lCube, "Visibility", lLayer, 0)->Evaluate(Sec(1)), 0.0f);
    KPqxAnimCurve *lFov = Curve(lCamera, "FieldOfView", lLayer, 0);
    ASSERT_NE(lFov, nullptr);
    EXPECT_FLOAT_EQ(lFov->Evaluate(Sec(1)), 60.0f);
}

// Calls the transfer on its own, with no take read, to follow one KFCurve from the file's channel
// tree to the animation curve that takes it over. The empty file only serves to get an open
// reader.
TEST_F(PqxTakeObjects6, TransferredCurvesKeepTheirExtrapolation)
{
    const std::string lPath = WriteFile("transfer6.pqx", 6100, [](KPqxFile &) {});
    auto lReader = Open<KPqxReaderNative6>(lPath);
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, "Walk");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, "Layer0");
    lStack->AddMember(lLayer);
    KPqxAnimCurveNode *lNode = lCube->FindProperty("Visibility").GetCurveNode(lLayer, true);
    ASSERT_NE(lNode, nullptr);
    KFCurve *lKeys = Keys({{0, 1}, {1, 0}}, 0.5f);
    // The types and counts differ between the two sides (3 and 2 before the keys, 2 and 4 after
    // them), so a transfer that swapped before and after would be noticed.
    lKeys->SetPreExtrapolation(3);
    lKeys->SetPreExtrapolationCount(2);
    lKeys->SetPostExtrapolation(2);
    lKeys->SetPostExtrapolationCount(4);
    KFCurveNode *lFrom = Leaf("Visibility", lKeys);
    std::vector<KFCurve *> lCurves;
    lReader->TransferChannelCurves(lCurves, lFrom, 1, lNode, nullptr, lReader->mTimeWarpNodes);
    // The curve of keys went to the animation curve.
    EXPECT_EQ(lFrom->GetCurve(), nullptr);
    // The source node can be destroyed now because it has given up its curve. Done before the
    // transfer, this would take the keys with it; done here, lKeys stays valid, and the checks
    // below still use it.
    KFCurveNodeDestroy(lFrom);
    EXPECT_FLOAT_EQ(lNode->GetChannelValue(0, -1), 0.5f);
    KPqxAnimCurve *lCurve = lNode->GetCurve(0);
    ASSERT_NE(lCurve, nullptr);
    // The animation curve holds the very same KFCurve, not a copy of its keys.
    EXPECT_EQ(lCurve->GetKFCurve(), lKeys);
    EXPECT_EQ(lCurve->GetPreExtrapolation(), 3);
    EXPECT_EQ(lCurve->GetPreExtrapolationCount(), 2);
    EXPECT_EQ(lCurve->GetPostExtrapolation(), 2);
    EXPECT_EQ(lCurve->GetPostExtrapolationCount(), 4);
}

TEST_F(PqxTakeObjects6, LayersOfAChannelFillTheStackInOrder)
{
    // A translation x with layers 1 and 3: layer 3 follows no layer 2, so it is not read.
    const auto lLayered = [](std::initializer_list<int> pIds) {
        KFCurveNode *lTransform = Leaf("Transform", nullptr);
        KFCurveNode *lT = Xyz("T", Keys({{0, 1}, {1, 1}}, 1), Keys({}), Keys({}));
        // Every key of a layer has the layer's id as its value, so a curve shows by its value
        // which layer it came from.
        for (int lId : pIds)
            AddXLayer(lT, lId, Keys({{0, float(lId)}, {1, float(lId)}}));
        lTransform->AddChild(lT);
        return lTransform;
    };
    struct Row
    {
        const char *mCase;
        std::initializer_list<int> mIds;
        int mExistingLayers;
        int mLayersAfter;
        const char *mLastName;
    };
    // Ids are matched to positions in the stack. In the first row the reader makes Layer0 and
    // Layer1 and stops at the gap, which gives 2 layers. In the second row ids 0 and 1 use the
    // existing "Base" and "Second", and only id 2 needs a new layer, which gives 3.
    const Row cRows[] = {{"layers 1 and 3", {1, 3}, 0, 2, "Layer1"}, {"layers 1 and 2 over two", {1, 2}, 2, 3, "Layer2"}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mScene->Clear();
        const std::string lPath = WriteFile("layers6.pqx", 6100, [&](KPqxFile &f) {
            Field(
                f, "Model", [&] { f.FieldWriteString("Model::Cube"); }, [&] { WriteChannel(f, lLayered(lRow.mIds)); });
        });
        if (lRow.mExistingLayers > 0) {
            KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, "Walk");
            for (int i = 0; i < lRow.mExistingLayers; ++i)
                lStack->AddMember(KPqxAnimLayer::Create(mScene, i == 0 ? "Base" : "Second"));
        }
        auto lReader = Open<KPqxReaderNative6>(lPath);
        KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
        KPqxTakeInfo lInfo = Info("Walk");
        ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
        KPqxAnimStack *lStack = Stack("Walk");
        ASSERT_EQ(LayerCount(lStack), lRow.mLayersAfter);
        EXPECT_STREQ(Layer(lStack, lRow.mLayersAfter - 1)->GetName(), lRow.mLastName);
        if (lRow.mExistingLayers == 2) {
            // An existing layer keeps its name when a channel layer is read into it; it is not
            // renamed to "Layer1".
            EXPECT_STREQ(Layer(lStack, 1)->GetName(), "Second");
        }
        KPqxAnimCurve *lLayer1 = Curve(lCube, "Lcl Translation", Layer(lStack, 1), 0);
        ASSERT_NE(lLayer1, nullptr);
        // Position 1 must hold the value 1, the mark of the file's layer 1. The base layer's x is
        // also 1, so it is the separate curve on layer 1, checked above, that matters as well.
        EXPECT_FLOAT_EQ(lLayer1->Evaluate(Sec(0)), 1.0f);
    }
}

TEST_F(PqxTakeObjects6, AChannelNamingItselfLayer1StaysTheBaseLayer)
{
    // A damaged file gives the channel node itself layer id 1: its curves are read once, into
    // layer 0, and no second layer takes the same curves.
    const std::string lPath = WriteFile("selflayer6.pqx", 6100, [](KPqxFile &f) {
        KFCurveNode *lT = Xyz("T", Keys({{0, 1}, {1, 2}}), Keys({}), Keys({}));
        // The id is set on T itself and not on a child layer. A search for layer 1 that began at
        // the channel node would find that same node again.
        lT->SetLayerId(1);
        WriteTransform(f, "Model::Cube", lT);
    });
    auto lReader = Open<KPqxReaderNative6>(lPath);
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    KPqxAnimStack *lStack = Stack("Walk");
    EXPECT_EQ(LayerCount(lStack), 1);
    KPqxAnimCurve *lX = Curve(lCube, "Lcl Translation", Layer(lStack, 0), 0);
    ASSERT_NE(lX, nullptr);
    // The keys themselves must still arrive: x ends at 2 in the base layer, so the odd id costs no
    // animation.
    EXPECT_FLOAT_EQ(lX->Evaluate(Sec(1)), 2.0f);
}

TEST_F(PqxTakeObjects6, LayerNamesAreAppendedWithTheCurrentLayer)
{
    const std::string lPath = WriteFile("names6.pqx", 6100, [](KPqxFile &f) {
        WriteLayerNames(f, {{1, "Walk"}, {2, "Run"}}, 2);
    });
    auto lReader = Open<KPqxReaderNative6>(lPath);
    KPqxTakeInfo lInfo = Info("Walk");
    auto *lFirst = KPqxNew<KPqxLayerInfo>();
    // This entry is in the list before the read. It must stay first, with the file's two names
    // after it, so the count is 1 + 2 = 3.
    lFirst->name = "Kept";
    lInfo.layerInfoList.Add(lFirst);
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    ASSERT_EQ(lInfo.layerInfoList.GetCount(), 3);
    EXPECT_EQ(lInfo.layerInfoList[0]->name, KString("Kept"));
    EXPECT_EQ(lInfo.layerInfoList[1]->id, 1);
    EXPECT_EQ(lInfo.layerInfoList[1]->name, KString("Walk"));
    EXPECT_EQ(lInfo.layerInfoList[2]->id, 2);
    EXPECT_EQ(lInfo.layerInfoList[2]->name, KString("Run"));
    // The current layer comes from the file as written, here 2, the id of "Run".
    EXPECT_EQ(lInfo.currentLayer, 2);
}

// Fields are not handled in the order they are written. The file begins with the material and ends
// with the cube, so that reading type by type gives a different order of curves than reading
// straight through.
TEST_F(PqxTakeObjects6, ObjectsAreFoundByTypeInTypeOrder)
{
    const std::string lPath = WriteFile("types6.pqx", 6100, [](KPqxFile &f) {
        // Writes an object of the given type and name with one number channel of two keys, 0.25 at
        // 0 s and 0.5 at 1 s.
        const auto lNumber = [&](const char *pType, const char *pName, const char *pProperty) {
            Field(
                f, pType, [&] { f.FieldWriteString(pName); },
                [&] { WriteChannel(f, Leaf(pProperty, Keys({{0, 0.25f}, {1, 0.5f}}))); });
        };
        lNumber("Material", "Material::Red", "DiffuseFactor");
        lNumber("Model", "Model::Wood", "Texture alpha");
        lNumber("Texture", "Texture::Wood", "Texture alpha");
        lNumber("Fx", "Fx::Glow", "Visibility");
        WriteTranslation(f, "Model::Cube", Keys({{0, 1}, {1, 2}}));
    });
    auto lReader = Open<KPqxReaderNative6>(lPath);
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    auto *lRed = KPqxSurfaceLambert::Create(mManager, "Red");
    // The channel can only drive a property that is marked animatable, so the flag is set before
    // the take is read.
    lRed->FindProperty("DiffuseFactor").ModifyFlag(KPqxProperty::eAnimatable, true);
    // The map's keys are full names, type and object joined by "::", and must equal the name
    // written in the field.
    lReader->mObjectNameMap.Insert("Material::Red", lRed);
    auto *lWood = KPqxFileTexture::Create(mManager, "Wood");
    lReader->mObjectNameMap.Insert("Texture::Wood", lWood);
    // A model entry naming the texture is not a node.
    lReader->mObjectNameMap.Insert("Model::Wood", lWood);
    // A class a file registers for an unknown type is read by its file type name.
    const KPqxClassId lFx = lReader->FindOrRegisterObjectClass("Fx", "", *mManager);
    // "Fx" is not a built-in type. Registering it gives it a class whose file type name is the one
    // the field uses, and that name is how the reader comes to look for "Fx" fields.
    ASSERT_TRUE(lFx.IsValid());
    ASSERT_EQ(lFx.GetPqxFileTypeName(), KString("Fx"));
    // Entries of other types name nodes.
    KPqxNode *lGlow = AddNode(*lReader, "Glow", "Fx::Glow");
    // The material and the texture were made in the manager, so the test connects them to the
    // scene itself.
    mScene->RootProperty.ConnectSrcObject(lRed);
    mScene->RootProperty.ConnectSrcObject(lWood);

    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    KPqxAnimLayer *lLayer = Layer(Stack("Walk"), 0);
    ASSERT_NE(Curve(lCube, "Lcl Translation", lLayer, 0), nullptr);
    ASSERT_NE(Curve(lRed, "DiffuseFactor", lLayer, 0), nullptr);
    ASSERT_NE(Curve(lGlow, "Visibility", lLayer, 0), nullptr);
    KPqxAnimCurve *lAlpha = Curve(lWood, "Texture alpha", lLayer, 0);
    ASSERT_NE(lAlpha, nullptr);
    // Read once, from the "Texture" field: the "Model" entry was skipped.
    EXPECT_EQ(lAlpha->GetKeyCount(), 2);
    // "Model" fields are read before "Material" fields: the model's curve was made first.
    const KPqxAnimCurve *lFirst = mScene->RootProperty.GetSrcObject<KPqxAnimCurve>(0);
    ASSERT_NE(lFirst, nullptr);
    // The material's field is the first in the file, so its curve would be at index 0 if fields
    // were read in file order.
    EXPECT_EQ(lFirst, Curve(lCube, "Lcl Translation", lLayer, 0));
}

// The record and the stack must end up with the same thumbnail object; the last check compares
// pointers, not contents.
TEST_F(PqxTakeObjects6, TheTakesThumbnailReachesTheRecordAndTheStack)
{
    const std::string lPath = WriteFile("thumb6.pqx", 6100, [](KPqxFile &f) {
        Field(
            f, "Thumbnail", [] {},
            [&] {
                f.FieldWriteIntField("Version", 100);
                f.FieldWriteIntField("Size", 64);
            });
    });
    auto lReader = Open<KPqxReaderNative6>(lPath);
    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    ASSERT_NE(lInfo.GetTakeThumbnail(), nullptr);
    // The size 64 is the one written in the block, which shows that the thumbnail's fields were
    // read and not just an empty object attached.
    EXPECT_EQ(lInfo.GetTakeThumbnail()->GetSize(), 64);
    EXPECT_EQ(Stack("Walk")->GetThumbnail(), lInfo.GetTakeThumbnail());
}

class PqxImportOffset : public TakeFixture
{
};

// Type 0 moves the take so that its first key lands on the offset; type 1 adds the offset to every
// time. Keys, the stack's span and the record's span must move by the same amount.
TEST_F(PqxImportOffset, TheTakeMovesByOrToItsOffset)
{
    struct Row
    {
        const char *mCase;
        int mType;
        double mOffset;
        bool mKeys;
        double mFirstKey; // expected first key time, seconds
        // Seconds by which both ends of the time span move. The first key is written at 2 s, so
        // this equals mFirstKey - 2 in the rows with keys.
        double mSpanShift;
    };
    // Moving to 10 s shifts a first key at 2 s by 8, so the span of 1 to 5 s becomes 9 to 13 s.
    // Without keys there is no first key to measure from, and the span stays put although an
    // offset of 10 is given.
    const Row cRows[] = {{"to 10 s", 0, 10, true, 10, 8},
                         {"by 0", 1, 0, true, 2, 0},
                         {"by 3 s", 1, 3, true, 5, 3},
                         {"no keys", 0, 10, false, 0, 0}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mScene->Clear();
        const std::string lPath = WriteFile("offset6.pqx", 6100, [&](KPqxFile &f) {
            WriteTranslation(f, "Model::Cube", lRow.mKeys ? Keys({{2, 1}, {4, 2}}) : Keys({}, 1));
        });
        auto lReader = Open<KPqxReaderNative6>(lPath);
        KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
        KPqxTakeInfo lInfo = Info("Walk");
        lInfo.importOffsetType = lRow.mType;
        lInfo.importOffset = Sec(lRow.mOffset);
        // The span has to be in the record before the read: ReadTake passes it to the stack and
        // writes the moved span back into the same record.
        lInfo.localTimeSpan = KTimeSpan{Sec(1), Sec(5)};
        ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
        KPqxAnimStack *lStack = Stack("Walk");
        EXPECT_EQ(lStack->GetLocalTimeSpan().mStart.Get(), Sec(1 + lRow.mSpanShift).Get());
        EXPECT_EQ(lStack->GetLocalTimeSpan().mStop.Get(), Sec(5 + lRow.mSpanShift).Get());
        EXPECT_EQ(lInfo.localTimeSpan.mStart.Get(), Sec(1 + lRow.mSpanShift).Get());
        KPqxAnimCurve *lX = Curve(lCube, "Lcl Translation", Layer(lStack, 0), 0);
        if (!lRow.mKeys) {
            // This row has only defaults, so no curve is made and there are no key times to
            // compare.
            EXPECT_EQ(lX, nullptr);
            continue;
        }
        ASSERT_NE(lX, nullptr);
        EXPECT_EQ(lX->GetKeyTime(0).Get(), Sec(lRow.mFirstKey).Get());
        // The second key stays 2 s after the first: the keys are moved, not stretched.
        EXPECT_EQ(lX->GetKeyTime(1).Get(), Sec(lRow.mFirstKey + 2).Get());
    }
}

// The version-5 reader applies the same rule. The first key goes from 2 s to 10 s, a shift of 8,
// which takes the start of the span from 1 s to 9 s.
TEST_F(PqxImportOffset, Version5MovesTheTakeToItsOffset)
{
    const std::string lPath = WriteFile("offset5.pqx", 5800, [](KPqxFile &f) {
        Field(
            f, "Model", [&] { f.FieldWriteString("Model::Cube"); },
            [&] { WriteChannel(f, Xyz("T", Keys({{2, 1}, {4, 2}}), Keys({}), Keys({}))); });
    });
    auto lReader = Open<KPqxReaderNative5>(lPath);
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    KPqxTakeInfo lInfo = Info("Walk");
    lInfo.importOffsetType = 0;
    lInfo.importOffset = Sec(10);
    lInfo.localTimeSpan = KTimeSpan{Sec(1), Sec(5)};
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    KPqxAnimCurve *lX = Curve(lCube, "Lcl Translation", Layer(Stack("Walk"), 0), 0);
    ASSERT_NE(lX, nullptr);
    EXPECT_EQ(lX->GetKeyTime(0).Get(), Sec(10).Get());
    EXPECT_EQ(lInfo.localTimeSpan.mStart.Get(), Sec(9).Get());
}

class PqxTakeLayerMerge : public TakeFixture
{
protected:
    // Sets the merge option and creates whatever part of its path is missing: first the "Pqx"
    // group, then the option in it. The order matters, as the option needs the group as its
    // parent. Later calls find both in place and only change the value.
    void SetMerge(bool pOn)
    {
        KPqxProperty lPqx = mSettings->GetProperty("Import|AdvOptGrp|FileFormat|Pqx");
        if (!lPqx.IsValid())
            lPqx = mSettings->AddOption(mSettings->GetProperty("Import|AdvOptGrp|FileFormat"), "Pqx", DTCompound);
        if (!mSettings->GetProperty(cMergeKey).IsValid())
            mSettings->AddOption(lPqx, "Merge_Layer_and_Timewarp", DTBool);
        mSettings->SetBoolProp(cMergeKey, pOn);
    }

    /// A take whose translation x has keys at the times in layer 0 and 1 (0 and 1 at the first
    /// and last), with a layer 1 adding 5 at both.
    std::string LayeredFile(double pFirst, double pLast)
    {
        // Layer 0 rises from 0 at pFirst to 10 at pLast while layer 1 stays at 5, so the two
        // layers add up to 5 at the start and 15 at the end.
        return WriteFile("merge6.pqx", 6100, [&](KPqxFile &f) {
            KFCurveNode *lT = Xyz("T", Keys({{pFirst, 0}, {pLast, 10}}), Keys({}), Keys({}));
            AddXLayer(lT, 1, Keys({{pFirst, 5}, {pLast, 5}}));
            WriteTransform(f, "Model::Cube", lT);
        });
    }
};

TEST_F(PqxTakeLayerMerge, LayersMergeIntoTheBaseLayerOnlyWhenAsked)
{
    // The merge samples every frame; the exact samples are seen with the key reduction off.
    const bool lReduction = GetConstantKeyReductionOnImport();
    // The reduction switch is reached through free functions and not through mSettings, so it is
    // not tied to the fixture. The old value is kept and put back at the end to leave other tests
    // unaffected.
    SetConstantKeyReductionOnImport(false);
    for (const bool lMerge : {false, true}) {
        SCOPED_TRACE(lMerge ? "merge" : "keep");
        mScene->Clear();
        SetMerge(lMerge);
        auto lReader = Open<KPqxReaderNative6>(LayeredFile(0, 1));
        KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
        KPqxTakeInfo lInfo = Info("Walk");
        ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
        KPqxAnimStack *lStack = Stack("Walk");
        // Merging does not remove layers from the stack: there are two either way. What goes away
        // is the property's curve node on layer 1.
        ASSERT_EQ(LayerCount(lStack), 2);
        KPqxAnimCurve *lBase = Curve(lCube, "Lcl Translation", Layer(lStack, 0), 0);
        ASSERT_NE(lBase, nullptr);
        // The false argument looks for the curve node without making one; otherwise the question
        // itself would create what it asks about.
        const bool lLayerLeft = lCube->FindProperty("Lcl Translation").GetCurveNode(Layer(lStack, 1), false) != nullptr;
        EXPECT_EQ(lLayerLeft, !lMerge);
        // The merged base holds the sum at the keys, sampled every frame in between.
        EXPECT_NEAR(lBase->Evaluate(Sec(0)), lMerge ? 5.0 : 0.0, 1e-4);
        EXPECT_NEAR(lBase->Evaluate(Sec(1)), lMerge ? 15.0 : 10.0, 1e-4);
        // One second at 30 frames a second: samples 0 to 30, then the first past the stop.
        EXPECT_EQ(lBase->GetKeyCount(), lMerge ? 32 : 2);
    }
    SetConstantKeyReductionOnImport(lReduction);
}

// With a warp, the interval to merge is not that of the layers' own keys, which end at 1 s, but
// that of the warp, which runs to 4 s. Sampling only up to 1 s would lose most of the slowed
// motion.
TEST_F(PqxTakeLayerMerge, AWarpedChannelMergesOverTheWarpsInterval)
{
    SetMerge(true);
    const bool lReduction = GetConstantKeyReductionOnImport();
    SetConstantKeyReductionOnImport(false);
    // The warp "Slow" reads 1 s of the layers at 2 s, over its keys from 0 to 4 s.
    const std::string lPath = WriteFile("warpmerge6.pqx", 6100, [](KPqxFile &f) {
        const PqxWrittenTimeWarp lWarp(7);
        lWarp.Write(f);
        Field(
            f, "Model", [&] { f.FieldWriteString("Model::Cube"); },
            [&] {
                KFCurveNode *lTransform = Leaf("Transform", nullptr);
                KFCurveNode *lT = Xyz("T", Keys({{0, 0}, {1, 10}}), Keys({}), Keys({}));
                // The warp is attached to the base channel; the layer added next gets none of its
                // own here.
                lT->SetTimeWarp(lWarp.GetNode());
                AddXLayer(lT, 1, Keys({{0, 5}, {1, 5}}));
                lTransform->AddChild(lT);
                WriteChannel(f, lTransform);
            });
    });
    auto lReader = Open<KPqxReaderNative6>(lPath);
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    // The switch matters only while the take is read and merged, so it can be restored before the
    // results are checked.
    SetConstantKeyReductionOnImport(lReduction);
    KPqxAnimLayer *lBaseLayer = Layer(Stack("Walk"), 0);
    KPqxAnimCurve *lBase = Curve(lCube, "Lcl Translation", lBaseLayer, 0);
    ASSERT_NE(lBase, nullptr);
    // At 2 s the warp reads the layers at 1 s, where the base is 10 and layer 1 is 5, hence 15.
    EXPECT_NEAR(lBase->Evaluate(Sec(2)), 15.0, 1e-3);
    EXPECT_EQ(lBase->GetKeyTime(lBase->GetKeyCount() - 1).Get() >= Sec(4).Get(), true);
    // The warp is now in the keys: its curve no longer drives the curve node.
    KPqxAnimCurveNode *lNode = lCube->FindProperty("Lcl Translation").GetCurveNode(lBaseLayer, false);
    // If the warp curve were still connected, the timing would be applied a second time to keys
    // that already contain it.
    EXPECT_EQ(lNode->RootProperty.GetSrcObjectCount<KPqxAnimCurve>(), 0);
}

// Reads the same layered take twice, with the reduction off and then on, and compares the number
// of keys in the merged base curve.
TEST_F(PqxTakeLayerMerge, TheKeyReducerRunsWhileImportReductionIsOn)
{
    SetMerge(true);
    const bool lReduction = GetConstantKeyReductionOnImport();
    int lKeys[2] = {0, 0};
    for (const bool lOn : {false, true}) {
        SetConstantKeyReductionOnImport(lOn);
        mScene->Clear();
        auto lReader = Open<KPqxReaderNative6>(LayeredFile(0, 1));
        KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
        KPqxTakeInfo lInfo = Info("Walk");
        ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
        KPqxAnimCurve *lBase = Curve(lCube, "Lcl Translation", Layer(Stack("Walk"), 0), 0);
        ASSERT_NE(lBase, nullptr);
        // Slot 0 holds the count without reduction, slot 1 the count with it.
        lKeys[lOn ? 1 : 0] = lBase->GetKeyCount();
    }
    SetConstantKeyReductionOnImport(lReduction);
    // Only a smaller number is required, not an exact one, so the test does not depend on how far
    // the reducer goes.
    EXPECT_LT(lKeys[1], lKeys[0]);
}

// Merging stores a key for every frame, so a very long interval would need a huge curve. The
// reader gives up the merge in that case, but the take itself still succeeds and keeps its layers.
TEST_F(PqxTakeLayerMerge, AnIntervalOfTooManyFramesStaysUnmerged)
{
    SetMerge(true);
    // A million seconds hold 30 million frames.
    auto lReader = Open<KPqxReaderNative6>(LayeredFile(0, 1.0e6));
    KPqxNode *lCube = AddNode(*lReader, "Cube", "Model::Cube");
    KPqxTakeInfo lInfo = Info("Walk");
    ASSERT_TRUE(lReader->ReadTake(mScene, lInfo));
    KPqxAnimStack *lStack = Stack("Walk");
    EXPECT_NE(lCube->FindProperty("Lcl Translation").GetCurveNode(Layer(lStack, 1), false), nullptr);
    KPqxAnimCurve *lBase = Curve(lCube, "Lcl Translation", Layer(lStack, 0), 0);
    ASSERT_NE(lBase, nullptr);
    // The two original keys are still there, and layer 1 still has its curve node, so the channel
    // was left as it was read and not merged halfway.
    EXPECT_EQ(lBase->GetKeyCount(), 2);
}

} // namespace
} // namespace pqxsdk_2012_0::test
