// The version-5 writer's characters, constraints and generic persistence section, read back.
#include "Writer5Fixture.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxPoses.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxPoseSceneWrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_characters {

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Gives each test one scene of its own, made before the test body and destroyed after it. Further
// scenes that a test makes are its own to destroy.
class PqxWriter5Characters : public Writer5Fixture
{
protected:
    // NewScene can be called here because the base fixture is fully constructed before this
    // initializer runs. It also outlives the destructor below, which still needs it.
    PqxWriter5Characters() : mScene(NewScene()) {}
    ~PqxWriter5Characters() override { mScene->Destroy(); }

    KPqxCharacter *AddCharacter(const char *pName)
    {
        // CreateCharacter answers an index, not the object, so the pointer is fetched in a second
        // step.
        return mScene->GetCharacter(mScene->CreateCharacter(pName));
    }
    /// The nine offsets of a link record, each field's values in turn.
    static Numbers OffsetsOf(const PqxFileNode &pRecord, int pTurn)
    {
        // The values come out in the order translation, rotation, scale with x, y, z in each. A
        // translation of (1, 2, 3) alone therefore reads 1, 2, 3, 0, 0, 0, 1, 1, 1.
        Numbers lValues;
        for (const char *lKind : {"T", "R", "S"})
            for (const char *lAxis : {"X", "Y", "Z"}) {
                // The turn selects among fields of the same name: with turn 1 the first name is
                // "TOFFSETX[1]", the second occurrence in the record.
                const std::string lField = std::string(lKind) + "OFFSET" + lAxis + "[" + std::to_string(pTurn) + "]";
                const Numbers lValue = NumbersOf(pRecord.Find(lField));
                // Every number of the field is appended, so a field with more than one value
                // lengthens the list and fails the comparison.
                lValues.insert(lValues.end(), lValue.begin(), lValue.end());
            }
        return lValues;
    }

    KPqxScene *mScene;
};

TEST_F(PqxWriter5Characters, LinkRecordsCarryTheirNodesAndForcedOffsets)
{
    KPqxCharacter *lHero = AddCharacter("hero");
    KPqxScene *lOther = NewScene("other");
    KPqxCharacterLink lForeign;
    // The linked node lives in another scene. Its record, LEFT_FLOOR below, is expected without a
    // model name and with neutral offsets, because the written file does not contain that node.
    lForeign.mNode = PqxSceneAddNode(*lOther, nullptr, "elsewhere");
    ASSERT_TRUE(lHero->SetCharacterLink(68, lForeign, false));
    KPqxCharacterLink lFloor;
    lFloor.mNode = PqxSceneAddNode(*mScene, nullptr, "floor");
    // Only the translation is set, so the expected record shows it beside the default rotation of
    // 0 and scale of 1.
    lFloor.mOffsetT = KPqxVector4(1, 2, 3);
    ASSERT_TRUE(lHero->SetCharacterLink(69, lFloor));
    KPqxCharacter *lSidekick = AddCharacter("sidekick");
    // A character that takes another as its input has to refer to it by position. The hero was
    // added first, hence the index 0 that is expected further down.
    lSidekick->SetInput(eCharacterInputCharacter, lHero);
    const PqxFileTree lTree = WriteBody5(mScene);
    ASSERT_EQ(lTree.Root().Count("CHARACTER"), 2) << lTree.Print();
    const PqxFileNode &lRecord = *lTree.Find("CHARACTER[0]");
    EXPECT_EQ(TextsOf(lRecord.Find("CONSTRAINT")), Texts{"Constraint::hero"});
    EXPECT_EQ(NumbersOf(lRecord.Find("CHARACTERIZE")), Numbers{1});
    const Numbers lNeutral{0, 0, 0, 0, 0, 0, 1, 1, 1};
    struct Row
    {
        const char *mField;
        Numbers mOffsets;
        Texts mModel;
    };
    // Three cases of a link record: a slot that was not set in this test, one whose node is in
    // another scene, and one with a node in this scene. All three records are written, but only
    // the last names a model.
    const Row cRows[] = {{"REFERENCE", lNeutral, {}},
                         {"LEFT_FLOOR", lNeutral, {}},
                         {"RIGHT_FLOOR", {1, 2, 3, 0, 0, 0, 1, 1, 1}, {"Model::floor"}}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mField);
        const PqxFileNode *lLink = lRecord.Find(lRow.mField);
        ASSERT_NE(lLink, nullptr);
        EXPECT_EQ(lLink->Count("TOFFSETX"), 2) << "the offsets are written twice";
        EXPECT_EQ(OffsetsOf(*lLink, 0), lRow.mOffsets);
        EXPECT_EQ(OffsetsOf(*lLink, 1), lRow.mOffsets);
        EXPECT_EQ(TextsOf(lLink->Find("MODEL")), lRow.mModel);
    }
    // The index field is tied to the input type: it is there exactly when the type is not 0. The
    // second character below has an input and shows the field.
    EXPECT_EQ(lRecord.Find("ACTORINDEX") != nullptr, lHero->GetInputType() != 0);
    const PqxFileNode &lSecond = *lTree.Find("CHARACTER[1]");
    EXPECT_EQ(NumbersOf(lSecond.Find("INPUTOUTPUTTYPE")), Numbers{1});
    // The input is a character and not an actor, so the actor index is -1 while the character
    // index holds a real position.
    EXPECT_EQ(NumbersOf(lSecond.Find("ACTORINDEX")), Numbers{-1});
    EXPECT_EQ(NumbersOf(lSecond.Find("CHARACTERINDEX")), Numbers{0}) << "the input character's index";
    EXPECT_GT(lRecord.Find("BASE")->Count("LINK"), 0) << "old members are written even without a link";
    // The other scene has to live until the write is over, because the hero's link still points at
    // a node in it.
    lOther->Destroy();
}

TEST_F(PqxWriter5Characters, ParametersControlSetAndConstraintsAreComplete)
{
    KPqxCharacter *lHero = AddCharacter("hero");
    KPqxControlSetEffector lEffector;
    lEffector.mNode = PqxSceneAddNode(*mScene, nullptr, "hipsEffector");
    // Only the rotation is switched on, which makes RACTIVE the field with a known value. The
    // other flags are checked for presence alone.
    lEffector.mRotationActive = true;
    ASSERT_TRUE(lHero->GetControlSet().SetEffector(eHipsEffector, lEffector));
    // A second character shows that each one gets its own constraint entry and that the entries
    // follow the order of creation: index 1 is the villain.
    AddCharacter("villain");
    const PqxFileTree lTree = WriteBody5(mScene);
    const PqxFileNode &lRecord = *lTree.Find("CHARACTER[0]");
    const PqxFileNode *lFilters = lRecord.Find("FILTERSET");
    ASSERT_NE(lFilters, nullptr) << lTree.Print();
    // The number of parameters is fixed by the format and does not depend on what this test set on
    // the character. The sixth one is then taken as a sample for the fields.
    ASSERT_EQ(lFilters->Count("PARAM"), 168);
    for (const char *lField : {"NAME", "MODE", "MIN", "MAX", "VALUE0"}) {
        EXPECT_NE(lFilters->Find(std::string("PARAM[5]/") + lField), nullptr) << lField;
    }
    EXPECT_NE(lRecord.Find("GAMEMODEPARENT"), nullptr);
    const PqxFileNode *lControls = lRecord.Find("KN_CONTROLSET");
    ASSERT_NE(lControls, nullptr);
    for (const char *lField : {"TYPE", "LOCK_XFORM", "LOCK_PICK", "REFERENCE", "BASE", "AUXILIARY", "SPINE", "NECK",
                               "ROLL", "SPECIAL", "LEFTHAND", "RIGHTHAND", "LEFTFOOT", "RIGHTFOOT", "EFFECTOR_AUX1"})
        EXPECT_NE(lControls->Find(lField), nullptr) << lField;
    EXPECT_EQ(lControls->Find("PROPS"), nullptr);
    // Only the hips effector was given a node, so one link is expected and not an entry for each
    // possible effector.
    ASSERT_EQ(lControls->Find("EFFECTOR")->Count("LINK"), 1);
    const PqxFileNode *lHips = lControls->Find("EFFECTOR/LINK");
    EXPECT_EQ(TextsOf(lHips->Find("MODEL")), Texts{"Model::hipsEffector"});
    EXPECT_EQ(TextsOf(lHips->Find("NAME")), Texts{KPqxControlSet::GetEffectorNodeName(eHipsEffector)});
    EXPECT_EQ(NumbersOf(lHips->Find("RACTIVE")), Numbers{1});
    for (const char *lField : {"SHOW", "TACTIVE", "CANDIDATE_TACTIVE", "CANDIDATE_RACTIVE"}) {
        EXPECT_NE(lHips->Find(lField), nullptr) << lField;
    }

    const PqxFileNode *lConstraints = lTree.Find("Constraints");
    ASSERT_NE(lConstraints, nullptr);
    EXPECT_EQ(NumbersOf(lConstraints->Find("Version")), Numbers{4});
    EXPECT_EQ(TextsOf(lConstraints->Find("Group")), Texts{"Constraint Group"});
    ASSERT_EQ(lConstraints->Find("Group")->Count("Constraint"), 2);
    const PqxFileNode *lEntry = lConstraints->Find("Group/Constraint[1]");
    EXPECT_EQ(TextsOf(lEntry), Texts{"Constraint::villain"});
    EXPECT_EQ(TextsOf(lEntry->Find("Type")), Texts{"Character"});
    EXPECT_EQ(NumbersOf(lEntry->Find("MultiLayer")), Numbers{1});
    EXPECT_EQ(TextsOf(lEntry->Find("Flags")), Texts{"Active"});
    EXPECT_EQ(TextsOf(lEntry->Find("Description")), Texts{"Character"});

    // One option governs both blocks: without characters the constraints that stand for them must
    // not be left behind.
    SetPqxOption("Character", false);
    const PqxFileTree lWithout = WriteBody5(mScene);
    EXPECT_EQ(lWithout.Find("CHARACTER"), nullptr);
    EXPECT_EQ(lWithout.Find("Constraints"), nullptr);
}

TEST_F(PqxWriter5Characters, GenericPersistenceHoldsPosesAndTheSceneInformation)
{
    // With no information and no poses the section is left out as a whole, rather than written
    // empty.
    mScene->SetDocumentInfo(nullptr);
    EXPECT_EQ(WriteBody5(mScene).Find("SceneGenericPersistence"), nullptr) << "nothing to hold";

    mScene->SetDocumentInfo(KPqxDocumentInfo::Create(mScene, "info"));
    PqxFileTree lTree = WriteBody5(mScene);
    const PqxFileNode *lSection = lTree.Find("SceneGenericPersistence");
    ASSERT_NE(lSection, nullptr);
    EXPECT_EQ(lSection->BlockNames(), Texts{"SceneInfo"});

    KPqxNode *lArm = PqxSceneAddNode(*mScene, nullptr, "arm");
    // The rest pose is made before the bind pose, and the file keeps that order: they are expected
    // as "Pose[1]" and "Pose[2]".
    for (const bool lBind : {false, true}) {
        KPqxPose *lPose = KPqxPose::Create(mScene, lBind ? "bind" : "rest");
        lPose->SetIsBindPose(lBind);
        KPqxMatrix lMatrix;
        lMatrix.SetIdentity();
        lPose->Add(lArm, lMatrix, true, false);
        // The pose is added only if it is not already the scene's last one, so it cannot end up in
        // the list twice. The count is tested first, because with no poses the index would be -1.
        if (mScene->GetPoseCount() == 0 || mScene->GetPose(mScene->GetPoseCount() - 1) != lPose) {
            ASSERT_TRUE(mScene->AddPose(lPose));
        }
    }
    KPqxCharacterPose *lCharacterPose = mScene->GetCharacterPose(mScene->CreateCharacterPose("stance"));
    ASSERT_NE(lCharacterPose, nullptr);
    // A character pose has a scene of its own. This node gives the nested scene a model that can
    // be recognised in the file.
    PqxSceneAddNode(*lCharacterPose->GetPoseScene(), nullptr, "poseHips");
    SetPqxOption("Model", true);
    // Model is on and Animation off, so that the options have different values before the write.
    // Setting them all to the same value afterwards would be noticed.
    SetPqxOption("Animation", false);
    // Each option read with both defaults, so that one made or dropped shows too.
    const auto lOptions = [this] {
        // An option that is stored as true reads true, true; one that does not exist reads false,
        // true, because it just returns the default. A single reading with the default true could
        // not tell them apart.
        std::vector<bool> lValues;
        for (const char *lOption : KPqxPoseSceneWrite::cOptions)
            for (const bool lDefault : {false, true})
                lValues.push_back(
                    mSettings->GetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + lOption).c_str(), lDefault));
        return lValues;
    };
    const std::vector<bool> lBefore = lOptions();
    lTree = WriteBody5(mScene);
    EXPECT_EQ(lOptions(), lBefore) << "the nine options hold their former values";
    lSection = lTree.Find("SceneGenericPersistence");
    ASSERT_NE(lSection, nullptr);
    ASSERT_EQ(lSection->Count("Pose"), 3) << lTree.Print();
    // The character pose was made last but is written ahead of the other two.
    const PqxFileNode *lNested = lSection->Find("Pose[0]");
    EXPECT_EQ(TextsOf(lNested->Find("Type")), Texts{"CharacterPose"});
    ASSERT_NE(lNested->Find("PoseScene/Model"), nullptr) << "the pose's own scene";
    EXPECT_EQ(lNested->Find("PoseScene/Model")->mValues.at(0).AsText(), "Model::poseHips");
    const PqxFileNode *lRest = lSection->Find("Pose[1]");
    EXPECT_EQ(TextsOf(lRest->Find("Type")), Texts{"RestPose"});
    EXPECT_EQ(NumbersOf(lRest->Find("NbPoseNodes")), Numbers{1});
    EXPECT_EQ(TextsOf(lRest->Find("PoseNode/Node")), Texts{"Model::arm"});
    EXPECT_EQ(NumbersOf(lRest->Find("PoseNode/Matrix")).size(), 16u);
    EXPECT_NE(lRest->Find("PoseNode/Local"), nullptr);
    const PqxFileNode *lBindPose = lSection->Find("Pose[2]");
    EXPECT_EQ(TextsOf(lBindPose->Find("Type")), Texts{"BindPose"});
    // Both poses were filled with the same arguments, so the missing field comes from the pose
    // being a bind pose and not from how the node was added.
    EXPECT_EQ(lBindPose->Find("PoseNode/Local"), nullptr);
    EXPECT_NE(lSection->Find("SceneInfo"), nullptr);
}

} // namespace pqxsdk_2012_0::test::writer5_characters
