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
#include "writers/KPqxObjectWalk.h"
#include "writers/KPqxWriterPqx7State.h"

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
    // The records identify an object by its address, so names can be matched only while the same
    // objects are alive in the process that wrote the file. A file read in another run would show
    // "?" throughout.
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
    // A file without the section gives an empty list. Checks that a record is absent would pass on
    // it, so the tests pair them with records that must be there.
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
        // Value 0 is the kind and is already in the text. In "PP feeder 'Lcl Translation' Cube
        // 'group|inner'" the values 1 and 3 are identities and 2 and 4 property names; in "OP wood
        // paint 'DiffuseColor'" the identities are 1 and 2.
        for (size_t i = 1; i < lRecord->mValues.size(); ++i) {
            const PqxFileValue &lValue = lRecord->mValues[i];
            // Property names are put in quotes, so a property cannot be mistaken for an object of
            // the same name.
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
    // The defaults serve most tests here. The text test passes variant 0 and then looks at
    // mWrittenText, and the older layout is chosen through the version string.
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
    // An object feeding a property is what gives an "OP" record.
    ASSERT_TRUE(lMaterial->DiffuseColor.ConnectSrcObject(lTexture));
    // A child property fed by another object's property, and a property that feeds an object.
    const KPqxProperty lGroup = KPqxProperty::CreateOnObject(lCube, DTCompound, "group");
    // The property sits inside a compound, so the record has to name it by its path,
    // 'group|inner', and not by its own name alone.
    const KPqxProperty lInner = KPqxProperty::Create(lGroup, DTNumber, "inner");
    ASSERT_TRUE(lInner.IsValid());
    // The property is const and connecting changes it, so the call goes through a copy. The copy
    // still refers to the same property, as the record expected for Cube shows.
    ASSERT_TRUE(KPqxProperty(lInner).ConnectSrcProperty(lFeeder->LclTranslation));
    // Connecting to the root property means the object itself is the target, so the record is a
    // "PO" that names a property at its source end only.
    ASSERT_TRUE(lMaterial->RootProperty.ConnectSrcProperty(lFeeder->Visibility));
    // The document being written is the source here. Its record is an "EP", which holds the
    // target's identity and property but no identity for the document.
    ASSERT_TRUE(lFeeder->LclRotation.ConnectSrcObject(lScene));
    KPqxScene *lSub = KPqxScene::Create(lScene, "sub");
    // A connection of an object to itself, and a curve without keys.
    lFeeder->LclScaling.ConnectSrcObject(lFeeder);
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "Take");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "Base");
    lStack->AddMember(lLayer);
    // The last argument has the curve made, and no key is added to it afterwards.
    KPqxAnimCurve *lEmptyCurve = lFeeder->LclTranslation.GetCurve(lLayer, "T", "X", true);
    ASSERT_NE(lEmptyCurve, nullptr);
    lEmptyCurve->SetName("keyless");
    // The curve has to be in this list although no record may mention it: an object that is not
    // listed would show up as "?", and the search for "keyless" could never find it.
    const std::vector<const KPqxObject *> lNamed = {lScene,    lCube, lMesh, lFeeder,   lMaterial,
                                                    lTexture,  lSub,  lStack, lLayer, lEmptyCurve};

    const std::vector<std::string> lRecords = ConnectionRecordsOf(WriteAndRead(lScene), lNamed);
    // Records are looked up anywhere in the list, since this test is about their kinds and ends
    // and not about their order.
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
    // The attribute and its node are both visited, so the count makes sure that the connection
    // between them is written once.
    EXPECT_EQ(std::count(lRecords.begin(), lRecords.end(), "OO CubeMesh Cube"), 1);

    // With the models off the attribute's record disappears, but the node's record to the root
    // stays.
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
    // The cast relies on the triangle helper giving its node a mesh. The blend shape becomes a
    // source of that mesh, which is the connection looked for below.
    static_cast<KPqxMesh *>(lNode->GetNodeAttribute())->AddDeformer(lBlendShape);
    // The same scene is written in both versions. Only the file for PQX201200 may mention the
    // blend shape; in the older one its records have to go along with the object, or they would
    // point at an identity the file does not hold.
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
    // Gives the text file a second kind of record, one whose source is the document itself and so
    // has no name to show.
    ASSERT_TRUE(lNode->LclRotation.ConnectSrcObject(lScene));
    const PqxFileTree lTree = WriteAndRead(lScene, 0);
    // The rule under the section's heading is 66 dashes long, and the search below includes the
    // blank lines around it.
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
    // The character is made before the plug on purpose: with the option on, the plug's record
    // comes first all the same, so its place cannot be explained by the order of creation.
    KPqxCharacter *lCharacter = KPqxCharacter::Create(lScene, "hero");
    ASSERT_TRUE(lCharacter->RootProperty.ConnectSrcObject(lFirst));
    const int lPlugIndex = lScene->CreateControlSetPlug("plug");
    KPqxControlSetPlug *lPlug = lScene->GetControlSetPlug(lPlugIndex);
    ASSERT_NE(lPlug, nullptr);
    ASSERT_TRUE(lPlug->RootProperty.ConnectSrcObject(lFirst));
    KPqxScene *lSub = KPqxScene::Create(lScene, "sub");
    KPqxNode *lInner = PqxSceneAddNode(*lSub, nullptr, "inner");
    // This node is made after the sub-document and its content. If the writer went into the
    // sub-document as soon as it met it, "inner" would come before "last".
    KPqxNode *lLast = PqxSceneAddNode(*lScene, nullptr, "last");
    const std::vector<const KPqxObject *> lNamed = {lScene, lFirst, lCharacter, lPlug, lSub, lInner, lLast};

    // Gives the place of every record the test compares. A record that is not found gets the size
    // of the list as its place and is reported here, so the order checks that follow do not
    // mislead without a message.
    const auto lPositions = [&](const std::vector<std::string> &pRecords) {
        std::map<std::string, size_t> lAt;
        for (const char *lRecord : {"OO first plug", "OO first hero", "OO first 0", "OO last 0", "OO sub scene"})
            lAt[lRecord] = size_t(std::find(pRecords.begin(), pRecords.end(), lRecord) - pRecords.begin());
        // Only the start of the record is compared, because its other end is the root node of the
        // sub-document, which is not in the list of named objects. rfind with position 0 matches
        // at the start of the text only.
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
        // The plug is at the very front and the character right behind it, ahead of all the
        // ordinary records of the scene.
        EXPECT_EQ(lAt["OO first plug"], 0u);
        EXPECT_EQ(lAt["OO first hero"], 1u);
        EXPECT_LT(lAt["OO first 0"], lAt["OO last 0"]);
        EXPECT_GT(lAt["inner"], lAt["OO last 0"]) << "a sub-document's objects follow all of its parent's";
        // Objects visited early must not be visited again when the writer goes through the rest of
        // the document.
        EXPECT_EQ(std::count(lRecords.begin(), lRecords.end(), "OO first hero"), 1);
        EXPECT_EQ(std::count(lRecords.begin(), lRecords.end(), "OO first plug"), 1);
    }
    // Turning the option off does not remove the records of the character and the plug. It only
    // takes away their place at the front.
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

TEST_F(PqxWriter7Connections, NodesAnswerTheirOwnRecordsFromTheNotedRootPoint)
{
    KPqxScene *lScene = NewScene("scene");
    KPqxNode *lParent = PqxSceneAddNode(*lScene, nullptr, "parent");
    KPqxNode *lLeaf = PqxSceneAddNode(*lScene, lParent, "leaf");
    KPqxNode *lEmptied = PqxSceneAddNode(*lScene, nullptr, "emptied");
    KPqxNode *lGone = PqxSceneAddNode(*lScene, lEmptied, "gone");
    KPqxNode *lLate = PqxSceneAddNode(*lScene, nullptr, "late");
    KPqxNode *lFed = PqxSceneAddNode(*lScene, nullptr, "fed");
    KPqxNode *lMeshed = PqxSceneAddTriangle(*lScene, "meshed");
    KPqxSurfacePhong *lTextured = KPqxSurfacePhong::Create(lScene, "textured");
    KPqxFileTexture *lWood = KPqxFileTexture::Create(lScene, "wood");
    ASSERT_TRUE(lTextured->DiffuseColor.ConnectSrcObject(lWood));
    // Every node notes its root point while its document and parent are found; the changes
    // after that are read from the point itself.
    for (KPqxNode *lNode : {lParent, lLeaf, lEmptied, lGone, lLate, lFed, lMeshed})
        lNode->GetDocument();
    // From here on the connections change after the points were noted, so a writer that trusted an
    // old answer about a node having no sources, or still having some, would write the wrong
    // records.
    lEmptied->RemoveChild(lGone);
    lScene->GetRootNode()->AddChild(lGone);
    KPqxNode *lAfter = PqxSceneAddNode(*lScene, lLate, "after");
    // This connection ends at a property below the root. A node that looks empty at its root point
    // must still have the connections of its properties written.
    ASSERT_TRUE(KPqxProperty(lFed->LclTranslation).ConnectSrcProperty(lParent->LclRotation));
    const std::vector<const KPqxObject *> lNamed = {lScene, lParent,   lLeaf,    lEmptied, lGone, lLate,
                                                    lAfter, lFed,      lMeshed,  lMeshed->GetNodeAttribute(),
                                                    lTextured, lWood};
    // The scene is written twice without a change in between, so whatever the first write noted
    // must not alter the second.
    for (const bool lSecond : {false, true}) {
        SCOPED_TRACE(lSecond ? "second write" : "first write");
        const std::vector<std::string> lRecords = ConnectionRecordsOf(WriteAndRead(lScene), lNamed);
        const struct
        {
            const char *mCase;
            std::string mRecord;
            bool mWritten;
        } cCases[] = {
            {"a node with a child", "OO leaf parent", true},
            {"a node whose only child left", "OO gone emptied", false},
            {"a node that moved to the root", "OO gone 0", true},
            {"a node given a child after its point was noted", "OO after late", true},
            {"a node fed below its root", "PP parent 'Lcl Rotation' fed 'Lcl Translation'", true},
            {"a node with its attribute", "OO meshedMesh meshed", true},
            {"a material fed on a property", "OP wood textured 'DiffuseColor'", true},
        };
        for (const auto &lCase : cCases)
            EXPECT_EQ(ConnectionsHave(lRecords, lCase.mRecord), lCase.mWritten)
                << lCase.mCase << "\n"
                << ::testing::PrintToString(lRecords);
        // A leaf draws from nothing: it appears only as the source of its parent's record.
        for (const std::string &lRecord : lRecords)
            EXPECT_EQ(lRecord.find(" leaf", lRecord.size() - 5), std::string::npos) << lRecord;
    }
    lScene->Destroy();
}

TEST_F(PqxWriter7Connections, TheMembersGatherListsWhatTheClassLookUpLists)
{
    KPqxScene *lScene = NewScene("scene");
    KPqxNode *lParent = PqxSceneAddNode(*lScene, nullptr, "parent");
    // Every third node, starting with 0, goes below the root: 0, 3, up to 39, which makes 14. The
    // other 26 go below the parent, and the leaf added later brings its children to the 27
    // expected in the table.
    for (int i = 0; i < 40; ++i)
        PqxSceneAddNode(*lScene, i % 3 ? lParent : nullptr, ("node" + std::to_string(i)).c_str());
    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(lScene, "paint");
    // The source is a property and not an object, so the material has a connection while its list
    // of object sources stays empty.
    ASSERT_TRUE(lMaterial->RootProperty.ConnectSrcProperty(lParent->Visibility));
    // Made directly under the manager and connected to nothing, so this node is the case of an
    // object without a connection point.
    KPqxNode *lLoose = KPqxNode::Create(mManager, "loose");
    KPqxNode *lLeaf = PqxSceneAddNode(*lScene, lParent, "leaf");
    const auto lGatherBoth = [](const KPqxObject &pObject, const KPqxClassId &pClassId) {
        KPqxArray<KPqxObject *> lGathered;
        KPqxArray<KPqxObject *> lLookedUp;
        // The gather runs first: a class view not made yet is made on its way.
        KPqxPqx7SourceObjectsOfClass(pObject, pClassId, lGathered);
        KPqxSourceObjectsOfClass(pObject, pClassId, lLookedUp);
        std::vector<KPqxObject *> lFirst(lGathered.GetArray(), lGathered.GetArray() + lGathered.GetCount());
        // The array still holds the first answer. The second gather has to replace it, since
        // appending would give every member twice and fail against the reference.
        KPqxPqx7SourceObjectsOfClass(pObject, pClassId, lGathered);
        std::vector<KPqxObject *> lAgain(lGathered.GetArray(), lGathered.GetArray() + lGathered.GetCount());
        std::vector<KPqxObject *> lReference(lLookedUp.GetArray(), lLookedUp.GetArray() + lLookedUp.GetCount());
        EXPECT_EQ(lFirst, lReference);
        EXPECT_EQ(lAgain, lReference);
        // The count is returned so that the caller can compare it with a fixed number; two empty
        // lists would otherwise agree with each other unnoticed.
        return lReference.size();
    };
    const struct
    {
        const char *mCase;
        const KPqxObject *mObject;
        KPqxClassId mClass;
        size_t mCount;
    } cCases[] = {
        // The root node, the parent, 40 nodes and the leaf among the scene's members.
        {"a document's members", lScene, KPqxObject::ClassId, size_t(lScene->GetSrcObjectCount())},
        {"a document's nodes", lScene, KPqxNode::ClassId, 43},
        {"a class no member is of", lScene, KPqxFileTexture::ClassId, 0},
        {"children", lParent, KPqxNode::ClassId, 27},
        {"a property source is no object source", lMaterial, KPqxObject::ClassId, 0},
        {"an object without a connection point", lLoose, KPqxObject::ClassId, 0},
        {"a point without sources", lLeaf, KPqxObject::ClassId, 0},
        {"no class", lScene, KPqxClassId(), size_t(lScene->GetSrcObjectCount())},
    };
    for (const auto &lCase : cCases) {
        SCOPED_TRACE(lCase.mCase);
        EXPECT_EQ(lGatherBoth(*lCase.mObject, lCase.mClass), lCase.mCount);
    }
    // Members that left and came back stand where the connections put them.
    KPqxNode *lFirstChild = lParent->GetChild(0);
    lParent->RemoveChild(lFirstChild);
    lScene->GetRootNode()->AddChild(lFirstChild);
    // Taking the material out and connecting it again changes the order of the scene's members
    // without changing which ones they are.
    ASSERT_TRUE(lScene->RootProperty.DisconnectSrcObject(lMaterial));
    ASSERT_TRUE(lScene->RootProperty.ConnectSrcObject(lMaterial));
    // The counts in the table no longer hold for every row, as the parent now has 26 children and
    // not 27. So only the agreement of the two lists is checked, inside the helper.
    for (const auto &lCase : cCases) {
        SCOPED_TRACE(std::string(lCase.mCase) + " after the changes");
        lGatherBoth(*lCase.mObject, lCase.mClass);
    }
    lLoose->Destroy();
    lScene->Destroy();
}

// The written-objects table answers each lookup as a map of the last record kept per object
// would, in any order of lookups, for objects never kept, objects kept twice, a table grown
// past what was reserved and addresses that crowd the same slots.
TEST(PqxWriter7WrittenObjects, AnswersAsAMapOfTheLastRecordKept)
{
    // The addresses are made up and no object stands behind them. The table may use a pointer only
    // as a key; reading through one would crash the test.
    const auto lFake = [](uint64_t pAddress) { return reinterpret_cast<const KPqxObject *>(uintptr_t(pAddress)); };
    // Spreads the key over all three members: key 3 gives the document address 0x1000 + 3 * 16 =
    // 0x1030 with both flags set, and key 4 gives 0x1040 with neither.
    const auto lRecord = [](uint64_t pKey) {
        return KPqxWrittenObject{reinterpret_cast<KPqxDocument *>(uintptr_t(0x1000 + (pKey % 7) * 16)),
                                 (pKey & 1) != 0, (pKey & 2) != 0};
    };
    struct Case
    {
        const char *mName;
        size_t mReserve;
        size_t mCount;
        uint64_t mBase;
        uint64_t mStride;
    };
    // In the third row the addresses are 1, 2, 3 and so on times 2 to the power of 32, so their
    // lower 32 bits are all zero and a slot chosen from those bits would be the same for every
    // object. A stride of 0 asks for random addresses.
    const Case lCases[] = {
        {"nodes one after the other", 150000, 150000, 0x7f0000000000ull, 1472},
        {"grown past the reserve", 100, 70000, 0x55550000ull, 64},
        {"addresses a power of two apart", 0, 40000, 0x100000000ull, uint64_t(1) << 32},
        {"no reserve, scattered", 0, 50000, 0, 0},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // The seed is fixed and set anew for each case, so a failure can be repeated. It must not
        // be zero, as shifting and combining zero gives zero for ever.
        uint64_t lSeed = 0x243F6A8885A308D3ull;
        const auto lNextRandom = [&lSeed] {
            lSeed ^= lSeed << 13;
            lSeed ^= lSeed >> 7;
            lSeed ^= lSeed << 17;
            return lSeed;
        };
        std::vector<uint64_t> lAddresses;
        // Setting bit 3 and clearing the lowest three makes every random address a multiple of 8
        // that is never null.
        for (size_t i = 0; i < lCase.mCount; ++i)
            lAddresses.push_back(lCase.mStride ? lCase.mBase + i * lCase.mStride : (lNextRandom() | 8) & ~uint64_t(7));
        KPqxWrittenObjects lTable;
        lTable.Reserve(lCase.mReserve);
        EXPECT_TRUE(lTable.IsEmpty());
        std::map<uint64_t, KPqxWrittenObject> lExpected;
        for (size_t i = 0; i < lAddresses.size(); ++i) {
            // The table and the map get the same calls in the same order, so the map always holds
            // the record that was kept last.
            lTable.Put(lFake(lAddresses[i]), lRecord(i));
            lExpected[lAddresses[i]] = lRecord(i);
            // Every seventh object is kept a second time, some while others come between.
            if (i % 7 == 3) {
                // The object kept again is the current one or one of the two before it: i = 3
                // gives 3, i = 10 gives 9 and i = 17 gives 15.
                const uint64_t lAgain = lAddresses[i - (i % 3)];
                // The key is moved by 1000 so that the new record differs from the old one in its
                // document or in a flag. Otherwise a second Put that did nothing would go
                // unnoticed.
                lTable.Put(lFake(lAgain), lRecord(i + 1000));
                lExpected[lAgain] = lRecord(i + 1000);
            }
        }
        // Keeping a null object is ignored, and looking it up finds nothing.
        lTable.Put(nullptr, lRecord(5));
        EXPECT_EQ(lTable.Find(nullptr), nullptr);
        // The map decides what is expected, so the same check serves objects that were kept and
        // addresses that were not. A failed assertion leaves this lambda only, and the loops go
        // on.
        const auto lCheck = [&](uint64_t pAddress) {
            const KPqxWrittenObject *lFound = lTable.Find(lFake(pAddress));
            const auto lIt = lExpected.find(pAddress);
            if (lIt == lExpected.end()) {
                EXPECT_EQ(lFound, nullptr) << std::hex << pAddress;
                return;
            }
            ASSERT_NE(lFound, nullptr) << std::hex << pAddress;
            EXPECT_EQ(lFound->mDocument, lIt->second.mDocument);
            EXPECT_EQ(lFound->mLeftOut, lIt->second.mLeftOut);
            EXPECT_EQ(lFound->mNoOwnConnections, lIt->second.mNoOwnConnections);
        };
        // In order, with an unwritten neighbour and a kept object asked again in between,
        // then backwards, then at random.
        for (size_t i = 0; i < lAddresses.size(); ++i) {
            lCheck(lAddresses[i]);
            // In the cases with a stride no object lies 8 bytes further on, so this asks for an
            // absent address right next to a present one.
            lCheck(lAddresses[i] + 8);
            if (i % 5 == 0)
                lCheck(lAddresses[i / 2]);
        }
        // The index is unsigned, so it is compared before it is lowered; the last pass uses index
        // 0 and the loop then ends.
        for (size_t i = lAddresses.size(); i-- > 0;)
            lCheck(lAddresses[i]);
        for (size_t i = 0; i < 20000; ++i)
            lCheck(lAddresses[lNextRandom() % lAddresses.size()]);
        // Random addresses of this kind are hardly ever among those kept, so these lookups mostly
        // have to find nothing.
        for (size_t i = 0; i < 2000; ++i)
            lCheck(lNextRandom() & ~uint64_t(7));
        // Kept again and kept anew after the lookups began.
        for (size_t i = 0; i < 3000; ++i) {
            // Odd passes replace the record of an object already kept, for instance index 31 for i
            // = 1, while even passes add a new address. The smallest case has 40000 addresses, so
            // i stays within the list.
            const uint64_t lAddress = i % 2 ? lAddresses[(i * 31) % lAddresses.size()] : lAddresses[i] + 8;
            lTable.Put(lFake(lAddress), lRecord(i + 5000));
            lExpected[lAddress] = lRecord(i + 5000);
        }
        // Goes over everything once more, because adding to the table may move records that
        // earlier lookups had already found.
        for (size_t i = 0; i < lAddresses.size(); ++i) {
            lCheck(lAddresses[i]);
            lCheck(lAddresses[i] + 8);
        }
        lTable.Clear();
        EXPECT_TRUE(lTable.IsEmpty());
        EXPECT_EQ(lTable.Find(lFake(lAddresses[0])), nullptr);
        // The table has to be usable again after Clear. Keeping one object must not bring back
        // another from before.
        lTable.Put(lFake(lAddresses[1]), lRecord(2));
        EXPECT_EQ(lTable.Find(lFake(lAddresses[0])), nullptr);
        ASSERT_NE(lTable.Find(lFake(lAddresses[1])), nullptr);
    }
}

// Records handed over all at once answer as the same records kept one by one, into an empty
// set and into one that holds objects already, an object among them kept twice.
TEST(PqxWriter7WrittenObjects, RecordsHandedOverAtOnceAnswerAsKeptOneByOne)
{
    const auto lFake = [](uint64_t pAddress) { return reinterpret_cast<const KPqxObject *>(uintptr_t(pAddress)); };
    // Each key gets a document address of its own, so the tests can tell exactly which record has
    // answered.
    const auto lDocument = [](uint64_t pKey) { return reinterpret_cast<KPqxDocument *>(uintptr_t(0x10000 + pKey * 16)); };
    for (const bool lHoldsAlready : {false, true}) {
        SCOPED_TRACE(lHoldsAlready ? "into a set holding objects" : "into an empty set");
        KPqxWrittenObjects lTable;
        if (lHoldsAlready) {
            lTable.Put(lFake(0x1000), {lDocument(1), false, false});
            lTable.Put(lFake(0x2000), {lDocument(2), false, false});
        }
        // Object 0x3000 is in the list twice, with documents 3 and 5, and the later one has to
        // win. Object 0x1000 is new to the empty set but replaces document 1 in the other one, so
        // document 4 is expected both times.
        std::vector<KPqxWrittenObjects::Record> lList = {{lFake(0x3000), {lDocument(3), true, false}},
                                                         {lFake(0x1000), {lDocument(4), false, true}},
                                                         {lFake(0x3000), {lDocument(5), false, true}}};
        lTable.PutAll(lList);
        // The records are handed over and not just read, so the caller's list is empty afterwards.
        EXPECT_TRUE(lList.empty());
        ASSERT_NE(lTable.Find(lFake(0x3000)), nullptr);
        EXPECT_EQ(lTable.Find(lFake(0x3000))->mDocument, lDocument(5));
        EXPECT_TRUE(lTable.Find(lFake(0x3000))->mNoOwnConnections);
        ASSERT_NE(lTable.Find(lFake(0x1000)), nullptr);
        EXPECT_EQ(lTable.Find(lFake(0x1000))->mDocument, lDocument(4));
        // An object that the list does not mention has to survive the call if it was there before,
        // and must not appear if it was not.
        EXPECT_EQ(lTable.Find(lFake(0x2000)) != nullptr, lHoldsAlready);
        EXPECT_EQ(lTable.Find(lFake(0x4000)), nullptr);
    }
}

} // namespace pqxsdk_2012_0::test::writer7_connections
