#include "3ds/Tk3dsObjects.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsObjectChunks.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

void Tk3dsReleaseSpot(Tk3dsLight &pLight)
{
    if (pLight.mSpot)
        KPqxMemFree(pLight.mSpot->mProjectorName);
    KPqxMemFree(pLight.mSpot);
    pLight.mSpot = nullptr;
}

void Tk3dsReadLightChild(Tk3dsChunk *pChild, Tk3dsLight &pLight)
{
    switch (pChild->mTag) {
    case COLOR_F:
        if (const auto *lRecord = static_cast<const Tk3dsColorF *>(Tk3dsReadChunkData(pChild)))
            pLight.mColor = *lRecord;
        break;
    case COLOR_24:
        if (const auto *lRecord = static_cast<const Tk3dsColor24 *>(Tk3dsReadChunkData(pChild)))
            pLight.mColor = {lRecord->mRed / 255.0f, lRecord->mGreen / 255.0f, lRecord->mBlue / 255.0f};
        break;
    case DL_OFF: pLight.mOff = true; break;
    case DL_ATTENUATE: pLight.mAttenuate = true; break;
    case DL_EXCLUDE:
        if (const auto *lRecord = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(pChild))) {
            if (!pLight.mExclude)
                Tk3dsInitStringList(&pLight.mExclude, 0);
            Tk3dsAddToStringList(&pLight.mExclude, lRecord->mName ? lRecord->mName : "");
        }
        break;
    case DL_INNER_RANGE: pLight.mInnerRange = Tk3dsReadFloatChunk(pChild, pLight.mInnerRange); break;
    case DL_OUTER_RANGE: pLight.mOuterRange = Tk3dsReadFloatChunk(pChild, pLight.mOuterRange); break;
    case DL_MULTIPLIER: pLight.mMultiplier = Tk3dsReadFloatChunk(pChild, pLight.mMultiplier); break;
    default: break;
    }
}

void Tk3dsReadSpotChild(Tk3dsChunk *pChild, Tk3dsSpotlight &pSpot)
{
    switch (pChild->mTag) {
    case DL_RAYSHAD: pSpot.mRayShadows = true; break;
    case DL_SHADOWED:
    case DL_LOCAL_SHADOW: pSpot.mShadowed = true; break;
    case DL_LOCAL_SHADOW2:
        if (const auto *lRecord = static_cast<const Tk3dsLocalShadowRecord *>(Tk3dsReadChunkData(pChild))) {
            pSpot.mShadowBias = lRecord->mBias;
            pSpot.mShadowFilter = lRecord->mFilter;
            pSpot.mShadowMapSize = lRecord->mMapSize;
            pSpot.mLocalShadow = true;
        }
        break;
    case DL_SEE_CONE: pSpot.mSeeCone = true; break;
    case DL_SPOT_RECTANGULAR: pSpot.mRectangular = true; break;
    case DL_SPOT_OVERSHOOT: pSpot.mOvershoot = true; break;
    case DL_SPOT_PROJECTOR:
        if (auto *lRecord = static_cast<Tk3dsNameRecord *>(Tk3dsReadChunkData(pChild))) {
            pSpot.mProjector = true;
            KPqxMemFree(pSpot.mProjectorName);
            pSpot.mProjectorName = lRecord->mName;
            lRecord->mName = nullptr;
        }
        break;
    case DL_SPOT_ROLL: pSpot.mRoll = Tk3dsReadFloatChunk(pChild, pSpot.mRoll); break;
    case DL_SPOT_ASPECT: pSpot.mAspect = Tk3dsReadFloatChunk(pChild, pSpot.mAspect); break;
    case DL_RAY_BIAS: pSpot.mRayBias = Tk3dsReadFloatChunk(pChild, pSpot.mRayBias); break;
    default: break;
    }
}

void Tk3dsAddFlagChunk(Tk3dsChunk *pParent, int32_t pTag, bool pSet)
{
    if (pSet)
        Tk3dsInsertNewChunk(pParent, pTag);
}

void Tk3dsAddNameChunk(Tk3dsChunk *pParent, int32_t pTag, const char *pName)
{
    auto *lRecord = static_cast<Tk3dsNameRecord *>(Tk3dsInsertNewRecord(pParent, pTag));
    if (!lRecord)
        return;
    lRecord->mName = KPqxStrDup(pName ? pName : "");
    if (!lRecord->mName)
        Tk3dsPushError(ERR_NO_MEM);
}

void Tk3dsPutSpotChunks(Tk3dsChunk *pLightChunk, const Tk3dsSpotlight &pSpot)
{
    auto *lRecord = static_cast<Tk3dsSpotlightRecord *>(Tk3dsInsertNewRecord(pLightChunk, DL_SPOTLIGHT));
    if (!lRecord)
        return;
    *lRecord = {pSpot.mTarget, pSpot.mHotspot, pSpot.mFalloff};
    Tk3dsChunk *lSpot = Tk3dsFindNextChunk(pLightChunk->mChildren, DL_SPOTLIGHT, nullptr);
    Tk3dsAddValueChunk(lSpot, DL_SPOT_ROLL, &pSpot.mRoll);
    if (pSpot.mAspect != 1.0f && !Tk3dsErrorPending())
        Tk3dsAddValueChunk(lSpot, DL_SPOT_ASPECT, &pSpot.mAspect);
    Tk3dsAddFlagChunk(lSpot, DL_SHADOWED, pSpot.mShadowed);
    Tk3dsAddFlagChunk(lSpot, DL_RAYSHAD, pSpot.mRayShadows);
    if (!Tk3dsErrorPending())
        Tk3dsAddValueChunk(lSpot, DL_RAY_BIAS, &pSpot.mRayBias);
    if (pSpot.mLocalShadow) {
        Tk3dsAddFlagChunk(lSpot, DL_LOCAL_SHADOW, true);
        if (auto *lShadow = static_cast<Tk3dsLocalShadowRecord *>(Tk3dsInsertNewRecord(lSpot, DL_LOCAL_SHADOW2)))
            *lShadow = {pSpot.mShadowBias, pSpot.mShadowFilter, pSpot.mShadowMapSize};
    }
    Tk3dsAddFlagChunk(lSpot, DL_SPOT_RECTANGULAR, pSpot.mRectangular);
    Tk3dsAddFlagChunk(lSpot, DL_SEE_CONE, pSpot.mSeeCone);
    Tk3dsAddFlagChunk(lSpot, DL_SPOT_OVERSHOOT, pSpot.mOvershoot);
    if (pSpot.mProjector)
        Tk3dsAddNameChunk(lSpot, DL_SPOT_PROJECTOR, pSpot.mProjectorName);
}

} // namespace

void Tk3dsInitLight(Tk3dsLight **ioLight)
{
    if (!ioLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!*ioLight) {
        *ioLight = static_cast<Tk3dsLight *>(KPqxMemCalloc(1, sizeof(Tk3dsLight)));
        if (!*ioLight) {
            Tk3dsPushError(ERR_NO_MEM);
            return;
        }
    }
    Tk3dsLight &lLight = **ioLight;
    // An omni light has no spot part: a record that held a spotlight gives its part back.
    Tk3dsReleaseSpot(lLight);
    Tk3dsStringList *lExclude = lLight.mExclude;
    lLight = Tk3dsLight{};
    constexpr float kColor = 0.708852f;
    lLight.mColor = {kColor, kColor, kColor};
    lLight.mMultiplier = 1.0f;
    lLight.mInnerRange = 10.0f;
    lLight.mOuterRange = 100.0f;
    Tk3dsReleaseStringList(&lExclude);
    Tk3dsInitStringList(&lLight.mExclude, 0);
}

void Tk3dsInitSpotlight(Tk3dsLight **ioLight)
{
    Tk3dsInitLight(ioLight);
    if (Tk3dsErrorPending())
        return;
    Tk3dsLight &lLight = **ioLight;
    lLight.mSpot = static_cast<Tk3dsSpotlight *>(KPqxMemCalloc(1, sizeof(Tk3dsSpotlight)));
    if (!lLight.mSpot) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    Tk3dsSpotlight &lSpot = *lLight.mSpot;
    lSpot.mTarget = {1.0f, 1.0f, 1.0f};
    lSpot.mHotspot = 44.0f;
    lSpot.mFalloff = 45.0f;
    lSpot.mAspect = 1.0f;
    lSpot.mShadowBias = 1.0f;
    lSpot.mShadowFilter = 3.0f;
    lSpot.mShadowMapSize = 512;
    lSpot.mRayBias = 1.0f;
}

void Tk3dsReleaseLight(Tk3dsLight **ioLight)
{
    if (!ioLight || !*ioLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsReleaseStringList(&(*ioLight)->mExclude);
    Tk3dsReleaseSpot(**ioLight);
    KPqxMemFree(*ioLight);
    *ioLight = nullptr;
}

void Tk3dsGetLightFromChunk(Tk3dsChunk *pObject, Tk3dsLight **ioLight)
{
    if (!pObject || !ioLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsFindNextChunk(pObject->mChildren, N_DIRECT_LIGHT, nullptr)) {
        Tk3dsPushError(ERR_WRONG_OBJECT);
        return;
    }
    Tk3dsChunk *lCopy = Tk3dsCopyForGet(pObject);
    if (!lCopy)
        return;
    Tk3dsChunk *lType = Tk3dsFindNextChunk(lCopy->mChildren, N_DIRECT_LIGHT, nullptr);
    Tk3dsChunk *lSpotChunk = nullptr;
    Tk3dsFindChunk(lType, DL_SPOTLIGHT, &lSpotChunk);
    if (lSpotChunk)
        Tk3dsInitSpotlight(ioLight);
    else
        Tk3dsInitLight(ioLight);
    if (Tk3dsErrorPending()) {
        Tk3dsReleaseChunk(&lCopy);
        return;
    }
    Tk3dsLight &lLight = **ioLight;
    if (const auto *lName = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(lCopy)))
        Tk3dsCopyFixedName(lLight.mName, kTk3dsObjectNameSize, lName->mName);
    if (const auto *lPosition = static_cast<const Tk3dsPointRecord *>(Tk3dsReadChunkData(lType)))
        lLight.mPosition = lPosition->mPoint;
    for (Tk3dsChunk *lChild = lType->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext)
        Tk3dsReadLightChild(lChild, lLight);
    if (lSpotChunk && !Tk3dsErrorPending()) {
        Tk3dsSpotlight &lSpot = *lLight.mSpot;
        if (const auto *lRecord = static_cast<const Tk3dsSpotlightRecord *>(Tk3dsReadChunkData(lSpotChunk))) {
            lSpot.mTarget = lRecord->mTarget;
            lSpot.mHotspot = lRecord->mHotspot;
            lSpot.mFalloff = lRecord->mFalloff;
        }
        for (Tk3dsChunk *lChild = lSpotChunk->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext)
            Tk3dsReadSpotChild(lChild, lSpot);
    }
    Tk3dsReleaseChunk(&lCopy);
}

void Tk3dsPutLight(Tk3dsDatabase *pDatabase, const Tk3dsLight *pLight)
{
    if (!pLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckDatabase(pDatabase))
        return;
    const std::string lName(pLight->mName, strnlen(pLight->mName, kTk3dsObjectNameSize));
    Tk3dsChunk *lKept = nullptr;
    Tk3dsChunk *lObject = Tk3dsPrepareNamedObject(pDatabase, lName.c_str(), true, &lKept);
    auto *lPosition = lObject ? static_cast<Tk3dsPointRecord *>(Tk3dsInsertNewRecord(lObject, N_DIRECT_LIGHT)) : nullptr;
    if (!lPosition) {
        Tk3dsReleaseChunk(&lKept);
        return;
    }
    lPosition->mPoint = pLight->mPosition;
    Tk3dsChunk *lType = Tk3dsFindNextChunk(lObject->mChildren, N_DIRECT_LIGHT, nullptr);
    if (auto *lColor = static_cast<Tk3dsColorF *>(Tk3dsInsertNewRecord(lType, COLOR_F)))
        *lColor = pLight->mColor;
    if (!Tk3dsErrorPending())
        Tk3dsAddValueChunk(lType, DL_OUTER_RANGE, &pLight->mOuterRange);
    if (!Tk3dsErrorPending())
        Tk3dsAddValueChunk(lType, DL_INNER_RANGE, &pLight->mInnerRange);
    if (!Tk3dsErrorPending())
        Tk3dsAddValueChunk(lType, DL_MULTIPLIER, &pLight->mMultiplier);
    Tk3dsAddFlagChunk(lType, DL_OFF, pLight->mOff);
    Tk3dsAddFlagChunk(lType, DL_ATTENUATE, pLight->mAttenuate);
    const Tk3dsStringList *lExclude = pLight->mExclude;
    for (uint32_t i = 0; lExclude && i < lExclude->mCount && !Tk3dsErrorPending(); ++i)
        Tk3dsAddNameChunk(lType, DL_EXCLUDE, lExclude->mStrings[i]);
    if (lKept && !Tk3dsErrorPending()) {
        Tk3dsInsertChildChunk(lType, lKept);
        lKept = nullptr;
    }
    Tk3dsReleaseChunk(&lKept);
    if (pLight->mSpot && !Tk3dsErrorPending())
        Tk3dsPutSpotChunks(lType, *pLight->mSpot);
}

} // namespace pqxsdk_2012_0
