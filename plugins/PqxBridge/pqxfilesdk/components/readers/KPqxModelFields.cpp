// Model record fields shared by the native readers, and the rotation space of character links.
#include "readers/KPqxModelFields.h"

#include "core/math/KPqxVector.h"
#include "fileio/KPqxFile.h"
#include "scene/KPqxCharacterLink.h"
#include "scene/KPqxNode.h"

#include <cstring>

namespace pqxsdk_2012_0::KPqxModelFields {

namespace {

/// The first three values of the field into x, y, z of the vector; an absent field leaves it.
void ReadXyz(KPqxFile &pFile, const char *pName, KPqxVector4 &pVector)
{
    // The array starts from the vector's own x, y and z, which is how an absent field keeps them;
    // w is carried over unchanged.
    double lValues[3] = {pVector[0], pVector[1], pVector[2]};
    pFile.FieldReadDouble3Field(pName, lValues);
    pVector = KPqxVector4(lValues[0], lValues[1], lValues[2], pVector[3]);
}

} // namespace

bool EnterFieldBlock(KPqxFile &pFile)
{
    // Asked before the entry is tried, because the answer decides the clean-up: a block that
    // exists but could not be read has to be ended, while a field without a block has nothing to
    // end.
    const bool lHasBlock = pFile.FieldHasBlock();
    if (pFile.FieldReadBlockBegin())
        return true;
    // A block that could not be read leaves the file in an empty child of its own.
    if (lHasBlock)
        pFile.FieldReadBlockEnd();
    return false;
}

bool EnterBlock(KPqxFile &pFile, const char *pName)
{
    // `LeaveBlock` is due only after true: each false return has already undone what was opened
    // here.
    if (!pFile.FieldReadBegin(pName))
        return false;
    if (EnterFieldBlock(pFile))
        return true;
    pFile.FieldReadEnd();
    return false;
}

void LeaveBlock(KPqxFile &pFile)
{
    // The reverse of the order in `EnterBlock`: the block lies inside the field, so it ends before
    // the field does.
    pFile.FieldReadBlockEnd();
    pFile.FieldReadEnd();
}

void ReadVersion(KPqxFile &pFile, KPqxNode &pNode)
{
    // A record without "Version" counts as 100 and is marked, as is one of 231; one of 232 is not.
    // The mark is only ever set here, so one already on the node stays.
    const int lVersion = pFile.FieldReadIntField("Version", KPqxNode::cRecordVersionWhenAbsent);
    if (lVersion < KPqxNode::cCurrentRecordVersion)
        pNode.SetLegacyModel(true);
}

void ReadShading(KPqxFile &pFile, KPqxNode &pNode)
{
    // Set first, so that an absent field or an unlisted letter ends at 0 and not at a mode the
    // node had before.
    pNode.SetShadingMode(0);
    if (!pFile.FieldReadBegin("Shading"))
        return;
    constexpr char cLetters[] = "WFYTU";
    const char lLetter = pFile.FieldReadCharacter();
    // The test for zero is needed because `strchr` also finds the terminating null: a zero
    // character would be found at index 5 and give mode 6. A listed letter gives its index plus
    // one, so "Y" at index 2 gives 3.
    const char *lFound = lLetter ? std::strchr(cLetters, lLetter) : nullptr;
    if (lFound)
        pNode.SetShadingMode(int(lFound - cLetters) + 1);
    pFile.FieldReadEnd();
}

void ReadHiddenAsPropertyAndShading(KPqxFile &pFile, KPqxNode &pNode)
{
    // The value is read and dropped; nothing of it reaches the node.
    if (pFile.FieldReadBegin("Hidden")) {
        pFile.FieldReadString();
        pFile.FieldReadEnd();
    }
    ReadShading(pFile, pNode);
}

void ReadCulling(KPqxFile &pFile, KPqxNode &pNode)
{
    const KString lCulling = pFile.FieldReadStringField("Culling", "");
    EPqxCullingMode lMode = eCullingOff;
    if (lCulling == "CullingOnCCW")
        lMode = eCullingOnCCW;
    else if (lCulling == "CullingOnCW")
        lMode = eCullingOnCW;
    pNode.SetCullingMode(lMode);
}

void ReadTargetRotations(KPqxFile &pFile, KPqxNode &pNode)
{
    // Both rotations are set on the node whether or not their fields exist, so earlier values do
    // not survive this call.
    KPqxVector4 lPost(0.0, 0.0, 0.0, 0.0);
    ReadXyz(pFile, "PostTargetRotation", lPost);
    pNode.SetPostTargetRotation(lPost);
    KPqxVector4 lUp(0.0, 0.0, 0.0, 0.0);
    ReadXyz(pFile, "UpTargetRotation", lUp);
    pNode.SetUpTargetRotation(lUp);
}

void ReadMultiLayerAndTake(KPqxFile &pFile, KPqxNode &pNode)
{
    pNode.SetMultiLayer(pFile.FieldReadBoolField("MultiLayer", true));
    pNode.SetMultiTake(pFile.FieldReadIntField("MultiTake", 0));
}

void ReadRotationSpace(KPqxFile &pFile, KPqxCharacterLink &pLink)
{
    // The flag follows the presence of the field alone. The return below covers both an absent
    // field and a block that cannot be entered, and leaves the rotations, axis length, order and
    // limits untouched.
    pLink.mHasRotationSpace = pFile.FieldGetInstanceCount("ROTATIONSPACE") > 0;
    if (!pLink.mHasRotationSpace || !EnterBlock(pFile, "ROTATIONSPACE"))
        return;
    ReadXyz(pFile, "PRE", pLink.mPreRotation);
    ReadXyz(pFile, "POST", pLink.mPostRotation);
    pLink.mAxisLength = pFile.FieldReadDoubleField("AXISLEN", 0.0);
    pLink.mRotationOrder = pFile.FieldReadIntField("ORDER", 0);
    const auto lOn = [&pFile](const char *pName) { return pFile.FieldReadIntField(pName, 0) != 0; };
    // Each switch is read in a statement of its own: as arguments of one call their order of
    // evaluation would be unspecified, and so would the order of the reads.
    const bool lMinX = lOn("XMINENABLE");
    const bool lMinY = lOn("YMINENABLE");
    const bool lMinZ = lOn("ZMINENABLE");
    pLink.mRotationLimits.SetMinActive(lMinX, lMinY, lMinZ);
    const bool lMaxX = lOn("XMAXENABLE");
    const bool lMaxY = lOn("YMAXENABLE");
    const bool lMaxZ = lOn("ZMAXENABLE");
    pLink.mRotationLimits.SetMaxActive(lMaxX, lMaxY, lMaxZ);
    // One vector for both bounds: an absent "MAX" repeats the minimum.
    KPqxVector4 lBound(0.0, 0.0, 0.0, 0.0);
    ReadXyz(pFile, "MIN", lBound);
    pLink.mRotationLimits.SetMin(lBound);
    // With a "MIN" of -45, 0, 10 and a "MAX" of 45, 90, 20 the vector is overwritten here, after
    // the minimum has been handed over.
    ReadXyz(pFile, "MAX", lBound);
    pLink.mRotationLimits.SetMax(lBound);
    LeaveBlock(pFile);
}

} // namespace pqxsdk_2012_0::KPqxModelFields
