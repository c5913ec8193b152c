// Version-6 poses, character poses, constraints and selection records.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxSelectionSet.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxNativeReadSteps.h"
#include "readers/KPqxPoseReading.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadPose(KPqxDocument *, KPqxPose *pPose, bool pBindPose)
{
    if (!mFile)
        return true;
    KPqxPoseReading::ReadPoseNodes(*mFile, pPose, pBindPose, false, [this](KPqxFile &pFile) -> KPqxNode * {
        const KString lName = pFile.FieldReadStringField("Node", "");
        return KPqxCast<KPqxNode>(mObjectNameMap.Find(lName.BufferConst()));
    });
    return true;
}

bool KPqxReaderNative6::ReadCharacterPose(KPqxCharacterPose *pPose)
{
    if (!pPose || !mFile)
        return false;
    bool lRead = false;
    KPqxFieldBlocks::InField(*mFile, "PoseScene", [&] {
        lRead = KPqxPoseReading::ImportEmbeddedScene(*mManager, mIOSettings, mIOSettings, *mFile,
                                                     pPose->GetPoseScene(), true);
    });
    return lRead;
}

bool KPqxReaderNative6::ReadConstraint(KPqxConstraint *pConstraint)
{
    if (!KPqxNativeReadSteps::Option(mIOSettings, KPqxNativeReadSteps::cConstraintKey))
        return false;
    if (!pConstraint || !mFile)
        return true;
    ReadObjectProperties(pConstraint);
    KPqxPoseReading::ReadParentChildOffset(*mFile, *pConstraint, false);
    return true;
}

bool KPqxReaderNative6::ReadSelectionNode(KPqxSelectionNode *pNode)
{
    if (!pNode || !mFile)
        return true;
    ReadObjectProperties(pNode);
    KPqxPoseReading::ReadSelectionNodeFields(*mFile, *pNode);
    return true;
}

bool KPqxReaderNative6::ReadSelectionSet(KPqxSelectionSet *pSet)
{
    if (pSet)
        ReadObjectProperties(pSet);
    return true;
}

} // namespace pqxsdk_2012_0
