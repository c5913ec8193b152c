// The version-7 writer's connections section, read back through the container: the record
// kinds with their ends, the records left out, the comments of text files and the order in
// which documents and objects are visited.
#include "WriterFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_connections {

namespace {

int64_t ConnectionsIdOf(const KPqxObject *pObject)
{
    return int64_t(reinterpret_cast<uintptr_t>(pObject));
}

/// The "C" records of the file as text, every identity replaced by the object's name (0 stays
/// 0, an unknown identity is shown as "?").
std::vector<std::string> ConnectionRecordsOf(const PqxFileTree &pTree, const std::vector<const KPqxObject *> &pObjects)
{
    std::map<int64_t, std::string> lNames;
    for (const KPqxObject *lObject : pObjects)
        lNames[ConnectionsIdOf(lObject)] = lObject->GetName();
    std::vector<std::string> lRecords;
    const PqxFileNode *lSection = pTree.Find("Connections");
    if (!lSection)
        return lRecords;
    for (const PqxFileNode *lRecord : lSection->Children("C")) {
        const std::string lKind = lRecord->mValues.at(0).AsText();
        std::string lText = lKind;
        // The positions that hold identities, by kind; the others are property names.
        const std::vector<size_t> lIds = lKind == "OO"   ? std::vector<size_t>{1, 2}
                                         : lKind == "OP" ? std::vector<size_t>{1, 2}
                                         : lKind == "EP" ? std::vector<size_t>{1}
                                         : lKind == "PO" ? std::vector<size_t>{1, 3}
                                                         : std::vector<size_t>{1, 3};
        for (size_t i = 1; i < lRecord->mValues.size(); ++i) {
            const PqxFileValue &lValue = lRecord->mValues[i];
            if (std::find(lIds.begin(), lIds.end(), i) == lIds.end()) {
                lText += " '" + lValue.AsText() + "'";
                continue;
            }
            const int64_t lId = lValue.AsInteger();
            const auto lFound = lNames.find(lId);
            lText += lId == 0 ? " 0" : lFound == lNames.end() ? " ?" : " " + lFound->second;
        }
        lRecords.push_back(lText);
    }
    return lRecords;
}

bool ConnectionsHave(const std::vector<std::string> &pRecords, const std::string &pRecord)
{
    return std::find(pRecords.begin(), pRecords.end(), pRecord) != pRecords.end();
}

} // namespace

class PqxWriter7Connections : public WriterFixture
{
protected:
    PqxFileTree WriteAndRead(KPqxDocument *pDocument, int pVariant = 1, const char *pVersion = "PQX201200")
    {
        return WriteAndReadBack(pDocument, pVariant, pVersion);
    }
};

TEST_F(PqxWriter7Connections, EachKindOfConnectionGivesItsRecord)
{
    KPqxScene *lScene = NewScene("scene");
    KPqxNode *lCube = PqxSceneAddTriangle(*lScene, "Cube");
    KPqxNodeAttribute *lMesh = lCube->GetNodeAttribute();
    KPqxNode *lFeeder = PqxSceneAddNode(*lScene, nullptr, "feeder");
    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(lScene, "paint");
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(lScene, "wood");
    ASSERT_TRUE(lMaterial->DiffuseColor.ConnectSrcObject(lTexture));
    // A child property fed by another object's property, and a property that feeds an object.
    const KPqxProperty lGroup = KPqxProperty::CreateOnObject(lCube, DTCompound, "group");
    const KPqxProperty lInner = KPqxProperty::Create(lGroup, DTNumber, "inner");
    ASSERT_TRUE(lInner.IsValid());
    ASSERT_TRUE(KPqxProperty(lInner).ConnectSrcProperty(lFeeder->LclTranslation));
    ASSERT_TRUE(lMaterial->RootProperty.ConnectSrcProperty(lFeeder->Visibility));
    ASSERT_TRUE(lFeeder->LclRotation.ConnectSrcObject(lScene));
    KPqxScene *lSub = KPqxScene::Create(lScene, "sub");
    // A connection of an object to itself, and a curve without keys.
    lFeeder->LclScaling.ConnectSrcObject(lFeeder);
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "Take");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "Base");
    lStack->AddMember(lLayer);
    KPqxAnimCurve *lEmptyCurve = lFeeder->LclTranslation.GetCurve(lLayer, "T", "X", true);
    ASSERT_NE(lEmptyCurve, nullptr);
    lEmptyCurve->SetName("keyless");
    const std::vector<const KPqxObject *> lNamed = {lScene,    lCube, lMesh, lFeeder,   lMaterial,
                                                    lTexture,  lSub,  lStack, lLayer, lEmptyCurve};

    const std::vector<std::string> lRecords = ConnectionRecordsOf(WriteAndRead(lScene), lNamed);
    const struct
    {
        const char *mCase;
        std::string mRecord;
    } cRecords[] = {
        {"attribute to node", "OO CubeMesh Cube"},
        {"node to the root node", "OO Cube 0"},
        {"texture to a material property", "OP wood paint 'DiffuseColor'"},
        {"property to a child property", "PP feeder 'Lcl Translation' Cube 'group|inner'"},
        {"property to an object", "PO feeder 'Visibility' paint"},
        {"the document to a property", "EP feeder 'Lcl Rotation'"},
        {"sub-document to its document", "OO sub scene"},
    };
    for (const auto &lCase : cRecords)
        EXPECT_TRUE(ConnectionsHave(lRecords, lCase.mRecord)) << lCase.mCase << "\n"
                                                              << ::testing::PrintToString(lRecords);
    EXPECT_FALSE(ConnectionsHave(lRecords, "OP feeder feeder 'Lcl Scaling'")) << "no object is connected to itself";
    for (const std::string &lRecord : lRecords)
        EXPECT_EQ(lRecord.find("keyless"), std::string::npos)
            << "a curve without keys has no block and no connection: " << lRecord;
    EXPECT_EQ(std::count(lRecords.begin(), lRecords.end(), "OO CubeMesh Cube"), 1);

    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Model", false);
    const std::vector<std::string> lWithoutModels = ConnectionRecordsOf(WriteAndRead(lScene), lNamed);
    EXPECT_FALSE(ConnectionsHave(lWithoutModels, "OO CubeMesh Cube")) << "attributes are not written without models";
    EXPECT_TRUE(ConnectionsHave(lWithoutModels, "OO Cube 0"));
    lScene->Destroy();
}

TEST_F(PqxWriter7Connections, SkippedObjectsOfTheOlderLayoutHaveNoRecord)
{
    KPqxScene *lScene = NewScene();
    KPqxNode *lNode = PqxSceneAddTriangle(*lScene, "Cube");
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(lScene, "blend");
    static_cast<KPqxMesh *>(lNode->GetNodeAttribute())->AddDeformer(lBlendShape);
    for (const char *lVersion : {"PQX201100", "PQX201200"}) {
        SCOPED_TRACE(lVersion);
        const std::vector<std::string> lRecords =
            ConnectionRecordsOf(WriteAndRead(lScene, 1, lVersion), {lScene, lNode, lBlendShape});
        const bool lMentioned = std::any_of(lRecords.begin(), lRecords.end(), [](const std::string &pRecord) {
            return pRecord.find("blend") != std::string::npos;
        });
        EXPECT_EQ(lMentioned, std::string(lVersion) == "PQX201200") << ::testing::PrintToString(lRecords);
    }
    lScene->Destroy();
}

TEST_F(PqxWriter7Connections, TextFilesNameBothEndsBeforeEachRecord)
{
    KPqxScene *lScene = NewScene();
    KPqxNode *lNode = PqxSceneAddNode(*lScene, nullptr, "Cube");
    ASSERT_TRUE(lNode->LclRotation.ConnectSrcObject(lScene));
    const PqxFileTree lTree = WriteAndRead(lScene, 0);
    const std::string cDashes(66, '-');
    EXPECT_NE(mWrittenText.find("\n\n; Object connections\n;" + cDashes + "\n\n"), std::string::npos);
    // An empty comment line, then the two ends, each record indented with its section.
    EXPECT_NE(mWrittenText.find("\n    \n    ;Model::Cube, Model::RootNode\n    C: \"OO\""), std::string::npos) << mWrittenText;
    EXPECT_NE(mWrittenText.find("\n    \n    ;, Model::Cube\n    C: \"EP\""), std::string::npos)
        << "the document's end has no name";
    lScene->Destroy();
}

TEST_F(PqxWriter7Connections, PlugsAndCharactersComeFirstAndSubDocumentsLast)
{
    KPqxScene *lScene = NewScene("scene");
    KPqxNode *lFirst = PqxSceneAddNode(*lScene, nullptr, "first");
    KPqxCharacter *lCharacter = KPqxCharacter::Create(lScene, "hero");
    ASSERT_TRUE(lCharacter->RootProperty.ConnectSrcObject(lFirst));
    const int lPlugIndex = lScene->CreateControlSetPlug("plug");
    KPqxControlSetPlug *lPlug = lScene->GetControlSetPlug(lPlugIndex);
    ASSERT_NE(lPlug, nullptr);
    ASSERT_TRUE(lPlug->RootProperty.ConnectSrcObject(lFirst));
    KPqxScene *lSub = KPqxScene::Create(lScene, "sub");
    KPqxNode *lInner = PqxSceneAddNode(*lSub, nullptr, "inner");
    KPqxNode *lLast = PqxSceneAddNode(*lScene, nullptr, "last");
    const std::vector<const KPqxObject *> lNamed = {lScene, lFirst, lCharacter, lPlug, lSub, lInner, lLast};

    const auto lPositions = [&](const std::vector<std::string> &pRecords) {
        std::map<std::string, size_t> lAt;
        for (const char *lRecord : {"OO first plug", "OO first hero", "OO first 0", "OO last 0", "OO sub scene"})
            lAt[lRecord] = size_t(std::find(pRecords.begin(), pRecords.end(), lRecord) - pRecords.begin());
        const auto lInnerRecord = std::find_if(pRecords.begin(), pRecords.end(), [](const std::string &pRecord) {
            return pRecord.rfind("OO inner ", 0) == 0;
        });
        lAt["inner"] = size_t(lInnerRecord - pRecords.begin());
        for (const auto &lEntry : lAt)
            EXPECT_LT(lEntry.second, pRecords.size()) << lEntry.first << " missing\n"
                                                      << ::testing::PrintToString(pRecords);
        return lAt;
    };
    {
        const std::vector<std::string> lRecords = ConnectionRecordsOf(WriteAndRead(lScene), lNamed);
        std::map<std::string, size_t> lAt = lPositions(lRecords);
        EXPECT_EQ(lAt["OO first plug"], 0u);
        EXPECT_EQ(lAt["OO first hero"], 1u);
        EXPECT_LT(lAt["OO first 0"], lAt["OO last 0"]);
        EXPECT_GT(lAt["inner"], lAt["OO last 0"]) << "a sub-document's objects follow all of its parent's";
        EXPECT_EQ(std::count(lRecords.begin(), lRecords.end(), "OO first hero"), 1);
        EXPECT_EQ(std::count(lRecords.begin(), lRecords.end(), "OO first plug"), 1);
    }
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Character", false);
    {
        const std::vector<std::string> lRecords = ConnectionRecordsOf(WriteAndRead(lScene), lNamed);
        std::map<std::string, size_t> lAt = lPositions(lRecords);
        // The character was made before the plug: plain index order puts it first.
        EXPECT_LT(lAt["OO first hero"], lAt["OO first plug"]);
        EXPECT_LT(lAt["OO first 0"], lAt["OO first hero"]) << "the root node was the scene's first object";
    }
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer7_connections
