// The version-6 and version-5 Objects sections: records by full name in the name map, the
// rows where these readers differ from the newer one, and the types they ignore.
#include "ObjectsFixture.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxMaterials.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVideo.h"
#include "system/KPqxUserNotification.h"

namespace pqxsdk_2012_0::test {
namespace {

class PqxObjects6 : public ObjectsFixture
{
protected:
    PqxObjects6()
        : ObjectsFixture(6100)
    {
    }
};

class PqxObjects5 : public ObjectsFixture
{
protected:
    PqxObjects5()
        : ObjectsFixture(5800)
    {
    }
};

KPqxObjectTypeEntries Entries(std::initializer_list<const char *> pNames)
{
    KPqxObjectTypeEntries lEntries;
    for (const char *lName : pNames)
        lEntries.push_back({lName, "", ""});
    return lEntries;
}

TEST_F(PqxObjects6, RecordsAreFoundByTheirFullName)
{
    Record("Model", {"Model::Known", "Null"}, {{"Visibility", 0.25}});
    Record("Model", {"Model::A", "Null"});
    Record("Material", {"Material::M", "Lambert"}, {{"DiffuseFactor", 0.5}});
    Record("Material", {"Material::M", "Phong"});
    Record("Video", {"Video::V", "Clip", "ReferenceTo", "R"});
    Record("Video", {"Video::W", "Clip", "ReferenceTo", "Nobody"});
    Record("NodeAttribute", {"NodeAttribute::Attr", "Null"});
    Record("PluginParameters", {"PluginParameters::Fx", "1.0"});
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        mManager->DestroyUserNotification();
        ASSERT_NE(mManager->CreateUserNotification("", "import"), nullptr);
        auto lReader = Open<KPqxReaderNative6>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxVideo *lClip = KPqxVideo::Create(mManager, "clip");
        lClip->FrameRate.Set(12.0);
        lReader->mObjectNameMap.Insert("Video::Clip", lClip);
        KPqxDocumentReferenceMap lReferences;
        lReferences.AddReference(false, "R", "Video::Clip", "", "");
        const int lObjects = mManager->GetObjectCount();
        KPqxObjectTypeEntries lTypes = Entries({"Video", "Model", "Material", "NodeAttribute", "PluginParameters"});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, &lReferences));

        KPqxNameMap &lMap = lReader->mObjectNameMap;
        KPqxNode *lNode = KPqxCast<KPqxNode>(lMap.Find("Model::A"));
        ASSERT_NE(lNode, nullptr);
        EXPECT_STREQ(lNode->GetName(), "A");
        EXPECT_EQ(lReader->mObjectTable.Find("A"), lNode);
        EXPECT_DOUBLE_EQ(Number(lMap.Find("Model::Known"), "Visibility"), 0.25);
        // The second "Material::M" made nothing.
        auto *lMaterial = KPqxCast<KPqxSurfaceLambert>(lMap.Find("Material::M"));
        ASSERT_NE(lMaterial, nullptr);
        EXPECT_FALSE(KPqxCast<KPqxSurfacePhong>(lMaterial));
        EXPECT_DOUBLE_EQ(Number(lMaterial, "DiffuseFactor"), 0.5);
        // A reference's object is found through the name map and cloned.
        EXPECT_DOUBLE_EQ(Number(lMap.Find("Video::V"), "FrameRate"), 12.0);
        EXPECT_NE(lMap.Find("Video::V"), lClip);
        EXPECT_NE(Number(lMap.Find("Video::W"), "FrameRate"), 12.0);
        EXPECT_NE(lMap.Find("NodeAttribute::Attr"), nullptr);
        EXPECT_EQ(lMap.Find("PluginParameters::Fx"), nullptr);
        EXPECT_EQ(mManager->GetUserNotification()->GetDetailCount(6), 1) << "the handler heard of Fx 1.0";
        // The clip, two models, one material, two videos and the attribute.
        EXPECT_EQ(lMap.size(), 7u);
        for (const auto &[lFullName, lObject] : lMap) {
            if (lObject != lClip) {
                EXPECT_TRUE(lScene->GetRootProperty().IsConnectedSrcObject(lObject)) << lFullName;
            }
        }
        // Records are read in the list's order: the videos before the models.
        std::vector<std::string> lOrder;
        for (int i = lObjects; i < mManager->GetObjectCount(); ++i)
            if (KPqxCast<KPqxVideo>(mManager->GetObject(i)) || KPqxCast<KPqxNode>(mManager->GetObject(i)))
                lOrder.emplace_back(mManager->GetObject(i)->GetName());
        EXPECT_EQ(lOrder, (std::vector<std::string>{"V", "W", "Known", "A"}));
        lMap.clear();
    }
}

TEST_F(PqxObjects6, SceneOnlyRowsAndTheirRegistration)
{
    Record("Pose", {"Pose::BP", "BindPose"});
    // A character pose is kept with the scene it poses.
    Record("Pose", {"Pose::CP", "CharacterPose"}).Field("PoseScene").Field("Model").String("Model::Hip");
    Record("Constraint", {"Constraint::Ch", "Character"});
    Record("Deformer", {"Deformer::S", "Skin"});
    Record("Container", {"Container::K", ""});
    Record("AnimationStack", {"AnimStack::Take", ""});
    Record("AnimationLayer", {"AnimLayer::Base", ""});
    Record("SceneInfo", {"SceneInfo::GlobalInfo", "UserData"});
    Record("Foo", {"Foo::F", "Bar"}, {{"Extra", 6.0}});
    const KPqxObjectTypeEntries cTypes = Entries({"Pose", "Constraint", "Deformer", "Container", "AnimationStack",
                                                  "AnimationLayer", "SceneInfo", "Foo"});
    for (const bool lScene : {true, false}) {
        SCOPED_TRACE(lScene ? "scene" : "document");
        auto lReader = Open<KPqxReaderNative6>(true);
        KPqxDocument *lDocument = lScene ? KPqxScene::Create(mManager, "scene") : KPqxDocument::Create(mManager, "doc");
        KPqxObjectTypeEntries lTypes = cTypes;
        ASSERT_TRUE(lReader->ReadObjects(lDocument, lTypes, nullptr));
        KPqxNameMap &lMap = lReader->mObjectNameMap;
        const KPqxProperty &lRoot = lDocument->GetRootProperty();

        EXPECT_EQ(lMap.Find("Pose::BP"), nullptr);
        EXPECT_EQ(lMap.Find("Pose::CP"), nullptr);
        EXPECT_EQ(KPqxCast<KPqxSkin>(lMap.Find("Deformer::S")) != nullptr, lScene);
        if (lScene) {
            auto *lSceneDocument = static_cast<KPqxScene *>(lDocument);
            EXPECT_EQ(lRoot.GetSrcObjectCount<KPqxPose>(), 1);
            EXPECT_TRUE(lRoot.GetSrcObject<KPqxPose>()->IsBindPose());
            EXPECT_EQ(lSceneDocument->GetCharacterPoseCount(), 1);
            ASSERT_EQ(lSceneDocument->GetCharacterCount(), 1);
            EXPECT_EQ(lMap.Find("Constraint::Ch"), lSceneDocument->GetCharacter(0));
        } else {
            EXPECT_EQ(lRoot.GetSrcObjectCount<KPqxPose>(), 0);
            // Constraints and containers outside a scene are objects of their record's class.
            ASSERT_NE(lMap.Find("Constraint::Ch"), nullptr);
            EXPECT_STREQ(lMap.Find("Constraint::Ch")->GetRuntimeClassId().GetName(),
                         lReader->FindOrRegisterObjectClass("Constraint", "Character", *mManager).GetName().Buffer());
        }
        ASSERT_NE(lMap.Find("Container::K"), nullptr);
        EXPECT_TRUE(lRoot.IsConnectedSrcObject(lMap.Find("Container::K")));
        // Animation stacks and layers are created in the document.
        for (const char *lFullName : {"AnimStack::Take", "AnimLayer::Base"}) {
            ASSERT_NE(lMap.Find(lFullName), nullptr) << lFullName;
            EXPECT_TRUE(lRoot.IsConnectedSrcObject(lMap.Find(lFullName)));
        }
        EXPECT_TRUE(KPqxCast<KPqxAnimStack>(lMap.Find("AnimStack::Take")));
        EXPECT_TRUE(KPqxCast<KPqxAnimLayer>(lMap.Find("AnimLayer::Base")));
        ASSERT_NE(lDocument->GetDocumentInfo(), nullptr);
        // The scene-information reader names the information object nothing.
        EXPECT_STREQ(lDocument->GetDocumentInfo()->GetName(), "");
        KPqxObject *lUnknown = lMap.Find("Foo::F");
        ASSERT_NE(lUnknown, nullptr);
        EXPECT_STREQ(lUnknown->GetRuntimeClassId().GetName(), "Foo_Bar");
        EXPECT_DOUBLE_EQ(Number(lUnknown, "Extra"), 6.0);
    }
}

TEST(PqxObjects6Model, EmptyModelSubTypeComesFromTheName)
{
    EXPECT_EQ(KPqxReaderNative6::GetModelKind("Camera Switcher", ""), "CameraSwitcher");
    EXPECT_EQ(KPqxReaderNative6::GetModelKind("Cube", ""), "Mesh");
    EXPECT_EQ(KPqxReaderNative6::GetModelKind("Camera Switcher", "Camera"), "Camera");
}

TEST_F(PqxObjects5, TheTableCreatesNewObjectsOnly)
{
    Record("Model", {"Model::A", ""});
    Record("Material", {"Material::M", ""});
    // The texture reader names the texture after its "TextureName" field.
    Record("Texture", {"Texture::T", ""}).Field("TextureName").String("Texture::T");
    Record("Constraint", {"Constraint::Aim", "Aim"});
    Record("Constraint", {"Constraint::Odd", "Bogus"});
    Record("Deformer", {"Deformer::B", "BlendShape"});
    Record("Foo", {"Foo::F", "Bar"});
    Record("Model", {"Model::NoBlock", ""}, {}, false);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative5>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        const int lObjects = mManager->GetObjectCount();
        KPqxObjectTypeEntries lTypes = Entries({"Texture", "Model", "Material", "Constraint", "Deformer", "Foo"});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes));
        KPqxNameMap &lMap = lReader->mObjectNameMap;
        EXPECT_EQ(lMap.size(), 4u);
        KPqxNode *lNode = KPqxCast<KPqxNode>(lMap.Find("Model::A"));
        ASSERT_NE(lNode, nullptr);
        EXPECT_EQ(lReader->mObjectTable.Find("A"), lNode);
        EXPECT_TRUE(KPqxCast<KPqxSurfacePhong>(lMap.Find("Material::M")));
        EXPECT_TRUE(KPqxCast<KPqxFileTexture>(lMap.Find("Texture::T")));
        EXPECT_TRUE(KPqxCast<KPqxConstraintAim>(lMap.Find("Constraint::Aim")));
        for (const auto &[lFullName, lObject] : lMap)
            EXPECT_TRUE(lScene->GetRootProperty().IsConnectedSrcObject(lObject)) << lFullName;
        // The types in the list's order, and nothing for the rest.
        std::vector<std::string> lCreated;
        for (int i = lObjects; i < mManager->GetObjectCount(); ++i)
            if (!KPqxCast<KPqxNodeAttribute>(mManager->GetObject(i)))
                lCreated.emplace_back(mManager->GetObject(i)->GetName());
        // The model's mesh keeps the unnamed blend-shape deformer every version-5 mesh gets.
        EXPECT_EQ(lCreated, (std::vector<std::string>{"T", "A", "", "M", "Aim"}));
        lMap.clear();
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
