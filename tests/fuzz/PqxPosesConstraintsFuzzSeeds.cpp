// Writes the seed corpus of the poses-and-constraints target into the folder given as the first
// argument: for versions 5, 6 and 7 in both encodings, a container whose top-level fields hold a
// selection node, poses naming their nodes by id and by name, a character pose whose scene holds
// models and a nested character pose, and an older parent-child constraint with its offset.
// With "native" as the second argument it writes whole files of those records for the native
// read target instead, each after the first byte that chooses the reader of its version.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

void FillSelection(PqxFixtureField &pRecord)
{
    pRecord.Field("Node").String("Model::A");
    pRecord.Field("IsTheNodeInSet").Int(1);
    pRecord.Field("VertexIndexArray").Int(3).Int(5).Int(8);
    pRecord.Field("EdgeIndexArray").Int(1);
    pRecord.Field("PolygonIndexArray").Int(0).Int(2);
}

void FillPose(PqxFixtureField &pRecord, bool pById, bool pArrays)
{
    pRecord.Field("Type").String("BindPose");
    pRecord.Field("NbPoseNodes").Int(3);
    for (int i = 0; i < 2; ++i) {
        PqxFixtureField &lNode = pRecord.Field("PoseNode");
        if (pById)
            lNode.Field("Node").Long(1);
        else
            lNode.Field("Node").String("Model::A");
        lNode.Field("Matrix").Doubles(std::vector<double>(size_t(12 + 4 * i), 1.0), pArrays);
        lNode.Field("Local").Int(1);
    }
}

void FillPoseScene(PqxFixtureField &pScene, int pNested)
{
    for (const char *lName : {"Model::Hip", "Model::Knee"})
        pScene.Field("Model").String(lName).Field("Version").Int(232);
    if (pNested <= 0)
        return;
    PqxFixtureField &lPose = pScene.Field("SceneGenericPersistence").Field("Pose").String("Pose::Inner");
    lPose.Field("Type").String("CharacterPose");
    FillPoseScene(lPose.Field("PoseScene"), pNested - 1);
}

void FillConstraint(PqxFixtureField &pRecord)
{
    pRecord.Field("Version").Int(101);
    pRecord.Field("Offset").Double(10).Double(20).Double(30).Double(1).Double(2).Double(3);
}

PqxFixtureFile RecordsFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    const bool lArrays = pVersion >= 7000;
    FillSelection(lFile.Field("Selection"));
    FillPose(lFile.Field("PoseById"), true, lArrays);
    FillPose(lFile.Field("PoseByName"), false, lArrays);
    FillPoseScene(lFile.Field("PoseScene"), 2);
    FillPoseScene(lFile.Field("CharacterPose").Field("PoseScene"), 1);
    FillConstraint(lFile.Field("Constraint"));
    return lFile;
}

/// A whole file of the version with a pose, a character pose, a constraint and a selection.
PqxFixtureFile NativeFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    const bool lArrays = pVersion >= 7000;
    if (pVersion >= 6000) {
        PqxFixtureField &lDefinitions = lFile.Field("Definitions");
        lDefinitions.Field("Version").Int(100);
        for (const char *lType : {"Model", "Pose", "Constraint", "SelectionNode", "Collection"})
            lDefinitions.Field("ObjectType").String(lType).Field("Count").Int(2);
        PqxFixtureField &lObjects = lFile.Field("Objects");
        const auto lRecord = [&](const char *pType, int64_t pId, const char *pName, const char *pSubType) -> PqxFixtureField & {
            PqxFixtureField &lField = lObjects.Field(pType);
            if (lArrays)
                lField.Long(pId);
            return lField.String(pName).String(pSubType);
        };
        lRecord("Model", 1, "Model::A", "Null").Field("Version").Int(232);
        FillPose(lRecord("Pose", 2, "Pose::Bind", "BindPose"), lArrays, lArrays);
        FillPoseScene(lRecord("Pose", 3, "Pose::Walk", "CharacterPose").Field("PoseScene"), 1);
        FillConstraint(lRecord("Constraint", 4, "Constraint::C", "Parent-Child"));
        FillSelection(lRecord("SelectionNode", 5, "SelectionNode::S", ""));
        lRecord("Collection", 6, "SelectionSet::Set", "SelectionSet").Field("NbSelectionNodes").Int(1);
        return lFile;
    }
    lFile.Field("Model").String("Model::A").Field("Version").Int(232);
    PqxFixtureField &lPersistence = lFile.Field("SceneGenericPersistence");
    FillPose(lPersistence.Field("Pose").String("Pose::Bind"), false, false);
    PqxFixtureField &lCharacter = lPersistence.Field("Pose").String("Pose::Walk");
    lCharacter.Field("Type").String("CharacterPose");
    FillPoseScene(lCharacter.Field("PoseScene"), 1);
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    return fuzz::WriteRecordOrNativeSeeds(argc, argv, RecordsFile, NativeFile, ".poses");
}
