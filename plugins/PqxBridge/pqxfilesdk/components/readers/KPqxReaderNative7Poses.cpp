// Version-7 poses, character poses, constraints and selection records.
#include "readers/KPqxReaderNative7.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxSelectionSet.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxNativeReadSteps.h"
#include "readers/KPqxPoseReading.h"
#include "readers/KPqxReaderNative7Data.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

namespace pqxsdk_2012_0 {

// The document is not used. A null pose skips the properties, but the node entries are still
// walked.
bool KPqxReaderNative7::ReadPose(KPqxDocument *, KPqxPose *pPose, bool pBindPose)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile)
        return true;
    if (pPose)
        ReadObjectProperties(pPose);
    // Node ids are looked up in the map as filled so far. OrderObjectTypes moves "Model" towards
    // the front of the types, so model records are walked before pose records.
    KPqxPoseReading::ReadPoseNodes(*lFile, pPose, pBindPose, true, [this](KPqxFile &pFile) -> KPqxNode * {
        const int64_t lId = pFile.FieldReadLongField("Node", 0);
        // An id of -1 gives null without a lookup; an id registered for something other than a
        // node ends as null through the cast.
        return lId == -1 ? nullptr : KPqxCast<KPqxNode>(GetObjectById(lId));
    });
    return true;
}

bool KPqxReaderNative7::ReadCharacterPose(KPqxCharacterPose *pPose)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!pPose || !lFile)
        return false;
    ReadObjectProperties(pPose);
    // Starts as false, so the pose is reported as read only when the embedded scene was reached
    // and its import succeeded.
    bool lRead = false;
    KPqxFieldBlocks::InField(*lFile, "PoseScene", [&] {
        lRead = KPqxPoseReading::ImportEmbeddedScene(*mManager, mData->mIOSettings, mData->mIOSettings, *lFile,
                                                     pPose->GetPoseScene(), true);
    });
    return lRead;
}

bool KPqxReaderNative7::ReadConstraint(KPqxConstraint *pConstraint)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    // The import option is tested before the arguments: with constraints switched off the result
    // is false even for a null constraint, while with them on a null one gives true.
    if (!KPqxNativeReadSteps::Option(mData ? mData->mIOSettings : nullptr, KPqxNativeReadSteps::cConstraintKey))
        return false;
    if (!pConstraint || !lFile)
        return true;
    ReadObjectProperties(pConstraint);
    KPqxPoseReading::ReadParentChildOffset(*lFile, *pConstraint, false);
    return true;
}

bool KPqxReaderNative7::ReadSelectionNode(KPqxSelectionNode *pNode)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!pNode || !lFile)
        return true;
    ReadObjectProperties(pNode);
    KPqxPoseReading::ReadSelectionNodeFields(*lFile, *pNode);
    return true;
}

bool KPqxReaderNative7::ReadSelectionSet(KPqxSelectionSet *pSet)
{
    // No file check is needed here, since ReadObjectProperties copes with a missing file itself.
    if (pSet)
        ReadObjectProperties(pSet);
    return true;
}

} // namespace pqxsdk_2012_0
