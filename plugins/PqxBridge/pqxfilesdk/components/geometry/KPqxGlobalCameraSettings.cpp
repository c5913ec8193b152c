#include "geometry/KPqxGlobalCameraSettings.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const s_aProducerCameraNames[] = {"Producer Perspective", "Producer Top",   "Producer Bottom",
                                              "Producer Front",       "Producer Back",  "Producer Right",
                                              "Producer Left"};
static_assert(std::size(s_aProducerCameraNames) == KPqxGlobalCameraSettings::eProducerCameraCount);

const KString s_sNoCamera;

} // namespace

KPqxGlobalCameraSettings::KPqxGlobalCameraSettings(KPqxSdkManager *pManager, KPqxScene *pScene)
    : mManager(pManager)
    , mScene(pScene)
{
    RestoreDefaultSettings();
}

void KPqxGlobalCameraSettings::RestoreDefaultSettings()
{
    for (int i = 0; i < eProducerCameraCount; ++i)
        mProducerCameras[i] = s_aProducerCameraNames[i];
    mCameraSwitcher = nullptr;
    mDefaultCamera = s_aProducerCameraNames[ePerspective];
}

void KPqxGlobalCameraSettings::CopyFrom(const KPqxGlobalCameraSettings &pOther)
{
    if (&pOther == this)
        return;
    for (int i = 0; i < eProducerCameraCount; ++i)
        mProducerCameras[i] = pOther.mProducerCameras[i];
    mCameraSwitcher = pOther.mCameraSwitcher;
    mDefaultCamera = pOther.mDefaultCamera;
}

const char *KPqxGlobalCameraSettings::GetDefaultProducerCameraName(int pCamera)
{
    return pCamera >= 0 && pCamera < eProducerCameraCount ? s_aProducerCameraNames[pCamera] : "";
}

const KString &KPqxGlobalCameraSettings::GetProducerCameraName(int pCamera) const
{
    return pCamera >= 0 && pCamera < eProducerCameraCount ? mProducerCameras[pCamera] : s_sNoCamera;
}

} // namespace pqxsdk_2012_0
