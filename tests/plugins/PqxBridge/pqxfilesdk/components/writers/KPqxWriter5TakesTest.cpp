// The version-5 writer's takes and animation section, read back from its files.
#include "Writer5Fixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxMaterials.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_takes {

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Builds small scenes, sends them through the version-5 body writer and checks the takes section,
// both as a parsed tree and, in some tests, as raw text. Each test creates its stacks first,
// because LayerOf can only find a stack that exists, and hangs its curves on that layer before
// WriteBody5 runs. The scene lives from the constructor to the destructor, so a test can still
// look at its take information and curves after the write and see what was added or left alone.
class PqxWriter5Takes : public Writer5Fixture
{
protected:
    PqxWriter5Takes() : mScene(NewScene()) {}
    ~PqxWriter5Takes() override { mScene->Destroy(); }

    // Compares the names of the stacks connected to the scene's root property and takes the first
    // member of the match as its layer. The result is null when no stack has the name, so the
    // stack has to be created before.
    KPqxAnimLayer *LayerOf(const char *pStack)
    {
        for (int i = 0; i < mScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>(); ++i) {
            KPqxAnimStack *lStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(i);
            if (std::string(lStack->GetName()) == pStack)
                return KPqxCast<KPqxAnimLayer>(lStack->GetMember(0));
        }
        return nullptr;
    }
    // Counts at 30 frames per second: Frame(15) is half a second, Frame(10) a third. The ticks of
    // one frame are worked out first, so neighbouring frames are the same distance apart.
    static KTime Frame(int pFrame) { return KTime(KTime::kTicksPerSecond / 30 * pFrame); }
    // A missing section is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value, and the caller then gets an empty list. The pointers lead into pTree, so
    // the tree must outlive them.
    std::vector<const PqxFileNode *> TakesOf(const PqxFileTree &pTree)
    {
        const PqxFileNode *lTakes = pTree.Find("Takes");
        EXPECT_NE(lTakes, nullptr) << pTree.Print();
        return lTakes ? lTakes->Children("Take") : std::vector<const PqxFileNode *>{};
    }

    KPqxScene *mScene;
};

TEST_F(PqxWriter5Takes, EachSelectedStackBecomesATakeWithItsSpans)
{
    ASSERT_TRUE(mScene->CreateAnimStack("Default"));
    ASSERT_TRUE(mScene->CreateAnimStack("Walk Cycle 1"));
    ASSERT_TRUE(mScene->CreateAnimStack("Run"));
    ASSERT_TRUE(mScene->CreateAnimStack("Hidden"));
    KPqxTakeInfo lRun;
    lRun.name = "Run";
    // Only the local span is given. The reference span stays unset, and the checks below expect it
    // to come out as 0 to one second.
    lRun.localTimeSpan = KTimeSpan{Frame(10), Frame(20)};
    lRun.description = "fast";
    ASSERT_TRUE(mScene->SetTakeInfo(lRun));
    KPqxTakeInfo lHidden;
    lHidden.name = "Hidden";
    lHidden.select = false;
    ASSERT_TRUE(mScene->SetTakeInfo(lHidden));
    // The active stack is the second of the written takes, so Current cannot pass by naming the
    // first one.
    mScene->ActiveAnimStackName.Set("Run");
    PqxSceneAddNode(*mScene, nullptr, "still");
    const PqxFileTree lTree = WriteBody5(mScene);
    EXPECT_EQ(TextsOf(lTree.Find("Takes/Current")), Texts{"Run"});
    const std::vector<const PqxFileNode *> lTakes = TakesOf(lTree);
    Texts lNames;
    for (const PqxFileNode *lTake : lTakes)
        lNames.push_back(lTake->mValues.at(0).AsText());
    EXPECT_EQ(lNames, (Texts{"Walk Cycle 1", "Run"})) << "neither \"Default\" nor an unselected take";
    ASSERT_EQ(lTakes.size(), 2u);
    const PqxFileNode &lWalk = *lTakes[0];
    // The file name is the take's name with underscores for its spaces and ".tak" at the end,
    // while the take itself keeps the spaces.
    EXPECT_EQ(TextsOf(lWalk.Find("FileName")), Texts{"Walk_Cycle_1.tak"});
    const Numbers lSecond{0, double(KTime::kTicksPerSecond)};
    EXPECT_EQ(NumbersOf(lWalk.Find("LocalTime")), lSecond) << "no animation: 0 to one second";
    EXPECT_EQ(NumbersOf(lWalk.Find("ReferenceTime")), lSecond);
    EXPECT_EQ(lWalk.Find("Comments"), nullptr);
    // The test never called SetTakeInfo for this name, yet a record is there after the write,
    // holding the same one-second spans as the file.
    const KPqxTakeInfo *lMade = mScene->GetTakeInfo("Walk Cycle 1");
    ASSERT_NE(lMade, nullptr) << "the take gets its information";
    EXPECT_TRUE(lMade->select);
    EXPECT_EQ(lMade->localTimeSpan.mStop.Get(), KTime::kTicksPerSecond);
    EXPECT_EQ(lMade->referenceTimeSpan.mStop.Get(), KTime::kTicksPerSecond);
    const PqxFileNode &lRunTake = *lTakes[1];
    EXPECT_EQ(NumbersOf(lRunTake.Find("LocalTime")), (Numbers{double(Frame(10).Get()), double(Frame(20).Get())}));
    EXPECT_EQ(NumbersOf(lRunTake.Find("ReferenceTime")), lSecond);
    EXPECT_EQ(TextsOf(lRunTake.Find("Comments")), Texts{"fast"});
    // The span that was set by hand is kept and not replaced by the one-second default.
    EXPECT_EQ(mScene->GetTakeInfo("Run")->localTimeSpan.mStop.Get(), Frame(20).Get());
}

// The section and its Current field are written even when there is nothing to list; only the Take
// blocks are absent.
TEST_F(PqxWriter5Takes, OnlyTheDefaultStackWritesNoTake)
{
    ASSERT_TRUE(mScene->CreateAnimStack("Default"));
    const PqxFileTree lTree = WriteBody5(mScene);
    ASSERT_NE(lTree.Find("Takes/Current"), nullptr) << lTree.Print();
    EXPECT_TRUE(TakesOf(lTree).empty());
}

TEST_F(PqxWriter5Takes, EveryObjectHasABlockAndAnimatedOnesCarryTheirCurves)
{
    ASSERT_TRUE(mScene->CreateAnimStack("Take 1"));
    KPqxNode *lMoving = PqxSceneAddNode(*mScene, nullptr, "moving");
    PqxSceneAddNode(*mScene, lMoving, "still");
    KPqxAnimCurve *lCurve = lMoving->LclTranslation.GetCurve(LayerOf("Take 1"), "Lcl Translation", "X", true);
    ASSERT_NE(lCurve, nullptr);
    lCurve->AddKey(Frame(0), KPqxAnimCurveKey(Frame(0), 1.0f));
    // The last key sits at frame 15, so the curves span half a second, which tells their span from
    // the one-second default.
    lCurve->AddKey(Frame(15), KPqxAnimCurveKey(Frame(15), 4.0f));
    KPqxFileTexture::Create(mScene, "wood");
    KPqxSurfaceLambert::Create(mScene, "paint");
    // Both passes write the same scene, so the text pass also shows that the binary write left the
    // names, curves and spans as they were.
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        const PqxFileTree lTree = WriteBody5(mScene, lBinary);
        const std::vector<const PqxFileNode *> lTakes = TakesOf(lTree);
        ASSERT_EQ(lTakes.size(), 1u);
        const PqxFileNode &lTake = *lTakes[0];
        Texts lModels;
        for (const PqxFileNode *lModel : lTake.Children("Model")) {
            lModels.push_back(lModel->mValues.at(0).AsText());
            EXPECT_EQ(NumbersOf(lModel->Find("Version")), Numbers{1.1});
        }
        EXPECT_EQ(lModels, (Texts{"Model::moving", "Model::still"}));
        EXPECT_EQ(lTake.Find("Model[0]/Channel")->mValues.at(0).AsText(), "T") << lTree.Print();
        EXPECT_EQ(lTake.Find("Model[1]/Channel"), nullptr) << "no curve, no channel";
        // The outer channel "T" holds a channel for the axis, and the key fields sit in that inner
        // one.
        EXPECT_EQ(NumbersOf(lTake.Find("Model[0]/Channel/Channel/KeyVer")), Numbers{4004});
        EXPECT_EQ(TextsOf(lTake.Find("Texture")), Texts{"Texture::wood"});
        EXPECT_EQ(TextsOf(lTake.Find("Material")), Texts{"Material::paint"});
        EXPECT_EQ(NumbersOf(lTake.Find("LocalTime")), (Numbers{0, double(Frame(15).Get())}))
            << "the span of the curves";
        if (lBinary) {
            EXPECT_EQ(mBodyBytes.find("animation section"), std::string::npos) << "no comments in binary files";
        } else {
            EXPECT_TRUE(InTextOrder({";Takes and animation section\n", ";" + std::string(52, '-') + "\n", "Takes:",
                                     ";Models animation", ";Textures animation", ";Materials animation"}))
                << mBodyText;
        }
    }
}

// The file holds the values times 100, so keys of 10 and 20 appear as 1000 and 2000, while the
// curve in the scene must read 10 and 20 again once the write is over.
TEST_F(PqxWriter5Takes, AMaterialsShininessIsStoredScaledAndStaysAsItWas)
{
    ASSERT_TRUE(mScene->CreateAnimStack("Take 1"));
    KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(mScene, "gloss");
    KPqxProperty lShininess = KPqxProperty::CreateOnObject(lMaterial, DTNumber, "Shininess");
    lShininess.ModifyFlag(KPqxProperty::eAnimatable, true);
    KPqxAnimCurve *lCurve = lShininess.GetCurve<KPqxAnimCurve>(LayerOf("Take 1"), true);
    ASSERT_NE(lCurve, nullptr);
    lCurve->AddKey(Frame(0), KPqxAnimCurveKey(Frame(0), 10.0f));
    lCurve->AddKey(Frame(10), KPqxAnimCurveKey(Frame(10), 20.0f));
    WriteBody5(mScene, false);
    const size_t lMaterials = mBodyText.find("Material: \"Material::gloss\"");
    ASSERT_NE(lMaterials, std::string::npos) << mBodyText;
    // Cutting the text at the material's block keeps numbers that stand earlier in the file from
    // satisfying the searches.
    const std::string lBlock = mBodyText.substr(lMaterials);
    EXPECT_NE(lBlock.find("1000"), std::string::npos) << lBlock;
    EXPECT_NE(lBlock.find("2000"), std::string::npos) << lBlock;
    ASSERT_EQ(lCurve->GetKeyCount(), 2);
    EXPECT_EQ(lCurve->GetKeyValue(0), 10.0f) << "the scene's curve keeps its keys";
    EXPECT_EQ(lCurve->GetKeyValue(1), 20.0f);
}

// The node that carries the switcher is listed twice, once ahead of the others and once at its
// usual place, so two nodes give three Model blocks.
TEST_F(PqxWriter5Takes, TheCameraSwitchersNodeLeadsTheModels)
{
    ASSERT_TRUE(mScene->CreateAnimStack("Take 1"));
    PqxSceneAddNode(*mScene, nullptr, "first");
    KPqxCameraSwitcher *lSwitcher = KPqxCameraSwitcher::Create(mScene, "switcher");
    PqxSceneAddNode(*mScene, nullptr, "switching")->SetNodeAttribute(lSwitcher);
    // The node's attribute and the global settings have to name the same switcher; the settings
    // tell which one the scene uses.
    mScene->GetGlobalCameraSettings()->SetCameraSwitcher(lSwitcher);
    const PqxFileTree lTree = WriteBody5(mScene);
    const std::vector<const PqxFileNode *> lTakes = TakesOf(lTree);
    ASSERT_EQ(lTakes.size(), 1u);
    Texts lModels;
    for (const PqxFileNode *lModel : lTakes[0]->Children("Model"))
        lModels.push_back(lModel->mValues.at(0).AsText());
    EXPECT_EQ(lModels, (Texts{"Model::switching", "Model::first", "Model::switching"}));
}

} // namespace pqxsdk_2012_0::test::writer5_takes
