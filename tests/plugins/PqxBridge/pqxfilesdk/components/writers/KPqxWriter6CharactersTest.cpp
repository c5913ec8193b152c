// The version-6 writer's small fields inside other blocks: shading, culling, camera switchers
// and lights, pose nodes, selection members, character links and character poses with their
// nested version-5 scene.
#include "Writer6Fixture.h"

#include "core/math/KPqxMatrix.h"
#include "core/properties/KPqxProperty.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxPoses.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxPoseSceneWrite.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_characters {

namespace {

/// Records what the nested write of a pose scene sees, then lets it run (or fail, as told).
class NestedRecording6Writer : public Pqx6TestWriter
{
public:
    using Pqx6TestWriter::Pqx6TestWriter;

    // Notes the options and the file's mark at the moment of the nested write, before anything can
    // be put back. With mError set it then reports a failure and writes nothing; otherwise the
    // base writer does the real work.
    bool WriteNestedScene(KPqxScene &pScene, KPqxFile &pFile, KString &outError, KString &outWarnings) override
    {
        ++mNestedWrites;
        // The default asked for is true, so a false in the map means that the option was really
        // set to false and was not just absent.
        for (const char *lOption : KPqxPoseSceneWrite::cOptions)
            mOptionsDuring[lOption] = GetIOSettings()->GetBoolProp(KPqxPqx7Option(lOption).BufferConst(), true);
        mMarkedDuring = pFile.IsBeforeVersion6();
        if (!mError.empty()) {
            outError = mError.c_str();
            // A warning is handed back along with the error, so the caller has two texts to pass
            // on.
            outWarnings = "first\n";
            return false;
        }
        return Pqx6TestWriter::WriteNestedScene(pScene, pFile, outError, outWarnings);
    }

    int mNestedWrites = 0;
    std::map<std::string, bool> mOptionsDuring;
    // Starts as false, so a true found later was recorded during a nested write.
    bool mMarkedDuring = false;
    // Has to be set before the write; while empty, the nested write runs as usual.
    std::string mError;
};

// Returns a std::string, so that the tests compare the text of the warnings and not pointers.
std::string Characters6Warnings(const KPqxWriter &pWriter)
{
    KString lWarnings;
    pWriter.GetWarnings(lWarnings);
    return lWarnings.BufferConst();
}

} // namespace

// Gives each test a scene with one character and the id of that character's first link. Tests run
// a single step of the writer through Fields6 and look at the fields it left, without writing a
// whole document around them. The character was made in the scene, so only the scene is destroyed
// at the end.
class PqxWriter6Characters : public Writer6Fixture
{
protected:
    PqxWriter6Characters()
        : mScene(NewScene())
    {
        mCharacter = mScene->GetCharacter(mScene->CreateCharacter("hero"));
        // The first node of group 0, so writing the links of group 0 includes the link set under
        // this id.
        mHipsId = KPqxCharacter::GetGroupNodeId(0, 0);
    }
    ~PqxWriter6Characters() override { mScene->Destroy(); }

    /// What the step writes into a binary memory file, read back.
    PqxFileTree Fields6(const std::function<void(Pqx6TestWriter &)> &pStep)
    {
        // A new writer for each call keeps errors and state of one step out of the next.
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
        return WriteInto6(*lWriter, true, [&] { pStep(*lWriter); });
    }
    /// The character's link of the id with offsets 1 .. 12 in file order.
    void Link6(int pId, KPqxNode *pNode, const char *pName)
    {
        KPqxCharacterLink lLink;
        lLink.mNode = pNode;
        lLink.mName = pName;
        lLink.mOffsetT = KPqxVector4(1, 2, 3);
        lLink.mOffsetR = KPqxVector4(4, 5, 6);
        lLink.mOffsetS = KPqxVector4(7, 8, 9);
        lLink.mParentOffsetR = KPqxVector4(10, 11, 12);
        // A failure here ends only this helper, and the test that called it goes on.
        ASSERT_TRUE(mCharacter->SetCharacterLink(pId, lLink));
    }

    KPqxScene *mScene;
    KPqxCharacter *mCharacter = nullptr;
    int mHipsId = 0;
};

using PqxWriter6ModelFields = PqxWriter6Characters;

TEST_F(PqxWriter6ModelFields, ShadingCullingSwitcherAndLightFieldsFollowTheirTables)
{
    KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, "shaded");
    // Modes 0 and 6 have no code and must leave the field out altogether; the others are written
    // as one character.
    for (const auto &[lMode, lCode] : std::vector<std::pair<int, char>>{{0, 0}, {1, 'W'}, {4, 'T'}, {5, 'U'}, {6, 0}}) {
        SCOPED_TRACE(lMode);
        lNode->SetShadingMode(lMode);
        const PqxFileTree lTree = Fields6([&](Pqx6TestWriter &w) { w.WriteShading(lNode); });
        ASSERT_EQ(lTree.Find("Shading") != nullptr, lCode != 0) << lTree.Print();
        if (lCode) {
            // The code is read back as a number, so 'W' is compared as 87.
            EXPECT_EQ(lTree.Find("Shading")->mValues.at(0).AsInteger(), lCode);
        }
    }
    // Mode 7 is not one of the named modes and falls back to "CullingOff", the same text as mode
    // 0.
    for (const auto &[lMode, lName] : std::vector<std::pair<int, const char *>>{
             {0, "CullingOff"}, {1, "CullingOnCCW"}, {2, "CullingOnCW"}, {7, "CullingOff"}}) {
        SCOPED_TRACE(lMode);
        lNode->SetCullingMode(static_cast<EPqxCullingMode>(lMode));
        const PqxFileTree lTree = Fields6([&](Pqx6TestWriter &w) { w.WriteCulling(lNode); });
        EXPECT_EQ(Pqx6FieldTexts(lTree.Find("Culling")), std::vector<std::string>{lName});
    }

    KPqxCameraSwitcher *lSwitcher = KPqxCameraSwitcher::Create(mScene, "switch");
    lSwitcher->AddCameraName("persp");
    lSwitcher->AddCameraName("top");
    // Index 1 is the second name, "top". CameraId stores that index, while CameraIndexName lists
    // both names in the order they were added.
    lSwitcher->SetCameraIndex(1);
    const PqxFileTree lSwitch = Fields6([&](Pqx6TestWriter &w) { w.WriteCameraSwitcher(lSwitcher); });
    EXPECT_EQ(Pqx6FieldValues(lSwitch.Find("Version")), std::vector<double>{101});
    // The written name is a fixed one and does not follow the object, which is called "switch".
    EXPECT_EQ(Pqx6FieldTexts(lSwitch.Find("Name")), std::vector<std::string>{"Model::Camera Switcher"});
    EXPECT_EQ(Pqx6FieldValues(lSwitch.Find("CameraId")), std::vector<double>{1});
    EXPECT_EQ(Pqx6FieldValues(lSwitch.Find("CameraName")), std::vector<double>{100});
    EXPECT_EQ(Pqx6FieldTexts(lSwitch.Find("CameraIndexName")), (std::vector<std::string>{"persp", "top"}));

    KPqxLight *lLight = KPqxLight::Create(mScene, "lamp");
    const PqxFileTree lLamp = Fields6([&](Pqx6TestWriter &w) { w.WriteLightTypeFlags(lLight); });
    EXPECT_EQ(Pqx6FieldTexts(lLamp.Find("TypeFlags")), std::vector<std::string>{"Light"});
    EXPECT_EQ(Pqx6FieldValues(lLamp.Find("GeometryVersion")), std::vector<double>{124});
}

TEST_F(PqxWriter6ModelFields, PoseNodesAndSelectionMembersNameTheirNodes)
{
    KPqxNode *lLeg = PqxSceneAddNode(*mScene, nullptr, "Leg");
    for (const bool lBind : {true, false}) {
        SCOPED_TRACE(lBind ? "bind pose" : "rest pose");
        KPqxPose *lPose = KPqxPose::Create(mScene, lBind ? "bind" : "rest");
        lPose->SetIsBindPose(lBind);
        KPqxMatrix lMatrix;
        lMatrix[3][0] = 5.0;
        // The pose is told that the matrix is local in both passes, yet the check below finds the
        // Local field only for the rest pose.
        lPose->Add(lLeg, lMatrix, true, false);
        const PqxFileTree lTree = Fields6([&](Pqx6TestWriter &w) { w.WritePoseNodes(lPose); });
        EXPECT_EQ(Pqx6FieldValues(lTree.Find("NbPoseNodes")), std::vector<double>{1});
        const PqxFileNode *lEntry = lTree.Find("PoseNode");
        ASSERT_NE(lEntry, nullptr) << lTree.Print();
        EXPECT_EQ(Pqx6FieldTexts(lEntry->Find("Node")), std::vector<std::string>{"Model::Leg"});
        const std::vector<double> lWritten = Pqx6FieldValues(lEntry->Find("Matrix"));
        ASSERT_EQ(lWritten.size(), 16u);
        // The matrix is stored row by row, so the element at row 3, column 0 is number 3 times 4
        // plus 0, or 12.
        EXPECT_EQ(lWritten[12], 5.0);
        EXPECT_EQ(lEntry->Find("Local") != nullptr, !lBind);
    }

    KPqxNode *lBody = PqxSceneAddNode(*mScene, nullptr, "Body");
    KPqxSelectionNode *lSelection = KPqxSelectionNode::Create(mScene, "picked");
    lSelection->SetSelectionObject(lBody);
    // Set along with the index lists, so one selection node shows the flag, filled lists and an
    // empty one at once.
    lSelection->mIsTheNodeInSet = true;
    lSelection->mVertexIndexArray.Add(4);
    lSelection->mVertexIndexArray.Add(7);
    lSelection->mPolygonIndexArray.Add(2);
    const PqxFileTree lNode = Fields6([&](Pqx6TestWriter &w) { w.WriteSelectionNodeMembers(lSelection); });
    EXPECT_EQ(Pqx6FieldTexts(lNode.Find("Node")), std::vector<std::string>{"Model::Body"}) << "not its own name";
    EXPECT_EQ(Pqx6FieldValues(lNode.Find("IsTheNodeInSet")), std::vector<double>{1});
    EXPECT_EQ(Pqx6FieldValues(lNode.Find("VertexIndexArray")), (std::vector<double>{4, 7}));
    EXPECT_EQ(lNode.Find("EdgeIndexArray"), nullptr) << "an empty list has no field";
    EXPECT_EQ(Pqx6FieldValues(lNode.Find("PolygonIndexArray")), std::vector<double>{2});

    KPqxSelectionSet *lSet = KPqxSelectionSet::Create(mScene, "set");
    lSet->AddMember(lLeg);
    lSet->AddMember(lSelection);
    const PqxFileTree lMembers = Fields6([&](Pqx6TestWriter &w) { w.WriteSelectionSetMembers(lSet); });
    EXPECT_EQ(Pqx6FieldValues(lMembers.Find("NbMembers")), std::vector<double>{2});
    std::vector<std::string> lNames;
    for (const PqxFileNode *lMember : lMembers.Root().Children("Member"))
        lNames.push_back(lMember->mValues.at(0).AsText());
    // The selection node comes first although the leg was added before it, so the order of the
    // members in the file is not the order of adding.
    EXPECT_EQ(lNames, (std::vector<std::string>{"SelectionNode::picked", "Model::Leg"}));
}

// A link is written when it has a template name, or when its node belongs to the scene passed in;
// either is enough. A node of another scene without a name gives nothing, neither offset fields
// nor a LINK block.
TEST_F(PqxWriter6Characters, LinksAreWrittenForANodeOfTheSceneOrATemplateName)
{
    // A second scene is needed to get a node that is valid but does not belong to the scene being
    // written.
    KPqxScene *lOther = NewScene("other");
    KPqxNode *lHere = PqxSceneAddNode(*mScene, nullptr, "hips");
    KPqxNode *lThere = PqxSceneAddNode(*lOther, nullptr, "elsewhere");
    struct Row
    {
        const char *mCase;
        KPqxNode *mNode;
        const char *mName;
        bool mRotationSpace;
        bool mWritten;
    };
    const Row cRows[] = {
        {"template name without node", nullptr, "Hips", false, true},
        {"node of the scene", lHere, "", false, true},
        {"neither", lThere, "", false, false},
        {"rotation limits", lHere, "Hips", true, true},
    };
    // The names stand in the order of the offsets set by Link6, so entry i must hold i + 1:
    // SOFFSETX is entry 6 and holds 7.
    const char *const cOffsets[] = {"TOFFSETX",       "TOFFSETY",       "TOFFSETZ",      "ROFFSETX",
                                    "ROFFSETY",       "ROFFSETZ",       "SOFFSETX",      "SOFFSETY",
                                    "SOFFSETZ",       "PARENTROFFSETX", "PARENTROFFSETY", "PARENTROFFSETZ"};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Has to come before the edits below, since it sets the whole link for the id again and
        // they change that link in place.
        Link6(mHipsId, lRow.mNode, lRow.mName);
        KPqxCharacterLink &lLink = *mCharacter->GetCharacterLinkInPlace(mHipsId);
        // The rotation values below are filled in for every row, so this flag alone decides
        // whether the ROTATIONSPACE block appears.
        lLink.mHasRotationSpace = lRow.mRotationSpace;
        lLink.mPreRotation = KPqxVector4(0, 90, 0);
        lLink.mAxisLength = 2.5;
        lLink.mRotationOrder = 3;
        lLink.mRotationLimits.SetMinActive(true, false, true);
        lLink.mRotationLimits.SetMin(KPqxVector4(-10, -20, -30));
        lLink.mRotationLimits.SetMax(KPqxVector4(10, 20, 30));
        const PqxFileTree lTree =
            Fields6([&](Pqx6TestWriter &w) { w.WriteCharacterLink(mCharacter, mHipsId, mScene); });
        // The group writer wraps each link in a LINK block, whereas the single call above leaves
        // its fields at the top. Only one link of the group has been set, so the count is 1 or 0.
        const PqxFileTree lGroup = Fields6([&](Pqx6TestWriter &w) { w.WriteCharacterGroupLinks(mCharacter, 0, mScene); });
        EXPECT_EQ(lGroup.Root().Count("LINK"), lRow.mWritten ? 1 : 0) << lGroup.Print();
        if (!lRow.mWritten) {
            EXPECT_EQ(lTree.Find("TOFFSETX"), nullptr) << lTree.Print();
            continue;
        }
        // For the row with an empty template name no text is expected.
        EXPECT_EQ(Pqx6FieldTexts(lTree.Find("NAME")),
                  *lRow.mName ? std::vector<std::string>{lRow.mName} : std::vector<std::string>{});
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(Pqx6FieldValues(lTree.Find(cOffsets[i])), std::vector<double>{double(i + 1)}) << cOffsets[i];
        EXPECT_NE(lGroup.Find("LINK/TOFFSETX"), nullptr);
        const PqxFileNode *lSpace = lTree.Find("ROTATIONSPACE");
        ASSERT_EQ(lSpace != nullptr, lRow.mRotationSpace) << lTree.Print();
        if (!lSpace)
            continue;
        EXPECT_EQ(Pqx6FieldValues(lSpace->Find("PRE")), (std::vector<double>{0, 90, 0}));
        // No post rotation was set, and it is still written, as zeros.
        EXPECT_EQ(Pqx6FieldValues(lSpace->Find("POST")), (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(Pqx6FieldValues(lSpace->Find("AXISLEN")), std::vector<double>{2.5});
        EXPECT_EQ(Pqx6FieldValues(lSpace->Find("ORDER")), std::vector<double>{3});
        // Follows SetMinActive(true, false, true): the minimum is on for X and Z only. The maximum
        // was never switched on, though its values are written all the same.
        const std::pair<const char *, double> cFlags[] = {{"XMINENABLE", 1}, {"YMINENABLE", 0}, {"ZMINENABLE", 1},
                                                          {"XMAXENABLE", 0}, {"YMAXENABLE", 0}, {"ZMAXENABLE", 0}};
        for (const auto &lFlag : cFlags)
            EXPECT_EQ(Pqx6FieldValues(lSpace->Find(lFlag.first)), std::vector<double>{lFlag.second}) << lFlag.first;
        EXPECT_EQ(Pqx6FieldValues(lSpace->Find("MIN")), (std::vector<double>{-10, -20, -30}));
        EXPECT_EQ(Pqx6FieldValues(lSpace->Find("MAX")), (std::vector<double>{10, 20, 30}));
    }
    lOther->Destroy();
}

// The translation offset starts as 1, 2, 3 and its driving property holds 0.5, 1.5, 2.5, so
// TOFFSETZ must be 2.5 and not 3. The rotation has no driver and keeps its 4.
TEST_F(PqxWriter6Characters, AnOffsetDrivenByAPropertyIsRefreshedFromIt)
{
    Link6(mHipsId, nullptr, "Hips");
    KPqxProperty lDriver = KPqxProperty::CreateOnObject(mCharacter, DTVector3D, "HipsDriver");
    const pqxDouble3 lValue{{0.5, 1.5, 2.5}};
    lDriver.Set(&lValue, ePqxDouble3);
    // Attached after Link6, which sets a new link without any driver.
    mCharacter->GetCharacterLinkInPlace(mHipsId)->mOffsetTProperty = lDriver;
    const PqxFileTree lTree = Fields6([&](Pqx6TestWriter &w) { w.WriteCharacterLink(mCharacter, mHipsId, mScene); });
    EXPECT_EQ(Pqx6FieldValues(lTree.Find("TOFFSETZ")), std::vector<double>{2.5});
    EXPECT_EQ(Pqx6FieldValues(lTree.Find("ROFFSETX")), std::vector<double>{4});
    // The refresh also reaches the link in the scene, whose Y offset is now 1.5 where it was 2.
    EXPECT_EQ(mCharacter->GetCharacterLinkInPlace(mHipsId)->mOffsetT[1], 1.5);
}

TEST_F(PqxWriter6Characters, CharacterPosesHoldTheirSceneWrittenWithTheContentOptionsOff)
{
    {
        Owned<NestedRecording6Writer> lWriter(KPqxNew<NestedRecording6Writer>(*mManager, *mExporter, 0));
        // Starts at a value the checks do not expect, so a step that never ran cannot pass for one
        // that found no poses.
        int lAnswer = -1;
        WriteInto6(*lWriter, true, [&] { lAnswer = lWriter->WriteCharacterPoses(mScene); });
        EXPECT_EQ(lAnswer, 0) << "no character poses";
    }
    KPqxCharacterPose *lPose = mScene->GetCharacterPose(mScene->CreateCharacterPose("stance"));
    ASSERT_NE(lPose, nullptr);
    // A character pose has a scene of its own, and this node goes there and not into mScene.
    PqxSceneAddNode(*lPose->GetPoseScene(), nullptr, "poseHips");
    std::map<std::string, bool> lBefore;
    bool lFlip = false;
    for (const char *lOption : KPqxPoseSceneWrite::cOptions) {
        // The options alternate between on and off, so switching them all to one value after the
        // write could not pass for giving each its own value back.
        lFlip = !lFlip;
        mSettings->SetBoolProp(KPqxPqx7Option(lOption).BufferConst(), lFlip);
        lBefore[lOption] = lFlip;
    }
    // An option that does not exist reads false during the write and is false again after it.
    mSettings->GetProperty(KPqxPqx7Option("Texture").BufferConst()).Destroy();
    // Replaces what the loop recorded, so it has to follow it.
    lBefore["Texture"] = false;
    Owned<NestedRecording6Writer> lWriter(KPqxNew<NestedRecording6Writer>(*mManager, *mExporter, 0));
    bool lMarkedAfter = true;
    int lAnswer = -1;
    const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] {
        lAnswer = lWriter->WriteCharacterPoses(mScene);
        // Read inside the step, while the writer still has the file that was marked.
        lMarkedAfter = lWriter->mFile->IsBeforeVersion6();
    });
    EXPECT_EQ(lAnswer, 1);
    EXPECT_FALSE(lMarkedAfter) << "the mark is as before";
    EXPECT_EQ(lWriter->mNestedWrites, 1);
    // The nested scene is in the version-5 form, so the file must count as older than version 6
    // while it is written, and only then.
    EXPECT_TRUE(lWriter->mMarkedDuring);
    for (const char *lOption : KPqxPoseSceneWrite::cOptions) {
        EXPECT_FALSE(lWriter->mOptionsDuring[lOption]) << lOption << " is off during the nested write";
        // The default is the opposite of the expected value, so an option that was absent after
        // the write would fail here and not slip through.
        EXPECT_EQ(mSettings->GetBoolProp(KPqxPqx7Option(lOption).BufferConst(), !lBefore[lOption]), lBefore[lOption])
            << lOption << " has its value back";
    }
    const PqxFileNode *lBlock = lTree.Find("Pose");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    EXPECT_EQ(lBlock->mValues.at(0).AsText(), "Pose::stance");
    EXPECT_NE(lTree.Find("Pose/PoseScene"), nullptr);
    // A nested write that succeeds leaves no warning behind.
    EXPECT_EQ(Characters6Warnings(*lWriter), "");

    Owned<NestedRecording6Writer> lFailing(KPqxNew<NestedRecording6Writer>(*mManager, *mExporter, 0));
    lFailing->mError = "disk gone";
    WriteInto6(*lFailing, true, [&] { lFailing->WriteCharacterPoses(mScene); });
    // The error comes before the nested writer's own warning. Each gets the pose's name in front
    // and a line of its own, so the reader can tell which pose it concerns.
    EXPECT_EQ(Characters6Warnings(*lFailing), "Character pose stance: disk gone\nCharacter pose stance: first\n");
}

} // namespace pqxsdk_2012_0::test::writer6_characters
