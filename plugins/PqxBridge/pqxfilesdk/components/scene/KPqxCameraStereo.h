#pragma once
/// \file KPqxCameraStereo.h
/// A camera rig: a camera with all the camera's properties that drives a left and a right eye
/// camera. Its settings (stereo mode, interaxial separation, zero parallax, toe-in, film
/// offsets, two file names) are properties ahead of the camera's; the eyes are the sources of
/// "LeftCamera" and "RightCamera". It works out each eye's film offset and its matrix relative
/// to the rig and in the scene.

#include "core/math/KPqxAffineMatrix.h"
#include "core/objects/KPqxObjectOf.h"
#include "scene/KPqxCamera.h"

namespace pqxsdk_2012_0 {

class KPqxCameraStereo : public KPqxObjectOf<KPqxCameraStereo, KPqxCamera>
{
public:
    KPqxCameraStereo(KPqxSdkManager *pManager, const char *pName);

    /// The "Stereo" entries.
    enum EStereoType { eNone, eConverged, eOffAxis, eParallel };

    int GetAttributeType() const override { return eCameraStereo; }
    KStringList GetTypeFlags() const override;
    /// The ten stereo properties, then the camera's step; a forced run (as `Reset` makes it)
    /// gives every property its flags and default again.
    bool ConstructProperties(bool pForceSet) override;

    /// Connects the eye camera to its reference; one connected earlier stays. Null connects nothing.
    bool SetRightCamera(KPqxCamera *pCamera);
    bool SetLeftCamera(KPqxCamera *pCamera);
    /// The first eye camera of the reference, or null.
    KPqxCamera *GetRightCamera() const;
    KPqxCamera *GetLeftCamera() const;
    /// With both eyes: each eye's "FocalLength", "FarPlane", "NearPlane", "FilmWidth",
    /// "FilmHeight" and "FilmSqueezeRatio" follow the rig's (left eye first). False, with
    /// nothing connected, while an eye is missing.
    bool ConnectProperties();

    /// The eye's film offset for the mode: 0 without the eye or for None and Parallel, the
    /// eye's offset setting when converged, that setting shifted by the parallax off-axis
    /// (no shift while "ZeroParallax" is 0), the eye camera's "FilmOffsetX" for another mode.
    double ComputeLeftFilmOffset() const;
    double ComputeRightFilmOffset() const;
    /// The eye relative to the rig: shifted sideways by half the interaxial separation unless
    /// the mode is None, turned about Y by the toe-in off-axis and also by the convergence
    /// angle when converged (no angle while the separation is 0).
    KPqxAffineMatrix GetLeftCameraLocalMatrix() const;
    KPqxAffineMatrix GetRightCameraLocalMatrix() const;
    /// The rig's first node's global transform at time zero times the eye's local matrix; the
    /// identity for a rig on no node.
    KPqxAffineMatrix GetLeftCameraGlobalMatrix() const;
    KPqxAffineMatrix GetRightCameraGlobalMatrix() const;

    KPqxTypedProperty<int, ePqxEnum> Stereo;
    KPqxTypedProperty<double, ePqxDouble> InteraxialSeparation;
    KPqxTypedProperty<double, ePqxDouble> ZeroParallax;
    KPqxTypedProperty<double, ePqxDouble> ToeInAdjust;
    KPqxTypedProperty<double, ePqxDouble> FilmOffsetRightCam;
    KPqxTypedProperty<double, ePqxDouble> FilmOffsetLeftCam;
    KPqxProperty RightCamera;
    KPqxProperty LeftCamera;
    KPqxTypedProperty<KString, ePqxString> PrecompFileName;
    KPqxTypedProperty<KString, ePqxString> RelativePrecompFileName;

protected:
    ~KPqxCameraStereo() override;
    template <typename T>
    friend void KPqxDelete(T *);

private:
    /// -1 for the left eye, 1 for the right one.
    double ComputeFilmOffset(const KPqxCamera *pEye, const KPqxProperty &pOffset, double pSide) const;
    KPqxAffineMatrix ComputeLocalMatrix(double pSide) const;
    KPqxAffineMatrix ComputeGlobalMatrix(const KPqxAffineMatrix &pLocal) const;
};

} // namespace pqxsdk_2012_0
