// The version-6 writer's small fields inside other blocks: a node's shading and culling, the
// camera switcher and light fields, the nodes of a pose, the members of selections, the links
// of a character with their rotation space, and the character poses with their own scene.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "writers/KPqxModelShadingFields.h"
#include "writers/KPqxPoseSceneWrite.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The version of the light geometry record.
constexpr int cPqx6LightGeometryVersion = 124;

// A null name gives the bare prefix: "Model::" with null yields "Model::".
std::string Pqx6Prefixed(const char *pPrefix, const char *pName)
{
    return std::string(pPrefix) + (pName ? pName : "");
}

/// One field holding every index; none for an empty list.
void Pqx6WriteIndexField(KPqxFile &pFile, const char *pName, const KPqxArray<int> &pIndices)
{
    if (pIndices.GetCount() == 0)
        return;
    pFile.FieldWriteBegin(pName);
    for (int i = 0; i < pIndices.GetCount(); ++i)
        pFile.FieldWriteInt(pIndices.GetAt(i));
    pFile.FieldWriteEnd();
}

// Writes the first three components as one field; the fourth is dropped.
void Pqx6WriteXyz(KPqxFile &pFile, const char *pName, const KPqxVector4 &pValue)
{
    const double lValues[3] = {pValue[0], pValue[1], pValue[2]};
    pFile.FieldWriteDoublesField(pName, lValues);
}

/// The offset takes the value of the property driving it, when there is one.
void Pqx6RefreshOffset(const KPqxProperty &pProperty, KPqxVector4 &ioOffset)
{
    // Without a driving property the stored offset stays as it is.
    if (!pProperty.IsValid())
        return;
    const pqxDouble3 lValue = pProperty.Get<pqxDouble3>(ePqxDouble3);
    ioOffset = KPqxVector4(lValue[0], lValue[1], lValue[2]);
}

/// A link is written when its node lies in the scene or it names its template.
bool Pqx6IsLinkWritten(const KPqxCharacter &pCharacter, int pNodeId, const KPqxScene *pScene)
{
    KPqxCharacterLink lLink;
    if (!pCharacter.GetCharacterLink(pNodeId, &lLink))
        return false;
    // A named link is written even with no node. An unnamed one needs a node in this very scene,
    // so with a null scene only named links pass.
    return !lLink.mName.IsEmpty() || (lLink.mNode && pScene && lLink.mNode->GetScene() == pScene);
}

} // namespace

// A shading mode without a code letter comes back as zero and produces no field, as does a null
// node.
void KPqxWriterPqx6::WriteShading(KPqxNode *pNode)
{
    const char lCode = pNode ? KPqxShadingCode(pNode->GetShadingMode()) : '\0';
    if (lCode)
        mFile->FieldWriteCharacterField("Shading", lCode);
}

void KPqxWriterPqx6::WriteCulling(KPqxNode *pNode)
{
    if (pNode)
        mFile->FieldWriteStringField("Culling", KPqxCullingName(pNode->GetCullingMode()));
}

// The switcher must not be null. The names go out as successive values of a single field, in index
// order.
void KPqxWriterPqx6::WriteCameraSwitcher(KPqxCameraSwitcher *pSwitcher)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("Version", 101);
    lFile.FieldWriteStringField("Name", "Model::Camera Switcher");
    lFile.FieldWriteIntField("CameraId", pSwitcher->GetCameraIndex());
    lFile.FieldWriteIntField("CameraName", 100);
    lFile.FieldWriteBegin("CameraIndexName");
    for (int i = 0; i < pSwitcher->GetCameraNameCount(); ++i) {
        const char *lName = pSwitcher->GetCameraName(i);
        // A null name becomes an empty string rather than being skipped, so that later names keep
        // their positions.
        lFile.FieldWriteString(lName ? lName : "");
    }
    lFile.FieldWriteEnd();
}

// The light itself is not consulted: both fields are the same for every light.
void KPqxWriterPqx6::WriteLightTypeFlags(KPqxLight *)
{
    mFile->FieldWriteBegin("TypeFlags");
    mFile->FieldWriteString("Light");
    mFile->FieldWriteEnd();
    mFile->FieldWriteIntField("GeometryVersion", cPqx6LightGeometryVersion);
}

// The count is written first, then one block per node, so a pose of two nodes gives NbPoseNodes 2
// followed by two PoseNode blocks. The pose must not be null.
void KPqxWriterPqx6::WritePoseNodes(KPqxPose *pPose)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("NbPoseNodes", pPose->GetCount());
    for (int i = 0; i < pPose->GetCount(); ++i) {
        lFile.FieldWriteBegin("PoseNode");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("Node", Pqx6Prefixed("Model::", pPose->GetNodeName(i).GetCurrentName()).c_str());
        // Sixteen single values, row by row: this version of the file has no arrays.
        lFile.FieldWriteBegin("Matrix");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                lFile.FieldWriteDouble(pPose->GetMatrix(i).Get(r, c));
        lFile.FieldWriteEnd();
        // The local flag is written only for poses that are not bind poses; a PoseNode block of a
        // bind pose ends after its matrix.
        if (!pPose->IsBindPose())
            lFile.FieldWriteBoolField("Local", pPose->IsLocalMatrix(i));
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

void KPqxWriterPqx6::WriteSelectionNodeMembers(KPqxSelectionNode *pNode)
{
    KPqxFile &lFile = *mFile;
    const KPqxObject *lSelected = pNode->GetSelectionObject();
    // A selection node without a selected object is written under its own name, still with the
    // "Model::" prefix.
    lFile.FieldWriteStringField("Node", Pqx6Prefixed("Model::", (lSelected ? lSelected : pNode)->GetName()).c_str());
    lFile.FieldWriteBoolField("IsTheNodeInSet", pNode->mIsTheNodeInSet);
    Pqx6WriteIndexField(lFile, "VertexIndexArray", pNode->mVertexIndexArray);
    Pqx6WriteIndexField(lFile, "EdgeIndexArray", pNode->mEdgeIndexArray);
    Pqx6WriteIndexField(lFile, "PolygonIndexArray", pNode->mPolygonIndexArray);
}

void KPqxWriterPqx6::WriteSelectionSetMembers(KPqxSelectionSet *pSet)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("NbMembers", pSet->GetSrcObjectCount());
    KPqxArray<KPqxSelectionNode *> lSelectionNodes;
    KPqxArray<KPqxObject *> lObjects;
    // Splits the members into selection nodes and objects held directly. The two groups are
    // written one after the other under the same field name, so only the prefix, "SelectionNode::"
    // or "Model::", tells them apart.
    pSet->GetSelectionNodesAndDirectObjects(lSelectionNodes, lObjects);
    for (int i = 0; i < lSelectionNodes.GetCount(); ++i)
        if (lSelectionNodes[i])
            lFile.FieldWriteStringField("Member", Pqx6Prefixed("SelectionNode::", lSelectionNodes[i]->GetName()).c_str());
    for (int i = 0; i < lObjects.GetCount(); ++i)
        if (lObjects[i])
            lFile.FieldWriteStringField("Member", Pqx6Prefixed("Model::", lObjects[i]->GetName()).c_str());
}

// Writes the fields of one link into a block the caller has already opened. This changes the
// character as well: offsets driven by properties are refreshed in the link itself, not in a copy.
void KPqxWriterPqx6::WriteCharacterLink(KPqxCharacter *pCharacter, int pNodeId, KPqxScene *pScene)
{
    if (!pCharacter || !Pqx6IsLinkWritten(*pCharacter, pNodeId, pScene))
        return;
    // The pointer is used without a test because Pqx6IsLinkWritten has just found a link for this
    // node ID. Keep that check in front.
    KPqxCharacterLink &lLink = *pCharacter->GetCharacterLinkInPlace(pNodeId);
    KPqxFile &lFile = *mFile;
    if (!lLink.mName.IsEmpty())
        lFile.FieldWriteStringField("NAME", lLink.mName);
    // The refresh must come before the fields are written, or the file would get the stored
    // offsets instead of the values of the driving properties.
    Pqx6RefreshOffset(lLink.mOffsetTProperty, lLink.mOffsetT);
    Pqx6RefreshOffset(lLink.mOffsetRProperty, lLink.mOffsetR);
    Pqx6RefreshOffset(lLink.mOffsetSProperty, lLink.mOffsetS);
    Pqx6RefreshOffset(lLink.mParentOffsetRProperty, lLink.mParentOffsetR);
    const struct
    {
        const char *mPrefix;
        const KPqxVector4 &mValue;
    } cOffsets[] = {{"T", lLink.mOffsetT}, {"R", lLink.mOffsetR}, {"S", lLink.mOffsetS}, {"PARENTR", lLink.mParentOffsetR}};
    // Builds twelve field names from four prefixes and three axes: prefix "T" with c = 0 gives
    // "TOFFSETX", and the last one, "PARENTR" with c = 2, gives "PARENTROFFSETZ".
    for (const auto &lOffset : cOffsets)
        for (int c = 0; c < 3; ++c)
            lFile.FieldWriteDoubleField((std::string(lOffset.mPrefix) + "OFFSET" + char('X' + c)).c_str(),
                                        lOffset.mValue[c]);
    if (lLink.mHasRotationSpace)
        WriteRotationSpace(lLink);
}

// Goes through the slots of a group and opens a LINK block for each one that has a name and a link
// worth writing.
void KPqxWriterPqx6::WriteCharacterGroupLinks(KPqxCharacter *pCharacter, int pGroupId, KPqxScene *pScene)
{
    if (!pCharacter)
        return;
    KPqxFile &lFile = *mFile;
    for (int i = 0; i < KPqxCharacter::GetGroupSize(pGroupId); ++i) {
        const int lNodeId = KPqxCharacter::GetGroupNodeId(pGroupId, i);
        const char *lName = KPqxCharacter::GetGroupNodeName(pGroupId, i);
        // WriteCharacterLink makes the same link test, but by then the LINK block would be open;
        // testing here keeps empty blocks out of the file.
        if (!lName || !Pqx6IsLinkWritten(*pCharacter, lNodeId, pScene))
            continue;
        lFile.FieldWriteBegin("LINK");
        lFile.FieldWriteString(lName);
        lFile.FieldWriteBlockBegin();
        WriteCharacterLink(pCharacter, lNodeId, pScene);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

// Writes the rotation settings of a link as a nested block. WriteCharacterLink calls it only for
// links with mHasRotationSpace set.
void KPqxWriterPqx6::WriteRotationSpace(KPqxCharacterLink &pLink)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("ROTATIONSPACE");
    lFile.FieldWriteBlockBegin();
    Pqx6WriteXyz(lFile, "PRE", pLink.mPreRotation);
    Pqx6WriteXyz(lFile, "POST", pLink.mPostRotation);
    lFile.FieldWriteDoubleField("AXISLEN", pLink.mAxisLength);
    lFile.FieldWriteIntField("ORDER", pLink.mRotationOrder);
    // Both sets of flags start as false and are filled by the two calls below. They are written as
    // 0 or 1, the three minimum flags before the three maximum ones: with only the X minimum
    // active, XMINENABLE is 1 and the other five are 0.
    bool lMin[3] = {}, lMax[3] = {};
    pLink.mRotationLimits.GetMinActive(lMin[0], lMin[1], lMin[2]);
    pLink.mRotationLimits.GetMaxActive(lMax[0], lMax[1], lMax[2]);
    for (int i = 0; i < 3; ++i)
        lFile.FieldWriteIntField((std::string(1, char('X' + i)) + "MINENABLE").c_str(), lMin[i] ? 1 : 0);
    for (int i = 0; i < 3; ++i)
        lFile.FieldWriteIntField((std::string(1, char('X' + i)) + "MAXENABLE").c_str(), lMax[i] ? 1 : 0);
    Pqx6WriteXyz(lFile, "MIN", pLink.mRotationLimits.GetMin());
    Pqx6WriteXyz(lFile, "MAX", pLink.mRotationLimits.GetMax());
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Returns 0 for a null scene or one without character poses, otherwise 1, even if every pose in
// the loop was skipped.
int KPqxWriterPqx6::WriteCharacterPoses(KPqxScene *pScene)
{
    if (!pScene || pScene->GetCharacterPoseCount() <= 0)
        return 0;
    KPqxFile &lFile = *mFile;
    for (int i = 0; i < pScene->GetCharacterPoseCount(); ++i) {
        KPqxCharacterPose *lPose = pScene->GetCharacterPose(i);
        // A successful header leaves the pose's field open, and the last FieldWriteEnd of the loop
        // body closes it. A pose whose header is not written is passed over before any block is
        // opened.
        if (!lPose || !WriteObjectHeader(lPose, "Pose"))
            continue;
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteBegin("PoseScene");
        lFile.FieldWriteBlockBegin();
        WritePoseScene(lPose);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    return 1;
}

// Writes the pose's own scene into the current file, inside the PoseScene block its caller has
// opened. The nested export fills the error text and warnings held by lWrite while the argument is
// evaluated, so they are in place when Report receives the result.
void KPqxWriterPqx6::WritePoseScene(KPqxCharacterPose *pPose)
{
    KPqxPoseSceneWrite lWrite(mIOSettings, *mFile, *pPose, mWarnings);
    // The pose's scene is dereferenced below, so nothing may touch it before this test has passed.
    if (lWrite.IsAllowed())
        lWrite.Report(WriteNestedScene(*pPose->GetPoseScene(), *mFile, lWrite.GetErrorText(),
                                       lWrite.GetNestedWarnings()));
}

// Hands the nested scene to the shared export function with this writer's manager and settings, so
// the options in force for the outer file are passed on to the inner scene. The manager must be
// set.
bool KPqxWriterPqx6::WriteNestedScene(KPqxScene &pScene, KPqxFile &pFile, KString &outError, KString &outWarnings)
{
    return KPqxExportNestedScene(*mManager, mIOSettings, pScene, pFile, outError, outWarnings);
}

} // namespace pqxsdk_2012_0
