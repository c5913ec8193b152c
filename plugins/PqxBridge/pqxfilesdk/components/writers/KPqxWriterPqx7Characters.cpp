// The version-7 writer's small block contents around characters: a character's links with
// their offsets and rotation space, the members of selections, the entries of poses, the
// character poses with their own scene, and a model's shading and culling fields.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "writers/KPqxModelTailRuns.h"
#include "writers/KPqxPoseSceneWrite.h"
#include "writers/KPqxWriterPqx7State.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The offset as its property holds it when the link has a valid one, else as stored.
KPqxVector4 KPqxLinkOffset(const KPqxProperty &pProperty, const KPqxVector4 &pStored)
{
    // The property wins over the stored vector whenever it is valid, so a value set through the
    // property is the one that reaches the file.
    if (!pProperty.IsValid())
        return pStored;
    const pqxDouble3 lValue = pProperty.Get<pqxDouble3>(ePqxDouble3);
    // Only three components are taken from the property. The helpers below read indices 0 to 2, so
    // the fourth never gets into a field.
    return KPqxVector4(lValue[0], lValue[1], lValue[2]);
}

// Spreads the vector over three fields, one number each, with pNames giving the X, Y and Z names
// in that order. KPqxWriteXyzField instead puts the three numbers into a single field.
void KPqxWriteXyzFields(KPqxFile &pFile, const char *const (&pNames)[3], const KPqxVector4 &pValue)
{
    for (int i = 0; i < 3; ++i)
        pFile.FieldWriteDoubleField(pNames[i], pValue[i]);
}

void KPqxWriteXyzField(KPqxFile &pFile, const char *pName, const KPqxVector4 &pValue)
{
    // The copy leaves out the vector's fourth component, so the field holds exactly three numbers.
    const double lValues[3] = {pValue[0], pValue[1], pValue[2]};
    pFile.FieldWriteDoublesField(pName, lValues);
}

/// One field holding every index as an integer; none for an empty list.
void KPqxWriteIndexField(KPqxFile &pFile, const char *pName, const KPqxArray<int> &pIndices)
{
    if (pIndices.GetCount() == 0)
        return;
    pFile.FieldWriteBegin(pName);
    for (int i = 0; i < pIndices.GetCount(); ++i)
        pFile.FieldWriteInt(pIndices.GetAt(i));
    pFile.FieldWriteEnd();
}

// A null name yields the bare prefix, for example "Model::". The test is needed because a
// std::string must not be built from a null pointer.
std::string KPqxPrefixed(const char *pPrefix, const KPqxObject &pObject)
{
    const char *lName = pObject.GetName();
    return std::string(pPrefix) + (lName ? lName : "");
}

} // namespace

// Writes only the contents of a link; the caller must have opened the block around them and must
// close it afterwards. False means the link was passed over and no field was written.
bool KPqxWriterPqx7::WriteCharacterLink(KPqxCharacter &pCharacter, int pLinkId, const KPqxDocument *pDocument)
{
    // This has to come before the in-place look-up, whose result is dereferenced without a test of
    // its own.
    if (!IsCharacterLinkWritten(pCharacter, pLinkId, pDocument))
        return false;
    // The link itself: a copy would not carry the properties that drive its offsets.
    const KPqxCharacterLink &lLink = *pCharacter.GetCharacterLinkInPlace(pLinkId);
    KPqxFile &lFile = *mState->mFile;
    // An unnamed link gets this far only because its node lies in pDocument; it then starts
    // directly with its offsets.
    if (!lLink.mName.IsEmpty())
        lFile.FieldWriteStringField("NAME", lLink.mName);
    // Each of the four offsets picks its source separately, so one may come from its property
    // while the next comes from the stored vector.
    KPqxWriteXyzFields(lFile, {"TOFFSETX", "TOFFSETY", "TOFFSETZ"}, KPqxLinkOffset(lLink.mOffsetTProperty, lLink.mOffsetT));
    KPqxWriteXyzFields(lFile, {"ROFFSETX", "ROFFSETY", "ROFFSETZ"}, KPqxLinkOffset(lLink.mOffsetRProperty, lLink.mOffsetR));
    KPqxWriteXyzFields(lFile, {"SOFFSETX", "SOFFSETY", "SOFFSETZ"}, KPqxLinkOffset(lLink.mOffsetSProperty, lLink.mOffsetS));
    KPqxWriteXyzFields(lFile, {"PARENTROFFSETX", "PARENTROFFSETY", "PARENTROFFSETZ"},
                       KPqxLinkOffset(lLink.mParentOffsetRProperty, lLink.mParentOffsetR));
    // The offsets are already written at this point, so a link without a rotation space still
    // counts as written.
    if (!lLink.mHasRotationSpace)
        return true;
    lFile.FieldWriteBegin("ROTATIONSPACE");
    lFile.FieldWriteBlockBegin();
    KPqxWriteXyzField(lFile, "PRE", lLink.mPreRotation);
    KPqxWriteXyzField(lFile, "POST", lLink.mPostRotation);
    lFile.FieldWriteDoubleField("AXISLEN", lLink.mAxisLength);
    lFile.FieldWriteIntField("ORDER", lLink.mRotationOrder);
    // The limit switches are written as integers, the three minimum ones before the three maximum
    // ones. With only the Y minimum active, XMINENABLE, YMINENABLE and ZMINENABLE get 0, 1 and 0.
    bool lMin[3] = {}, lMax[3] = {};
    lLink.mRotationLimits.GetMinActive(lMin[0], lMin[1], lMin[2]);
    lLink.mRotationLimits.GetMaxActive(lMax[0], lMax[1], lMax[2]);
    const char *const cMinNames[3] = {"XMINENABLE", "YMINENABLE", "ZMINENABLE"};
    const char *const cMaxNames[3] = {"XMAXENABLE", "YMAXENABLE", "ZMAXENABLE"};
    for (int i = 0; i < 3; ++i)
        lFile.FieldWriteIntField(cMinNames[i], lMin[i] ? 1 : 0);
    for (int i = 0; i < 3; ++i)
        lFile.FieldWriteIntField(cMaxNames[i], lMax[i] ? 1 : 0);
    KPqxWriteXyzField(lFile, "MIN", lLink.mRotationLimits.GetMin());
    KPqxWriteXyzField(lFile, "MAX", lLink.mRotationLimits.GetMax());
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// Goes through the group by position and turns each position into a link id and a node name; the
// name labels the LINK field, while the id finds the link.
void KPqxWriterPqx7::WriteCharacterGroup(KPqxCharacter &pCharacter, int pGroup, const KPqxDocument *pDocument)
{
    KPqxFile &lFile = *mState->mFile;
    for (int i = 0; i < KPqxCharacter::GetGroupSize(pGroup); ++i) {
        const int lId = KPqxCharacter::GetGroupNodeId(pGroup, i);
        const char *lName = KPqxCharacter::GetGroupNodeName(pGroup, i);
        // The link is tested before its field is opened, otherwise a skipped one would leave an
        // empty LINK block behind. WriteCharacterLink repeats the same test, which is why its
        // result is not looked at below.
        if (!lName || !IsCharacterLinkWritten(pCharacter, lId, pDocument))
            continue;
        lFile.FieldWriteBegin("LINK");
        lFile.FieldWriteString(lName);
        lFile.FieldWriteBlockBegin();
        WriteCharacterLink(pCharacter, lId, pDocument);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

// A named link passes whatever its node or document, even with a null pDocument. An unnamed one
// needs a node, a document, and that node's scene to be that very document.
bool KPqxWriterPqx7::IsCharacterLinkWritten(const KPqxCharacter &pCharacter, int pLinkId,
                                            const KPqxDocument *pDocument)
{
    KPqxCharacterLink lLink;
    if (!pCharacter.GetCharacterLink(pLinkId, &lLink))
        return false;
    // A link whose node lies in another document is written only when it names its template.
    return !lLink.mName.IsEmpty() || (lLink.mNode && pDocument && lLink.mNode->GetScene() == pDocument);
}

void KPqxWriterPqx7::WriteSelectionNodeMembers(KPqxSelectionNode &pNode)
{
    KPqxFile &lFile = *mState->mFile;
    const KPqxObject *lSelected = pNode.GetSelectionObject();
    // When nothing is selected, the selection node's own name stands in, still under the "Model::"
    // prefix.
    lFile.FieldWriteStringField("Node", KPqxPrefixed("Model::", lSelected ? *lSelected : pNode).c_str());
    lFile.FieldWriteBoolField("IsTheNodeInSet", pNode.mIsTheNodeInSet);
    KPqxWriteIndexField(lFile, "VertexIndexArray", pNode.mVertexIndexArray);
    KPqxWriteIndexField(lFile, "EdgeIndexArray", pNode.mEdgeIndexArray);
    KPqxWriteIndexField(lFile, "PolygonIndexArray", pNode.mPolygonIndexArray);
}

void KPqxWriterPqx7::WriteSelectionSetMembers(KPqxSelectionSet &pSet)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("NbMembers", pSet.GetSrcObjectCount());
    // The members come out in two passes, selection nodes first and direct objects second, each
    // kind with its own prefix. Direct objects that are null or not nodes get no Member field.
    KPqxArray<KPqxSelectionNode *> lSelectionNodes;
    KPqxArray<KPqxObject *> lObjects;
    pSet.GetSelectionNodesAndDirectObjects(lSelectionNodes, lObjects);
    for (int i = 0; i < lSelectionNodes.GetCount(); ++i)
        lFile.FieldWriteStringField("Member", KPqxPrefixed("SelectionNode::", *lSelectionNodes[i]).c_str());
    for (int i = 0; i < lObjects.GetCount(); ++i)
        if (lObjects[i] && lObjects[i]->Is(KPqxNode::ClassId))
            lFile.FieldWriteStringField("Member", KPqxPrefixed("Model::", *lObjects[i]).c_str());
}

// Entries refer to their node by object id rather than by name, so the id must be the one
// GetObjectId gives that node elsewhere in the file.
void KPqxWriterPqx7::WritePoseEntries(KPqxPose &pPose)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("NbPoseNodes", pPose.GetCount());
    for (int i = 0; i < pPose.GetCount(); ++i) {
        lFile.FieldWriteBegin("PoseNode");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteLongField("Node", GetObjectId(pPose.GetNode(i)));
        lFile.FieldWriteBegin("Matrix");
        // The matrix goes out as one run of 16 doubles, read straight from its buffer.
        lFile.FieldWriteDoubleArray(16, pPose.GetMatrix(i).Buffer());
        lFile.FieldWriteEnd();
        // The Local field appears only in poses that are not bind poses; a bind pose's entries end
        // after the matrix.
        if (!pPose.IsBindPose())
            lFile.FieldWriteBoolField("Local", pPose.IsLocalMatrix(i));
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

bool KPqxWriterPqx7::WriteCharacterPoseBlock(KPqxObject *pObject, const char *pBlockName)
{
    // Objects of another class are handed to WriteFrameBlock, and its result becomes this method's
    // result.
    auto *lPose = KPqxCast<KPqxCharacterPose>(pObject);
    if (!lPose)
        return WriteFrameBlock(pObject, pBlockName);
    const char *lTypeName = lPose->GetTypeName();
    // On success the header leaves its field open, and the last FieldWriteEnd below closes it. On
    // failure the method returns before opening any block, so nothing is left to close.
    if (!WriteObjectHeader(lPose, "Pose", lTypeName ? lTypeName : ""))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteBegin("PoseScene");
    lFile.FieldWriteBlockBegin();
    WritePoseScene(*lPose);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// The pose's scene is written into the file already open for the outer document, inside the
// PoseScene block opened by the caller. The nested write is an argument of Report, so it has
// finished, with its error and warning texts filled in, before Report runs. If the write is not
// allowed, neither call is made.
void KPqxWriterPqx7::WritePoseScene(KPqxCharacterPose &pPose)
{
    KPqxPoseSceneWrite lWrite(mState->mIOSettings, *mState->mFile, pPose, mWarnings);
    if (lWrite.IsAllowed())
        lWrite.Report(WriteNestedScene(*pPose.GetPoseScene(), *mState->mFile, lWrite.GetErrorText(),
                                       lWrite.GetNestedWarnings()));
}

// Passes on this writer's manager and settings, so the nested scene is exported under the same
// options as the outer one.
bool KPqxWriterPqx7::WriteNestedScene(KPqxScene &pScene, KPqxFile &pFile, KString &outError, KString &outWarnings)
{
    return KPqxExportNestedScene(*mManager, mState->mIOSettings, pScene, pFile, outError, outWarnings);
}

// Like WriteCulling, this only fetches the mode from the node; the form of the field is decided by
// the helper function.
void KPqxWriterPqx7::WriteShading(const KPqxNode &pNode)
{
    KPqxWriteShadingField(*mState->mFile, pNode.GetShadingMode());
}

void KPqxWriterPqx7::WriteCulling(const KPqxNode &pNode)
{
    KPqxWriteCullingField(*mState->mFile, pNode.GetCullingMode());
}

} // namespace pqxsdk_2012_0
