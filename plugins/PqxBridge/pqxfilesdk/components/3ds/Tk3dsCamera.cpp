/*
 * Translates between a flat Tk3dsCamera and the N_CAMERA chunk under a NAMED_OBJECT. Reading
 * resets the camera to defaults, then overwrites what the chunks supply, working on a copy of the
 * object that is released at the end. Writing goes the other way: it builds the type chunk, its
 * record and its children, and links each to its parent once it is filled. Failures are pushed on
 * the shared error state, which later steps consult before going on.
 */
#include "3ds/Tk3dsObjects.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsObjectChunks.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <cmath>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// Lens and field of view convert through this constant, each way.
constexpr float kTk3dsLensFactor = 2400.0f;
constexpr float kTk3dsDefaultFov = 45.0f;

} // namespace

void Tk3dsInitCamera(Tk3dsCamera **ioCamera)
{
    if (!ioCamera) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // A camera passed in is reused: its storage stays and its fields are overwritten. A null one
    // is allocated here and belongs to the caller, who hands it to Tk3dsReleaseCamera.
    if (!*ioCamera) {
        *ioCamera = static_cast<Tk3dsCamera *>(KPqxMemCalloc(1, sizeof(Tk3dsCamera)));
        if (!*ioCamera) {
            Tk3dsPushError(ERR_NO_MEM);
            return;
        }
    }
    **ioCamera = Tk3dsCamera{};
    (*ioCamera)->mTarget = {1.0f, 1.0f, 1.0f};
    (*ioCamera)->mFov = kTk3dsDefaultFov;
    (*ioCamera)->mNearRange = 10.0f;
    (*ioCamera)->mFarRange = 1000.0f;
}

void Tk3dsReleaseCamera(Tk3dsCamera **ioCamera)
{
    if (!ioCamera || !*ioCamera)
        return;
    KPqxMemFree(*ioCamera);
    *ioCamera = nullptr;
}

void Tk3dsGetCameraFromChunk(Tk3dsChunk *pObject, Tk3dsCamera **ioCamera)
{
    if (!pObject || !ioCamera) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Checked on the source before the camera is touched, so a wrong object leaves the caller's
    // camera as it was.
    if (pObject->mTag != NAMED_OBJECT || !Tk3dsFindNextChunk(pObject->mChildren, N_CAMERA, nullptr)) {
        Tk3dsPushError(ERR_WRONG_OBJECT);
        return;
    }
    Tk3dsInitCamera(ioCamera);
    Tk3dsChunk *lCopy = Tk3dsCopyForGet(pObject);
    if (!lCopy)
        return;
    Tk3dsCamera &lCamera = **ioCamera;
    // The object's name sits in the data record of the NAMED_OBJECT chunk, not in the N_CAMERA
    // chunk below it.
    if (const auto *lName = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(lCopy)))
        Tk3dsCopyFixedName(lCamera.mName, kTk3dsObjectNameSize, lName->mName);
    Tk3dsChunk *lType = Tk3dsFindNextChunk(lCopy->mChildren, N_CAMERA, nullptr);
    if (const auto *lRecord = static_cast<const Tk3dsCameraRecord *>(Tk3dsReadChunkData(lType))) {
        lCamera.mPosition = lRecord->mPosition;
        lCamera.mTarget = lRecord->mTarget;
        lCamera.mRoll = lRecord->mRoll;
        // A lens of 0 or one that is no number would give no usable field of view.
        const float lLens = lRecord->mFocalLength;
        // A focal length of 48 gives 2400 / 48 = 50 degrees, and Tk3dsPutCamera turns 50 back into
        // 48.
        lCamera.mFov = std::isfinite(lLens) && lLens != 0.0f ? kTk3dsLensFactor / lLens : kTk3dsDefaultFov;
    }
    // Without a CAM_RANGES child the near and far ranges keep the 10 and 1000 set by
    // Tk3dsInitCamera.
    for (Tk3dsChunk *lChild = lType->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext) {
        if (lChild->mTag == CAM_SEE_CONE) {
            lCamera.mShowCone = true;
        } else if (lChild->mTag == CAM_RANGES) {
            if (const auto *lRanges = static_cast<const Tk3dsCamRangesRecord *>(Tk3dsReadChunkData(lChild))) {
                lCamera.mNearRange = lRanges->mNear;
                lCamera.mFarRange = lRanges->mFar;
            }
        }
    }
    Tk3dsReleaseChunk(&lCopy);
}

void Tk3dsPutCamera(Tk3dsDatabase *pDatabase, const Tk3dsCamera *pCamera)
{
    if (!pCamera) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckDatabaseTop(pDatabase, {M3DMAGIC}))
        return;
    // A field of view of 0 or less has no finite lens.
    if (!(pCamera->mFov > 0.0f)) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return;
    }
    // The scan is bounded because a name that fills the whole field need not end in a NUL.
    const std::string lName(pCamera->mName, strnlen(pCamera->mName, kTk3dsObjectNameSize));
    Tk3dsChunk *lKept = nullptr;
    Tk3dsChunk *lObject = Tk3dsPrepareNamedObject(pDatabase, lName.c_str(), false, &lKept);
    Tk3dsChunk *lType = nullptr;
    // No type chunk is made without an object. The chunk can exist although its record does not,
    // so the failure path releases lType as well.
    auto *lRecord = lObject ? static_cast<Tk3dsCameraRecord *>(Tk3dsInitChunkWithData(&lType, N_CAMERA)) : nullptr;
    if (!lRecord) {
        Tk3dsReleaseChunk(&lType);
        Tk3dsReleaseChunk(&lKept);
        return;
    }
    *lRecord = {pCamera->mPosition, pCamera->mTarget, pCamera->mRoll, kTk3dsLensFactor / pCamera->mFov};
    Tk3dsAddChildChunk(lObject, lType);
    if (pCamera->mShowCone) {
        Tk3dsChunk *lCone = nullptr;
        if (Tk3dsInitChunkAs(&lCone, CAM_SEE_CONE))
            Tk3dsAddChildChunk(lType, lCone);
    }
    Tk3dsChunk *lRanges = nullptr;
    if (auto *lRangesRecord = static_cast<Tk3dsCamRangesRecord *>(Tk3dsInitChunkWithData(&lRanges, CAM_RANGES))) {
        *lRangesRecord = {pCamera->mNearRange, pCamera->mFarRange};
        Tk3dsAddChildChunk(lType, lRanges);
    } else {
        Tk3dsReleaseChunk(&lRanges);
    }
    // Once linked, the kept chunks belong to the type chunk. Clearing lKept stops the release
    // below from freeing them; after an error they are still owned here and do get freed.
    if (lKept && !Tk3dsErrorPending()) {
        Tk3dsAddChildChunk(lType, lKept);
        lKept = nullptr;
    }
    Tk3dsReleaseChunk(&lKept);
}

} // namespace pqxsdk_2012_0
