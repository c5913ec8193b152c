/*
 * Manages the cameras a scene is viewed through, with the whole state in one heap record that
 * methods needing it test before use. Creation fills the empty camera slots and then runs the
 * restore step, which writes lens, clip planes, position and up vector from a table indexed like
 * the slots. The camera nodes hang in no tree, so this class has to destroy them itself, and the
 * destructor does so before the record goes. Failures leave an error id in the record for the
 * caller to read.
 */
#include "geometry/KPqxSceneCameras.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxError.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxNode.h"

#include <cstring>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// Indexed by `EProducerCamera`, like `cProducerViews`. The strings name the new nodes and are also
// what `SetDefaultCamera` and `CopyProducerCamera` compare against, so a changed spelling changes
// which names both accept.
const char *const cProducerNames[] = {"Producer Perspective", "Producer Top",   "Producer Bottom",
                                      "Producer Front",       "Producer Back",  "Producer Right",
                                      "Producer Left"};
// Checks the number of names only; two names in the wrong order would still compile.
static_assert(std::size(cProducerNames) == KPqxSceneCameras::eProducerCameraCount);

// Indexed by `EError`: id 0 gives "Null parameter.", id 1 "Unknown camera name.".
const char *const cCameraErrors[] = {"Null parameter.", "Unknown camera name."};

/// Where each producer camera looks from, and its up vector.
struct ProducerView
{
    double mPosition[3];
    double mUp[3];
};
// One row for each `EProducerCamera`, in enum order. The top and bottom cameras sit on the Y axis,
// where an up vector along Y would be parallel to a view towards the origin, so theirs is -Z.
const ProducerView cProducerViews[] = {
    {{0, 71.3, 287.5}, {0, 1, 0}}, {{0, 4000, 0}, {0, 0, -1}}, {{0, -4000, 0}, {0, 0, -1}},
    {{0, 0, 4000}, {0, 1, 0}},     {{0, 0, -4000}, {0, 1, 0}}, {{4000, 0, 0}, {0, 1, 0}},
    {{-4000, 0, 0}, {0, 1, 0}}};
static_assert(std::size(cProducerViews) == KPqxSceneCameras::eProducerCameraCount);

/// Destroys the node holding the attribute, the attribute first (a node does not end the
/// attributes it holds); false, nothing destroyed, when no node holds it.
template <typename T>
bool DestroyWithNode(T *pAttribute)
{
    // Looked up before anything is destroyed, because the attribute is the only way to its node
    // here.
    KPqxNode *lNode = pAttribute ? pAttribute->GetNode(0) : nullptr;
    if (!lNode)
        return false;
    pAttribute->Destroy();
    lNode->Destroy();
    return true;
}

} // namespace

struct KPqxSceneCameras::Record
{
    explicit Record(KPqxScene *pScene)
        : mScene(pScene)
    {
    }

    // Not owned: nothing here destroys the scene. It is null when the handle was made without
    // cameras for a null scene.
    KPqxScene *mScene;
    KString mDefaultCamera;
    int mDefaultViewingMode = 0;
    // A null slot is a camera that was not made, so code that uses a slot has to test it first.
    KPqxCamera *mCameras[eProducerCameraCount] = {};
    // Owned once set: it is destroyed along with its node when another switcher replaces it or the
    // producer cameras are destroyed.
    KPqxCameraSwitcher *mCameraSwitcher = nullptr;
    KPqxError mError = KPqxError(cCameraErrors, int(std::size(cCameraErrors)));
};

KPqxSceneCameras::KPqxSceneCameras(KPqxScene *pScene)
    : mRecord(KPqxNew<Record>(pScene))
{
}

KPqxSceneCameras::~KPqxSceneCameras()
{
    // Has to come first, since the pointers to the cameras and the switcher live in the record.
    DestroyProducerCameras();
    KPqxDelete(mRecord);
}

KPqxSceneCameras *KPqxSceneCameras::Create(KPqxScene *pScene)
{
    if (!pScene)
        return nullptr;
    // The overloads call each other: `true` in the other one leads here, so passing `true` on this
    // line would recurse without end.
    KPqxSceneCameras *lCameras = Create(pScene, false);
    // The result is not passed on: the handle is returned even if some camera could not be made,
    // and its slot then stays null.
    if (lCameras)
        lCameras->CreateProducerCameras();
    return lCameras;
}

KPqxSceneCameras *KPqxSceneCameras::Create(KPqxScene *pScene, bool pWithProducerCameras)
{
    if (pWithProducerCameras)
        return Create(pScene);
    KPqxSceneCameras *lCameras = KPqxNew<KPqxSceneCameras>(pScene);
    // A handle that got no record is given back at once, so `Create` returns either null or a
    // handle with a record.
    if (lCameras && !lCameras->mRecord) {
        KPqxDelete(lCameras);
        return nullptr;
    }
    return lCameras;
}

void KPqxSceneCameras::Destroy(KPqxSceneCameras *pCameras)
{
    KPqxDelete(pCameras);
}

bool KPqxSceneCameras::CreateProducerCameras()
{
    if (!mRecord)
        return false;
    KPqxSdkManager *lManager = mRecord->mScene ? mRecord->mScene->GetPqxSdkManager() : nullptr;
    if (!lManager) {
        mRecord->mError.SetLastErrorID(eNullParameter);
        return false;
    }
    bool lAll = true;
    for (int i = 0; i < eProducerCameraCount; ++i) {
        // A filled slot is kept, so a repeated call makes only the missing cameras. The restore
        // step below still resets all of them, the older ones included.
        if (mRecord->mCameras[i])
            continue;
        // The node is nobody's child: the producer cameras view the scene from outside it.
        KPqxCamera *lCamera = KPqxCamera::Create(lManager, "");
        KPqxNode *lNode = lCamera ? KPqxNode::Create(lManager, cProducerNames[i]) : nullptr;
        // Without its node the camera would have no holder and no slot, so it is destroyed here;
        // the loop goes on to the other cameras.
        if (!lNode) {
            if (lCamera)
                lCamera->Destroy();
            lAll = false;
            continue;
        }
        mRecord->mCameras[i] = lCamera;
        lNode->SetNodeAttribute(lCamera);
        lNode->SetVisibility(false);
        // Relies on the enum order: indexes 0 to 3 are perspective, top, bottom and front.
        if (i <= eFront)
            lNode->Show.Set(false);
    }
    RestoreProducerCameraDefaults();
    return lAll;
}

void KPqxSceneCameras::RestoreProducerCameraDefaults()
{
    if (!mRecord)
        return;
    mRecord->mDefaultCamera = cProducerNames[ePerspective];
    mRecord->mDefaultViewingMode = 0;
    for (int i = 0; i < eProducerCameraCount; ++i) {
        KPqxCamera *lCamera = mRecord->mCameras[i];
        if (!lCamera)
            continue;
        const bool lPerspective = i == ePerspective;
        // The reset comes before the setters, as it would otherwise wipe what they write, and
        // before the focal length is computed from the camera.
        lCamera->ResetProperties();
        const double lFieldOfView = 40.0, lFocalLength = lCamera->ComputeFocalLength(40.0);
        lCamera->FieldOfView.Set(&lFieldOfView, ePqxDouble);
        lCamera->FocalLength.Set(&lFocalLength, ePqxDouble);
        const int lProjection = lPerspective ? KPqxCamera::ePerspective : KPqxCamera::eOrthogonal;
        lCamera->CameraProjectionType.Set(&lProjection, ePqxEnum);
        // The orthogonal cameras stand 4000 from the origin, so for a view towards it a far plane
        // of 30000 reaches 26000 beyond the origin.
        lCamera->SetNearPlane(lPerspective ? 10.0 : 1.0);
        lCamera->SetFarPlane(lPerspective ? 4000.0 : 30000.0);
        const ProducerView &lView = cProducerViews[i];
        const KPqxVector4 lPosition(lView.mPosition[0], lView.mPosition[1], lView.mPosition[2], 0.0);
        // The perspective camera has only its "Position" property written, while `SetPosition` on
        // the others also moves the node.
        if (lPerspective) {
            const pqxDouble3 lValue{{lPosition[0], lPosition[1], lPosition[2]}};
            lCamera->Position.Set(&lValue, ePqxDouble3);
        } else {
            lCamera->SetPosition(lPosition);
        }
        const pqxDouble3 lUp{{lView.mUp[0], lView.mUp[1], lView.mUp[2]}};
        lCamera->UpVector.Set(&lUp, ePqxDouble3);
    }
}

void KPqxSceneCameras::DestroyProducerCameras()
{
    if (!mRecord)
        return;
    // Iterates by reference so that the null lands in the slot itself; `CreateProducerCameras` can
    // then fill it again.
    for (KPqxCamera *&lCamera : mRecord->mCameras)
        if (DestroyWithNode(lCamera))
            lCamera = nullptr;
    if (DestroyWithNode(mRecord->mCameraSwitcher))
        mRecord->mCameraSwitcher = nullptr;
}

bool KPqxSceneCameras::SetDefaultCamera(const char *pName)
{
    if (!mRecord)
        return false;
    if (!pName) {
        mRecord->mError.SetLastErrorID(eNullParameter);
        return false;
    }
    // The fixed names are accepted whether or not the switcher or that camera exists at the
    // moment.
    bool lKnown = std::strcmp(pName, "Camera Switcher") == 0;
    for (const char *lProducer : cProducerNames)
        lKnown = lKnown || std::strcmp(pName, lProducer) == 0;
    // The scene is searched only for a name that is not fixed. The comparison is exact, so
    // "producer top" counts as a node name. On failure the earlier default camera stays.
    if (!lKnown && !(mRecord->mScene && mRecord->mScene->RootProperty.FindSrcObject<KPqxNode>(pName))) {
        mRecord->mError.SetLastErrorID(eUnknownCameraName);
        return false;
    }
    mRecord->mDefaultCamera = pName;
    return true;
}

const KString &KPqxSceneCameras::GetDefaultCamera() const
{
    // Static, so that the returned reference outlives the call when there is no record.
    static const KString sNone;
    return mRecord ? mRecord->mDefaultCamera : sNone;
}

void KPqxSceneCameras::SetDefaultViewingMode(int pMode)
{
    if (mRecord)
        mRecord->mDefaultViewingMode = pMode;
}

int KPqxSceneCameras::GetDefaultViewingMode() const
{
    return mRecord ? mRecord->mDefaultViewingMode : 0;
}

KPqxCameraSwitcher *KPqxSceneCameras::GetCameraSwitcher() const
{
    return mRecord ? mRecord->mCameraSwitcher : nullptr;
}

void KPqxSceneCameras::SetCameraSwitcher(KPqxCameraSwitcher *pSwitcher)
{
    // Setting the held switcher again must stop here, or it would be destroyed below and then
    // stored.
    if (!mRecord || pSwitcher == mRecord->mCameraSwitcher)
        return;
    DestroyWithNode(mRecord->mCameraSwitcher);
    mRecord->mCameraSwitcher = pSwitcher;
}

void KPqxSceneCameras::CopyFrom(const KPqxSceneCameras &pOther)
{
    if (&pOther == this || !mRecord || !pOther.mRecord)
        return;
    mRecord->mDefaultCamera = pOther.mRecord->mDefaultCamera;
    mRecord->mDefaultViewingMode = pOther.mRecord->mDefaultViewingMode;
    for (int i = 0; i < eProducerCameraCount; ++i)
        if (mRecord->mCameras[i] && pOther.mRecord->mCameras[i])
            mRecord->mCameras[i]->Copy(*pOther.mRecord->mCameras[i]);
}

bool KPqxSceneCameras::CopyProducerCamera(const KString &pName, const KPqxCamera *pCamera)
{
    if (!mRecord || pName.IsEmpty() || !pCamera)
        return false;
    for (int i = 0; i < eProducerCameraCount; ++i)
        if (std::strcmp(pName.BufferConst(), cProducerNames[i]) == 0) {
            if (!mRecord->mCameras[i])
                return false;
            mRecord->mCameras[i]->Copy(*pCamera);
            return true;
        }
    return false;
}

bool KPqxSceneCameras::IsProducerCamera(const KPqxObject *pObject) const
{
    // The null test matters: an empty slot is null too, and a null object would match it.
    if (!mRecord || !pObject)
        return false;
    for (const KPqxCamera *lCamera : mRecord->mCameras)
        if (lCamera == pObject)
            return true;
    return false;
}

KPqxCamera *KPqxSceneCameras::GetProducerCamera(int pCamera) const
{
    return mRecord && pCamera >= 0 && pCamera < eProducerCameraCount ? mRecord->mCameras[pCamera] : nullptr;
}

const char *KPqxSceneCameras::GetDefaultProducerCameraName(int pCamera)
{
    return pCamera >= 0 && pCamera < eProducerCameraCount ? cProducerNames[pCamera] : "";
}

KPqxScene *KPqxSceneCameras::GetScene() const
{
    return mRecord ? mRecord->mScene : nullptr;
}

void KPqxSceneCameras::SetCameraPosition(KPqxCamera *pCamera, double pX, double pY, double pZ)
{
    if (pCamera)
        pCamera->SetPosition(KPqxVector4(pX, pY, pZ, 0.0));
}

KPqxError *KPqxSceneCameras::GetError()
{
    return mRecord ? &mRecord->mError : nullptr;
}

int KPqxSceneCameras::GetLastErrorID() const
{
    // -1 means there is no record; it lies outside the `EError` codes, which start at 0.
    return mRecord ? mRecord->mError.GetLastErrorID() : -1;
}

const char *KPqxSceneCameras::GetLastErrorString() const
{
    return mRecord ? mRecord->mError.GetLastErrorString() : nullptr;
}

} // namespace pqxsdk_2012_0
