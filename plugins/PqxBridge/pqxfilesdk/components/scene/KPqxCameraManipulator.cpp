/*
 * Turns mouse positions into moves of a camera node and its interest point. BeginManipulation
 * caches the camera position, the interest and the axes for the chosen mode in the State.
 * Manipulate then works out the new placement from those cached values, without updating them, and
 * writes it to the node and camera properties. GetCameraNode guards the public operations: once it
 * has returned a node, the private helpers use the state, the camera and its scene without
 * checking again. Framing and the init modes of SetCamera share the aiming and target helpers with
 * the drags.
 */
#include "scene/KPqxCameraManipulator.h"

#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxSceneObjects.h"
#include "system/KPqxAxisAngleMatrix.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// A fraction of the starting distance for each pixel: 400 pixels cover the whole way to the
// interest.
const double s_dDollyPerPixel = 0.0025;
// At a distance of 800 units one pixel of panning moves the camera by 800 / 400 = 2 units.
const double s_dPanDistancePerUnit = 400.0;
// A drag of 360 pixels turns the camera by 180 degrees.
const double s_dDegreesPerPixel = 0.5;
/// A camera this close to its interest counts as standing on it when a drag starts.
const double s_dZeroDistance = 1.1920928955078125e-7;

// Also used for triples of Euler angles, where the w of 1 carries no meaning.
KPqxVector4 PointOf(const pqxDouble3 &pValue)
{
    return KPqxVector4(pValue[0], pValue[1], pValue[2], 1.0);
}

// Drops w, so callers need not care what vector arithmetic left in it.
pqxDouble3 TripleOf(const KPqxVector4 &pPoint)
{
    pqxDouble3 lValue;
    for (int i = 0; i < 3; ++i)
        lValue[i] = pPoint[i];
    return lValue;
}

KPqxVector4 NormalizedOf(const KPqxVector4 &pVector)
{
    KPqxVector4 lResult(0.0, 0.0, 0.0, 1.0);
    lResult.SetNormalized(pVector);
    return lResult;
}

/// The direction p × M of the 3×3 part, w 1.
KPqxVector4 Turn(const KPqxVector4 &p, const KPqxMatrix &m)
{
    KPqxVector4 lResult(0.0, 0.0, 0.0, 1.0);
    for (int c = 0; c < 3; ++c)
        lResult[c] = p[0] * m.Get(0, c) + p[1] * m.Get(1, c) + p[2] * m.Get(2, c);
    return lResult;
}

double CameraValue(const KPqxProperty &pProperty)
{
    return pProperty.Get<double>(ePqxDouble);
}

} // namespace

KPqxCameraManipulator::KPqxCameraManipulator(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mState(KPqxNew<State>())
{
}

KPqxCameraManipulator::~KPqxCameraManipulator()
{
    // If Destruct ran first, the pointer is already null here, so the state is not freed twice.
    KPqxDelete(mState);
}

void KPqxCameraManipulator::Destruct(bool pRecursive, bool pDependents)
{
    KPqxDelete(mState);
    // With a null state GetCameraNode returns null, so drags and framing turn into no-ops for the
    // rest of the destruction.
    mState = nullptr;
    KPqxObject::Destruct(pRecursive, pDependents);
}

KPqxObject &KPqxCameraManipulator::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxObject::Copy(pOther);
    const auto &lOther = static_cast<const KPqxCameraManipulator &>(pOther);
    // The values are copied into this object's own State, so the two manipulators never share one.
    // A drag in progress is copied with its mode.
    if (mState && lOther.mState)
        *mState = *lOther.mState;
    // The old camera goes first, so that GetCamera, which reads source 0, finds the other's camera
    // and not the previous one. If the other has no camera, this one ends without one too.
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxCamera::ClassId);
    if (KPqxCamera *lCamera = lOther.GetCamera())
        RootProperty.ConnectSrcObject(lCamera, 0);
    return *this;
}

KPqxCamera *KPqxCameraManipulator::GetCamera() const
{
    return RootProperty.GetSrcObject<KPqxCamera>(0);
}

void KPqxCameraManipulator::SetCamera(KPqxCamera *pCamera, int pInitMode)
{
    RootProperty.DisconnectAllSrcObjectOfClass(KPqxCamera::ClassId);
    if (pCamera)
        RootProperty.ConnectSrcObject(pCamera, 0);
    // Without a node there is nothing to read: the cached positions keep their old values and the
    // init mode has no effect.
    if (!GetCameraNode())
        return;
    // This has to come before PlaceTargetAhead, which takes its distance from the cached
    // positions. AimCameraAtTarget reads the properties themselves.
    RefreshCachedPositions();
    if (pInitMode == 1)
        AimCameraAtTarget();
    else if (pInitMode == 2)
        PlaceTargetAhead();
}

KPqxNode *KPqxCameraManipulator::GetCameraNode() const
{
    KPqxCamera *lCamera = GetCamera();
    // The state is tested as well as the camera and scene, so a non-null result lets callers
    // dereference mState and GetCamera().
    if (!mState || !lCamera || !lCamera->GetScene())
        return nullptr;
    return lCamera->GetNode(0);
}

KPqxVector4 KPqxCameraManipulator::GetUpVector() const
{
    KPqxCamera *lCamera = GetCamera();
    KPqxScene *lScene = lCamera ? lCamera->GetScene() : nullptr;
    KPqxGlobalSettings *lSettings = lScene ? lScene->GetGlobalSettings() : nullptr;
    int lSign = 1;
    // Y serves as up for scenes with another up axis, and also when there is no camera, scene or
    // settings object to ask.
    if (lSettings && lSettings->GetAxisSystem().GetUpVector(lSign) == KPqxAxisSystem::eZAxis)
        return KPqxVector4(0.0, 0.0, 1.0, 1.0);
    return KPqxVector4(0.0, 1.0, 0.0, 1.0);
}

bool KPqxCameraManipulator::IsOrthographic() const
{
    // Needs a camera: callers check GetCameraNode first.
    return GetCamera()->CameraProjectionType.Get<int>(ePqxEnum) == KPqxCamera::eOrthogonal;
}

void KPqxCameraManipulator::RefreshCachedPositions()
{
    // Both values are taken as they stand, with no parent transform applied, and are treated as
    // points of one space.
    mState->mCameraPosition = PointOf(GetCameraNode()->LclTranslation.Get());
    mState->mTargetPosition = PointOf(GetCamera()->InterestPosition.Get<pqxDouble3>(ePqxDouble3));
}

// Keeps the interest and the look-at node at the same point. The cached target is left alone, so a
// pan can go on adding its shift to the position where the drag began.
void KPqxCameraManipulator::SetTargetPosition(const KPqxVector4 &pTarget)
{
    const pqxDouble3 lTarget = TripleOf(pTarget);
    GetCamera()->InterestPosition.Set(&lTarget, ePqxDouble3);
    if (KPqxNode *lLookAt = GetCameraNode()->LookAtProperty.GetSrcObject<KPqxNode>(0))
        lLookAt->LclTranslation.Set(lTarget);
}

void KPqxCameraManipulator::ComputeCameraBasis(const KPqxVector4 &pPosition, const KPqxVector4 &pTarget,
                                               const KPqxVector4 &pUp, KPqxVector4 &outForward,
                                               KPqxVector4 &outRight, KPqxVector4 &outUp)
{
    const KPqxVector4 lDirection = pTarget - pPosition;
    // The fallback is for exactly coinciding points, where there is no direction to normalize.
    outForward = lDirection.SquareLength() == 0.0 ? KPqxVector4(1.0, 0.0, 0.0, 1.0) : NormalizedOf(lDirection);
    outRight = NormalizedOf(outForward.CrossProduct(pUp));
    // Right and forward are perpendicular unit vectors, so this needs no normalizing. From the
    // origin to (5, 0, 0) with Y up, forward is (1, 0, 0), right is (0, 0, 1) and up is (0, 1, 0).
    outUp = outRight.CrossProduct(outForward);
}

// Reads the node and the interest afresh instead of the cache, so a new translation or interest
// must be written before this is called.
void KPqxCameraManipulator::AimCameraAtTarget()
{
    KPqxNode *lNode = GetCameraNode();
    const KPqxVector4 lPosition = PointOf(lNode->LclTranslation.Get());
    const KPqxVector4 lTarget = PointOf(GetCamera()->InterestPosition.Get<pqxDouble3>(ePqxDouble3));
    KPqxVector4 lForward, lRight, lUp;
    ComputeCameraBasis(lPosition, lTarget, GetUpVector(), lForward, lRight, lUp);
    // The camera looks along its X axis with Y up: the rows are forward, up and right.
    KPqxMatrix lRotation;
    lRotation[0] = KPqxVector4(lForward[0], lForward[1], lForward[2], 0.0);
    lRotation[1] = KPqxVector4(lUp[0], lUp[1], lUp[2], 0.0);
    lRotation[2] = KPqxVector4(lRight[0], lRight[1], lRight[2], 0.0);
    lNode->LclRotation.Set(TripleOf(lRotation.GetEulerAngles()));
}

void KPqxCameraManipulator::PlaceTargetAhead()
{
    const KPqxVector4 lRotation = PointOf(GetCameraNode()->LclRotation.Get());
    // The distance comes from the cache, so RefreshCachedPositions must have run for the present
    // camera.
    const double lDistance = (mState->mTargetPosition - mState->mCameraPosition).Length();
    // Unit scale keeps the distance unchanged. A camera at (10, 0, 0) without rotation and 50
    // units from its interest gets the new interest at (60, 0, 0).
    const KPqxAffineMatrix lTransform(mState->mCameraPosition, lRotation, KPqxVector4(1.0, 1.0, 1.0, 1.0));
    KPqxVector4 lTarget = lTransform.MultT(KPqxVector4(lDistance, 0.0, 0.0, 1.0));
    lTarget[3] = 1.0;
    SetTargetPosition(lTarget);
}

bool KPqxCameraManipulator::BeginManipulation(ManipulationMode pMode, int pX, int pY)
{
    if (!GetCameraNode())
        return false;
    State &s = *mState;
    const KPqxVector4 lUpVector = GetUpVector();
    // Each mode calls this after its refusals, so a rejected orbit leaves the state untouched, and
    // before its axes, which are computed from the refreshed positions.
    auto lStart = [&] {
        s.mMode = pMode;
        s.mLastMousePosition = KPqxVector2(pX, pY);
        RefreshCachedPositions();
    };
    switch (pMode) {
    case Orbit: {
        if (IsOrthographic())
            return false;
        lStart();
        s.mSecondAxis = lUpVector;
        // Perpendicular to both the line of sight and the up axis, so turning about it raises or
        // lowers the camera around the interest.
        s.mFirstAxis = NormalizedOf((s.mTargetPosition - s.mCameraPosition).CrossProduct(lUpVector));
        return true;
    }
    case Dolly: {
        lStart();
        KPqxVector4 lDirection = s.mTargetPosition - s.mCameraPosition;
        // A camera standing on its interest has no direction to dolly along. The unit vector gives
        // it one, with a step of 0.0025 units for each pixel.
        if (lDirection.Length() <= s_dZeroDistance)
            lDirection = KPqxVector4(-1.0, 0.0, 0.0, 1.0);
        // The step grows with the distance: from 1000 units away one pixel moves the camera 2.5
        // units.
        s.mDollyStep = lDirection * s_dDollyPerPixel;
        s.mDollyStep[3] = 1.0;
        s.mFirstAxis = KPqxVector4(0.0, 0.0, 0.0, 1.0);
        s.mSecondAxis = KPqxVector4(0.0, 0.0, 0.0, 1.0);
        return true;
    }
    case Pan: {
        lStart();
        const KPqxVector4 lDirection = s.mTargetPosition - s.mCameraPosition;
        // The length serves twice: it tells whether a direction exists and it scales the pan, so
        // that distant scenes move faster under the mouse.
        const double lDistance = lDirection.Length();
        const KPqxVector4 lForward =
            lDistance <= s_dZeroDistance ? KPqxVector4(-1.0, 0.0, 0.0, 1.0) : NormalizedOf(lDirection);
        const KPqxVector4 lRight = NormalizedOf(lForward.CrossProduct(lUpVector));
        const KPqxVector4 lUp = lRight.CrossProduct(lForward);
        const KPqxMatrix lRoll = KPqxAxisAngleMatrix(CameraValue(GetCamera()->Roll), lForward);
        const double lScale = lDistance / s_dPanDistancePerUnit;
        s.mFirstAxis = Turn(lRight, lRoll) * lScale;
        s.mSecondAxis = lUp * lScale;
        s.mFirstAxis[3] = s.mSecondAxis[3] = 1.0;
        return true;
    }
    default:
        return true;
    }
}

bool KPqxCameraManipulator::Manipulate(int pX, int pY)
{
    KPqxNode *lNode = GetCameraNode();
    if (!lNode)
        return false;
    State &s = *mState;
    // Checked again here because the projection type can change after the drag began.
    if (s.mMode == Orbit && IsOrthographic())
        return false;
    const int lX0 = static_cast<int>(s.mLastMousePosition[0]);
    const int lY0 = static_cast<int>(s.mLastMousePosition[1]);
    if (lX0 == pX && lY0 == pY)
        return true;
    // References into the state, which this method does not write: they stay the positions from
    // the start of the drag.
    const KPqxVector4 &P0 = s.mCameraPosition;
    const KPqxVector4 &T0 = s.mTargetPosition;
    switch (s.mMode) {
    case Orbit: {
        const KPqxVector4 lUpVector = GetUpVector();
        // Horizontal movement turns about the up axis and vertical movement about the horizontal
        // one: 90 pixels to the right give 45 degrees.
        const double lAlpha = (pX - s.mLastMousePosition[0]) * s_dDegreesPerPixel;
        const double lBeta = (pY - s.mLastMousePosition[1]) * s_dDegreesPerPixel;
        const KPqxMatrix lTurn =
            KPqxMatrix::Product(KPqxAxisAngleMatrix(lBeta, s.mFirstAxis), KPqxAxisAngleMatrix(lAlpha, s.mSecondAxis))
                .Transposed();
        // The offset from the interest is turned and then added back to the interest, so the
        // distance between the two is kept.
        const KPqxVector4 lOffset = Turn(P0 - T0, lTurn);
        const KPqxVector4 lTurnedUp = Turn(lUpVector, lTurn);
        const KPqxVector4 lTurned = Turn(lOffset, KPqxAxisAngleMatrix(CameraValue(GetCamera()->TurnTable), lTurnedUp));
        KPqxVector4 lPosition = T0 + lTurned;
        lPosition[3] = 1.0;
        lNode->LclTranslation.Set(TripleOf(lPosition));
        // Must follow the write of the translation, since the rotation is computed from the node's
        // current position.
        AimCameraAtTarget();
        // Past a pole the camera's up turns over: the roll keeps the picture upright.
        KPqxVector4 lForward, lRight, lOldUp;
        ComputeCameraBasis(P0, T0, lUpVector, lForward, lRight, lOldUp);
        KPqxVector4 lNewUp;
        ComputeCameraBasis(lPosition, T0, lUpVector, lForward, lRight, lNewUp);
        if (lNewUp.DotProduct(lOldUp) < 0.0) {
            KPqxProperty &lRoll = GetCamera()->Roll;
            const double lValue = CameraValue(lRoll) + 180.0;
            lRoll.Set(&lValue, ePqxDouble);
        }
        return true;
    }
    case Dolly: {
        const KPqxVector4 &C = s.mDollyStep;
        // Moving right or towards smaller Y brings the camera closer. From (100, 100) to (130, 80)
        // this is 30 + 20 = 50 pixels, or an eighth of the starting distance.
        const double lPixels = (pX - lX0) + (lY0 - pY);
        KPqxVector4 lPosition = P0 + C * lPixels;
        const double lStepLength = C.Length();
        // The distance left to the interest, measured along the step. It turns negative once the
        // camera has passed the interest.
        const double lRemaining = (T0 - lPosition).DotProduct(C) / lStepLength;
        const double lNearPlane = CameraValue(GetCamera()->NearPlane);
        // Stops the camera where the interest lies on the near plane, so that it is neither
        // clipped nor overrun. With a near plane of 10 the camera halts 10 units before the
        // interest.
        if (lNearPlane > lRemaining)
            lPosition = T0 - C * (lNearPlane / lStepLength);
        lNode->LclTranslation.Set(TripleOf(lPosition));
        return true;
    }
    case Pan: {
        // The camera moves against the horizontal mouse movement, and up its up axis as Y grows,
        // so with Y counted downwards the scene seems to follow the mouse.
        const KPqxVector4 lShift =
            s.mFirstAxis * (s.mLastMousePosition[0] - pX) + s.mSecondAxis * (pY - s.mLastMousePosition[1]);
        lNode->LclTranslation.Set(TripleOf(P0 + lShift));
        // The same shift for both ends keeps distance and direction, so the node's rotation needs
        // no update.
        SetTargetPosition(T0 + lShift);
        return true;
    }
    default:
        return true;
    }
}

void KPqxCameraManipulator::EndManipulation()
{
    // The cached positions and axes stay; with the mode at None a further Manipulate moves
    // nothing.
    if (mState)
        mState->mMode = None;
}

KPqxCameraManipulator::ManipulationMode KPqxCameraManipulator::GetManipulationMode() const
{
    return mState ? mState->mMode : None;
}

void KPqxCameraManipulator::FrameAll()
{
    Frame(false);
}

void KPqxCameraManipulator::FrameSelected()
{
    Frame(true);
}

void KPqxCameraManipulator::Frame(bool pSelectedOnly)
{
    if (!GetCameraNode())
        return;
    const KPqxScene *lScene = GetCamera()->GetScene();
    std::vector<KPqxNode *> lNodes;
    const int lCount = lScene->RootProperty.GetSrcObjectCount<KPqxNode>();
    for (int i = 0; i < lCount; ++i) {
        // The nodes come from the connections of the scene's root property, so no walk through the
        // node hierarchy is needed.
        KPqxNode *lNode = lScene->RootProperty.GetSrcObject<KPqxNode>(i);
        if (!pSelectedOnly || lNode->GetSelected())
            lNodes.push_back(lNode);
    }
    KPqxVector4 lCenter;
    // The empty test comes first; when no mesh is found the camera and its interest stay as they
    // are.
    if (lNodes.empty() || !ComputeMeshesCenter(lNodes.data(), static_cast<int>(lNodes.size()), lCenter))
        return;
    SetTargetPosition(lCenter);
    // Framing turns the camera but does not move it, so its distance to the new interest is
    // whatever results.
    AimCameraAtTarget();
}

// Averages the centres of the boxes instead of taking the centre of their union. Boxes from 0 to 2
// and from 10 to 20 along X sum to 2 + 30 = 32, and 32 / 4 gives 8, where the union's centre would
// be 10.
bool KPqxCameraManipulator::ComputeMeshesCenter(KPqxNode *const *pNodes, int pCount, KPqxVector4 &outCenter)
{
    float lSum[3] = {0.0f, 0.0f, 0.0f};
    int lMeshes = 0;
    for (int i = 0; i < pCount; ++i) {
        const KPqxNodeAttribute *lAttribute = pNodes[i]->GetNodeAttribute();
        if (!lAttribute || lAttribute->GetAttributeType() != KPqxNodeAttribute::eMesh)
            continue;
        const auto *lMesh = static_cast<const KPqxMesh *>(lAttribute);
        float lMin[3] = {0.0f, 0.0f, 0.0f};
        float lMax[3] = {0.0f, 0.0f, 0.0f};
        const KPqxVector4 *lPoints = lMesh->GetControlPoints();
        // A mesh without points still counts: its box is empty at the origin, so it adds its
        // node's translation.
        const int lPointCount = lPoints ? lMesh->GetControlPointsCount() : 0;
        for (int p = 0; p < lPointCount; ++p) {
            for (int c = 0; c < 3; ++c) {
                const float v = static_cast<float>(lPoints[p][c]);
                // The first point seeds the box, otherwise the initial zeros would be part of it:
                // points at 5 and 7 must give 5 to 7, not 0 to 7.
                lMin[c] = p == 0 ? v : std::min(lMin[c], v);
                lMax[c] = p == 0 ? v : std::max(lMax[c], v);
            }
        }
        const pqxDouble3 lTranslation = pNodes[i]->LclTranslation.Get();
        for (int c = 0; c < 3; ++c) {
            const float t = static_cast<float>(lTranslation[c]);
            lSum[c] += (lMin[c] + t) + (lMax[c] + t);
        }
        ++lMeshes;
    }
    // Each mesh adds a minimum and a maximum, hence the factor of two. Without a mesh the divisor
    // is 2, which avoids a division by zero, and the output is the origin.
    const float lDivisor = 2.0f * static_cast<float>(lMeshes > 0 ? lMeshes : 1);
    outCenter = KPqxVector4(lSum[0] / lDivisor, lSum[1] / lDivisor, lSum[2] / lDivisor, 1.0);
    return lMeshes > 0;
}

} // namespace pqxsdk_2012_0
