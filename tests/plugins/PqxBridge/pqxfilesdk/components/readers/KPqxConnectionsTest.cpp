// The "Connections" section of the three native readers: record kinds, endpoints by id or by
// full name, properties by path or by single name, the repeat rules, the version-6 destination
// rule, and records that would make a node its own ancestor.
#include "ObjectsFixture.h"

#include "readers/KPqxConnectionRules.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0::test {
namespace {

/// How many times the property holds the object as a source.
int Holds(const KPqxProperty &pProperty, const KPqxObject *pObject)
{
    // Counts occurrences instead of stopping at the first, because the repeat rules differ: some
    // tests expect a record given twice to connect once, another expects two connections.
    int lCount = 0;
    for (int i = 0; i < pProperty.GetSrcObjectCount(); ++i)
        lCount += pProperty.GetSrcObject(i) == pObject;
    return lCount;
}

// A connection to an object as a whole is held by its root property, so this form counts there and
// ignores the object's other properties.
int Holds(KPqxObject *pDestination, const KPqxObject *pObject)
{
    return Holds(pDestination->GetRootProperty(), pObject);
}

class PqxConnections7 : public ObjectsFixture
{
protected:
    PqxConnections7()
        : ObjectsFixture(7100)
        , mConnections(&mFixture.Field("Connections"))
    {
    }

    // Starts a record with its kind; the caller appends the endpoints, source first and
    // destination second, with a property name right after the id it belongs to.
    PqxFixtureField &C(const char *pKind) { return mConnections->Field("C").String(pKind); }

    PqxFixtureField *mConnections;
};

TEST_F(PqxConnections7, KindsByIdResolveAndConnectOnce)
{
    // Id 0 is not registered with the reader below. It stands for the scene's root node, which
    // must hold node A once although the record comes twice.
    C("OO").Long(5).Long(0);
    C("OO").Long(5).Long(0);
    // The same repeat into a layered texture is kept: the texture with id 7 must be held twice by
    // the one with id 8.
    C("OO").Long(7).Long(8);
    C("OO").Long(7).Long(8);
    C("OP").Long(7).Long(9).String("DiffuseColor");
    C("PO").Long(6).String("Lcl Translation").Long(10);
    // The path "Group|Inner" leads from the compound on node C to the property inside it, so the
    // connection must end on "Inner" and not on "Group".
    C("PP").Long(6).String("Lcl Rotation").Long(10).String("Group|Inner");
    // The source of this kind is the document, so the record carries just the destination's id and
    // property. The scene itself becomes the source of "Visibility".
    C("EP").Long(10).String("Visibility");
    C("OD").Long(6).Long(5);
    // None of these three spellings is a kind. Node D, id 11, appears in no other record, so a
    // parent on it would mean that one of them had been accepted.
    C("oo").Long(11).Long(0);
    C("OOX").Long(11).Long(0);
    C("O").Long(11).Long(0);
    // Id 99 is never registered, and the two property names after it do not exist. These four
    // records must be dropped without a trace, which the source counts on C and on "DiffuseColor"
    // confirm.
    C("OO").Long(99).Long(0);
    C("PO").Long(99).String("Lcl Translation").Long(10);
    C("OP").Long(7).Long(9).String("NoSuchProperty");
    C("PP").Long(6).String("NoSuchProperty").Long(10).String("Visibility");
    // Loops: A below its own child B, and C below itself.
    C("OO").Long(5).Long(6);
    C("OO").Long(10).Long(10);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxNode *lA = KPqxNode::Create(mManager, "A");
        KPqxNode *lB = KPqxNode::Create(mManager, "B");
        KPqxNode *lC = KPqxNode::Create(mManager, "C");
        KPqxNode *lD = KPqxNode::Create(mManager, "D");
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, "T");
        KPqxLayeredTexture *lLayered = KPqxLayeredTexture::Create(mManager, "L");
        KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(mManager, "M");
        const KPqxProperty lGroup = KPqxProperty::Create(lC->GetRootProperty(), DTCompound, "Group");
        const KPqxProperty lInner = KPqxProperty::Create(lGroup, DTVector3D, "Inner");
        ASSERT_TRUE(lInner.IsValid());
        const std::pair<int64_t, KPqxObject *> cIds[] = {{5, lA},       {6, lB},        {7, lTexture}, {8, lLayered},
                                                         {9, lMaterial}, {10, lC},      {11, lD}};
        // Fills the id table directly, in place of reading the objects from the file. It has to
        // happen before ReadConnections, which looks the endpoints up there.
        for (const auto &[lId, lObject] : cIds)
            lReader->RegisterObjectId(lId, lObject);

        lReader->ReadConnections(lScene);

        KPqxNode *lRoot = lScene->GetRootNode();
        EXPECT_EQ(Holds(lRoot, lA), 1);
        EXPECT_EQ(Holds(lLayered, lTexture), 2);
        EXPECT_EQ(Holds(lMaterial->FindProperty("DiffuseColor"), lTexture), 1);
        EXPECT_TRUE(lC->GetRootProperty().IsConnectedSrcProperty(lB->FindProperty("Lcl Translation")));
        EXPECT_TRUE(lInner.IsConnectedSrcProperty(lB->FindProperty("Lcl Rotation")));
        EXPECT_EQ(Holds(lC->FindProperty("Visibility"), lScene), 1);
        EXPECT_EQ(lB->GetParent(), lA);
        EXPECT_EQ(lD->GetParent(), nullptr);
        EXPECT_EQ(lA->GetParent(), lRoot);
        EXPECT_EQ(Holds(lC, lC), 0);
        EXPECT_EQ(lC->GetRootProperty().GetSrcPropertyCount(), 1);
        EXPECT_EQ(lC->FindProperty("Visibility").GetSrcPropertyCount(), 0);
        EXPECT_EQ(Holds(lMaterial->FindProperty("DiffuseColor"), lTexture), 1);
    }
}

TEST_F(PqxConnections7, NoSectionOrNoBlockReadsNothing)
{
    auto lReader = Open<KPqxReaderNative7>(true);
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    // The fixture has added a "Connections" field that holds no record. That is a success with
    // nothing connected, not a failed read.
    EXPECT_TRUE(lReader->ReadConnections(lScene));
    EXPECT_EQ(lScene->GetRootNode()->GetChildCount(), 0);
}

class PqxConnections6 : public ObjectsFixture
{
protected:
    /// Fields added later to the fixture's root would move the records: a "Definitions" field
    /// (which makes a version-5 file one of the later layout) comes first.
    explicit PqxConnections6(int pVersion = 6100, bool pDefinitions = false)
        : ObjectsFixture(pVersion)
        , mConnections(AddConnections(pDefinitions))
    {
    }

    // Called while mConnections is still being initialised, so it may use the base's mFixture but
    // not Connect, which goes through that pointer.
    PqxFixtureField *AddConnections(bool pDefinitions)
    {
        if (pDefinitions)
            mFixture.Field("Definitions").Field("Version").Int(100);
        return &mFixture.Field("Connections");
    }

    // Records of these versions name their endpoints by full names such as "Model::N" instead of
    // ids; otherwise they are built like those of the version-7 fixture.
    PqxFixtureField &Connect(const char *pKind) { return mConnections->Field("Connect").String(pKind); }

    /// Objects of a small scene entered in the reader's name map under their full names.
    struct Scene
    {
        KPqxScene *mScene;
        KPqxNode *mMeshNode, *mCameraNode, *mLightNode, *mBare;
        KPqxMesh *mMesh;
        KPqxCamera *mCamera;
        KPqxLight *mLight;
        KPqxSkin *mSkin;
        KPqxFileTexture *mTexture, *mSecond;
        KPqxLayeredTexture *mLayered;
        KPqxSurfacePhong *mMaterial;
    };

    template <typename Reader>
    Scene MakeScene(Reader &pReader)
    {
        Scene s{};
        s.mScene = KPqxScene::Create(mManager, "scene");
        s.mMeshNode = KPqxNode::Create(mManager, "N");
        s.mCameraNode = KPqxNode::Create(mManager, "CN");
        s.mLightNode = KPqxNode::Create(mManager, "LN");
        s.mBare = KPqxNode::Create(mManager, "NN");
        s.mMesh = KPqxMesh::Create(mManager, "mesh");
        s.mCamera = KPqxCamera::Create(mManager, "camera");
        s.mLight = KPqxLight::Create(mManager, "light");
        // The attributes must be in place before the connections are read, because the destination
        // rule looks at what a node carries.
        s.mMeshNode->SetNodeAttribute(s.mMesh);
        s.mCameraNode->SetNodeAttribute(s.mCamera);
        s.mLightNode->SetNodeAttribute(s.mLight);
        s.mSkin = KPqxSkin::Create(mManager, "S");
        s.mTexture = KPqxFileTexture::Create(mManager, "T");
        s.mSecond = KPqxFileTexture::Create(mManager, "T2");
        s.mLayered = KPqxLayeredTexture::Create(mManager, "L");
        s.mMaterial = KPqxSurfacePhong::Create(mManager, "M");
        // The mesh, the camera and the light have no entry here. A record can reach them only by
        // way of their node's name, so finding a connection on one of them proves that the
        // destination was changed.
        const std::pair<const char *, KPqxObject *> cNames[] = {
            {"Model::N", s.mMeshNode}, {"Model::CN", s.mCameraNode}, {"Model::LN", s.mLightNode},
            {"Model::NN", s.mBare},    {"Deformer::S", s.mSkin},     {"Texture::T", s.mTexture},
            {"Texture::T2", s.mSecond}, {"LayeredTexture::L", s.mLayered}, {"Material::M", s.mMaterial}};
        for (const auto &[lName, lObject] : cNames)
            pReader.mObjectNameMap.Insert(lName, lObject);
        return s;
    }

    PqxFixtureField *mConnections;
};

TEST_F(PqxConnections6, NamesAndTheDestinationRule)
{
    // The skin is addressed to node N but must end on its mesh. The same skin sent to "Model::NN",
    // a node without an attribute, must end nowhere.
    Connect("OO").String("Deformer::S").String("Model::N");
    Connect("OO").String("Texture::T").String("Model::CN");
    Connect("OO").String("Deformer::S").String("Model::NN");
    Connect("OP").String("Texture::T").String("Model::CN").String("Background Texture");
    // Although a property is named, the texture must be held by the light object itself. The
    // material below shows the contrast: an unknown property there does not fall back to the
    // material.
    Connect("OP").String("Texture::T2").String("Model::LN").String("Foreground Texture");
    Connect("OP").String("Texture::T2").String("Material::M").String("DiffuseColor");
    Connect("OP").String("Texture::T2").String("Material::M").String("NoSuchProperty");
    Connect("EP").String("ignored").String("Model::N").String("Visibility");
    // Here the repeated record connects once, unlike the version-7 test, where a layered texture
    // holds the same texture twice.
    Connect("OO").String("Texture::T").String("LayeredTexture::L");
    Connect("OO").String("Texture::T").String("LayeredTexture::L");
    // "OD" puts NN below N, so the next record, N below NN, would make N its own ancestor and must
    // be dropped. N therefore ends without a parent.
    Connect("OD").String("Model::NN").String("Model::N");
    Connect("OO").String("Model::N").String("Model::NN");
    Connect("PP").String("Model::N").String("Lcl Rotation").String("Model::NN").String("Lcl Scaling");
    Connect("OO").String("Model::Missing").String("Model::N");
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative6>(lBinary);
        const Scene s = MakeScene(*lReader);

        lReader->ReadConnections(s.mScene);

        EXPECT_EQ(Holds(s.mMesh, s.mSkin), 1);
        EXPECT_EQ(Holds(s.mMeshNode, s.mSkin), 0);
        EXPECT_EQ(Holds(s.mCamera, s.mTexture), 1);
        EXPECT_EQ(Holds(s.mBare, s.mSkin), 0);
        EXPECT_EQ(Holds(s.mCamera->FindProperty("Background Texture"), s.mTexture), 1);
        EXPECT_EQ(Holds(s.mLight, s.mSecond), 1);
        EXPECT_EQ(Holds(s.mMaterial->FindProperty("DiffuseColor"), s.mSecond), 1);
        EXPECT_EQ(Holds(s.mMaterial, s.mSecond), 0);
        EXPECT_EQ(Holds(s.mMeshNode->FindProperty("Visibility"), s.mScene), 1);
        EXPECT_EQ(Holds(s.mLayered, s.mTexture), 1);
        EXPECT_EQ(s.mBare->GetParent(), s.mMeshNode);
        EXPECT_EQ(s.mMeshNode->GetParent(), nullptr);
        EXPECT_TRUE(s.mBare->FindProperty("Lcl Scaling").IsConnectedSrcProperty(s.mMeshNode->FindProperty("Lcl Rotation")));
    }
}

TEST(PqxConnectionsRetarget, OnlyNodesWithTheRightAttributeGiveWay)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxNode *lNode = KPqxNode::Create(lManager, "N");
    KPqxNode *lCameraNode = KPqxNode::Create(lManager, "C");
    KPqxCamera *lCamera = KPqxCamera::Create(lManager, "camera");
    lCameraNode->SetNodeAttribute(lCamera);
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(lManager, "T");
    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(lManager, "M");
    KPqxSkin *lSkin = KPqxSkin::Create(lManager, "S");
    struct Row
    {
        KPqxObject *mSource, *mDestination, *mResult;
    };
    // A skin takes the attribute of whatever node has one, even a camera, and gets null where
    // there is none. A texture moves to a camera but stays on a bare node, and a material is never
    // moved. A destination that is not a node stays as it is.
    const Row cRows[] = {
        {lTexture, lCameraNode, lCamera}, {lTexture, lNode, lNode},     {lSkin, lNode, nullptr},
        {lSkin, lCameraNode, lCamera},    {lMaterial, lCameraNode, lCameraNode}, {lTexture, lMaterial, lMaterial},
    };
    for (const Row &lRow : cRows) {
        // RetargetConnection changes the pointer it is given, so it works on a copy, and the row
        // keeps the first destination for the failure message.
        KPqxObject *lDestination = lRow.mDestination;
        KPqxReaderNative6::RetargetConnection(lRow.mSource, lDestination);
        EXPECT_EQ(lDestination, lRow.mResult) << lRow.mSource->GetName() << " -> " << lRow.mDestination->GetName();
    }
    lManager->Destroy();
}

class PqxConnections5 : public PqxConnections6
{
protected:
    PqxConnections5()
        : PqxConnections6(5800, true)
    {
    }
};

// The version-5 reader takes "OO", "OP" and "PO". The "PP", "OD" and "EP" records are there to be
// ignored, and the skin must stay on node N where version 6 would pass it to the mesh.
TEST_F(PqxConnections5, ThreeKindsSingleNamesNoDestinationRule)
{
    Connect("OO").String("Deformer::S").String("Model::N");
    Connect("OP").String("Texture::T").String("Material::M").String("DiffuseColor");
    Connect("PO").String("Model::N").String("Lcl Translation").String("Model::NN");
    Connect("PP").String("Model::N").String("Lcl Rotation").String("Model::NN").String("Lcl Scaling");
    Connect("OD").String("Model::NN").String("Model::CN");
    Connect("EP").String("ignored").String("Model::N").String("Visibility");
    // Version 6 would pass this texture on to the camera. Here it is expected neither on the node
    // nor on the camera.
    Connect("OP").String("Texture::T2").String("Model::CN").String("Background Texture");
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative5>(lBinary);
        // Settles the file's layout before anything is read. The three assertions then make sure
        // that the records lie inside one "Connections" section and not at the top level, since
        // otherwise the checks for absent connections could pass for the wrong reason.
        lReader->DetectPreVersion6Layout(false);
        ASSERT_FALSE(FileOf(*lReader)->IsBeforeVersion6());
        ASSERT_EQ(FileOf(*lReader)->FieldGetInstanceCount("Connections"), 1);
        ASSERT_EQ(FileOf(*lReader)->FieldGetInstanceCount("Connect"), 0);
        const Scene s = MakeScene(*lReader);

        lReader->ReadConnections(s.mScene);

        EXPECT_EQ(Holds(s.mMeshNode, s.mSkin), 1);
        EXPECT_EQ(Holds(s.mMesh, s.mSkin), 0);
        EXPECT_EQ(Holds(s.mMaterial->FindProperty("DiffuseColor"), s.mTexture), 1);
        EXPECT_TRUE(s.mBare->GetRootProperty().IsConnectedSrcProperty(s.mMeshNode->FindProperty("Lcl Translation")));
        EXPECT_EQ(s.mBare->FindProperty("Lcl Scaling").GetSrcPropertyCount(), 0);
        EXPECT_EQ(s.mBare->GetParent(), nullptr);
        EXPECT_EQ(Holds(s.mMeshNode->FindProperty("Visibility"), s.mScene), 0);
        // No texture rule: the camera node's own property takes the texture.
        EXPECT_EQ(Holds(s.mCameraNode->FindProperty("Background Texture"), s.mSecond), 0);
        EXPECT_EQ(Holds(s.mCamera->FindProperty("Background Texture"), s.mSecond), 0);
    }
}

TEST(PqxConnectionKinds, ExactTwoLetterKindsWithinTheFirst31Characters)
{
    using Kind = EPqxConnectionKind;
    // The comparison respects case and length: "oo", "OOX" and "O" are no kinds, and neither are
    // an empty or a null text.
    const std::pair<const char *, Kind> cRows[] = {
        {"OO", Kind::eObjectObject}, {"OD", Kind::eObjectDocument}, {"PO", Kind::ePropertyObject},
        {"OP", Kind::eObjectProperty}, {"PP", Kind::ePropertyProperty}, {"EP", Kind::eDocumentProperty},
        {"oo", Kind::eNone}, {"OOX", Kind::eNone}, {"O", Kind::eNone}, {"", Kind::eNone}, {nullptr, Kind::eNone},
    };
    for (const auto &[lText, lKind] : cRows)
        EXPECT_EQ(KPqxConnectionRules::KindOf(lText), lKind) << (lText ? lText : "null");
    // Makes 42 characters, "OO" and 40 spaces. Even cut to 31 characters it would still carry 29
    // spaces, so trailing blanks are not ignored and the result is eNone.
    std::string lLong = "OO";
    lLong.append(40, ' ');
    EXPECT_EQ(KPqxConnectionRules::KindOf(lLong.c_str()), Kind::eNone);
}

} // namespace
} // namespace pqxsdk_2012_0::test
