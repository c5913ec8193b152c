#pragma once
/// \file KPqxGlobalCameraSettings.h
/// A scene's default cameras: the names of the seven producer cameras, the camera switcher and
/// the name of the camera a viewer starts with. Made with `KPqxNew` for a manager and a scene,
/// ended with `KPqxDelete`.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxCameraSwitcher;
class KPqxScene;
class KPqxSdkManager;

class KPqxGlobalCameraSettings
{
public:
    /// The producer cameras, in their fixed order.
    enum EProducerCamera
    {
        ePerspective = 0,
        eTop,
        eBottom,
        eFront,
        eBack,
        eRight,
        eLeft,
        eProducerCameraCount
    };

    KPqxGlobalCameraSettings(KPqxSdkManager *pManager, KPqxScene *pScene);
    KPqxGlobalCameraSettings(const KPqxGlobalCameraSettings &) = delete;
    KPqxGlobalCameraSettings &operator=(const KPqxGlobalCameraSettings &) = delete;

    /// The producer camera names, no switcher, the perspective camera as default.
    void RestoreDefaultSettings();
    /// The other record's names and switcher; the manager and the scene stay this record's.
    void CopyFrom(const KPqxGlobalCameraSettings &pOther);

    /// "Producer Perspective", "Producer Top", ...; empty text outside the range.
    static const char *GetDefaultProducerCameraName(int pCamera);
    const KString &GetProducerCameraName(int pCamera) const;
    KPqxCameraSwitcher *GetCameraSwitcher() const { return mCameraSwitcher; }
    void SetCameraSwitcher(KPqxCameraSwitcher *pSwitcher) { mCameraSwitcher = pSwitcher; }
    const KString &GetDefaultCamera() const { return mDefaultCamera; }
    void SetDefaultCamera(const char *pName) { mDefaultCamera = pName; }
    KPqxSdkManager *GetManager() const { return mManager; }
    KPqxScene *GetScene() const { return mScene; }

private:
    KPqxSdkManager *mManager;
    KPqxScene *mScene;
    KString mProducerCameras[eProducerCameraCount];
    /// Not owned.
    KPqxCameraSwitcher *mCameraSwitcher = nullptr;
    KString mDefaultCamera;
};

} // namespace pqxsdk_2012_0
