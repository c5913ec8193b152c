// Poses, character poses with their embedded scenes, constraints and selection sets of the
// native readers, and the legacy "Pose" fields of older version-5 files.
#include "RecordsFixture.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "support/pqx/PqxDefinitionsFile.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Copies the array element by element into a std::vector, which gtest can compare with == and
// print whole on a failure. An empty array gives an empty vector.
std::vector<int> ListOf(const KPqxArray<int> &pList)
{
    std::vector<int> lValues;
    for (int i = 0; i < pList.GetCount(); ++i)
        lValues.push_back(pList[i]);
    return lValues;
}

// The first test here reads records added through Rec. The second writes a whole file, because set
// membership comes from the Connections section.
class PqxSelectionSets : public RecordsFixture
{
protected:
    PqxSelectionSets()
        : RecordsFixture(7100)
    {
    }
};

TEST_F(PqxSelectionSets, IndexListsAppendAndOnlyTheFirstFieldOfANameCounts)
{
    // VertexIndexArray appears twice in this record. The reader takes the first field of the name,
    // so 99 must not reach the list.
    PqxFixtureField &lFirst = Rec();
    lFirst.Field("Node").String("Model::Cube");
    lFirst.Field("VertexIndexArray").Int(3).Int(5).Int(8);
    lFirst.Field("VertexIndexArray").Int(99);
    // This record has no Node field. Its vertex index 1 has to land behind the 3, 5 and 8 already
    // in the node.
    PqxFixtureField &lSecond = Rec();
    lSecond.Field("IsTheNodeInSet").Int(1);
    lSecond.Field("VertexIndexArray").Int(1);
    lSecond.Field("PolygonIndexArray").Int(4).Int(2);
    // Both records are read into one node, as a reused object is.
    KPqxSelectionNode *lShared = nullptr;
    // Holds the in-set flag as it stands after each record: false for the first, which has no
    // IsTheNodeInSet field, then true for the second.
    std::vector<bool> lFlags;
    ReadEach<KPqxReaderNative7, KPqxSelectionNode>(
        [&](KPqxReaderNative7 &r, KPqxSelectionNode &n) {
            // ReadEach hands over a node per call, but the first one is kept and both reads go
            // into it. With a fresh node each time the test could not tell appending from
            // replacing.
            if (!lShared)
                lShared = &n;
            EXPECT_TRUE(r.ReadSelectionNode(lShared));
            lFlags.push_back(lShared->mIsTheNodeInSet);
        },
        [&](KPqxReaderNative7 &, const std::vector<KPqxSelectionNode *> &) {
            EXPECT_EQ(lFlags, (std::vector<bool>{false, true}));
            // Traced: 3, 5, 8 come from the first record, its second field with 99 is skipped, and
            // 1 comes from the second record.
            EXPECT_EQ(ListOf(lShared->mVertexIndexArray), (std::vector<int>{3, 5, 8, 1}));
            EXPECT_TRUE(ListOf(lShared->mEdgeIndexArray).empty());
            EXPECT_EQ(ListOf(lShared->mPolygonIndexArray), (std::vector<int>{4, 2}));
            // Both callbacks capture these variables by reference. Clearing them lets a further
            // pass start with its own node and an empty flag list instead of a node left from the
            // pass before.
            lShared = nullptr;
            lFlags.clear();
        });
}

TEST_F(PqxSelectionSets, ASetHoldsTheMembersItsConnectionsGive)
{
    // The counts declared here, two selection nodes and one collection, match the records written
    // below.
    PqxFixtureFile lFixture = DefinitionsFile(7100, {{"SelectionNode", 2, {}}, {"Collection", 1, {}}});
    PqxFixtureField &lObjects = lFixture.Field("Objects");
    for (const int64_t lId : {int64_t(1), int64_t(2)})
        lObjects.Field("SelectionNode").Long(lId).String("SelectionNode::S").String("").Field("VertexIndexArray").Int(0);
    // The recorded count of 5 disagrees with the two connections on purpose: the test expects 2,
    // so membership must come from the connections and not from this field.
    lObjects.Field("Collection").Long(3).String("SelectionSet::Set").String("SelectionSet").Field("NbSelectionNodes").Int(5);
    PqxFixtureField &lConnections = lFixture.Field("Connections");
    // The source id comes first and the destination second: nodes 1 and 2 go into set 3.
    lConnections.Field("C").String("OO").Long(1).Long(3);
    lConnections.Field("C").String("OO").Long(2).Long(3);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        // Each encoding gets its own file name, so one pass does not overwrite the file of the
        // other.
        const std::string lPath = Write(lFixture, lBinary, lBinary ? "selectionb.pqx" : "selectiont.pqx");
        Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        // The cast gives null for an object of another class as well as for a missing one, so the
        // assertion below covers both before the set is used.
        auto *lSet = KPqxCast<KPqxSelectionSet>(lReader->GetObjectById(3));
        ASSERT_NE(lSet, nullptr);
        EXPECT_EQ(lSet->GetMemberCount(), 2);
    }
}

/// Version-7 pose records over three models and a texture registered by id.
class PqxPoses : public ObjectsFixture
{
protected:
    // Registers models 1 to 3, named N1 to N3, and texture 9. The texture is there as an object
    // that has an id but is no node. The c_str pointer is valid only until the Record call ends.
    PqxPoses()
        : ObjectsFixture(7100)
    {
        for (int64_t lId = 1; lId <= 3; ++lId)
            Record("Model", {lId, ("Model::N" + std::to_string(lId)).c_str(), "Null"});
        Record("Texture", {int64_t(9), "Texture::T", ""});
    }

    // Appends one PoseNode entry that names its node by id, the version-7 form, and returns the
    // entry so that the caller can add Matrix or Local to it.
    static PqxFixtureField &PoseNode(PqxFixtureField &pPose, int64_t pNode)
    {
        PqxFixtureField &lNode = pPose.Field("PoseNode");
        lNode.Field("Node").Long(pNode);
        return lNode;
    }

    /// Every record read; the check sees the reader.
    void ReadAll(const std::function<void(KPqxReaderNative7 &)> &pCheck)
    {
        // Each encoding gets a new reader and a new scene, so no object of the first pass can
        // satisfy a check in the second.
        for (const bool lBinary : cObjectEncodings) {
            SCOPED_TRACE(lBinary ? "binary" : "text");
            auto lReader = Open<KPqxReaderNative7>(lBinary);
            KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
            // Models and textures are read along with the poses, because the pose nodes refer to
            // them by id.
            std::vector<KString> lTypes = Types({"Model", "Texture", "Pose"});
            // A failed ASSERT leaves only the function it stands in: here that is ReadAll, and
            // inside a check it is the check's lambda. The test body goes on after either.
            ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
            pCheck(*lReader);
        }
    }

    // Null when the id is unknown or belongs to something other than a pose, so callers assert
    // before use.
    static KPqxPose *PoseOf(KPqxReaderNative7 &pReader, int64_t pId) { return KPqxCast<KPqxPose>(pReader.GetObjectById(pId)); }
};

TEST_F(PqxPoses, CountsMatricesLocalFlagsAndNodes)
{
    // 11: a count of 3 over five nodes; 12: a count of 5 over two.
    PqxFixtureField &lThree = Record("Pose", {int64_t(11), "Pose::Three", "BindPose"});
    // The entries name nodes 1, 2, 3 and then 1 and 2 again. Three of them must remain in the
    // pose.
    lThree.Field("NbPoseNodes").Int(3);
    for (const int64_t lNode : {1, 2, 3, 1, 2})
        PoseNode(lThree, lNode);
    PqxFixtureField &lFive = Record("Pose", {int64_t(12), "Pose::Five", "RestPose"});
    // Larger than the number of entries that follow. The read ends with the entries that exist,
    // which gives a count of 2 and no empty slots.
    lFive.Field("NbPoseNodes").Int(5);
    // Twelve values for a matrix of sixteen. They fill rows 0 to 2, so [2][3], index 11, is the
    // last one written and [3][0], index 12, is the first one missing.
    PoseNode(lFive, 1).Field("Matrix").Doubles(std::vector<double>(12, 2.0), true);
    PoseNode(lFive, 2).Field("Local").Int(1);
    // 13: a bind pose's local flag, an empty matrix, a texture and an unknown id.
    PqxFixtureField &lBind = Record("Pose", {int64_t(13), "Pose::Bind", "BindPose"});
    // Four entries are announced and four are written, but one survives: node 1, then a texture,
    // an unregistered id, and node 1 once more.
    lBind.Field("NbPoseNodes").Int(4);
    PqxFixtureField &lLocal = PoseNode(lBind, 1);
    // A bind pose ignores this flag, while the rest pose above honours the same field. The check
    // below therefore expects false for entry 0.
    lLocal.Field("Local").Int(1);
    // A Matrix field without values is not the same as no Matrix field: this one yields sixteen
    // zeros, whereas the entries of pose 11, which have none, yield the identity.
    lLocal.Field("Matrix").Doubles({}, true);
    PoseNode(lBind, 9);
    PoseNode(lBind, 77);
    // Repeats node 1 with a matrix of fives. If a repeat replaced the first entry, [0][0] would
    // read 5 instead of 0.
    PoseNode(lBind, 1).Field("Matrix").Doubles(std::vector<double>(16, 5.0), true);
    ReadAll([&](KPqxReaderNative7 &pReader) {
        KPqxPose *lThreePose = PoseOf(pReader, 11);
        KPqxPose *lFivePose = PoseOf(pReader, 12);
        KPqxPose *lBindPose = PoseOf(pReader, 13);
        // All three poses are checked together before any is dereferenced.
        ASSERT_TRUE(lThreePose && lFivePose && lBindPose);
        EXPECT_EQ(lThreePose->GetCount(), 3);
        EXPECT_TRUE(lThreePose->IsBindPose());
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_DOUBLE_EQ(lThreePose->GetMatrix(0)[r][c], r == c ? 1.0 : 0.0) << "no matrix gives the identity";
        ASSERT_EQ(lFivePose->GetCount(), 2);
        EXPECT_DOUBLE_EQ(lFivePose->GetMatrix(0)[2][3], 2.0);
        EXPECT_DOUBLE_EQ(lFivePose->GetMatrix(0)[3][0], 0.0) << "the four missing values are 0";
        EXPECT_DOUBLE_EQ(lFivePose->GetMatrix(0)[3][3], 0.0);
        EXPECT_FALSE(lFivePose->IsLocalMatrix(0));
        EXPECT_TRUE(lFivePose->IsLocalMatrix(1)) << "a rest pose reads Local";
        ASSERT_EQ(lBindPose->GetCount(), 1) << "the texture, the unknown id and the repeated node add nothing";
        EXPECT_FALSE(lBindPose->IsLocalMatrix(0));
        EXPECT_DOUBLE_EQ(lBindPose->GetMatrix(0)[0][0], 0.0) << "an empty matrix is all zeros, the first entry stays";
        EXPECT_DOUBLE_EQ(lBindPose->GetMatrix(0)[3][3], 0.0);
        // The record is called "Model::N1"; the object's own name has lost the class prefix.
        EXPECT_STREQ(lBindPose->GetNode(0)->GetName(), "N1");
    });
}

// Version-6 records have no ids, so a pose node refers to its model by string. The string must
// equal the full recorded name, class prefix included.
TEST_F(PqxPoses, Version6FindsNodesByTheirRecordedNames)
{
    PqxFixtureFile lFixture(6100);
    PqxFixtureField &lObjects = lFixture.Field("Objects");
    // The record's properties are just name and sub-type, with no id in front as in the version-7
    // records.
    lObjects.Field("Model").String("Model::A").String("Null").Field("Version").Int(232);
    PqxFixtureField &lPose = lObjects.Field("Pose").String("Pose::P").String("BindPose");
    lPose.Field("NbPoseNodes").Int(2);
    PqxFixtureField &lNode = lPose.Field("PoseNode");
    lNode.Field("Node").String("Model::A");
    std::vector<double> lValues;
    // Eighteen values, 0 to 17, two more than a matrix holds. The read stops at sixteen, so [3][3]
    // is value number 15 and the last two are dropped.
    for (int i = 0; i < 18; ++i)
        lValues.push_back(i);
    lNode.Field("Matrix").Doubles(lValues, false);
    // Names the same model without its "Model::" prefix. It matches nothing, so the pose ends with
    // one entry although two were announced.
    lPose.Field("PoseNode").Field("Node").String("A");
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        const std::string lPath = Write(lFixture, lBinary, lBinary ? "pose6b.pqx" : "pose6t.pqx");
        Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        // ReadObjects is called directly instead of through Read, so the main section has to be
        // opened by hand first.
        ASSERT_TRUE(FileOf(*lReader)->ProjectOpenMainSection());
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxObjectTypeEntries lTypes;
        lTypes.push_back({"Model", "", ""});
        lTypes.push_back({"Pose", "", ""});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
        KPqxPose *lRead = nullptr;
        // There are no ids to look objects up by, so the pose is searched for among the scene's
        // sources. The loop keeps the last match, and the file holds one pose.
        for (int i = 0; i < lScene->GetSrcObjectCount(); ++i)
            if (auto *lCandidate = KPqxCast<KPqxPose>(lScene->GetSrcObject(i)))
                lRead = lCandidate;
        ASSERT_NE(lRead, nullptr) << "connected to the scene";
        ASSERT_EQ(lRead->GetCount(), 1) << "the bare name is no recorded name";
        EXPECT_DOUBLE_EQ(lRead->GetMatrix(0)[3][3], 15.0) << "exactly 16 values";
    }
}

/// A character pose's embedded scene: two legacy models, and a chain of character poses in
/// its persistence block the depth given.
void FillPoseScene(PqxFixtureField &pScene, int pNested)
{
    // Both models are written at every depth. They are in the older form, with a name and a
    // Version field but no id.
    for (const char *lName : {"Model::Hip", "Model::Knee"})
        pScene.Field("Model").String(lName).Field("Version").Int(232);
    // Ends the recursion: a depth of 0 or less writes the two models and no inner pose.
    if (pNested <= 0)
        return;
    // Inner poses are written in the legacy way, with the type in a "Type" child field rather than
    // among the record's properties.
    PqxFixtureField &lPose = pScene.Field("SceneGenericPersistence").Field("Pose").String("Pose::Inner");
    lPose.Field("Type").String("CharacterPose");
    // The inner pose gets a scene of its own with one level less to go. A call with 9 therefore
    // writes nine inner poses, each inside the scene of the one before.
    FillPoseScene(lPose.Field("PoseScene"), pNested - 1);
}

class PqxCharacterPoses : public ObjectsFixture
{
protected:
    PqxCharacterPoses()
        : ObjectsFixture(7100)
    {
    }

    // Import options that must hold the same values after the read as before it. A test sets them
    // by position, so the order of the names decides which are on.
    static constexpr const char *cOptions[] = {"Model", "Material", "Texture", "Shape",
                                               "Gobo",  "Pivot",    "Animation", "Global_Settings"};
};

TEST_F(PqxCharacterPoses, TheEmbeddedSceneIsReadAndEverythingPutBack)
{
    FillPoseScene(Record("Pose", {int64_t(1), "Pose::Walk", "CharacterPose"}).Field("PoseScene"), 0);
    // Has no PoseScene field at all. The reader drops such a pose, and its id then finds nothing.
    Record("Pose", {int64_t(2), "Pose::Empty", "CharacterPose"});
    // Together with the record itself the chain is ten poses long, two more than the reader
    // accepts.
    FillPoseScene(Record("Pose", {int64_t(3), "Pose::Deep", "CharacterPose"}).Field("PoseScene"), 9);
    // Even positions are switched on and odd ones off: Model on, Material off, Texture on and so
    // forth. With a mixed pattern, resetting them all to one value would fail the check.
    for (int i = 0; i < 8; ++i)
        SetPqxOption(cOptions[i], i % 2 == 0);
    // The options were set once, before this loop, so the second pass also starts from whatever
    // the first one left behind.
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        std::vector<KString> lTypes = Types({"Pose"});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
        auto *lWalk = KPqxCast<KPqxCharacterPose>(lReader->GetObjectById(1));
        ASSERT_NE(lWalk, nullptr);
        // The embedded scene's models join its root by name.
        KPqxNode *lPoseRoot = lWalk->GetPoseScene() ? lWalk->GetPoseScene()->GetRootNode() : nullptr;
        // Guards the child checks against a missing pose as well as a missing root, since the
        // expression above gives null when the pose has no scene.
        ASSERT_NE(lPoseRoot, nullptr);
        ASSERT_EQ(lPoseRoot->GetChildCount(), 2);
        EXPECT_STREQ(lPoseRoot->GetChild(0)->GetName(), "Hip");
        EXPECT_STREQ(lPoseRoot->GetChild(1)->GetName(), "Knee");
        EXPECT_EQ(lReader->GetObjectById(2), nullptr) << "no pose scene: destroyed";
        for (int i = 0; i < 8; ++i) {
            const std::string lPath = std::string("Import|AdvOptGrp|FileFormat|Pqx|") + cOptions[i];
            // The default passed in is the opposite of the expected value, so a property that
            // cannot be found fails the check instead of passing by luck. For position 0 the
            // default is false and true is expected.
            EXPECT_EQ(mSettings->GetBoolProp(lPath.c_str(), i % 2 != 0), i % 2 == 0) << lPath;
        }
        // The embedded scenes are in legacy form, but the file around them is version 7100, and
        // after the read it must answer as such again.
        EXPECT_FALSE(FileOf(*lReader)->IsBeforeVersion6());
        // The chain is read eight levels deep; the ninth fails and goes.
        auto *lDeep = KPqxCast<KPqxCharacterPose>(lReader->GetObjectById(3));
        ASSERT_NE(lDeep, nullptr);
        // Starts at 1 because the outer pose is itself the first level. Each inner scene that
        // still holds a character pose adds one, so seven nested poses bring the count to 8.
        int lLevels = 1;
        for (KPqxScene *lInner = lDeep->GetPoseScene(); lInner && lInner->GetCharacterPoseCount() > 0;
             lInner = lInner->GetCharacterPose(0)->GetPoseScene())
            ++lLevels;
        EXPECT_EQ(lLevels, 8);
    }
}

class PqxLegacyPoses5 : public ReaderFixture
{
protected:
    /// The legacy file with its persistence block's "Pose" fields as the callable writes them,
    /// read whole with the character option given; the scene.
    KPqxScene *ReadLegacy(const std::function<void(PqxFixtureField &)> &pPoses, bool pCharacters, int pFile)
    {
        // A file of this version keeps its models and the persistence block at the top level, not
        // under an Objects section.
        PqxFixtureFile lFixture(5800);
        lFixture.Field("Model").String("Model::A").Field("Version").Int(232);
        pPoses(lFixture.Field("SceneGenericPersistence"));
        // Must come before the read, which consults the option to decide whether character poses
        // are made.
        SetCharacterOption(pCharacters);
        const std::string lPath = Write(lFixture, true, FileName("legacypose", pFile));
        mReader = Make<KPqxReaderNative5>();
        // EXPECT is used rather than ASSERT because the method returns a value, and gtest's ASSERT
        // macros compile only in functions returning void.
        EXPECT_TRUE(mReader->FileOpen(lPath.c_str()));
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(mReader->Read(lScene)) << mReader->GetLastErrorString();
        return lScene;
    }

    // Sets the option, creating it when needed, so it works whether or not the settings already
    // contain it.
    void SetCharacterOption(bool pOn)
    {
        const char *lPath = "Import|AdvOptGrp|FileFormat|Pqx|Character";
        // When the option is absent it is first added as a bool under the Pqx group. A later call
        // finds it there and merely changes its value.
        if (!mSettings->GetProperty(lPath).IsValid())
            mSettings->AddOption(mSettings->GetProperty("Import|AdvOptGrp|FileFormat|Pqx"), "Character", DTBool);
        mSettings->SetBoolProp(lPath, pOn);
    }

    // Counts the poses among the scene's direct sources; the comparison adds 1 or 0. A character
    // pose does not raise the result, as the first test below shows by expecting 1 with both kinds
    // in the file.
    static int PoseCount(KPqxScene &pScene)
    {
        int lCount = 0;
        for (int i = 0; i < pScene.GetSrcObjectCount(); ++i)
            lCount += KPqxCast<KPqxPose>(pScene.GetSrcObject(i)) != nullptr;
        return lCount;
    }

    // Writes a one-node bind pose without a matrix. Its node is given by the full recorded name,
    // as these older files have no ids.
    static void BindPose(PqxFixtureField &pBlock)
    {
        PqxFixtureField &lPose = pBlock.Field("Pose").String("Pose::Bind");
        lPose.Field("Type").String("BindPose");
        lPose.Field("NbPoseNodes").Int(1);
        lPose.Field("PoseNode").Field("Node").String("Model::A");
    }

    // Writes a character pose whose embedded scene has the two models and no further poses inside
    // it.
    static void CharacterPose(PqxFixtureField &pBlock)
    {
        PqxFixtureField &lPose = pBlock.Field("Pose").String("Pose::Walk");
        lPose.Field("Type").String("CharacterPose");
        FillPoseScene(lPose.Field("PoseScene"), 0);
    }

    // Kept as a member so that the reader is still alive after ReadLegacy returns and the test
    // looks at the scene. The next call replaces it.
    Owned<KPqxReaderNative5> mReader;
};

TEST_F(PqxLegacyPoses5, EachPoseOnceWithOrWithoutCharacterPoses)
{
    // Both kinds stand in one persistence block, so reading one kind must neither lose the other
    // nor read it twice.
    const auto lBoth = [](PqxFixtureField &b) {
        BindPose(b);
        CharacterPose(b);
    };
    for (const bool lCharacters : {true, false}) {
        SCOPED_TRACE(lCharacters ? "character poses on" : "off");
        // The file number follows the option, 1 or 2, which gives the two rounds different files.
        KPqxScene *lScene = ReadLegacy(lBoth, lCharacters, lCharacters ? 1 : 2);
        EXPECT_EQ(PoseCount(*lScene), 1);
        // The option governs the character pose alone; the bind pose is expected once in either
        // round.
        EXPECT_EQ(lScene->GetCharacterPoseCount(), lCharacters ? 1 : 0);
    }
}

TEST_F(PqxLegacyPoses5, TheSectionAnswersWhetherBindOrRestPosesWereMet)
{
    struct Row
    {
        std::function<void(PqxFixtureField &)> mPoses;
        // 0 when the block holds a bind pose and 1 when it holds none. The final check uses this
        // too: 1 - 0 expects one pose in the scene, 1 - 1 expects none.
        int mAnswer;
    };
    // The third row has a type that is neither a bind nor a character pose. It must be passed over
    // and answer like a block without bind poses.
    const Row cRows[] = {
        {[](PqxFixtureField &b) { BindPose(b); }, 0},
        {[](PqxFixtureField &b) { CharacterPose(b); }, 1},
        {[](PqxFixtureField &b) { b.Field("Pose").String("Pose::Odd").Field("Type").String("Other"); }, 1},
    };
    int lFile = 10;
    for (const Row &lRow : cRows) {
        PqxFixtureFile lFixture(5800);
        lRow.mPoses(lFixture.Field("SceneGenericPersistence"));
        const std::string lPath = Write(lFixture, true, FileName("posesection", ++lFile));
        Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        KPqxFile &lRead = *lReader->mFile;
        // From here the test takes the steps by hand that lead up to the pose section: open the
        // main section, mark the file as older than version 6, then enter the persistence block.
        ASSERT_TRUE(lRead.ProjectOpenMainSection());
        lRead.SetBeforeVersion6(true);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        // The field has to be found before its block can be entered; the && keeps that order and
        // skips the second call when the first fails.
        ASSERT_TRUE(lRead.FieldReadBegin("SceneGenericPersistence") && lRead.FieldReadBlockBegin());
        EXPECT_EQ(lReader->ReadPoseSection(lScene), lRow.mAnswer);
        // Runs over the same block once more. If the first pass left its bind pose unread, the
        // scene would now hold two.
        lReader->ReadBindAndRestPoses(lScene);
        EXPECT_EQ(PoseCount(*lScene), 1 - lRow.mAnswer) << "the second pass finds no pose left";
    }
}

/// Constraint records of the three readers, with their classes registered for the sub-types.
class PqxConstraints : public ObjectsFixture
{
protected:
    // The version can be chosen by a derived fixture; the tests here use the default.
    explicit PqxConstraints(int pVersion = 7100)
        : ObjectsFixture(pVersion)
    {
    }

    /// A parent-child record with two sources' offsets in its property block.
    PqxFixtureField &ParentChild(int64_t pId, const char *pSubType = "Parent-Child")
    {
        PqxFixtureField &lRecord = Record("Constraint", {pId, "Constraint::C", pSubType}, {}, false);
        PqxFixtureField &lProperties = lRecord.Field("Properties70");
        // All four vectors start as 5, 5, 5, so any other number found after the read must have
        // come from the record's Offset field.
        for (const char *lName : {"A.Offset R", "A.Offset T", "B.Offset R", "B.Offset T"})
            lProperties.Field("P").String(lName).String("Vector3D").String("Vector").String("").Double(5).Double(5).Double(5);
        return lRecord;
    }

    // The object must not be null, since the property is looked up on it directly.
    static pqxDouble3 VectorOf(KPqxObject *pObject, const char *pName)
    {
        return pObject->FindProperty(pName).Get<pqxDouble3>(ePqxDouble3);
    }

    // Reads the recorded constraints once per encoding, each time with a new reader and scene, and
    // passes the reader to the check for lookups by id.
    void ReadConstraints(const std::function<void(KPqxReaderNative7 &)> &pCheck)
    {
        for (const bool lBinary : cObjectEncodings) {
            SCOPED_TRACE(lBinary ? "binary" : "text");
            auto lReader = Open<KPqxReaderNative7>(lBinary);
            KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
            std::vector<KString> lTypes = Types({"Constraint"});
            ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
            pCheck(*lReader);
        }
    }
};

TEST_F(PqxConstraints, SubTypesMakeTheirKinds)
{
    // Pairs each sub-type with the number expected both from the name lookup and from the object
    // made for it.
    const std::pair<const char *, int> cKinds[] = {{"Position From Positions", 1}, {"Rotation From Rotations", 2},
                                                   {"Scale From Scales", 3},       {"Parent-Child", 4},
                                                   {"Single Chain IK", 5},         {"Aim", 6},
                                                   {"Character", 7}};
    // Ids run from 1 in table order, so row i belongs to the object with id i + 1 in the check
    // below.
    int64_t lId = 1;
    for (const auto &[lName, lType] : cKinds) {
        Record("Constraint", {lId++, "Constraint::C", lName});
        EXPECT_EQ(KPqxReaderNative5::GetConstraintTypeFromName(lName), lType) << lName;
    }
    // The lookup is case-sensitive, and a name it does not know gives 0.
    EXPECT_EQ(KPqxReaderNative5::GetConstraintTypeFromName("parent-child"), 0);
    ReadConstraints([&](KPqxReaderNative7 &pReader) {
        for (int64_t i = 0; i < 7; ++i) {
            KPqxObject *lObject = pReader.GetObjectById(i + 1);
            ASSERT_NE(lObject, nullptr) << cKinds[i].first;
            // An object that is no KPqxConstraint but is a character counts as 7, the number the
            // name lookup gives for "Character". Anything else gives 0, which no row expects.
            const int lType = KPqxCast<KPqxConstraint>(lObject) ? KPqxCast<KPqxConstraint>(lObject)->GetConstraintType()
                                                                : (KPqxCast<KPqxCharacter>(lObject) ? 7 : 0);
            EXPECT_EQ(lType, cKinds[i].second) << cKinds[i].first;
        }
    });
}

TEST_F(PqxConstraints, OlderParentChildRecordsCarryTheFirstSourcesOffset)
{
    // Version 101 has its Offset field applied: 10, 20, 30 go to the rotation offset and 1, 2, 3
    // to the translation offset of source A, the first one. Source B keeps its fives.
    PqxFixtureField &lOlder = ParentChild(1);
    lOlder.Field("Version").Int(101);
    lOlder.Field("Offset").Double(10).Double(20).Double(30).Double(1).Double(2).Double(3);
    PqxFixtureField &lNewer = ParentChild(2);
    // The same six values under version 100 are left alone, so A keeps 5, 5, 5.
    lNewer.Field("Version").Int(100);
    lNewer.Field("Offset").Double(10).Double(20).Double(30).Double(1).Double(2).Double(3);
    PqxFixtureField &lShort = ParentChild(3);
    lShort.Field("Version").Int(101);
    // Four values instead of six. The rotation takes three, the translation gets 4, and the two
    // missing ones count as 0, not as the 5 already in the property: 4, 0, 0.
    lShort.Field("Offset").Double(10).Double(20).Double(30).Double(4);
    // Version and Offset equal those of the first record, but the sub-type differs, and the offset
    // applies to parent-child constraints alone.
    PqxFixtureField &lPosition = ParentChild(4, "Position From Positions");
    lPosition.Field("Version").Int(101);
    lPosition.Field("Offset").Double(10).Double(20).Double(30).Double(1).Double(2).Double(3);
    ReadConstraints([&](KPqxReaderNative7 &pReader) {
        const pqxDouble3 lUntouched{{5, 5, 5}};
        KPqxObject *lOlderConstraint = pReader.GetObjectById(1);
        ASSERT_NE(lOlderConstraint, nullptr);
        EXPECT_EQ(VectorOf(lOlderConstraint, "A.Offset R"), (pqxDouble3{{10, 20, 30}}));
        EXPECT_EQ(VectorOf(lOlderConstraint, "A.Offset T"), (pqxDouble3{{1, 2, 3}}));
        EXPECT_EQ(VectorOf(lOlderConstraint, "B.Offset R"), lUntouched);
        EXPECT_EQ(VectorOf(lOlderConstraint, "B.Offset T"), lUntouched);
        EXPECT_EQ(VectorOf(pReader.GetObjectById(2), "A.Offset R"), lUntouched);
        EXPECT_EQ(VectorOf(pReader.GetObjectById(3), "A.Offset T"), (pqxDouble3{{4, 0, 0}}));
        EXPECT_EQ(VectorOf(pReader.GetObjectById(4), "A.Offset R"), lUntouched);
    });
}

TEST_F(PqxConstraints, WithTheOptionOffOnlyCharactersStay)
{
    // Three ordinary constraints precede the character, so dropping them must not stop the read
    // from reaching the fourth record.
    for (int64_t lId = 1; lId <= 3; ++lId)
        Record("Constraint", {lId, "Constraint::Aim", "Aim"});
    Record("Constraint", {int64_t(4), "Constraint::Body", "Character"});
    // Switches constraints off before the read. Characters are stored as "Constraint" records as
    // well, yet they are not subject to this option.
    SetPqxOption("Constraint", false);
    ReadConstraints([&](KPqxReaderNative7 &pReader) {
        for (int64_t lId = 1; lId <= 3; ++lId)
            EXPECT_EQ(pReader.GetObjectById(lId), nullptr);
        EXPECT_NE(KPqxCast<KPqxCharacter>(pReader.GetObjectById(4)), nullptr);
    });
}

} // namespace
} // namespace pqxsdk_2012_0::test
