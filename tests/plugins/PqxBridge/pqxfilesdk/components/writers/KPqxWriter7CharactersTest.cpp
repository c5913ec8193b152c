// The version-7 writer's contents around characters: character links and groups, selection
// members, pose entries, character poses with their nested scene, and shading and culling.
#include "WriterFixture.h"

#include "core/math/KPqxMatrix.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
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

namespace pqxsdk_2012_0::test::writer7_characters {

namespace {

/// Records what the nested write of a pose scene sees, then lets it run (or fail, as told).
class RecordingNestedWriter : public KPqxWriterPqx7
{
public:
    using KPqxWriterPqx7::KPqxWriterPqx7;

    // Stands in the path of the pose scene write: WriteCharacterPoseBlock ends up here, so the
    // options and the file's mark are seen exactly as the nested write finds them, after the
    // caller has changed them and before it puts them back.
    bool WriteNestedScene(KPqxScene &pScene, KPqxFile &pFile, KString &outError, KString &outWarnings) override
    {
        ++mNestedWrites;
        // The fallback is true, so an option that has no property would be recorded as on. A
        // recorded false therefore means that the option was really switched off for the nested
        // write.
        for (const char *lOption : KPqxPoseSceneWrite::cOptions)
            mOptionsDuring[lOption] = GetIOSettings()->GetBoolProp(KPqxPqx7Option(lOption).BufferConst(), true);
        mMarkedDuring = pFile.IsBeforeVersion6();
        // The hook runs before the failure check and before the real write, while the outer call
        // for the pose is still in progress. That is what lets a test call the writer again from
        // inside.
        if (mDuring)
            mDuring();
        // A made-up failure returns without writing any of the scene. The warnings hold two lines
        // with a closing line break, to show how the caller splits them.
        if (!mError.empty()) {
            outError = mError.c_str();
            outWarnings = "first\nsecond\n";
            return false;
        }
        return KPqxWriterPqx7::WriteNestedScene(pScene, pFile, outError, outWarnings);
    }

    int mNestedWrites = 0;
    // Holds the values of the latest nested write. Reading a key that was never recorded gives
    // false, so checks for false mean something only once a nested write has happened.
    std::map<std::string, bool> mOptionsDuring;
    bool mMarkedDuring = false;
    // While this is empty the nested write runs for real; any text makes it fail with that text as
    // its error.
    std::string mError;
    std::function<void()> mDuring;
};

std::string Characters7Warnings(const KPqxWriter &pWriter)
{
    KString lWarnings;
    pWriter.GetWarnings(lWarnings);
    return lWarnings.BufferConst();
}

} // namespace

class PqxWriter7Characters : public WriterFixture
{
protected:
    PqxWriter7Characters()
        : mScene(NewScene())
    {
        // CreateCharacter gives an index, not the character, so the character is fetched from the
        // scene in a second step.
        mCharacter = mScene->GetCharacter(mScene->CreateCharacter("hero"));
        // The first element of group 0 is the slot that the link tests fill.
        mHipsId = KPqxCharacter::GetGroupNodeId(0, 0);
    }
    ~PqxWriter7Characters() override { mScene->Destroy(); }

    Owned<RecordingNestedWriter> NewRecordingWriter()
    {
        return Owned<RecordingNestedWriter>(KPqxNew<RecordingNestedWriter>(*mManager, mExporter, 1, 0));
    }
    /// The character's link of the id to the node with the template name, offsets (1, 2, 3),
    /// (4, 5, 6), (7, 8, 9) and parent rotation offset (10, 11, 12).
    void Link(int pId, KPqxNode *pNode, const char *pName)
    {
        // The twelve numbers run on from translation to rotation, scaling and parent rotation, so
        // that a field which takes its value from the wrong place shows a number that belongs to
        // another one.
        KPqxCharacterLink lLink;
        lLink.mNode = pNode;
        lLink.mName = pName;
        lLink.mOffsetT = KPqxVector4(1, 2, 3);
        lLink.mOffsetR = KPqxVector4(4, 5, 6);
        lLink.mOffsetS = KPqxVector4(7, 8, 9);
        lLink.mParentOffsetR = KPqxVector4(10, 11, 12);
        // A failed assertion leaves this helper but not the test that called it, so the test would
        // go on without the link.
        ASSERT_TRUE(mCharacter->SetCharacterLink(pId, lLink));
    }
    static std::vector<double> ValuesOf(const PqxFileNode *pField)
    {
        std::vector<double> lValues;
        // A field that was not found gives an empty list, so a missing field fails the comparison
        // instead of crashing the test.
        if (pField)
            for (const PqxFileValue &lValue : pField->mValues)
                lValues.push_back(lValue.AsReal());
        return lValues;
    }

    KPqxScene *mScene;
    KPqxCharacter *mCharacter = nullptr;
    int mHipsId = 0;
};

TEST_F(PqxWriter7Characters, CharacterLinksCarryTheirOffsetsAndRotationSpace)
{
    // A second document supplies a node that does not belong to the scene being written.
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
    // The first four rows cover both questions: is the node in the written document, and does the
    // link have a template name. Either one is enough for the link to be written; it is left out
    // only when both are missing. The last row adds the rotation space.
    const Row cRows[] = {
        {"own node with a template name", lHere, "Hips", false, true},
        {"own node without a template name", lHere, "", false, true},
        {"other document with a template name", lThere, "Hips", false, true},
        {"other document without a template name", lThere, "", false, false},
        {"rotation limits", lHere, "Hips", true, true},
    };
    // The order follows the numbers that Link gives out, so entry i must hold i + 1: TOFFSETX is
    // 1, ROFFSETX at index 3 is 4 and PARENTROFFSETZ at index 11 is 12.
    const char *const cOffsets[] = {"TOFFSETX", "TOFFSETY", "TOFFSETZ", "ROFFSETX",       "ROFFSETY",
                                    "ROFFSETZ", "SOFFSETX", "SOFFSETY", "SOFFSETZ",       "PARENTROFFSETX",
                                    "PARENTROFFSETY", "PARENTROFFSETZ"};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Every row sets the link of the same id again, so the rows do not add up. The members
        // that Link leaves alone are then changed in place.
        Link(mHipsId, lRow.mNode, lRow.mName);
        KPqxCharacterLink &lLink = *mCharacter->GetCharacterLinkInPlace(mHipsId);
        // The rotation values below are set for every row, but this flag alone decides whether a
        // ROTATIONSPACE block is expected.
        lLink.mHasRotationSpace = lRow.mRotationSpace;
        lLink.mPreRotation = KPqxVector4(0, 90, 0);
        lLink.mAxisLength = 2.5;
        lLink.mRotationOrder = 3;
        // Only the minimum of X and Z is made active and no maximum is, which gives the enable
        // flags 1, 0, 1 and 0, 0, 0 further down.
        lLink.mRotationLimits.SetMinActive(true, false, true);
        lLink.mRotationLimits.SetMin(KPqxVector4(-10, -20, -30));
        lLink.mRotationLimits.SetMax(KPqxVector4(10, 20, 30));
        Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        bool lWritten = false;
        const PqxFileTree lTree =
            WriteInto(*lWriter, true, [&] { lWritten = lWriter->WriteCharacterLink(*mCharacter, mHipsId, mScene); });
        EXPECT_EQ(lWritten, lRow.mWritten);
        // A link that is left out must not leave parts behind: the call returns false, and neither
        // the offsets nor the name have been started.
        if (!lRow.mWritten) {
            EXPECT_EQ(lTree.Find("TOFFSETX"), nullptr) << lTree.Print();
            EXPECT_EQ(lTree.Find("NAME"), nullptr);
            continue;
        }
        const PqxFileNode *lName = lTree.Find("NAME");
        // An empty template name means no NAME field, not a NAME field with an empty text.
        EXPECT_EQ(lName != nullptr, *lRow.mName != '\0');
        if (lName) {
            EXPECT_EQ(lName->mValues.at(0).AsText(), lRow.mName);
        }
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(ValuesOf(lTree.Find(cOffsets[i])), std::vector<double>{double(i + 1)}) << cOffsets[i];
        const PqxFileNode *lSpace = lTree.Find("ROTATIONSPACE");
        // Both directions are checked: the block has to be there when the flag is set and has to
        // be missing when it is not.
        ASSERT_EQ(lSpace != nullptr, lRow.mRotationSpace) << lTree.Print();
        if (!lSpace)
            continue;
        EXPECT_EQ(ValuesOf(lSpace->Find("PRE")), (std::vector<double>{0, 90, 0}));
        // No post rotation was set, yet the field is written with its zeros.
        EXPECT_EQ(ValuesOf(lSpace->Find("POST")), (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(ValuesOf(lSpace->Find("AXISLEN")), std::vector<double>{2.5});
        EXPECT_EQ(ValuesOf(lSpace->Find("ORDER")), std::vector<double>{3});
        const std::vector<std::pair<const char *, double>> cFlags = {{"XMINENABLE", 1}, {"YMINENABLE", 0},
                                                                     {"ZMINENABLE", 1}, {"XMAXENABLE", 0},
                                                                     {"YMAXENABLE", 0}, {"ZMAXENABLE", 0}};
        for (const auto &lFlag : cFlags)
            EXPECT_EQ(ValuesOf(lSpace->Find(lFlag.first)), std::vector<double>{lFlag.second}) << lFlag.first;
        // The limits are written whether or not they are active: MAX carries 10, 20, 30 although
        // all three of its enable flags are 0.
        EXPECT_EQ(ValuesOf(lSpace->Find("MIN")), (std::vector<double>{-10, -20, -30}));
        EXPECT_EQ(ValuesOf(lSpace->Find("MAX")), (std::vector<double>{10, 20, 30}));
    }
    // The last row linked a node of mScene again, so the character no longer points into this
    // document when it goes away.
    lOther->Destroy();
}

TEST_F(PqxWriter7Characters, AnOffsetDrivenByAPropertyShowsItsValue)
{
    Link(mHipsId, PqxSceneAddNode(*mScene, nullptr, "hips"), "Hips");
    KPqxProperty lDriver = KPqxProperty::CreateOnObject(mCharacter, DTVector3D, "HipsDriver");
    const pqxDouble3 lValue{{0.5, 1.5, 2.5}};
    lDriver.Set(&lValue, ePqxDouble3);
    // The link now has two sources for its translation: the plain (1, 2, 3) from Link and a
    // property holding (0.5, 1.5, 2.5). The property must win, so TOFFSETX is 0.5 and not 1. The
    // rotation has no property and keeps its plain 4.
    mCharacter->GetCharacterLinkInPlace(mHipsId)->mOffsetTProperty = lDriver;
    Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    const PqxFileTree lTree = WriteInto(*lWriter, true, [&] { lWriter->WriteCharacterLink(*mCharacter, mHipsId, mScene); });
    EXPECT_EQ(ValuesOf(lTree.Find("TOFFSETX")), std::vector<double>{0.5});
    EXPECT_EQ(ValuesOf(lTree.Find("TOFFSETZ")), std::vector<double>{2.5});
    EXPECT_EQ(ValuesOf(lTree.Find("ROFFSETX")), std::vector<double>{4});
}

TEST_F(PqxWriter7Characters, AGroupWritesALinkPerUsableElement)
{
    // The test links the second element of group 0 and leaves the first one unlinked, so the group
    // needs at least two elements.
    ASSERT_GE(KPqxCharacter::GetGroupSize(0), 2);
    Link(KPqxCharacter::GetGroupNodeId(0, 1), PqxSceneAddNode(*mScene, nullptr, "second"), "");
    Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    const PqxFileTree lTree = WriteInto(*lWriter, true, [&] { lWriter->WriteCharacterGroup(*mCharacter, 0, mScene); });
    const std::vector<const PqxFileNode *> lLinks = lTree.Root().Children("LINK");
    // One link was set in the group, so one LINK block is expected; elements without a link leave
    // no empty block behind.
    ASSERT_EQ(lLinks.size(), 1u) << lTree.Print();
    // The block is labelled with the group's own name for the element, which is there even though
    // the link has no template name and so no NAME field.
    EXPECT_EQ(lLinks[0]->mValues.at(0).AsText(), KPqxCharacter::GetGroupNodeName(0, 1));
    EXPECT_NE(lLinks[0]->Find("TOFFSETX"), nullptr);
    EXPECT_EQ(lLinks[0]->Find("NAME"), nullptr);
}

TEST_F(PqxWriter7Characters, SelectionsListTheirMembers)
{
    KPqxNode *lBody = PqxSceneAddNode(*mScene, nullptr, "Body");
    KPqxNode *lArm = PqxSceneAddNode(*mScene, nullptr, "Arm");
    KPqxSelectionNode *lSelection = KPqxSelectionNode::Create(mScene, "picked");
    lSelection->SetSelectionObject(lBody);
    lSelection->mIsTheNodeInSet = true;
    // Vertices and polygons are filled while the edges stay empty, to show that each list decides
    // for itself whether it gets a field.
    lSelection->mVertexIndexArray.Add(4);
    lSelection->mVertexIndexArray.Add(7);
    lSelection->mPolygonIndexArray.Add(2);
    Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    const PqxFileTree lNode = WriteInto(*lWriter, true, [&] { lWriter->WriteSelectionNodeMembers(*lSelection); });
    ASSERT_NE(lNode.Find("Node"), nullptr) << lNode.Print();
    // Nodes are named with their class prefix, so "Body" is written as "Model::Body".
    EXPECT_EQ(lNode.Find("Node")->mValues.at(0).AsText(), "Model::Body");
    ASSERT_NE(lNode.Find("IsTheNodeInSet"), nullptr);
    EXPECT_NE(lNode.Find("IsTheNodeInSet")->mValues.at(0).AsInteger(), 0);
    EXPECT_EQ(ValuesOf(lNode.Find("VertexIndexArray")), (std::vector<double>{4, 7}));
    EXPECT_EQ(lNode.Find("EdgeIndexArray"), nullptr) << "an empty list has no field";
    EXPECT_EQ(ValuesOf(lNode.Find("PolygonIndexArray")), std::vector<double>{2});

    KPqxSelectionSet *lSet = KPqxSelectionSet::Create(mScene, "set");
    // The arm is added before the selection, but the names are expected the other way round, so
    // the written order is not the order of adding.
    lSet->AddMember(lArm);
    lSet->AddMember(lSelection);
    const PqxFileTree lMembers = WriteInto(*lWriter, true, [&] { lWriter->WriteSelectionSetMembers(*lSet); });
    EXPECT_EQ(ValuesOf(lMembers.Find("NbMembers")), std::vector<double>{2});
    std::vector<std::string> lNames;
    for (const PqxFileNode *lMember : lMembers.Root().Children("Member"))
        lNames.push_back(lMember->mValues.at(0).AsText());
    EXPECT_EQ(lNames, (std::vector<std::string>{"SelectionNode::picked", "Model::Arm"}));
}

TEST_F(PqxWriter7Characters, PoseEntriesNameTheirNodesAndMatrices)
{
    KPqxNode *lLeg = PqxSceneAddNode(*mScene, nullptr, "Leg");
    // Both kinds of pose get the same entries, so the differences in the output come from the bind
    // flag alone.
    for (const bool lBind : {false, true}) {
        SCOPED_TRACE(lBind ? "bind pose" : "rest pose");
        KPqxPose *lPose = KPqxPose::Create(mScene, lBind ? "bind" : "rest");
        lPose->SetIsBindPose(lBind);
        KPqxMatrix lMatrix;
        // Row 3, column 0 is element 3 * 4 + 0 = 12 of the flat array of sixteen numbers, which is
        // where the 5.0 is looked for below.
        lMatrix[3][0] = 5.0;
        // The scene's root node is put into the pose as well, because it is written with the
        // identity 0 while other nodes carry the one from GetObjectId.
        lPose->Add(mScene->GetRootNode(), KPqxMatrix(), false, false);
        lPose->Add(lLeg, lMatrix, true, false);
        Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        const PqxFileTree lTree = WriteInto(*lWriter, true, [&] {
            lWriter->GetState().mScene = mScene;
            lWriter->WritePoseEntries(*lPose);
        });
        EXPECT_EQ(ValuesOf(lTree.Find("NbPoseNodes")), std::vector<double>{2});
        const std::vector<const PqxFileNode *> lEntries = lTree.Root().Children("PoseNode");
        ASSERT_EQ(lEntries.size(), 2u) << lTree.Print();
        EXPECT_EQ(lEntries[0]->Find("Node")->mValues.at(0).AsInteger(), 0) << "the root is 0";
        EXPECT_EQ(lEntries[1]->Find("Node")->mValues.at(0).AsInteger(), lWriter->GetObjectId(lLeg));
        const PqxFileNode *lWritten = lEntries[1]->Find("Matrix");
        ASSERT_NE(lWritten, nullptr);
        ASSERT_EQ(lWritten->mValues.at(0).mArray.size(), 16u);
        EXPECT_EQ(lWritten->mValues.at(0).mArray[12], 5.0);
        // The leg's entry was added with the same flags both times, but the Local field is
        // expected for the rest pose only. A bind pose drops it even when it was set.
        EXPECT_EQ(lEntries[1]->Find("Local") != nullptr, !lBind);
        if (!lBind) {
            EXPECT_NE(lEntries[1]->Find("Local")->mValues.at(0).AsInteger(), 0);
        }
    }
}

TEST_F(PqxWriter7Characters, ShadingAndCullingFollowTheirTables)
{
    KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, "shaded");
    // Each row pairs a mode with the letter it is written as, and 0 stands for no Shading field.
    // Mode 9 is outside the table and is treated like mode 0. The field holds the letter's
    // character code, so mode 1 is read back as the number 87, the code of 'W'.
    const std::vector<std::pair<int, char>> cShading = {{0, 0},   {1, 'W'}, {2, 'F'}, {3, 'Y'},
                                                        {4, 'T'}, {5, 'U'}, {9, 0}};
    Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    for (const auto &lRow : cShading) {
        SCOPED_TRACE(lRow.first);
        lNode->SetShadingMode(lRow.first);
        const PqxFileTree lTree = WriteInto(*lWriter, true, [&] { lWriter->WriteShading(*lNode); });
        const PqxFileNode *lField = lTree.Find("Shading");
        ASSERT_EQ(lField != nullptr, lRow.second != 0);
        if (lField) {
            EXPECT_EQ(lField->mValues.at(0).AsInteger(), lRow.second);
        }
    }
    // Unlike shading, culling has a field for every mode tried: mode 7, which is outside the
    // table, falls back to "CullingOff" instead of being left out.
    const std::vector<std::pair<int, const char *>> cCulling = {
        {0, "CullingOff"}, {1, "CullingOnCCW"}, {2, "CullingOnCW"}, {7, "CullingOff"}};
    for (const auto &lRow : cCulling) {
        SCOPED_TRACE(lRow.first);
        lNode->SetCullingMode(static_cast<EPqxCullingMode>(lRow.first));
        const PqxFileTree lTree = WriteInto(*lWriter, true, [&] { lWriter->WriteCulling(*lNode); });
        ASSERT_NE(lTree.Find("Culling"), nullptr);
        EXPECT_EQ(lTree.Find("Culling")->mValues.at(0).AsText(), lRow.second);
    }
    // A mode with a letter is needed here, since mode 0 would leave Shading out of the model block
    // as well.
    lNode->SetShadingMode(3);
    const PqxFileTree lModel = WriteInto(*lWriter, true, [&] { lWriter->WriteModelBlock(lNode, "Model"); });
    EXPECT_NE(lModel.Find("Model/Shading"), nullptr) << lModel.Print();
    EXPECT_NE(lModel.Find("Model/Culling"), nullptr);
}

TEST_F(PqxWriter7Characters, CharacterPosesHoldTheirSceneWrittenWithTheContentOptionsOff)
{
    KPqxCharacterPose *lPose = mScene->GetCharacterPose(mScene->CreateCharacterPose("stance"));
    ASSERT_NE(lPose, nullptr);
    // Puts a node into the pose's own scene, so the nested write has something to write.
    PqxSceneAddNode(*lPose->GetPoseScene(), nullptr, "poseHips");
    std::map<std::string, bool> lBefore;
    // The options are set to true, false, true and so on. With mixed values, code that put every
    // option back to the same value would be noticed.
    bool lFlip = false;
    for (const char *lOption : KPqxPoseSceneWrite::cOptions) {
        lFlip = !lFlip;
        mSettings->SetBoolProp(KPqxPqx7Option(lOption).BufferConst(), lFlip);
        lBefore[lOption] = lFlip;
    }
    Owned<RecordingNestedWriter> lWriter = NewRecordingWriter();
    // Starts as true, the opposite of what is expected, so the check after the write fails if the
    // lambda never ran.
    bool lMarkedBefore = true;
    const PqxFileTree lTree = WriteInto(*lWriter, true, [&] {
        lMarkedBefore = lWriter->GetState().mFile->IsBeforeVersion6();
        EXPECT_TRUE(lWriter->WriteCharacterPoseBlock(lPose, "Pose"));
        EXPECT_EQ(lWriter->GetState().mFile->IsBeforeVersion6(), lMarkedBefore) << "the mark is as before";
    });
    EXPECT_FALSE(lMarkedBefore);
    // This has to hold for the option checks below to mean anything, because options that were
    // never recorded would read as off too.
    EXPECT_EQ(lWriter->mNestedWrites, 1);
    EXPECT_TRUE(lWriter->mMarkedDuring) << "the nested scene is written as before version 6";
    for (const char *lOption : KPqxPoseSceneWrite::cOptions) {
        EXPECT_FALSE(lWriter->mOptionsDuring[lOption]) << lOption << " is off during the nested write";
        // The fallback is the opposite of the value expected, so an option that was removed
        // instead of put back fails here.
        EXPECT_EQ(mSettings->GetBoolProp(KPqxPqx7Option(lOption).BufferConst(), !lBefore[lOption]), lBefore[lOption])
            << lOption << " has its value back";
    }
    const PqxFileNode *lBlock = lTree.Find("Pose");
    ASSERT_NE(lBlock, nullptr) << lTree.Print();
    // The block's second value is its name with the class prefix.
    EXPECT_EQ(lBlock->mValues.at(1).AsText(), "Pose::stance");
    EXPECT_NE(lBlock->Find("PoseScene"), nullptr);
    EXPECT_EQ(Characters7Warnings(*lWriter), "") << "the nested write succeeded";
    mSettings->SetBoolProp(KPqxPqx7Option("EMBEDDED").BufferConst(), false);

    // An option that does not exist is off during the nested write and false afterwards.
    mSettings->GetProperty(KPqxPqx7Option("Texture").BufferConst()).Destroy();
    ASSERT_FALSE(mSettings->GetProperty(KPqxPqx7Option("Texture").BufferConst()).IsValid());
    Owned<RecordingNestedWriter> lMissing = NewRecordingWriter();
    WriteInto(*lMissing, true, [&] { lMissing->WriteCharacterPoseBlock(lPose, "Pose"); });
    EXPECT_FALSE(lMissing->mOptionsDuring["Texture"]);
    // The fallback is true, so false can come only from a stored value: the missing option has
    // been created by the write.
    EXPECT_FALSE(mSettings->GetBoolProp(KPqxPqx7Option("Texture").BufferConst(), true));
}

TEST_F(PqxWriter7Characters, AFailedOrSelfContainingPoseSceneIsReported)
{
    KPqxCharacterPose *lPose = mScene->GetCharacterPose(mScene->CreateCharacterPose("stance"));
    Owned<RecordingNestedWriter> lWriter = NewRecordingWriter();
    lWriter->mError = "disk gone";
    WriteInto(*lWriter, true, [&] { lWriter->WriteCharacterPoseBlock(lPose, "Pose"); });
    // The error comes first, followed by each line of the nested warnings, all with the pose's
    // name in front. The line break that closes the warnings does not produce an extra empty
    // entry.
    EXPECT_EQ(Characters7Warnings(*lWriter),
              "Character pose stance: disk gone\nCharacter pose stance: first\nCharacter pose stance: second\n");

    // A pose met again inside its own scene's write is left out instead of recursing.
    Owned<RecordingNestedWriter> lLooping = NewRecordingWriter();
    // The hook asks for the same pose while its nested write is under way. The second call must
    // stop before it reaches WriteNestedScene; otherwise the hook would run again and the calls
    // would never end.
    lLooping->mDuring = [&] { lLooping->WriteCharacterPoseBlock(lPose, "Pose"); };
    WriteInto(*lLooping, true, [&] { lLooping->WriteCharacterPoseBlock(lPose, "Pose"); });
    // A count of 1 shows that the inner call stopped early, while the outer write still went
    // through.
    EXPECT_EQ(lLooping->mNestedWrites, 1);
    EXPECT_EQ(Characters7Warnings(*lLooping), "Character pose stance contains itself; its scene was left out\n");
}

TEST_F(PqxWriter7Characters, TheCharacterOptionDecidesWhetherCharacterPosesAreWritten)
{
    mScene->CreateCharacterPose("stance");
    // Both passes write the same path, each with a writer of its own, so the warnings checked at
    // the end belong to that pass alone.
    for (const bool lCharacters : {true, false}) {
        SCOPED_TRACE(lCharacters);
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Character", lCharacters);
        Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        const std::string lPath = Path("poses.pqx");
        ASSERT_TRUE(WriteDocument(*lWriter, mScene, lPath));
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        // A Pose block counts only when it holds a PoseScene.
        bool lFound = false;
        if (const PqxFileNode *lObjects = lTree.Find("Objects"))
            for (const PqxFileNode *lBlock : lObjects->Children("Pose"))
                lFound = lFound || lBlock->Find("PoseScene") != nullptr;
        EXPECT_EQ(lFound, lCharacters) << lTree.Print();
        EXPECT_EQ(Characters7Warnings(*lWriter), "");
    }
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Character", true);
}

} // namespace pqxsdk_2012_0::test::writer7_characters
