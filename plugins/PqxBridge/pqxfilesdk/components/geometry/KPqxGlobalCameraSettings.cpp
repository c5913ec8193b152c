/*
 * Keeps a scene's seven producer cameras together with their names, the default camera's name and
 * the camera switcher. Creating the settings from a scene also makes the cameras, each on a node
 * of its own, while the constructor fills in just the names and defaults. The cameras and their
 * nodes are owned here and end with the settings. Restoring defaults and copying work on the names
 * and the switcher and leave the camera objects alone.
 */
#include "geometry/KPqxGlobalCameraSettings.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// Indexed by the producer camera enumerators, so the order matters as well as the count; the
// assertion below checks the count alone.
const char *const s_aProducerCameraNames[] = {"Producer Perspective", "Producer Top",   "Producer Bottom",
                                              "Producer Front",       "Producer Back",  "Producer Right",
                                              "Producer Left"};
static_assert(std::size(s_aProducerCameraNames) == KPqxGlobalCameraSettings::eProducerCameraCount);

// GetProducerCameraName returns a reference, so its answer for a bad index must outlive the call.
const KString s_sNoCamera;

const char *const s_aCameraSettingsErrors[] = {"Null parameter.", "Unknown camera name."};

} // namespace

KPqxGlobalCameraSettings::KPqxGlobalCameraSettings(KPqxSdkManager *pManager, KPqxScene *pScene)
    : mManager(pManager)
    , mScene(pScene)
    , mError(s_aCameraSettingsErrors, eErrorCount)
{
    RestoreDefaultSettings();
}

KPqxGlobalCameraSettings::~KPqxGlobalCameraSettings()
{
    // Taken by reference so that the slot itself is cleared. The node is fetched before the camera
    // ends, because afterwards the camera can no longer be asked for it.
    for (KPqxCamera *&lCamera : mCameras) {
        if (!lCamera)
            continue;
        // The camera first: a node may end the attributes it holds.
        KPqxNode *lNode = lCamera->GetNode(0);
        lCamera->Destroy();
        if (lNode)
            lNode->Destroy();
        lCamera = nullptr;
    }
}

KPqxGlobalCameraSettings *KPqxGlobalCameraSettings::Create(KPqxScene *pScene)
{
    if (!pScene)
        return nullptr;
    KPqxGlobalCameraSettings *lSettings = Create(pScene->GetPqxSdkManager(), pScene);
    // The settings are returned even when some cameras could not be made; their slots stay null
    // and GetProducerCamera gives null for them.
    if (lSettings)
        lSettings->CreateProducerCameras();
    return lSettings;
}

// Makes no cameras: a caller of this overload has to call CreateProducerCameras itself.
KPqxGlobalCameraSettings *KPqxGlobalCameraSettings::Create(KPqxSdkManager *pManager, KPqxScene *pScene)
{
    return KPqxNew<KPqxGlobalCameraSettings>(pManager, pScene);
}

void KPqxGlobalCameraSettings::Destroy(KPqxGlobalCameraSettings *pSettings)
{
    KPqxDelete(pSettings);
}

// Fills only the empty slots, so it can be called again after a partial failure without replacing
// cameras that exist. It goes on after a failed camera and gives false if one or more are missing.
bool KPqxGlobalCameraSettings::CreateProducerCameras()
{
    if (!mManager) {
        mError.SetLastErrorID(eNullParameter);
        return false;
    }
    bool lAll = true;
    for (int i = 0; i < eProducerCameraCount; ++i) {
        if (mCameras[i])
            continue;
        // The node is nobody's child: the producer cameras view the scene from outside it.
        KPqxNode *lNode = KPqxNode::Create(mManager, s_aProducerCameraNames[i]);
        KPqxCamera *lCamera = lNode ? KPqxCamera::Create(mManager, s_aProducerCameraNames[i]) : nullptr;
        // A camera without its node is of no use, so both are destroyed and the slot stays empty
        // for a later try.
        if (!lCamera || !lNode->AddNodeAttribute(lCamera)) {
            if (lCamera)
                lCamera->Destroy();
            if (lNode)
                lNode->Destroy();
            lAll = false;
            continue;
        }
        mCameras[i] = lCamera;
        // Comes after the camera is attached, since the position is also written to the camera's
        // node.
        SetCameraPosition(lCamera, 0.0, 0.0, 0.0);
    }
    return lAll;
}

KPqxCamera *KPqxGlobalCameraSettings::GetProducerCamera(int pCamera) const
{
    return pCamera >= 0 && pCamera < eProducerCameraCount ? mCameras[pCamera] : nullptr;
}

// The position is held twice, in the camera's property and in its node's local translation;
// setting both here keeps them equal.
void KPqxGlobalCameraSettings::SetCameraPosition(KPqxCamera *pCamera, double pX, double pY, double pZ)
{
    if (!pCamera)
        return;
    const pqxDouble3 lPosition{{pX, pY, pZ}};
    pCamera->Position.Set(&lPosition, ePqxDouble3);
    if (KPqxNode *lNode = pCamera->GetNode(0))
        lNode->LclTranslation.Set(lPosition);
}

void KPqxGlobalCameraSettings::RestoreDefaultSettings()
{
    for (int i = 0; i < eProducerCameraCount; ++i)
        mProducerCameras[i] = s_aProducerCameraNames[i];
    // The switcher is merely let go; neither this method nor the destructor destroys it.
    mCameraSwitcher = nullptr;
    mDefaultCamera = s_aProducerCameraNames[ePerspective];
}

// The camera objects are not taken over: each settings object destroys its own, and shared ones
// would be destroyed twice.
void KPqxGlobalCameraSettings::CopyFrom(const KPqxGlobalCameraSettings &pOther)
{
    if (&pOther == this)
        return;
    for (int i = 0; i < eProducerCameraCount; ++i)
        mProducerCameras[i] = pOther.mProducerCameras[i];
    mCameraSwitcher = pOther.mCameraSwitcher;
    mDefaultCamera = pOther.mDefaultCamera;
}

// The built-in name, whatever the settings hold; GetProducerCameraName gives the name stored in
// this object.
const char *KPqxGlobalCameraSettings::GetDefaultProducerCameraName(int pCamera)
{
    return pCamera >= 0 && pCamera < eProducerCameraCount ? s_aProducerCameraNames[pCamera] : "";
}

const KString &KPqxGlobalCameraSettings::GetProducerCameraName(int pCamera) const
{
    return pCamera >= 0 && pCamera < eProducerCameraCount ? mProducerCameras[pCamera] : s_sNoCamera;
}

} // namespace pqxsdk_2012_0
