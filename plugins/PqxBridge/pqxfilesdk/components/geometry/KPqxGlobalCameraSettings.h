#pragma once
/// \file KPqxGlobalCameraSettings.h
/// A scene's default cameras: the seven producer cameras with their names, the camera switcher
/// and the name of the camera a viewer starts with. `Create` makes the record with or without
/// the cameras, `Destroy` ends it with the cameras it made.

#include "core/string/KString.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

class KPqxCamera;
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

    /// The codes of the error holder.
    enum EError
    {
        eNullParameter = 0,
        eUnknownCameraName,
        eErrorCount
    };

    KPqxGlobalCameraSettings(KPqxSdkManager *pManager, KPqxScene *pScene);
    KPqxGlobalCameraSettings(const KPqxGlobalCameraSettings &) = delete;
    KPqxGlobalCameraSettings &operator=(const KPqxGlobalCameraSettings &) = delete;
    /// Destroys the producer cameras it made, with their nodes.
    ~KPqxGlobalCameraSettings();

    /// The record for the scene (its manager) with its producer cameras; null for a null scene
    /// or without memory.
    static KPqxGlobalCameraSettings *Create(KPqxScene *pScene);
    /// The record only, without cameras.
    static KPqxGlobalCameraSettings *Create(KPqxSdkManager *pManager, KPqxScene *pScene);
    /// Ends a record of `Create`; null is ignored.
    static void Destroy(KPqxGlobalCameraSettings *pSettings);

    /// One camera for each producer camera still missing, on a node of the camera's name that
    /// is in no node tree, placed at the origin; false when one could not be made (error 0
    /// without a manager).
    bool CreateProducerCameras();
    /// Null out of range or before `CreateProducerCameras`.
    KPqxCamera *GetProducerCamera(int pCamera) const;
    /// The camera's "Position" and, on a node, the node's "Lcl Translation"; nothing for null.
    static void SetCameraPosition(KPqxCamera *pCamera, double pX, double pY, double pZ);

    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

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
    KPqxCamera *mCameras[eProducerCameraCount] = {};
    KPqxError mError;
};

} // namespace pqxsdk_2012_0
