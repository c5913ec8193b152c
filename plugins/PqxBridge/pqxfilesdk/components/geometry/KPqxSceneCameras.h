#pragma once
/// \file KPqxSceneCameras.h
/// The cameras a scene is viewed through as files of versions 5 and 6 carry them: the seven
/// producer cameras, each on a node of its own outside the node tree, the camera switcher, the
/// name of the default camera and a viewing mode. A handle on a private record, made by
/// `Create` and ended by `Destroy`, which destroys the cameras' nodes and the switcher's.

#include "core/math/KPqxVector.h"
#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxCamera;
class KPqxCameraSwitcher;
class KPqxError;
class KPqxObject;
class KPqxScene;

class KPqxSceneCameras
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

    /// The record for the scene: no default camera name, mode 0, no cameras. Without memory
    /// the handle holds no record and every operation does nothing.
    explicit KPqxSceneCameras(KPqxScene *pScene);
    /// `DestroyProducerCameras`, then the record goes.
    ~KPqxSceneCameras();
    KPqxSceneCameras(const KPqxSceneCameras &) = delete;
    KPqxSceneCameras &operator=(const KPqxSceneCameras &) = delete;

    /// The record for the scene with its seven producer cameras and their defaults; null for a
    /// null scene or without memory.
    static KPqxSceneCameras *Create(KPqxScene *pScene);
    /// The record without cameras (the scene may be null); null without memory.
    static KPqxSceneCameras *Create(KPqxScene *pScene, bool pWithProducerCameras);
    /// Destroys the cameras' nodes and the switcher's, then the record; null is ignored.
    static void Destroy(KPqxSceneCameras *pCameras);

    /// The seven cameras, each on a new invisible node of its producer name ("Show" off on the
    /// perspective, top, bottom and front nodes) in no node tree, then their defaults. False,
    /// error 0, without a scene; false when a camera could not be made.
    bool CreateProducerCameras();
    /// The perspective camera as default camera, viewing mode 0, and each camera's properties
    /// reset and placed as its producer view has it.
    void RestoreProducerCameraDefaults();
    /// Destroys the node of each camera and of the switcher that a node holds, and forgets them.
    void DestroyProducerCameras();

    /// A producer name, "Camera Switcher" or the name of a node connected to the scene. False
    /// with error 0 for null, error 1 for a name that names no camera.
    bool SetDefaultCamera(const char *pName);
    const KString &GetDefaultCamera() const;
    void SetDefaultViewingMode(int pMode);
    int GetDefaultViewingMode() const;
    KPqxCameraSwitcher *GetCameraSwitcher() const;
    /// Destroys the node of the switcher held before (unless it is the same one), then holds
    /// this one.
    void SetCameraSwitcher(KPqxCameraSwitcher *pSwitcher);

    /// The default camera name and viewing mode, and the properties of each producer camera set
    /// on both sides; the switcher is not copied.
    void CopyFrom(const KPqxSceneCameras &pOther);
    /// Copies the camera into the producer camera of that exact name; false for an empty name, a
    /// null camera, another name or a producer camera not made.
    bool CopyProducerCamera(const KString &pName, const KPqxCamera *pCamera);
    /// Whether the object is one of the seven producer cameras.
    bool IsProducerCamera(const KPqxObject *pObject) const;

    /// Null out of range or before `CreateProducerCameras`.
    KPqxCamera *GetProducerCamera(int pCamera) const;
    /// Each producer camera by its view; null before `CreateProducerCameras`.
    KPqxCamera *GetCameraProducerPerspective() const { return GetProducerCamera(ePerspective); }
    KPqxCamera *GetCameraProducerTop() const { return GetProducerCamera(eTop); }
    KPqxCamera *GetCameraProducerBottom() const { return GetProducerCamera(eBottom); }
    KPqxCamera *GetCameraProducerFront() const { return GetProducerCamera(eFront); }
    KPqxCamera *GetCameraProducerBack() const { return GetProducerCamera(eBack); }
    KPqxCamera *GetCameraProducerRight() const { return GetProducerCamera(eRight); }
    KPqxCamera *GetCameraProducerLeft() const { return GetProducerCamera(eLeft); }
    /// "Producer Perspective", "Producer Top", ...; empty text outside the range.
    static const char *GetDefaultProducerCameraName(int pCamera);
    KString GetProducerCameraName(int pCamera) const { return GetDefaultProducerCameraName(pCamera); }
    KPqxScene *GetScene() const;
    /// The camera's "Position" and, on a node, the node's "Lcl Translation"; nothing for null.
    static void SetCameraPosition(KPqxCamera *pCamera, double pX, double pY, double pZ);

    /// Null without a record.
    KPqxError *GetError();
    int GetLastErrorID() const;
    const char *GetLastErrorString() const;

private:
    struct Record;
    Record *mRecord;
};

/// The names the scene and the readers know the record by.
using KPqxGlobalCameraSettings = KPqxSceneCameras;
using KPqxSceneCameraSettings = KPqxSceneCameras;

} // namespace pqxsdk_2012_0
