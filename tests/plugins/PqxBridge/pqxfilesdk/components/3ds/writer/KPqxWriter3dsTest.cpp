// The 3DS writer's driver: file creation and its errors, the options, the file-wide settings,
// the short names, the master scale, the walk over surfaces and a failed save.
#include "Writer3dsFixture.h"

#include "3ds/writer/KPqxRenamer3ds.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocument.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNurb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqx_3ds_writer_driver_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Adds nothing to the fixture; the separate class gives these tests a suite name of their own,
// since gtest groups tests by fixture class.
class Pqx3dsWriterDriver : public Writer3dsFixture
{
};

// One writer goes through the whole sequence, so the order of the steps matters: no file, a file
// with refused documents, then a scene that is written.
TEST_F(Pqx3dsWriterDriver, FileCreateAndWriteReportTheirErrors)
{
    KPqxWriter3ds lWriter(*mManager, 9);
    EXPECT_FALSE(lWriter.IsFileOpen());
    // The folder "missing" is never created, so the file cannot be opened. The writer must stay
    // closed afterwards, which is why the Write that follows reports the same error.
    EXPECT_FALSE(lWriter.FileCreate((mFolder / "missing" / "x.3ds").string().c_str()));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eFileNotOpened);
    EXPECT_STREQ(lWriter.GetLastErrorString(), "File not opened");
    EXPECT_FALSE(lWriter.IsFileOpen());
    EXPECT_FALSE(lWriter.Write(mScene));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eFileNotOpened);

    ASSERT_TRUE(lWriter.FileCreate((mFolder / "x.3ds").string().c_str()));
    EXPECT_TRUE(lWriter.IsFileOpen());
    EXPECT_FALSE(lWriter.Write(nullptr));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
    // A document that is not a scene gets an error different from the one for a null document.
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "plain");
    EXPECT_FALSE(lWriter.Write(lDocument));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eUnsupportedDocumentType);
    lDocument->Destroy();
    // The refused documents left the file open for a scene.
    EXPECT_TRUE(lWriter.IsFileOpen());
    EXPECT_TRUE(lWriter.Write(mScene));
    // A successful Write closes the file itself. Calling FileClose after that must still return
    // true, which lets callers such as WriteSceneTo close without asking first.
    EXPECT_FALSE(lWriter.IsFileOpen());
    EXPECT_TRUE(lWriter.FileClose());
}

TEST_F(Pqx3dsWriterDriver, OptionsStartAsGivenAndAreReadAtEveryWrite)
{
    // This writer never writes, so its options are the ones set at construction, before settings
    // have been looked at.
    const KPqxWriter3ds lFresh(*mManager, 9);
    const KPqxWriter3ds::Options &lDefaults = lFresh.GetOptions();
    EXPECT_FALSE(lDefaults.mTexuvbyPoly);
    EXPECT_FALSE(lDefaults.mReferenceNode);
    EXPECT_TRUE(lDefaults.mTexture && lDefaults.mMaterial && lDefaults.mAnimation && lDefaults.mMesh &&
                lDefaults.mLight && lDefaults.mCamera && lDefaults.mAmbientLight && lDefaults.mRescaling);

    // Pairs the name of a setting with the field it must reach, so that one loop can set the
    // options and another can check them.
    struct OptionCase
    {
        const char *mName;
        bool KPqxWriter3ds::Options::*mField;
    };
    const OptionCase lCases[] = {
        {"Texture", &KPqxWriter3ds::Options::mTexture},
        {"Material", &KPqxWriter3ds::Options::mMaterial},
        {"Animation", &KPqxWriter3ds::Options::mAnimation},
        {"Mesh", &KPqxWriter3ds::Options::mMesh},
        {"Light", &KPqxWriter3ds::Options::mLight},
        {"Camera", &KPqxWriter3ds::Options::mCamera},
        {"AmbientLight", &KPqxWriter3ds::Options::mAmbientLight},
        {"ReferenceNode", &KPqxWriter3ds::Options::mReferenceNode},
        {"Rescaling", &KPqxWriter3ds::Options::mRescaling},
        {"TexuvbyPoly", &KPqxWriter3ds::Options::mTexuvbyPoly},
    };
    // Both values are tried because some options start on and others off; with a single value, an
    // option that was never read could pass by its default.
    for (const bool lValue : {false, true}) {
        for (const OptionCase &lCase : lCases)
            SetOption(lCase.mName, lValue);
        // The writer is new in each pass and its options are compared after Write, which is the
        // call that takes them from the settings.
        KPqxWriter3ds lWriter(*mManager, 9);
        lWriter.SetIOSettings(mSettings);
        ASSERT_TRUE(lWriter.FileCreate((mFolder / "o.3ds").string().c_str()));
        ASSERT_TRUE(lWriter.Write(mScene));
        for (const OptionCase &lCase : lCases)
            EXPECT_EQ(lWriter.GetOptions().*lCase.mField, lValue) << lCase.mName;
    }
    // Options missing from the settings count as on.
    KPqxWriter3ds lUnset(*mManager, 9);
    // This writer gets no settings at all. The two options checked are the ones that start false
    // on a new writer, so finding them true shows that Write changed them.
    ASSERT_TRUE(lUnset.FileCreate((mFolder / "u.3ds").string().c_str()));
    ASSERT_TRUE(lUnset.Write(mScene));
    EXPECT_TRUE(lUnset.GetOptions().mTexuvbyPoly && lUnset.GetOptions().mReferenceNode);
}

TEST_F(Pqx3dsWriterDriver, EmptySceneHoldsOnlyTheSettings)
{
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Loaded3dsFile lFile;
    Load(lFile);
    EXPECT_TRUE(lFile.mMeshes.empty());
    // The counts are unsigned, so the sum is zero when none of the four kinds has a record.
    EXPECT_EQ(lFile.mMaterials + lFile.mOmniLights + lFile.mSpotlights + lFile.mCameras, 0u);
    ASSERT_NE(lFile.mMeshSettings, nullptr);
    EXPECT_EQ(lFile.mMeshSettings->mShadowMapSize, 500);
    EXPECT_FLOAT_EQ(lFile.mMeshSettings->mRayBias, 3.0f);
    EXPECT_FLOAT_EQ(lFile.mMeshSettings->mShadowFilter, 3.0f);
    EXPECT_FLOAT_EQ(lFile.mMeshSettings->mShadowBias, 1.0f);
    EXPECT_FLOAT_EQ(lFile.mMeshSettings->mMasterScale, float(1.0 / 2.54));
    ASSERT_NE(lFile.mKfSettings, nullptr);
    // No keys: 100 frames.
    EXPECT_EQ(lFile.mKfSettings->mAnimLength, 100);
    EXPECT_TRUE(mWarnings.empty()) << mWarnings;
}

TEST_F(Pqx3dsWriterDriver, AnimationLengthIsTheLastKeyFrameAndAmbientFollowsItsOption)
{
    // A key at 2 s in the active stack: 60 frames at the global 30 frames a second.
    KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, "take");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, "base");
    ASSERT_TRUE(lStack->AddMember(lLayer));
    // The active stack is chosen by name, so this string has to match the name given to the stack
    // above.
    mScene->ActiveAnimStackName.Set("take");
    KPqxNode *lNode = AddQuad("moved");
    KPqxAnimCurve *lCurve = lNode->LclTranslation.GetCurve(lLayer, "Lcl Translation", "X", true);
    ASSERT_NE(lCurve, nullptr);
    lCurve->BeginKeyModify();
    lCurve->SetKeyValue(lCurve->AddKeyAtTime(KTime(0)), 5.0f);
    KTime lStop;
    lStop.SetSeconds(2.0);
    lCurve->SetKeyValue(lCurve->AddKeyAtTime(lStop), 7.0f);
    lCurve->EndKeyModify();
    mScene->GetGlobalSettings()->SetAmbientColor(KPqxColor(0.25, 0.5, 0.75));

    // The same scene is written twice and just the ambient option changes. The colour must go from
    // the scene's own to black, while the length of 60 frames stays as it is.
    for (const bool lAmbient : {true, false}) {
        SetOption("AmbientLight", lAmbient);
        ASSERT_TRUE(WriteScene()) << mErrorText;
        Loaded3dsFile lFile;
        Load(lFile);
        EXPECT_EQ(lFile.mKfSettings->mAnimLength, 60);
        const Tk3dsColor lColor = lFile.mMeshSettings->mAmbientLight;
        EXPECT_FLOAT_EQ(lColor.mRed, lAmbient ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ(lColor.mBlue, lAmbient ? 0.75f : 0.0f);
        // The curve's value at time 0 moves the node: x + 5.
        ASSERT_EQ(lFile.mMeshes.size(), 1u);
        // Entry 9 holds the x of the node's position. The vertices are stored already moved: the
        // quad's second point at x = 1 becomes 1 + 5 = 6.
        EXPECT_FLOAT_EQ(lFile.mMeshes[0]->mMeshMatrix[9], 5.0f);
        EXPECT_FLOAT_EQ(lFile.mMeshes[0]->mVertices[1].mX, 6.0f);
    }
}

// A plain TEST, since the renamer needs neither a scene nor a scratch folder.
TEST(Pqx3dsWriterNames, MakeUniqueFitsTheFieldAndNeverRepeats)
{
    struct NameCase
    {
        std::vector<std::string> mNames;
        int mLimit;
        std::vector<std::string> mExpected;
    };
    // Expected results by rule: a name is cut to the limit, and on a clash the count is appended
    // to a stem that leaves room for it. With limit 10 the second "abcdefghijklm" keeps seven
    // characters and becomes "abcdefg1"; with limit 15 twelve are kept, giving "materialname1".
    // The prefix up to the first "::" is dropped, so "a::b::c" becomes "b::c".
    const NameCase lCases[] = {
        {{"box", "box", "box"}, 10, {"box", "box1", "box2"}},
        {{"abcdefghijklm", "abcdefghijklm"}, 10, {"abcdefghij", "abcdefg1"}},
        {{"abcdefghij", "abcdefghij"}, 10, {"abcdefghij", "abcdefg1"}},
        {{"ns::name", "a::b::c"}, 10, {"name", "b::c"}},
        // A numbered result that is taken already moves on to the next count.
        {{"box1", "box", "box"}, 10, {"box1", "box", "box2"}},
        {{"materialnamelong", "materialnamelong"}, 15, {"materialnamelon", "materialname1"}},
    };
    for (const NameCase &lCase : lCases) {
        // A new renamer for each case, because it remembers the names it has handed out and would
        // count earlier cases as clashes.
        KPqxRenamer3ds lRenamer;
        for (size_t i = 0; i < lCase.mNames.size(); ++i) {
            std::string lName = lCase.mNames[i];
            // MakeUnique changes the string in place and returns whether it had to add a number.
            const bool lNumbered = lRenamer.MakeUnique(lName, lCase.mLimit);
            EXPECT_EQ(lName, lCase.mExpected[i]) << lCase.mNames[i];
            EXPECT_LE(int(lName.size()), lCase.mLimit);
            // A number counts as added when the result has a digit and the input had none. This
            // holds for the table as long as names that clash contain no digits themselves; "box1"
            // is there to be taken, not to be numbered.
            EXPECT_EQ(lNumbered, lName.find_first_of("0123456789") != std::string::npos &&
                                     lCase.mNames[i].find_first_of("0123456789") == std::string::npos)
                << lName;
        }
    }
    // Hundreds of clashes still fit; the renamer's clone starts empty.
    KPqxRenamer3ds lRenamer;
    std::string lLast;
    // The first pass leaves the name as it is and pass i adds the count i, so the last one, 1199,
    // gives six letters and four digits: "abcdef1199", exactly ten characters. The string is set
    // again in each pass because MakeUnique overwrites it.
    for (int i = 0; i < 1200; ++i) {
        lLast = "abcdefghij";
        lRenamer.MakeUnique(lLast, 10);
        ASSERT_LE(lLast.size(), 10u);
    }
    EXPECT_EQ(lLast, "abcdef1199");
    KPqxRenamer *lClone = lRenamer.Clone();
    EXPECT_TRUE(lClone->GetEntries().empty());
    // The clone belongs to the caller and has to be deleted here.
    KPqxDelete(lClone);
}

TEST_F(Pqx3dsWriterDriver, NamesOfTheWrittenSceneAreShortenedTogether)
{
    KPqxNode *lFirst = AddQuad("box");
    AddQuad("box");
    AddQuad("abcdefghijklm");
    AddQuad("abcdefghijklm");
    KPqxSurfacePhong *lPaint = KPqxSurfacePhong::Create(mScene, "box");
    lFirst->AddMaterial(lPaint);
    // A second scene in the same manager, with a clashing node name and a material name of 17
    // characters. Neither may change, since names are shortened for the written scene alone.
    KPqxScene *lOther = KPqxScene::Create(mManager, "other");
    KPqxNode *lOtherNode = KPqxNode::Create(lOther, "box");
    lOther->GetRootNode()->AddChild(lOtherNode);
    KPqxSurfacePhong *lOtherPaint = KPqxSurfacePhong::Create(lOther, "abcdefghijklmnopq");

    ASSERT_TRUE(WriteScene()) << mErrorText;
    Loaded3dsFile lFile;
    Load(lFile);
    std::vector<std::string> lNames;
    for (const Tk3dsMesh *lMesh : lFile.mMeshes)
        lNames.emplace_back(lMesh->mName);
    EXPECT_EQ(lNames, (std::vector<std::string>{"box", "box1", "abcdefghij", "abcdefg1"}));
    // The material comes after the nodes and names its group.
    EXPECT_STREQ(lPaint->GetName(), "box2");
    ASSERT_EQ(lFile.mMeshes[0]->mMatGroupCount, 1);
    EXPECT_STREQ(lFile.mMeshes[0]->mMatGroups[0].mMaterialName, "box2");
    EXPECT_STREQ(lOtherNode->GetName(), "box");
    EXPECT_STREQ(lOtherPaint->GetName(), "abcdefghijklmnopq");
    lOther->Destroy();
}

// Of the four combinations, just rescaling without the scale root gives 1 / 2.54, about 0.3937.
// With the root, whose x scaling is 2.54, the result is 1 whether rescaling is on or off.
TEST_F(Pqx3dsWriterDriver, MasterScaleFollowsRescalingAndTheScaleRoot)
{
    struct ScaleCase
    {
        bool mRescaling;
        bool mScaleRoot;
        float mExpected;
    };
    KPqxNode *lRoot = KPqxNode::Create(mScene, "Pqx_Root");
    lRoot->LclScaling.Set(pqxDouble3{{2.54, 1.0, 1.0}});
    mScene->GetRootNode()->AddChild(lRoot);
    AddQuad("inside", lRoot);
    for (const ScaleCase &lCase : {ScaleCase{true, true, 1.0f}, ScaleCase{false, true, 1.0f},
                                   ScaleCase{true, false, float(1.0 / 2.54)}, ScaleCase{false, false, 1.0f}}) {
        SCOPED_TRACE(std::to_string(lCase.mRescaling) + std::to_string(lCase.mScaleRoot));
        // The root is recognised by its name: the same node with the same scaling stops counting
        // once it is called "plain". Setting the name in each pass switches the case without
        // building a new scene.
        lRoot->SetName(lCase.mScaleRoot ? "Pqx_Root" : "plain");
        SetOption("Rescaling", lCase.mRescaling);
        ASSERT_TRUE(WriteScene()) << mErrorText;
        Loaded3dsFile lFile;
        Load(lFile);
        EXPECT_FLOAT_EQ(lFile.mMeshSettings->mMasterScale, lCase.mExpected);
        // The quad hangs below the root and has to be written in all four cases, whatever the root
        // is called.
        EXPECT_EQ(lFile.mMeshes.size(), 1u);
    }
}

TEST_F(Pqx3dsWriterDriver, SurfacesAreTriangulatedAndWrittenWithoutTextureData)
{
    KPqxNurb *lNurb = KPqxNurb::Create(mScene, "sheet");
    // A bilinear sheet with open uniform knots (0, 0, 1, 1) both ways.
    lNurb->SetOrder(2, 2);
    lNurb->InitControlPoints(2, KPqxNurb::eOpen, 2, KPqxNurb::eOpen);
    // The control points run along x first: i = 3 gives (3 % 2, 3 / 2) = (1, 1). The integer
    // division is intended, and the fourth component is the weight 1.
    for (int i = 0; i < 4; ++i)
        lNurb->SetControlPointAt(KPqxVector4(double(i % 2), double(i / 2), 0.0, 1.0), i);
    // Both knot vectors get the same values in one assignment: 0 for k = 0 and 1, then 1 for k = 2
    // and 3.
    for (int k = 0; k < 4; ++k)
        lNurb->GetUKnotVector()[k] = lNurb->GetVKnotVector()[k] = k < 2 ? 0.0 : 1.0;
    lNurb->SetStep(2, 2);
    KPqxNode *lSheet = KPqxNode::Create(mScene, "sheet");
    lSheet->SetNodeAttribute(lNurb);
    mScene->GetRootNode()->AddChild(lSheet);
    KPqxNode *lQuad = AddQuad("after");
    // This quad has UVs and a diffuse texture while the sheet has neither, so the two show side by
    // side that texture coordinates are kept for the one and stay zero for the other.
    KPqxMesh &lMesh = *lQuad->GetMesh();
    SetUVs(lMesh, KPqxLayerElement::eBY_VERTICE, {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}});
    lMesh.AddTexture(KPqxFileTexture::Create(mScene, "wood"), 0, KPqxLayerElement::eDIFFUSE_TEXTURES);

    ASSERT_TRUE(WriteScene()) << mErrorText;
    // The caller's scene keeps the triangulated sheet.
    ASSERT_NE(lSheet->GetMesh(), nullptr);
    Loaded3dsFile lFile;
    Load(lFile);
    const Tk3dsMesh *lWrittenSheet = lFile.Mesh("sheet");
    const Tk3dsMesh *lWrittenQuad = lFile.Mesh("after");
    ASSERT_TRUE(lWrittenSheet && lWrittenQuad);
    EXPECT_GT(lWrittenSheet->mFaceCount, 0);
    // Passes as well when the sheet has no texture vertices; if there are some, they must be zero.
    for (int i = 0; i < lWrittenSheet->mTexVertCount; ++i)
        EXPECT_TRUE(lWrittenSheet->mTexVerts[i].mU == 0.0f && lWrittenSheet->mTexVerts[i].mV == 0.0f) << i;
    ASSERT_EQ(lWrittenQuad->mTexVertCount, 4);
    EXPECT_FLOAT_EQ(lWrittenQuad->mTexVerts[2].mU, 1.0f);
    EXPECT_FLOAT_EQ(lWrittenQuad->mTexVerts[2].mV, 1.0f);

    // Writing the scene again with meshes switched off must leave out the quad and the
    // triangulated sheet alike.
    SetOption("Mesh", false);
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Loaded3dsFile lNone;
    Load(lNone);
    EXPECT_TRUE(lNone.mMeshes.empty());
}

TEST_F(Pqx3dsWriterDriver, LightsCamerasAndTargetsGetNoRecordsOfTheirOwn)
{
    KPqxLight *lSun = KPqxLight::Create(mScene, "sun");
    // Makes the light directional, which is neither of the two kinds counted below, omni and spot.
    lSun->LightType.Set(1);
    KPqxNode *lSunNode = KPqxNode::Create(mScene, "sun");
    lSunNode->SetNodeAttribute(lSun);
    KPqxNode *lCameraNode = KPqxNode::Create(mScene, "eye");
    lCameraNode->SetNodeAttribute(KPqxCamera::Create(mScene, "eye"));
    KPqxNode *lTarget = KPqxNode::Create(mScene, "eyetarget");
    // The target is an ordinary node that the camera refers to. It is put below the root like the
    // others, so the walk over the scene comes across it.
    lCameraNode->SetTarget(lTarget);
    for (KPqxNode *lNode : {lSunNode, lCameraNode, lTarget})
        mScene->GetRootNode()->AddChild(lNode);
    // A mesh below the camera is still written.
    AddQuad("held", lCameraNode);
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Loaded3dsFile lFile;
    Load(lFile);
    // The camera gets its record; the directional light and the target get none of their own.
    EXPECT_EQ(lFile.mOmniLights + lFile.mSpotlights, 0u);
    EXPECT_EQ(lFile.mCameras, 1u);
    ASSERT_EQ(lFile.mMeshes.size(), 1u);
    EXPECT_STREQ(lFile.mMeshes[0]->mName, "held");
    // Keyframer nodes: the mesh's, and no dummy for the target.
    for (const Tk3dsObjectMotion *lNode : lFile.mObjectNodes)
        EXPECT_STRNE(lNode->mInstanceName, "eyetarget");
    ASSERT_EQ(lFile.mCameraNodes.size(), 1u);
    EXPECT_STREQ(lFile.mCameraNodes[0]->mName, "eye");
}

TEST_F(Pqx3dsWriterDriver, MeshTooLargeForTheFileIsLeftOutWithAWarning)
{
    // 70000 points exceed the limit of 65535 while there is just one face, so the vertex count
    // alone triggers the refusal. Three points are moved apart to give that face an area; the rest
    // stay at the origin.
    std::vector<KPqxVector4> lPoints(70000, KPqxVector4(0.0, 0.0, 0.0));
    lPoints[1] = KPqxVector4(1.0, 0.0, 0.0);
    lPoints[2] = KPqxVector4(0.0, 1.0, 0.0);
    AddMesh("huge", lPoints, {{0, 1, 2}});
    // Comes after the refused mesh and must still be written: a mesh that is too large costs a
    // warning, not the export.
    AddQuad("small");
    ASSERT_TRUE(WriteScene()) << mErrorText;
    // Compares the whole text, so a second warning, for instance one about the small mesh, would
    // fail the test.
    EXPECT_EQ(mWarnings, "Mesh huge has more than 65535 vertices or faces; it is not written.\n");
    Loaded3dsFile lFile;
    Load(lFile);
    ASSERT_EQ(lFile.mMeshes.size(), 1u);
    EXPECT_STREQ(lFile.mMeshes[0]->mName, "small");
}

TEST_F(Pqx3dsWriterDriver, FailedSaveReportsTheToolkitTextAndTheNextExportWorks)
{
    AddQuad("quad");
    // On Linux /dev/full can be opened but refuses data as if the disk were full. The failure
    // therefore comes from Write and not from FileCreate, and WriteSceneTo records the error text
    // only after Write.
    EXPECT_FALSE(WriteSceneTo("/dev/full"));
    EXPECT_EQ(mErrorCode, KPqxWriter::eUnidentifiedError);
    EXPECT_FALSE(mErrorText.empty());
    // The text has to be more specific than the general wording for this error code.
    EXPECT_NE(mErrorText, "Unidentified error");
    // An error left over from the failed save must not spoil the next one. This call also points
    // mPath at the new file, which is what Load reads.
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Loaded3dsFile lFile;
    Load(lFile);
    EXPECT_EQ(lFile.mMeshes.size(), 1u);
}

} // namespace pqx_3ds_writer_driver_test
