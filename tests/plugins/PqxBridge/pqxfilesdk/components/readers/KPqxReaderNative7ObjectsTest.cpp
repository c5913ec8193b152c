// The version-7 Objects section: the order the types are read in, the record headers with
// their reference and document parts, the registration in the id maps and the document, the
// rows of the dispatch, and cancelling through the progress record.
#include "ObjectsFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVideo.h"
#include "scene/KPqxNode.h"
#include "system/KPqxProgress.h"
#include "system/KPqxUserNotification.h"

namespace pqxsdk_2012_0::test {
namespace {

using PqxObjects7 = ObjectsFixture;
using PqxObjectsCancel = ObjectsFixture;

std::vector<std::string> Names(const std::vector<KString> &pTypes)
{
    std::vector<std::string> lNames;
    for (const KString &lType : pTypes)
        lNames.emplace_back(lType.BufferConst());
    return lNames;
}

/// The objects of the class in the manager's list, in creation order.
template <typename T>
std::vector<KPqxObject *> ObjectsOf(KPqxSdkManager &pManager)
{
    std::vector<KPqxObject *> lObjects;
    for (int i = 0; i < pManager.GetObjectCount(); ++i)
        if (KPqxCast<T>(pManager.GetObject(i)))
            lObjects.push_back(pManager.GetObject(i));
    return lObjects;
}

TEST(PqxObjects7Order, TypesReadFirstAndLastAreMoved)
{
    struct Row
    {
        std::vector<const char *> mIn;
        std::vector<std::string> mOut;
    };
    const Row cRows[] = {
        {{"Model", "Geometry", "NodeAttribute", "Constraint", "Material", "Folder", "Video", "Texture"},
         {"NodeAttribute", "Model", "Material", "Texture", "Video", "Geometry", "Constraint", "Folder"}},
        {{"Clip", "Folder", "TimelineX", "Constraint", "Pose", "TimelineXTrack", "ProceduralTexture"},
         {"ProceduralTexture", "Pose", "Constraint", "TimelineX", "TimelineXTrack", "Clip", "Folder"}},
        {{"Pose", "Deformer"}, {"Pose", "Deformer"}},
        {{}, {}},
    };
    for (const Row &lRow : cRows) {
        std::vector<KString> lTypes;
        for (const char *lName : lRow.mIn)
            lTypes.emplace_back(lName);
        KPqxReaderNative7::OrderObjectTypes(lTypes);
        EXPECT_EQ(Names(lTypes), lRow.mOut);
    }
}

TEST_F(PqxObjects7, AttributesAreCreatedBeforeNodesAndUnlistedTypesNotAtAll)
{
    Record("Model", {int64_t(1), "Model::A", "Null"});
    Record("Model", {int64_t(2), "Model::B", "Null"});
    Record("NodeAttribute", {int64_t(3), "NodeAttribute::A", "Null"});
    Record("NodeAttribute", {int64_t(4), "NodeAttribute::B", "Null"});
    Record("Video", {int64_t(5), "Video::V", "Clip"});
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        const int lFirst = mManager->GetObjectCount();
        std::vector<KString> lTypes = Types({"Model", "NodeAttribute"});
        EXPECT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
        // Every attribute record is read before every model record; the video is not listed.
        std::vector<std::string> lOrder;
        for (int i = lFirst; i < mManager->GetObjectCount(); ++i)
            if (lReader->GetData()->mIdsByObject.count(mManager->GetObject(i)))
                lOrder.emplace_back(mManager->GetObject(i)->GetName());
        EXPECT_EQ(lOrder, (std::vector<std::string>{"A", "B", "A", "B"}));
        EXPECT_TRUE(KPqxCast<KPqxNode>(lReader->GetObjectById(1)));
        EXPECT_FALSE(KPqxCast<KPqxNode>(lReader->GetObjectById(3)));
        EXPECT_EQ(lReader->GetObjectById(5), nullptr);
        EXPECT_EQ(lReader->GetData()->mObjectsById.size(), 4u);

        // A type listed again, also in another case, has its records read once.
        auto lAgain = Open<KPqxReaderNative7>(lBinary);
        const int lBefore = mManager->GetObjectCount();
        std::vector<KString> lRepeated = Types({"Model", "NodeAttribute", "model", "Model"});
        EXPECT_TRUE(lAgain->ReadObjects(lScene, lRepeated, nullptr));
        EXPECT_EQ(lAgain->GetData()->mObjectsById.size(), 4u);
        EXPECT_EQ(mManager->GetObjectCount() - lBefore, 4);
    }
}

TEST_F(PqxObjects7, HeadersNameReferenceAndPlaceTheObject)
{
    // Records of an unknown type clone whatever their reference names, so the class of the
    // result tells the referenced object: a video the reference holds, an implementation the
    // file holds (read first), the root node; without reference a new "Foo_Bar".
    Record("Implementation", {int64_t(40), "Implementation::Known", ""});
    KPqxVideo *lHeld = KPqxVideo::Create(mManager, "held");
    struct Row
    {
        const char *mLabel;
        std::vector<HeaderValue> mHeader; // after id, name and sub-type
        const char *mName;
        const char *mClass; // of the object
        bool mInOther;      // placed in document 9
    };
    const Row cRows[] = {
        {"plain", {}, "A", "Foo_Bar", false},
        {"prefix twice", {}, "Model::B", "Foo_Bar", false},
        {"held reference", {"ReferenceTo", "Held"}, "C", "KPqxVideo", false},
        {"reference by id", {"ReferenceTo", "ById"}, "D", "KPqxImplementation", false},
        {"reference to id 0", {"ReferenceTo", "Root"}, "E", "KPqxNode", false},
        {"unknown reference", {"ReferenceTo", "Nobody"}, "F", "Foo_Bar", false},
        {"reference name not in the table", {"ReferenceTo", "Absent"}, "G", "Foo_Bar", false},
        {"document", {"Doc", int64_t(9)}, "H", "Foo_Bar", true},
        {"document id not a document", {"Doc", int64_t(40)}, "I", "Foo_Bar", false},
        {"document 0", {"Doc", int64_t(0)}, "J", "Foo_Bar", false},
        {"both", {"ReferenceTo", "ById", "Doc", int64_t(9)}, "K", "KPqxImplementation", true},
    };
    int64_t lId = 100;
    for (const Row &lRow : cRows) {
        std::vector<HeaderValue> lHeader = {lId++, "", "Bar"};
        std::string lFullName = "Foo::";
        lFullName.append(lRow.mName);
        lHeader[1] = lFullName.c_str();
        lHeader.insert(lHeader.end(), lRow.mHeader.begin(), lRow.mHeader.end());
        Record("Foo", lHeader);
    }
    Record("Foo", {int64_t(999), "Foo::NoBlock", "Bar"}, {}, false);

    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxDocumentReferenceMap lReferences;
        lReferences.AddReference(true, "Held", "Video::held", "", "").object = lHeld;
        lReferences.AddReference(false, "ById", "Implementation::Known", "", "", 40);
        lReferences.AddReference(false, "Root", "Model::Scene", "", "", 0);
        lReferences.AddReference(false, "Nobody", "Model::X", "", "", 12345);
        // A document read before, that records can be placed in.
        KPqxDocument *lOther = KPqxDocument::Create(mManager, "other");
        lReader->RegisterObjectId(9, lOther);
        std::vector<KString> lTypes = Types({"Implementation", "Foo"});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, &lReferences));
        lId = 100;
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(lRow.mLabel);
            KPqxObject *lObject = lReader->GetObjectById(lId++);
            ASSERT_NE(lObject, nullptr);
            EXPECT_STREQ(lObject->GetName(), lRow.mName);
            EXPECT_STREQ(lObject->GetRuntimeClassId().GetName(), lRow.mClass);
            EXPECT_NE(lObject, lHeld);
            KPqxDocument *lExpected = lRow.mInOther ? lOther : static_cast<KPqxDocument *>(lScene);
            KPqxDocument *lUnexpected = lRow.mInOther ? static_cast<KPqxDocument *>(lScene) : lOther;
            EXPECT_TRUE(lExpected->GetRootProperty().IsConnectedSrcObject(lObject));
            EXPECT_FALSE(lUnexpected->GetRootProperty().IsConnectedSrcObject(lObject));
        }
        EXPECT_EQ(lReader->GetObjectById(999), nullptr);
        EXPECT_EQ(lReader->GetObjectById(0, lScene), lScene->GetRootNode());
        EXPECT_EQ(lReader->GetObjectById(0), nullptr);
    }
}

TEST_F(PqxObjects7, RegistrationFillsTheMapsAndConnectsOnce)
{
    Record("Model", {int64_t(1), "Model::A", "Null"}, {{"Visibility", 0.5}});
    Record("Material", {int64_t(7), "Material::M", "Phong"}, {{"SpecularFactor", 0.25}});
    Record("Material", {int64_t(7), "Material::Again", "Phong"});
    Record("Video", {int64_t(8), "Video::V", "Clip"});
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        const size_t lMaterials = ObjectsOf<KPqxSurfaceMaterial>(*mManager).size();
        std::vector<KString> lTypes = Types({"Model", "Material", "Video"});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
        KPqxReaderNative7Data &lData = *lReader->GetData();
        EXPECT_EQ(lData.mObjectsById.size(), 3u);
        for (const auto &[lId, lObject] : lData.mObjectsById) {
            EXPECT_EQ(lData.mIdsByObject.at(lObject), lId);
            EXPECT_TRUE(lScene->GetRootProperty().IsConnectedSrcObject(lObject));
        }
        KPqxNode *lNode = KPqxCast<KPqxNode>(lReader->GetObjectById(1));
        ASSERT_NE(lNode, nullptr);
        EXPECT_EQ(lData.mObjectTable.Find("A"), lNode);
        EXPECT_DOUBLE_EQ(Number(lNode, "Visibility"), 0.5);
        // The second material of id 7 made nothing.
        EXPECT_EQ(ObjectsOf<KPqxSurfaceMaterial>(*mManager).size(), lMaterials + 1);
        EXPECT_STREQ(lReader->GetObjectById(7)->GetName(), "M");
        EXPECT_DOUBLE_EQ(Number(lReader->GetObjectById(7), "SpecularFactor"), 0.25);

        // An object registered under a second id keeps its first one.
        lReader->RegisterObjectId(50, lNode);
        EXPECT_EQ(lData.mIdsByObject.at(lNode), 1);
        EXPECT_EQ(lReader->GetObjectById(50), lNode);
        lReader->RegisterObjectId(1, lScene);
        EXPECT_EQ(lReader->GetObjectById(1), lNode);
    }
}

TEST_F(PqxObjects7, DocumentThatIsNotASceneIgnoresDeformersAndPoses)
{
    Record("Deformer", {int64_t(1), "Deformer::S", "Skin"});
    Record("Pose", {int64_t(2), "Pose::P", "BindPose"});
    Record("Cache", {int64_t(3), "Cache::C", "Point"}, {{"Extra", 2.0}});
    Record("Container", {int64_t(4), "Container::K", ""});
    Record("ControlSetPlug", {int64_t(5), "ControlSetPlug::Plug", "ControlSetPlug"});
    Record("GlobalSettings", {int64_t(6), "GlobalSettings::", ""});
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxDocument *lDocument = KPqxDocument::Create(mManager, "document");
        std::vector<KString> lTypes = Types({"Deformer", "Pose", "Cache", "Container", "ControlSetPlug", "GlobalSettings"});
        ASSERT_TRUE(lReader->ReadObjects(lDocument, lTypes, nullptr));
        EXPECT_EQ(lReader->GetObjectById(1), nullptr);
        EXPECT_EQ(lReader->GetObjectById(2), nullptr);
        KPqxObject *lCache = lReader->GetObjectById(3);
        ASSERT_NE(lCache, nullptr);
        EXPECT_STREQ(lCache->GetRuntimeClassId().GetName(), "Cache_Point");
        EXPECT_DOUBLE_EQ(Number(lCache, "Extra"), 2.0);
        for (const int64_t lId : {4, 5, 6}) {
            KPqxObject *lObject = lReader->GetObjectById(lId);
            ASSERT_NE(lObject, nullptr) << lId;
            EXPECT_TRUE(lDocument->GetRootProperty().IsConnectedSrcObject(lObject));
        }
    }
}

TEST_F(PqxObjects7, ShapeOptionDecidesShapesAndBlendShapes)
{
    Record("Geometry", {int64_t(1), "Geometry::Sh", "Shape"}, {{"Extra", 4.0}});
    Record("Deformer", {int64_t(2), "Deformer::B", "BlendShape"});
    Record("Deformer", {int64_t(3), "Deformer::C", "BlendShapeChannel"});
    struct Row
    {
        const char *mLabel;
        int mOption; // -1: as the settings come
        bool mShapes;
    };
    const Row cRows[] = {{"default", -1, true}, {"true", 1, true}, {"false", 0, false}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mLabel);
        if (lRow.mOption >= 0)
            SetPqxOption("Shape", lRow.mOption == 1);
        auto lReader = Open<KPqxReaderNative7>(true);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        std::vector<KString> lTypes = Types({"Geometry", "Deformer"});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
        KPqxObject *lShape = lReader->GetObjectById(1);
        ASSERT_NE(lShape, nullptr);
        EXPECT_DOUBLE_EQ(Number(lShape, "Extra"), 4.0);
        if (lRow.mShapes) {
            EXPECT_TRUE(KPqxCast<KPqxShape>(lShape));
            EXPECT_TRUE(KPqxCast<KPqxBlendShape>(lReader->GetObjectById(2)));
            EXPECT_TRUE(KPqxCast<KPqxBlendShapeChannel>(lReader->GetObjectById(3)));
        } else {
            EXPECT_EQ(lShape->GetRuntimeClassId(), lReader->FindOrRegisterObjectClass("Geometry", "Shape", *mManager));
            EXPECT_EQ(lReader->GetObjectById(2), nullptr);
            EXPECT_EQ(lReader->GetObjectById(3), nullptr);
        }
    }
}

TEST_F(PqxObjects7, RowsWithTheirOwnRegistration)
{
    Record("AnimationCurve", {int64_t(1), "AnimCurve::", ""}, {{"Extra", 1.0}}).Field("Default").Double(3.5);
    Record("SceneReference", {int64_t(2), "SceneReference::R", ""});
    Record("Constraint", {int64_t(3), "Constraint::Ch", "Character"});
    // A character pose is kept with the scene it poses.
    Record("Pose", {int64_t(4), "Pose::CP", "CharacterPose"}).Field("PoseScene").Field("Model").String("Model::Hip");
    Record("Pose", {int64_t(5), "Pose::BP", "BindPose"});
    Record("Pose", {int64_t(6), "Pose::Other", "Other"});
    Record("SceneInfo", {int64_t(7), "SceneInfo::GlobalInfo", "UserData"});
    Record("Foo", {int64_t(8), "Foo::F", "Bar"}, {{"Extra", 6.0}});
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        const int lReferences = mManager->GetReferenceCount();
        std::vector<KString> lTypes =
            Types({"AnimationCurve", "SceneReference", "Constraint", "Pose", "SceneInfo", "Foo"});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));

        auto *lCurve = KPqxCast<KPqxAnimCurveKFCurve>(lReader->GetObjectById(1));
        ASSERT_NE(lCurve, nullptr);
        EXPECT_DOUBLE_EQ(Number(lCurve, "Extra"), 1.0);
        EXPECT_FLOAT_EQ(lCurve->GetKFCurve()->GetDefaultValue(), 3.5f);

        EXPECT_EQ(lReader->GetObjectById(2), nullptr);
        ASSERT_EQ(mManager->GetReferenceCount(), lReferences + 1);

        ASSERT_EQ(lScene->GetCharacterCount(), 1);
        EXPECT_EQ(lReader->GetObjectById(3), lScene->GetCharacter(0));
        EXPECT_EQ(lScene->GetRootProperty().GetSrcObjectCount<KPqxCharacter>(), 1);
        ASSERT_EQ(lScene->GetCharacterPoseCount(), 1);
        EXPECT_EQ(lReader->GetObjectById(4), lScene->GetCharacterPose(0));
        auto *lBindPose = KPqxCast<KPqxPose>(lReader->GetObjectById(5));
        ASSERT_NE(lBindPose, nullptr);
        EXPECT_TRUE(lBindPose->IsBindPose());
        EXPECT_TRUE(lScene->GetRootProperty().IsConnectedSrcObject(lBindPose));
        EXPECT_EQ(lReader->GetObjectById(6), nullptr);
        EXPECT_EQ(lReader->GetObjectById(7), nullptr);

        KPqxObject *lUnknown = lReader->GetObjectById(8);
        ASSERT_NE(lUnknown, nullptr);
        EXPECT_STREQ(lUnknown->GetRuntimeClassId().GetName(), "Foo_Bar");
        EXPECT_DOUBLE_EQ(Number(lUnknown, "Extra"), 6.0);
    }
}

TEST_F(PqxObjects7, PluginParametersReachTheHandlerThenBecomeAnObject)
{
    Record("PluginParameters", {int64_t(1), "PluginParameters::Nope", "3.0"}, {{"Extra", 2.0}});
    ASSERT_NE(mManager->CreateUserNotification("", "import"), nullptr);
    auto lReader = Open<KPqxReaderNative7>(true);
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    std::vector<KString> lTypes = Types({"PluginParameters"});
    ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
    // The handler was given name and sub-type: the plug-in is missing.
    KPqxUserNotification *lNotification = mManager->GetUserNotification();
    ASSERT_EQ(lNotification->GetDetailCount(6), 1);
    const std::string lDetail = lNotification->GetDetail(6, 0);
    EXPECT_NE(lDetail.find(" Nope version 3.0 "), std::string::npos) << lDetail;
    KPqxObject *lObject = lReader->GetObjectById(1);
    ASSERT_NE(lObject, nullptr);
    EXPECT_STREQ(lObject->GetRuntimeClassId().GetName(), "PluginParameters_3.0");
    EXPECT_DOUBLE_EQ(Number(lObject, "Extra"), 2.0);
}

TEST_F(PqxObjectsCancel, CancelStopsAfterTheRecordBeingRead)
{
    for (int64_t i = 1; i <= 5; ++i)
        Record("Model", {i, "Model::N", "Null"});
    for (const bool lCancel : {true, false}) {
        SCOPED_TRACE(lCancel ? "cancel" : "no cancel");
        auto lReader = Open<KPqxReaderNative7>(true);
        KPqxProgress lProgress;
        lProgress.SetTotal(5.0f);
        int lCalls = 0;
        lProgress.SetCallback([&](float, const KString &) { return !(lCancel && ++lCalls == 3); });
        lReader->SetProgress(&lProgress);
        lReader->GetData()->mSuppressProgressSteps = false;
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        std::vector<KString> lTypes = Types({"Model"});
        EXPECT_EQ(lReader->ReadObjects(lScene, lTypes, nullptr), !lCancel);
        EXPECT_EQ(lReader->GetData()->mObjectsById.size(), lCancel ? 3u : 5u);
    }
}

TEST_F(PqxObjectsCancel, NoSectionIsSuccess)
{
    mFixture = PqxFixtureFile(7100);
    mFixture.Field("Other").Int(1);
    auto lReader = Open<KPqxReaderNative7>(false);
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    std::vector<KString> lTypes = Types({"Model"});
    EXPECT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
    EXPECT_TRUE(lReader->GetData()->mObjectsById.empty());
}

} // namespace
} // namespace pqxsdk_2012_0::test
