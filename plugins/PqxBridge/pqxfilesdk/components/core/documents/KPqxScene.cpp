// The scene's life: construction with its root node, records and global settings, copy,
// clearing and destruction; its evaluator, its time-warp sets and the attribute class table.
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxSceneTeardownFlag.h"

#include "animation/KPqxAnimCurves.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxGlobalLightSettings.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxSubdiv.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxSceneObjects.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include <iterator>

namespace pqxsdk_2012_0 {

KPqxScene::KPqxScene(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mTimeWarpSets(true, 20)
{
}

bool KPqxScene::Construct(const KPqxObject *pFrom)
{
    const bool lResult = KPqxDocument::Construct(pFrom);
    mRootNode = KPqxNode::Create(this, "RootNode");
    mLightSettings = KPqxNew<KPqxGlobalLightSettings>();
    if (mLightSettings)
        mLightSettings->Create();
    // The producer cameras are left to the readers and to the camera defaults that make them.
    mCameraSettings = KPqxGlobalCameraSettings::Create(this, false);
    if (mCameraSettings)
        mCameraSettings->RestoreProducerCameraDefaults();
    mTimeSettings = KPqxNew<KPqxGlobalTimeSettings>();
    if (mTimeSettings)
        mTimeSettings->Create();
    AddNewGlobalSettings();
    KeepEvaluator(nullptr);
    if (const KPqxScene *lFrom = KPqxCast<KPqxScene>(pFrom))
        CopySettings(*lFrom);
    return lResult && mRootNode;
}

bool KPqxScene::AddNewGlobalSettings()
{
    KPqxGlobalSettings *lSettings = KPqxGlobalSettings::Create(GetDocumentManager(), "GlobalSettings");
    return lSettings && RootProperty.ConnectSrcObject(lSettings);
}

KPqxGlobalSettings *KPqxScene::GetGlobalSettings() const
{
    return RootProperty.GetSrcObject<KPqxGlobalSettings>();
}

void KPqxScene::CopySettings(const KPqxScene &pOther)
{
    if (mLightSettings && pOther.mLightSettings)
        mLightSettings->CopyFrom(*pOther.mLightSettings);
    if (mCameraSettings && pOther.mCameraSettings)
        mCameraSettings->CopyFrom(*pOther.mCameraSettings);
    if (mTimeSettings && pOther.mTimeSettings)
        *mTimeSettings = *pOther.mTimeSettings;
    KPqxGlobalSettings *lSettings = GetGlobalSettings();
    const KPqxGlobalSettings *lOtherSettings = pOther.GetGlobalSettings();
    if (lSettings && lOtherSettings)
        lSettings->Copy(*lOtherSettings);
}

KPqxObject &KPqxScene::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const KPqxScene &lOther = static_cast<const KPqxScene &>(pOther);
    CopySettings(lOther);
    ReleaseTimeWarpSets();
    for (int i = 0; i < lOther.mTimeWarpSets.GetCount(); ++i) {
        const char *lName = nullptr;
        auto *lSet = static_cast<KPqxTimeWarpSet *>(lOther.mTimeWarpSets.GetFromIndex(i, &lName));
        if (lSet && mTimeWarpSets.Add(lName, lSet))
            ++lSet->mRefCount;
    }
    return *this;
}

bool KPqxScene::Clear()
{
    KeepEvaluator(nullptr);
    // The root node stays: it leaves the members while they are destroyed.
    RootProperty.DisconnectSrcObject(mRootNode);
    if (mCameraSettings) {
        // The switcher's node goes with it, before the members it may be one of.
        mCameraSettings->SetCameraSwitcher(nullptr);
        mCameraSettings->RestoreProducerCameraDefaults();
    }
    DestroyMembers(true, true);
    if (mLightSettings)
        mLightSettings->RestoreDefaults();
    if (mTimeSettings)
        mTimeSettings->RestoreDefaultSettings();
    ActiveAnimStackName.Set(KString());
    ClearTakeInfo();
    KPqxDocument::Clear();
    RootProperty.ConnectSrcObject(mRootNode);
    return AddNewGlobalSettings();
}

void KPqxScene::DestroyMembers(bool pRecursive, bool pDependents)
{
    while (KPqxObject *lMember = GetMember(0))
        lMember->Destroy(pRecursive, pDependents);
}

void KPqxScene::DestroySettings()
{
    KPqxDelete(mLightSettings);
    KPqxGlobalCameraSettings::Destroy(mCameraSettings);
    KPqxDelete(mTimeSettings);
    mLightSettings = nullptr;
    mCameraSettings = nullptr;
    mTimeSettings = nullptr;
}

void KPqxScene::ReleaseTimeWarpSets()
{
    // Every entry leaves this scene's table: a set another scene still counts must not stay
    // listed here, where it would outlive its last owner.
    for (int i = 0; i < mTimeWarpSets.GetCount(); ++i)
        if (auto *lSet = static_cast<KPqxTimeWarpSet *>(mTimeWarpSets.GetFromIndex(i)); lSet && --lSet->mRefCount <= 0)
            KPqxDelete(lSet);
    mTimeWarpSets.Clear();
}

void KPqxScene::Destruct(bool pRecursive, bool pDependents)
{
    const bool lOuterTeardown = KPqxGetSceneTeardownFlag();
    KPqxSetSceneTeardownFlag(true);
    DestroySettings();
    ReleaseTimeWarpSets();
    ClearTakeInfo();
    // Without recursion the members stay, outside any document: they leave before the object's
    // own step, which would take every source of a scene along.
    if (pRecursive)
        DestroyMembers(false, false);
    else
        RootProperty.DisconnectAllSrcObject();
    mRootNode = nullptr;
    KeepEvaluator(nullptr);
    KPqxDocument::Destruct(pRecursive, pDependents);
    KPqxSetSceneTeardownFlag(lOuterTeardown);
}

// ----- evaluator -----

KPqxAnimEvaluator *KPqxScene::GetEvaluator()
{
    if (mEvaluator)
        return mEvaluator;
    // Only a scene an evaluator joined since its last search that found none is searched:
    // evaluators of other scenes or managers do not make a large scene walk its members.
    if (mMayHoldEvaluator && KPqxAnimEvaluator::GetLiveCount() > 0) {
        KeepEvaluator(RootProperty.GetSrcObject<KPqxAnimEvaluator>());
        mMayHoldEvaluator = mEvaluator != nullptr;
    }
    if (!mEvaluator)
        KeepEvaluator(KPqxAnimEvalClassic::Create(this, "PqxSdkDefaultEvaluator"));
    return mEvaluator;
}

bool KPqxScene::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    if (mEvaluator && pEvent.GetType() == KPqxConnectEvent::eDisconnected && pEvent.GetDst() == RootProperty &&
        pEvent.GetSrc().IsRoot() && pEvent.GetSrc().GetPqxObject() == mEvaluator)
        KeepEvaluator(nullptr);
    // Every connection is told; a disconnection leaves the mark, and the next search clears it.
    if (!mMayHoldEvaluator && pEvent.GetType() == KPqxConnectEvent::eConnected && pEvent.GetDst() == RootProperty &&
        pEvent.GetSrc().IsRoot() && KPqxCast<KPqxAnimEvaluator>(pEvent.GetSrc().GetPqxObject()))
        mMayHoldEvaluator = true;
    return KPqxDocument::ConnectNotify(pEvent);
}

void KPqxScene::SetEvaluator(KPqxAnimEvaluator *pEvaluator)
{
    if (pEvaluator)
        KeepEvaluator(pEvaluator);
}

void KPqxScene::KeepEvaluator(KPqxAnimEvaluator *pEvaluator)
{
    if (pEvaluator == mEvaluator)
        return;
    if (mEvaluator)
        std::erase(mEvaluator->mKeepingScenes, this);
    mEvaluator = pEvaluator;
    if (pEvaluator)
        pEvaluator->mKeepingScenes.push_back(this);
}

// ----- time-warp sets -----

KPqxTimeWarpSet *KPqxScene::AddTimeWarpSet(const char *pTakeName)
{
    KPqxTimeWarpSet *lSet = KPqxNew<KPqxTimeWarpSet>();
    if (lSet && !mTimeWarpSets.Add(pTakeName ? pTakeName : "", lSet)) {
        KPqxDelete(lSet);
        return nullptr;
    }
    return lSet;
}

KPqxTimeWarpSet *KPqxScene::GetTimeWarpSet(const char *pTakeName)
{
    return static_cast<KPqxTimeWarpSet *>(mTimeWarpSets.Find(pTakeName ? pTakeName : ""));
}

// ----- attribute classes -----

KPqxClassId KPqxScene::GetAttributeClassId(int pAttributeType)
{
    const KPqxClassId *const lClasses[] = {
        &KPqxNodeAttribute::ClassId, &KPqxNull::ClassId,          &KPqxMarker::ClassId,
        &KPqxSkeleton::ClassId,      &KPqxMesh::ClassId,          &KPqxNurb::ClassId,
        &KPqxPatch::ClassId,         &KPqxCamera::ClassId,        &KPqxCameraStereo::ClassId,
        &KPqxCameraSwitcher::ClassId, &KPqxLight::ClassId,        &KPqxOpticalReference::ClassId,
        &KPqxMarker::ClassId,        &KPqxNurbsCurve::ClassId,    &KPqxTrimNurbsSurface::ClassId,
        &KPqxBoundary::ClassId,      &KPqxNurbsSurface::ClassId,  &KPqxShape::ClassId,
        &KPqxLodGroup::ClassId,      &KPqxSubdiv::ClassId,        &KPqxCachedEffect::ClassId,
        &KPqxLine::ClassId};
    static_assert(std::size(lClasses) == 22);
    if (pAttributeType < 0 || pAttributeType >= int(std::size(lClasses)))
        return KPqxNodeAttribute::ClassId;
    return *lClasses[pAttributeType];
}

} // namespace pqxsdk_2012_0
