#pragma once
/// \file KPqxCameraManipulator.h
/// Moves a camera from mouse positions: orbits it about its interest point, dollies it
/// towards or away from that point, pans camera and interest together, and aims it at the
/// centre of the scene's meshes. It writes the camera node's "Lcl Translation" and
/// "Lcl Rotation", the camera's "InterestPosition" and "Roll", and the translation of the
/// node the camera node looks at. Every drag is absolute: each position starts again from
/// what the drag began with, so the same mouse position gives the same camera.
///
/// The camera is the source object of the manipulator's root property: destroying the camera
/// leaves the manipulator without one, and then it moves nothing.

#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxVector.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxCamera;
class KPqxNode;

class KPqxCameraManipulator : public KPqxObjectOf<KPqxCameraManipulator, KPqxObject>
{
public:
    KPqxCameraManipulator(KPqxSdkManager *pManager, const char *pName);

    enum ManipulationMode
    {
        None,
        Orbit,
        Dolly,
        Pan
    };

    /// What a drag starts from.
    struct State
    {
        KPqxVector2 mLastMousePosition;
        KPqxVector4 mCameraPosition = KPqxVector4::Origin();
        KPqxVector4 mTargetPosition = KPqxVector4::Origin();
        /// Orbit: the horizontal turning axis; pan: the scaled right vector.
        KPqxVector4 mFirstAxis = KPqxVector4::Origin();
        /// Orbit: the up axis; pan: the scaled up vector.
        KPqxVector4 mSecondAxis = KPqxVector4::Origin();
        /// The camera's move per pixel of dolly.
        KPqxVector4 mDollyStep = KPqxVector4::Origin();
        ManipulationMode mMode = None;
    };

    /// The manipulator's object data, then the other's state and camera.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Replaces the camera (null leaves none). For a camera in a scene the cached positions are
    /// refreshed, then init mode 1 aims the camera at its interest and 2 places the interest
    /// ahead of the camera at its present distance.
    void SetCamera(KPqxCamera *pCamera, int pInitMode = 0);
    KPqxCamera *GetCamera() const;

    /// Starts a drag at the mouse position; false without a camera in a scene, and for an orbit
    /// of an orthographic camera.
    bool BeginManipulation(ManipulationMode pMode, int pX, int pY);
    /// Applies the drag for the mouse position; false without a camera in a scene, and for an
    /// orbit of an orthographic camera.
    bool Manipulate(int pX, int pY);
    void EndManipulation();
    ManipulationMode GetManipulationMode() const;
    /// The interest moves to the centre of the boxes of all (or only the selected) mesh nodes,
    /// and the camera turns to it; nothing without a mesh node.
    void FrameAll();
    void FrameSelected();

    /// The state of the current drag; null after the destruction began.
    const State *GetState() const { return mState; }

protected:
    ~KPqxCameraManipulator() override;
    template <typename T>
    friend void KPqxDelete(T *);
    /// Frees the state, then the object's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    /// The camera's first node when the camera lies in a scene, else null.
    KPqxNode *GetCameraNode() const;
    /// (0, 0, 1) for a scene with Z up, else (0, 1, 0).
    KPqxVector4 GetUpVector() const;
    /// The cached camera position and target from the node and the camera.
    void RefreshCachedPositions();
    /// The interest and the node the camera node looks at.
    void SetTargetPosition(const KPqxVector4 &pTarget);
    /// The node's rotation that looks from its translation at the interest.
    void AimCameraAtTarget();
    /// The interest at the cached distance along the camera's turned X axis.
    void PlaceTargetAhead();
    /// Forward (X when the points coincide), right and up of a camera at the position.
    static void ComputeCameraBasis(const KPqxVector4 &pPosition, const KPqxVector4 &pTarget, const KPqxVector4 &pUp,
                                   KPqxVector4 &outForward, KPqxVector4 &outRight, KPqxVector4 &outUp);
    /// The mean of the mesh boxes of the nodes, each shifted by its node's translation; false
    /// without a mesh.
    static bool ComputeMeshesCenter(KPqxNode *const *pNodes, int pCount, KPqxVector4 &outCenter);
    void Frame(bool pSelectedOnly);
    bool IsOrthographic() const;

    State *mState = nullptr;
};

} // namespace pqxsdk_2012_0
