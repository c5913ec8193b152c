// The 3DS reader's driver: opening through the toolkit, the options, the gathering of the
// toolkit records with an error test after every toolkit call, the first steps of the scene
// assembly, the release of the toolkit data and the name lookups in the scene being read.
#include "3ds/reader/KPqxReader3ds.h"

#include "3ds/access/KPqx3dsErrorText.h"
#include "3ds/access/KPqx3dsSharedFiles.h"
#include "3ds/access/KPqx3dsToolkitLock.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "scene/KPqxNode.h"
#include "system/KPqxNameTable.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace pqxsdk_2012_0 {

namespace {

// The bar at the end matters, since ReadOptions appends the bare option name: "Mesh" gives
// "Import|AdvOptGrp|FileFormat|Quadrel_3ds|Mesh".
const char *const cQ3dsOptionPrefix = "Import|AdvOptGrp|FileFormat|Quadrel_3ds|";

/// Counts the records of a kind and fetches each; a fetch that gives nothing is left out.
/// False as soon as the toolkit records an error.
template <typename Record>
bool Fetch3dsRecords(Tk3dsDatabase *pDatabase, uint32_t (*pCount)(Tk3dsDatabase *),
                     void (*pGet)(Tk3dsDatabase *, uint32_t, Record **), std::vector<Record *> &outRecords)
{
    const uint32_t lCount = pCount(pDatabase);
    if (Tk3dsErrorPending())
        return false;
    outRecords.reserve(lCount);
    for (uint32_t i = 0; i < lCount; ++i) {
        Record *lRecord = nullptr;
        pGet(pDatabase, i, &lRecord);
        // Stored before the error test, so a record handed out together with an error is still in
        // the vector and gets released later. Left-out fetches close the gap: with three counted
        // and the second null, the vector holds two, at indices 0 and 1. Code indexing these
        // records must therefore go by the vector's size, not by the toolkit's count.
        if (lRecord)
            outRecords.push_back(lRecord);
        if (Tk3dsErrorPending())
            return false;
    }
    return true;
}

/// One empty motion per object, named after it, for a kind the file has no motions of.
template <typename Motion, typename Object, typename Init>
bool Fallback3dsMotions(const std::vector<Object *> &pObjects, std::vector<Motion *> &ioMotions, Init pInit)
{
    // A single motion from the file turns the fallback off for its kind: five meshes and one
    // object motion give one motion, not five.
    if (!ioMotions.empty())
        return true;
    for (const Object *lObject : pObjects) {
        Motion *lMotion = nullptr;
        pInit(&lMotion);
        if (Tk3dsErrorPending() || !lMotion)
            return false;
        // The name is the only tie between a made motion and its object, because nodes look up
        // their object by the record's name.
        Tk3dsCopyFixedName(lMotion->mName, kTk3dsMotionNameSize, lObject->mName);
        ioMotions.push_back(lMotion);
    }
    return true;
}

// Hands the release function the address of each slot, then empties the vector, so a second call
// finds nothing to release. ReleaseToolkitData relies on this, as it runs at the end of a read and
// again in the destructor.
template <typename Record>
void Release3dsRecords(std::vector<Record *> &ioRecords, void (*pRelease)(Record **))
{
    for (Record *&lRecord : ioRecords)
        pRelease(&lRecord);
    ioRecords.clear();
}

} // namespace

KPqxReader3ds::KPqxReader3ds(KPqxSdkManager &pManager, int pId)
    : KPqxReader(pManager, pId)
{
}

KPqxReader3ds::~KPqxReader3ds()
{
    // ReleaseToolkitData does not lock for itself, because Read calls it with this non-recursive
    // mutex already held.
    std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
    ReleaseToolkitData();
}

bool KPqxReader3ds::FileOpen(const char *pFileName)
{
    std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
    // The old hold goes before the new open and the pointer is cleared at once, so a failed open
    // leaves the reader closed rather than pointing at the earlier file.
    KPqx3dsCloseShared(mFile);
    mFile = nullptr;
    // A failure left over from an earlier use would refuse the open at once.
    Tk3dsClearErrors();
    // A null name is kept as an empty one, skips the open and ends in the same failure as a path
    // the toolkit cannot open.
    mFileName = pFileName ? pFileName : "";
    if (pFileName)
        mFile = KPqx3dsOpenShared(pFileName);
    Tk3dsClearErrors();
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    return true;
}

bool KPqxReader3ds::FileClose()
{
    std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
    // Lets go only of the file; records already gathered stay until ReleaseToolkitData. A second
    // call does nothing.
    if (mFile) {
        KPqx3dsCloseShared(mFile);
        mFile = nullptr;
        Tk3dsClearErrors();
    }
    return true;
}

bool KPqxReader3ds::IsFileOpen()
{
    return mFile != nullptr;
}

bool KPqxReader3ds::GetReadOptions(bool)
{
    return true;
}

void KPqxReader3ds::ReadOptions()
{
    // Without I/O settings each option comes out true, even Filter and ReferenceNode, which the
    // Options struct itself starts as false.
    const auto lOption = [this](const char *pName) {
        return !mIOSettings || mIOSettings->GetBoolProp((KString(cQ3dsOptionPrefix) + pName).BufferConst(), true);
    };
    mOptions.mTexture = lOption("Texture");
    mOptions.mMaterial = lOption("Material");
    mOptions.mAnimation = lOption("Animation");
    mOptions.mMesh = lOption("Mesh");
    mOptions.mLight = lOption("Light");
    mOptions.mCamera = lOption("Camera");
    mOptions.mFilter = lOption("Filter");
    mOptions.mAmbientLight = lOption("AmbientLight");
    mOptions.mSmoothgroup = lOption("Smoothgroup");
    mOptions.mReferenceNode = lOption("ReferenceNode");
    mOptions.mRescaling = lOption("Rescaling");
}

bool KPqxReader3ds::ToolkitSucceeded()
{
    if (!Tk3dsErrorPending())
        return true;
    mError.SetLastErrorWithText(eFileCorrupted, KPqx3dsFirstErrorText(ERR_INVALID_DATA));
    return false;
}

bool KPqxReader3ds::Read(KPqxDocument *pDocument)
{
    if (!AcceptsSceneDocument(pDocument))
        return false;
    std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
    // The cast relies on AcceptsSceneDocument having accepted the document above.
    mScene = static_cast<KPqxScene *>(pDocument);
    ReadOptions();
    // Set afresh for each read because GatherRecords multiplies the master scale into it;
    // otherwise the factors would pile up from read to read.
    mScale = mOptions.mRescaling ? cRescale : 1.0;
    // Each read starts from a clear toolkit state, whatever an earlier read left.
    Tk3dsClearErrors();

    // A failure here or in the assembly does not return early: control still reaches the release
    // below.
    bool lRead = GatherRecords();
    if (lRead) {
        lRead = AssembleScene(mScene);
        if (lRead) {
            KPqxTextureLayerConverter lConverter(mManager);
            lConverter.ConvertFromLayerElements(mScene);
        }
    }
    // ToolkitSucceeded stands first so that it runs even when lRead is already false; swapped, the
    // short circuit would skip recording the toolkit's text. It also has to come before the errors
    // are cleared.
    lRead = ToolkitSucceeded() && lRead;
    const bool lReleased = ReleaseToolkitData();
    // A read that went well but whose release recorded an error also fails, with the text of that
    // error.
    if (!lReleased)
        ToolkitSucceeded();
    Tk3dsClearErrors();
    return lRead && lReleased;
}

bool KPqxReader3ds::GatherRecords()
{
    Tk3dsInitDatabase(&mDatabase);
    if (Tk3dsErrorPending())
        return false;
    Tk3dsLoadDatabase(mFile, mDatabase);
    if (Tk3dsErrorPending())
        return false;
    Tk3dsInitMeshSettings(&mMeshSettings);
    if (Tk3dsErrorPending())
        return false;
    Tk3dsGetMeshSettings(mDatabase, &mMeshSettings);
    if (Tk3dsErrorPending() || !mMeshSettings)
        return false;
    // Zero, negative, infinite and NaN master scales are ignored. With Rescaling on, a master
    // scale of 2 gives 2.54 * 2 = 5.08, while 0 leaves 2.54.
    const double lMasterScale = mMeshSettings->mMasterScale;
    if (lMasterScale > 0.0 && std::isfinite(lMasterScale))
        mScale *= lMasterScale;
    // Copied out because the mesh settings are released at the end of the read.
    mAmbientColor = mMeshSettings->mAmbientLight;

    if (!Fetch3dsRecords(mDatabase, Tk3dsCountMeshes, Tk3dsGetMeshByIndex, mMeshRecords))
        return false;
    // The object vectors get their full length of nulls here, so index i is valid in both the
    // records and the objects before any object is made. The same holds for the other kinds below.
    mMeshes.assign(mMeshRecords.size(), nullptr);
    if (mOptions.mLight) {
        if (!Fetch3dsRecords(mDatabase, Tk3dsCountOmniLights, Tk3dsGetOmniLightByIndex, mOmniLightRecords) ||
            !Fetch3dsRecords(mDatabase, Tk3dsCountSpotlights, Tk3dsGetSpotlightByIndex, mSpotLightRecords))
            return false;
        mOmniLights.assign(mOmniLightRecords.size(), nullptr);
        mSpotLights.assign(mSpotLightRecords.size(), nullptr);
        mSpotTargets.assign(mSpotLightRecords.size(), nullptr);
    }
    if (mOptions.mCamera) {
        if (!Fetch3dsRecords(mDatabase, Tk3dsCountCameras, Tk3dsGetCameraByIndex, mCameraRecords))
            return false;
        mCameras.assign(mCameraRecords.size(), nullptr);
        mCameraTargets.assign(mCameraRecords.size(), nullptr);
    }
    // Materials are gathered whatever the Material option says: the meshes name them.
    if (!Fetch3dsRecords(mDatabase, Tk3dsCountMaterials, Tk3dsGetMaterialByIndex, mMaterialRecords))
        return false;
    // Motions come last, since the fallback takes its names from the object records gathered
    // above.
    return GatherMotions();
}

bool KPqxReader3ds::GatherMotions()
{
    if (!Fetch3dsRecords(mDatabase, Tk3dsCountObjectMotions, Tk3dsGetObjectMotionByIndex, mObjectNodeRecords) ||
        !Fallback3dsMotions(mMeshRecords, mObjectNodeRecords,
                            [](Tk3dsObjectMotion **ioMotion) { Tk3dsInitObjectMotion(ioMotion, 0, 0, 0, 0, 0); }))
        return false;
    // Sized from the motions, not the meshes, and after the fallback may have added some: two
    // meshes with five motions give two entries in mMeshes and five here.
    mObjectNodes.assign(mObjectNodeRecords.size(), nullptr);
    if (mOptions.mLight) {
        if (!Fetch3dsRecords(mDatabase, Tk3dsCountOmniMotions, Tk3dsGetOmniMotionByIndex, mOmniNodeRecords) ||
            !Fallback3dsMotions(mOmniLightRecords, mOmniNodeRecords,
                                [](Tk3dsOmniMotion **ioMotion) { Tk3dsInitOmniMotion(ioMotion, 0, 0); }))
            return false;
        mOmniNodes.assign(mOmniNodeRecords.size(), nullptr);
        if (!Fetch3dsRecords(mDatabase, Tk3dsCountSpotlightMotions, Tk3dsGetSpotlightMotionByIndex,
                             mSpotNodeRecords) ||
            !Fallback3dsMotions(mSpotLightRecords, mSpotNodeRecords, [](Tk3dsSpotlightMotion **ioMotion) {
                // A motion without keys makes the track readers set their defaults, such as a
                // position of (0, 0, 0) and a cone angle of 45.
                Tk3dsInitSpotlightMotion(ioMotion, 0, 0, 0, 0, 0, 0);
            }))
            return false;
        mSpotNodes.assign(mSpotNodeRecords.size(), nullptr);
        mSpotTargetNodes.assign(mSpotNodeRecords.size(), nullptr);
    }
    if (mOptions.mCamera) {
        if (!Fetch3dsRecords(mDatabase, Tk3dsCountCameraMotions, Tk3dsGetCameraMotionByIndex, mCameraNodeRecords) ||
            !Fallback3dsMotions(mCameraRecords, mCameraNodeRecords,
                                [](Tk3dsCameraMotion **ioMotion) { Tk3dsInitCameraMotion(ioMotion, 0, 0, 0, 0); }))
            return false;
        mCameraNodes.assign(mCameraNodeRecords.size(), nullptr);
        mCameraTargetNodes.assign(mCameraNodeRecords.size(), nullptr);
    }
    return true;
}

bool KPqxReader3ds::ReleaseToolkitData()
{
    Release3dsRecords(mMeshRecords, Tk3dsReleaseMesh);
    Release3dsRecords(mOmniLightRecords, Tk3dsReleaseLight);
    Release3dsRecords(mSpotLightRecords, Tk3dsReleaseLight);
    Release3dsRecords(mCameraRecords, Tk3dsReleaseCamera);
    Release3dsRecords(mMaterialRecords, Tk3dsReleaseMaterial);
    Release3dsRecords(mObjectNodeRecords, Tk3dsReleaseObjectMotion);
    Release3dsRecords(mOmniNodeRecords, Tk3dsReleaseOmniMotion);
    Release3dsRecords(mSpotNodeRecords, Tk3dsReleaseSpotlightMotion);
    Release3dsRecords(mCameraNodeRecords, Tk3dsReleaseCameraMotion);
    if (mMeshSettings)
        Tk3dsReleaseMeshSettings(&mMeshSettings);
    Tk3dsReleaseDatabase(&mDatabase);
    // Deleting null does nothing, and clearing the pointer keeps a later call from deleting the
    // table twice.
    delete mTextureTable;
    mTextureTable = nullptr;
    // Only this reader's hold on its file goes: another reader's open file stays usable.
    KPqx3dsCloseShared(mFile);
    // Without this, a later call could let go of a hold that belongs to another reader sharing the
    // same context.
    mFile = nullptr;
    // Errors pending from before the release count too, so this is also false after a failed
    // gathering.
    return !Tk3dsErrorPending();
}

KString KPqxReader3ds::FieldText(const char *pField, size_t pSize)
{
    // The length stops at the field's size: a 10-byte field holding "Box01" and a terminator gives
    // 5 characters, a full one without terminator gives 10.
    return KString(pField, strnlen(pField, pSize));
}

KPqxTexture *KPqxReader3ds::FindTextureByName(const char *pName) const
{
    // A null name or scene ends the loop before its first step. The comparison is case-sensitive,
    // and among equal names the lowest index wins.
    for (int i = 0; mScene && pName && i < mScene->GetTextureCount(); ++i)
        if (KPqxTexture *lTexture = mScene->GetTexture(i); lTexture && std::strcmp(lTexture->GetName(), pName) == 0)
            return lTexture;
    return nullptr;
}

KPqxSurfaceMaterial *KPqxReader3ds::FindMaterialByName(const char *pName) const
{
    // Scans linearly with the same null handling as the texture lookup, so each call costs up to
    // one comparison per material.
    for (int i = 0; mScene && pName && i < mScene->GetMaterialCount(); ++i)
        if (KPqxSurfaceMaterial *lMaterial = mScene->GetMaterial(i);
            lMaterial && std::strcmp(lMaterial->GetName(), pName) == 0)
            return lMaterial;
    return nullptr;
}

KPqxNode *KPqxReader3ds::FindNodeByName(const char *pName) const
{
    // With duplicate node names only the first in scene order can be found, which decides the
    // parent when a record names one of them.
    for (int i = 0; mScene && pName && i < mScene->GetNodeCount(); ++i)
        if (KPqxNode *lNode = mScene->GetNode(i); lNode && std::strcmp(lNode->GetName(), pName) == 0)
            return lNode;
    return nullptr;
}

} // namespace pqxsdk_2012_0
