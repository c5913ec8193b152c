// The version-6 writer's "Model" objects and node attributes: inline attributes by kind, the
// "Model" option, content loading, attributes written as objects of their own, cameras and
// stereo cameras with their precomputed file.
#include "Writer6Fixture.h"

#include "core/objects/KPqxPeripheral.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxSubdiv.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_models {

namespace {

/// The object field of the type whose first value is the name.
const PqxFileNode *Models6Object(const PqxFileTree &pTree, const char *pType, const std::string &pName)
{
    // Searches the root directly, since Objects6 writes its lists without an "Objects" section
    // around them.
    for (const PqxFileNode *lObject : pTree.Root().Children(pType))
        if (!lObject->mValues.empty() && lObject->mValues[0].AsText() == pName)
            return lObject;
    return nullptr;
}

/// Counts the loads and releases of content; keeps content in memory.
class Models6CountingPeripheral : public KPqxPeripheral
{
public:
    // Returning false tells the caller that nothing was released, so the test only counts the
    // request.
    bool UnloadContentOf(KPqxObject *) override
    {
        ++mUnloads;
        return false;
    }
    // Reports success without loading, which is enough because the content was not dropped in the
    // first place.
    bool LoadContentOf(KPqxObject *) override
    {
        ++mLoads;
        return true;
    }
    int mLoads = 0;
    int mUnloads = 0;
};

} // namespace

// Fixture for tests that write just the models and the attribute objects of a scene into memory.
// Place6 and Triangle6 build the input, Objects6 writes it and returns the parsed tree, and the
// warnings stay in mWarnings6.
class PqxWriter6Models : public Writer6Fixture
{
protected:
    PqxWriter6Models()
        : mScene(NewScene())
    {
    }
    ~PqxWriter6Models() override { mScene->Destroy(); }

    /// A node under the root with the attribute as its default.
    KPqxNode *Place6(const char *pName, KPqxNodeAttribute *pAttribute)
    {
        KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, pName);
        // A null attribute leaves the node bare, which is how the "Empty" model is made.
        if (pAttribute)
            lNode->SetNodeAttribute(pAttribute);
        return lNode;
    }
    KPqxMesh *Triangle6(const char *pName)
    {
        // The points (0,0,0), (1,0,0) and (2,0,0) lie on one line. That is enough here, since the
        // tests look for the presence of "Vertices" and not for a shape. The mesh is in the scene
        // but on no node until the caller attaches it.
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, pName);
        lMesh->InitControlPoints(3);
        for (int i = 0; i < 3; ++i)
            lMesh->SetControlPointAt(KPqxVector4(i, 0, 0), i);
        lMesh->BeginPolygon();
        for (int i = 0; i < 3; ++i)
            lMesh->AddPolygon(i);
        lMesh->EndPolygon();
        return lMesh;
    }
    /// The scene's models and attribute objects written into a memory file, read back.
    PqxFileTree Objects6(bool pBinary = false, Pqx6TestWriter *pWriter = nullptr)
    {
        // A writer is made only when the caller brings none. With a caller's writer, pBinary must
        // agree with the mode that writer was made for, because it still decides how the memory
        // file is handled.
        const Owned<Pqx6TestWriter> lOwn = pWriter ? Owned<Pqx6TestWriter>() : NewWriter6(pBinary ? 1 : 0);
        Pqx6TestWriter &lWriter = pWriter ? *pWriter : *lOwn;
        // Models are written first and separate attribute objects second, both by the same writer.
        // An attribute can therefore turn up inside its model, as an object of its own, or not at
        // all, and the tests tell these cases apart.
        const PqxFileTree lTree = WriteInto6(lWriter, pBinary, [&] {
            lWriter.WriteObjectList(KPqxWriterPqx6::eSceneModels, mScene);
            lWriter.WriteObjectList(KPqxWriterPqx6::eNodeAttributeObjects, mScene);
        });
        lWriter.GetWarnings(mWarnings6);
        return lTree;
    }
    void SetOption6(const char *pName, bool pValue) { mSettings->SetBoolProp(KPqxPqx7Option(pName).BufferConst(), pValue); }

    KPqxScene *mScene;
    KString mWarnings6;
};

TEST_F(PqxWriter6Models, InlineAttributesAreWrittenInsideTheirModelByKind)
{
    Place6("Empty", nullptr);
    Place6("Body", Triangle6("body"));
    KPqxSkeleton *lBone = KPqxSkeleton::Create(mScene, "bone");
    lBone->SetSkeletonType(KPqxSkeleton::eEffector);
    Place6("Bone", lBone);
    // Switching the option off changes the mesh node alone: it loses its vertices and attribute
    // name and gets the flag "Null". The bare node and the bone are expected to look the same in
    // both passes.
    for (const bool lModels : {true, false}) {
        SCOPED_TRACE(lModels ? "models on" : "models off");
        SetOption6("Model", lModels);
        const PqxFileTree lTree = Objects6();
        EXPECT_EQ(Models6Object(lTree, "Model", "Model::Scene"), nullptr) << "the root is left out";
        const PqxFileNode *lEmpty = Models6Object(lTree, "Model", "Model::Empty");
        ASSERT_NE(lEmpty, nullptr) << lTree.Print();
        EXPECT_EQ(Pqx6FieldValues(lEmpty->Find("Version")), std::vector<double>{232});
        EXPECT_NE(lEmpty->Find("MultiLayer"), nullptr);
        EXPECT_NE(lEmpty->Find("MultiTake"), nullptr);
        EXPECT_NE(lEmpty->Find("Culling"), nullptr);
        EXPECT_EQ(Pqx6FieldTexts(lEmpty->Find("TypeFlags")), std::vector<std::string>{"Null"});
        EXPECT_EQ(lEmpty->Find("NodeAttributeName"), nullptr);

        const PqxFileNode *lBody = Models6Object(lTree, "Model", "Model::Body");
        ASSERT_NE(lBody, nullptr);
        EXPECT_EQ(lBody->Find("Vertices") != nullptr, lModels);
        EXPECT_EQ(Pqx6FieldTexts(lBody->Find("NodeAttributeName")),
                  lModels ? std::vector<std::string>{"Geometry::body"} : std::vector<std::string>{});
        EXPECT_EQ(Pqx6FieldTexts(lBody->Find("TypeFlags")),
                  lModels ? std::vector<std::string>{} : std::vector<std::string>{"Null"});

        const PqxFileNode *lBoneModel = Models6Object(lTree, "Model", "Model::Bone");
        ASSERT_NE(lBoneModel, nullptr);
        EXPECT_EQ(Pqx6FieldTexts(lBoneModel->Find("TypeFlags")), (std::vector<std::string>{"Null", "Skeleton", "Root"}));
        EXPECT_EQ(Pqx6FieldTexts(lBoneModel->Find("NodeAttributeName")), std::vector<std::string>{"NodeAttribute::bone"});
        // Adding the two counts and expecting 0 shows that no attribute was written a second time
        // as a separate object.
        EXPECT_EQ(lTree.Root().Count("Geometry") + lTree.Root().Count("NodeAttribute"), 0) << "all inline";
    }
}

TEST_F(PqxWriter6Models, ContentIsLoadedAndReleasedOncePerAttributeWritten)
{
    KPqxMesh *lMesh = Triangle6("body");
    Place6("Body", lMesh);
    KPqxMesh *lSkipped = Triangle6("skipped");
    Place6("Skipped", lSkipped);
    // With this flag set the mesh is expected to be left out of its model, so its content must not
    // be loaded either.
    lSkipped->SetObjectFlags(1, true);
    KPqxMesh *lHeld = Triangle6("held");
    Place6("Held", lHeld);
    Models6CountingPeripheral lPeripheral;
    // The peripheral is a local of this test, so it is detached again right after the write;
    // otherwise the scene would keep a pointer to a dead object when the fixture destroys it.
    mScene->SetPeripheral(&lPeripheral);
    // Two meshes are marked as not loaded while "held" stays loaded. The peripheral's unload
    // returns false, so the flag is cleared by hand to be sure of the starting state.
    for (KPqxObject *lReleased : std::initializer_list<KPqxObject *>{lMesh, lSkipped}) {
        lReleased->UnloadContent();
        lReleased->SetObjectFlags(KPqxObject::eContentLoaded, false);
    }
    // The UnloadContent calls above may have been counted already; from here on the counter shows
    // only what the writer asks for.
    lPeripheral.mUnloads = 0;
    const PqxFileTree lTree = Objects6();
    mScene->SetPeripheral(nullptr);
    EXPECT_EQ(lPeripheral.mLoads, 1) << "the mesh only: the skipped one is not written, the held one is loaded";
    // One release matches the one load: the writer gives back what it loaded itself and leaves
    // content that was loaded before.
    EXPECT_EQ(lPeripheral.mUnloads, 1);
    EXPECT_TRUE(lHeld->IsContentLoaded()) << "the caller's content stays";
    const PqxFileNode *lSkippedModel = Models6Object(lTree, "Model", "Model::Skipped");
    // The node still gets its model; just the parts that come from the attribute are missing.
    ASSERT_NE(lSkippedModel, nullptr) << lTree.Print();
    EXPECT_EQ(lSkippedModel->Find("NodeAttributeName"), nullptr);
    EXPECT_EQ(lSkippedModel->Find("TypeFlags"), nullptr);
    EXPECT_EQ(lSkippedModel->Find("Vertices"), nullptr);
}

TEST_F(PqxWriter6Models, DetachedAndSeparateAttributesAreObjectsOfTheirOwn)
{
    // Four cases share one scene: a curve on a node, a camera without a node, a subdivision with a
    // mesh beside it, and a node with two meshes. Place6 sets the first attribute as the default
    // and AddNodeAttribute puts another next to it.
    KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mScene, "path");
    lCurve->InitControlPoints(4, KPqxNurbsCurve::eOpen);
    Place6("Path", lCurve);
    KPqxCamera::Create(mScene, "loose");
    KPqxSubdiv *lSubdiv = KPqxSubdiv::Create(mScene, "smooth");
    KPqxNode *lSmooth = Place6("Smooth", lSubdiv);
    lSmooth->AddNodeAttribute(Triangle6("cage"));
    KPqxNode *lTwice = Place6("Twice", Triangle6("first"));
    lTwice->AddNodeAttribute(Triangle6("second"));
    const PqxFileTree lTree = Objects6();

    const PqxFileNode *lPath = Models6Object(lTree, "Model", "Model::Path");
    ASSERT_NE(lPath, nullptr) << lTree.Print();
    // The model keeps no trace of the curve, neither name nor points; both are expected in the
    // separate "Geometry" object instead.
    EXPECT_EQ(lPath->Find("NodeAttributeName"), nullptr);
    EXPECT_EQ(lPath->Find("Points"), nullptr);
    const PqxFileNode *lCurveObject = Models6Object(lTree, "Geometry", "Geometry::path");
    ASSERT_NE(lCurveObject, nullptr);
    EXPECT_NE(lCurveObject->Find("Points"), nullptr);
    EXPECT_EQ(Pqx6FieldTexts(lCurveObject->Find("NodeAttributeName")), std::vector<std::string>{"Geometry::path"});

    const PqxFileNode *lLoose = Models6Object(lTree, "NodeAttribute", "NodeAttribute::loose");
    ASSERT_NE(lLoose, nullptr);
    EXPECT_EQ(Pqx6FieldTexts(lLoose->Find("NodeAttributeName")), std::vector<std::string>{"NodeAttribute::loose"});
    EXPECT_EQ(lLoose->Find("TypeFlags"), nullptr) << "a camera without node has no fields";
    EXPECT_EQ(lLoose->Find("GeometryVersion"), nullptr);

    const PqxFileNode *lSmoothModel = Models6Object(lTree, "Model", "Model::Smooth");
    ASSERT_NE(lSmoothModel, nullptr);
    EXPECT_EQ(lSmoothModel->Find("NodeAttributeName"), nullptr);
    EXPECT_EQ(lSmoothModel->Find("Vertices"), nullptr);
    EXPECT_NE(Models6Object(lTree, "Geometry", "Geometry::smooth"), nullptr);
    const PqxFileNode *lCage = Models6Object(lTree, "Geometry", "Geometry::cage");
    ASSERT_NE(lCage, nullptr) << "an attribute beside a subdivision default is an object too";
    EXPECT_NE(lCage->Find("Vertices"), nullptr);

    // Unlike the cage beside the subdivision, a second mesh beside a default mesh is written
    // nowhere, and the warning checked below reports it.
    EXPECT_EQ(Models6Object(lTree, "Geometry", "Geometry::second"), nullptr);
    EXPECT_EQ(Pqx6FieldTexts(Models6Object(lTree, "Model", "Model::Twice")->Find("NodeAttributeName")),
              std::vector<std::string>{"Geometry::first"});
    // The whole text is compared, so this must be the sole warning. "Smooth" also has two
    // attributes, but both of them are written and it must not be reported.
    EXPECT_EQ(std::string(mWarnings6.BufferConst()),
              "Node Model::Twice has more than one node attribute; only its default attribute was written\n");
}

TEST_F(PqxWriter6Models, AnInstancedAttributeNamesItsReference)
{
    KPqxCamera *lSource = KPqxCamera::Create(mScene, "library");
    auto *lInstance = static_cast<KPqxCamera *>(lSource->Clone(1));
    // The rest of the test depends on the clone pointing back to its source, so this is asserted
    // before anything is written.
    ASSERT_EQ(lInstance->GetReferencedObject(), lSource);
    lInstance->SetName("view");
    Place6("View", lInstance);
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0);
    // The table entry pairs the source with the name "Lib|library". The writer is expected to put
    // that name into NodeAttributeRefTo as it stands, while NodeAttributeName still carries the
    // instance's own name.
    lWriter->mReferenceTable = KPqxNew<std::vector<KPqxWriterPqx6::ReferenceEntry>>();
    lWriter->mReferenceTable->push_back({lSource, "Lib|library"});
    // The prepared writer is passed in because a fresh one would not have this table. It was made
    // with mode 0, hence false for binary.
    const PqxFileTree lTree = Objects6(false, lWriter.get());
    const PqxFileNode *lView = Models6Object(lTree, "Model", "Model::View");
    ASSERT_NE(lView, nullptr) << lTree.Print();
    EXPECT_EQ(Pqx6FieldTexts(lView->Find("NodeAttributeRefTo")), std::vector<std::string>{"Lib|library"});
    EXPECT_EQ(Pqx6FieldTexts(lView->Find("NodeAttributeName")), std::vector<std::string>{"NodeAttribute::view"});
}

TEST_F(PqxWriter6Models, CamerasWriteTheirStoredFieldsAndStereoCamerasEmbedOnlyRegularFilesInBinary)
{
    KPqxCamera *lCamera = KPqxCamera::Create(mScene, "persp");
    const pqxDouble3 lPosition{{1, 2, 3}};
    lCamera->Position.Set(&lPosition, ePqxDouble3);
    const double lZoom = 2.5;
    lCamera->OrthoZoom.Set(&lZoom, ePqxDouble);
    // The node is moved by 100 in x so that a writer adding the node's position would give 101, 2,
    // 3 instead of the stored 1, 2, 3.
    Place6("Persp", lCamera)->LclTranslation.Set(pqxDouble3{{100, 0, 0}});
    const PqxFileTree lTree = Objects6();
    const PqxFileNode *lPersp = Models6Object(lTree, "Model", "Model::Persp");
    ASSERT_NE(lPersp, nullptr) << lTree.Print();
    EXPECT_EQ(Pqx6FieldValues(lPersp->Find("GeometryVersion")), std::vector<double>{124});
    EXPECT_EQ(Pqx6FieldValues(lPersp->Find("Position")), (std::vector<double>{1, 2, 3})) << "as stored";
    EXPECT_EQ(Pqx6FieldValues(lPersp->Find("CameraOrthoZoom")), std::vector<double>{2.5});
    for (const char *lField : {"TypeFlags", "Up", "LookAt", "ShowInfoOnMoving", "ShowAudio", "AudioColor"})
        EXPECT_NE(lPersp->Find(lField), nullptr) << lField;

    // The folder holds the precomputed file and also serves as the path in the row that names a
    // folder instead of a file.
    const std::filesystem::path lFolder = Path("stereo");
    std::filesystem::create_directories(lFolder);
    const std::string lPrecomp = (lFolder / "precomp.bin").string();
    std::ofstream(lPrecomp, std::ios::binary) << "PRECOMPUTED";
    KPqxCameraStereo *lStereo = KPqxCameraStereo::Create(mScene, "rig");
    KPqxCamera *lLeft = KPqxCamera::Create(mScene, "left");
    KPqxCamera *lRight = KPqxCamera::Create(mScene, "right");
    // The left and right cameras have nodes of their own, yet the rig's model must also contain
    // both, which is why two GeometryVersion fields are expected in it.
    Place6("Left", lLeft);
    Place6("Right", lRight);
    lStereo->SetLeftCamera(lLeft);
    lStereo->SetRightCamera(lRight);
    Place6("Rig", lStereo);
    SetOption6("EMBEDDED", true);
    // mName and mRelative go into the stereo camera's two file name properties. mEmbedded tells
    // whether the file's bytes are expected, which is separate from whether the content field
    // exists.
    struct Row
    {
        const char *mCase;
        bool mBinary;
        std::string mName;
        std::string mRelative;
        bool mEmbedded;
    };
    // The second row puts a full path into the relative name, so the fallback does not depend on
    // the current folder. The text row has two valid names, which shows that the file mode alone
    // prevents embedding there.
    const Row cRows[] = {
        {"binary", true, lPrecomp, "", true},
        {"binary, falling back to the relative name", true, (lFolder / "missing.bin").string(), lPrecomp, true},
        {"binary, a folder", true, lFolder.string(), "", false},
        {"text", false, lPrecomp, lPrecomp, false},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Both names are set for each row because the same stereo camera is reused; a name left
        // from an earlier row could otherwise act as the fallback.
        lStereo->PrecompFileName.Set(KString(lRow.mName.c_str()));
        lStereo->RelativePrecompFileName.Set(KString(lRow.mRelative.c_str()));
        const PqxFileTree lRigTree = Objects6(lRow.mBinary);
        const PqxFileNode *lRig = Models6Object(lRigTree, "Model", "Model::Rig");
        ASSERT_NE(lRig, nullptr) << lRigTree.Print();
        EXPECT_EQ(Pqx6FieldValues(lRig->Find("Version[1]")), std::vector<double>{100}) << "after the model's";
        EXPECT_EQ(lRig->Count("GeometryVersion"), 2) << "its left and right cameras";
        const PqxFileNode *lContent = lRig->Find("PrecompFileContent");
        EXPECT_EQ(lContent != nullptr, lRow.mBinary) << "only a binary file embeds";
        // The field may be absent or have no value, as the text and folder rows allow, so both are
        // tested before the content is read.
        const bool lEmbedded = lContent && !lContent->mValues.empty() && lContent->mValues[0].mText == "PRECOMPUTED";
        EXPECT_EQ(lEmbedded, lRow.mEmbedded);
    }
}

} // namespace pqxsdk_2012_0::test::writer6_models
