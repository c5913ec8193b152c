// The 3DS writer's life: its file, options, the scene's preparation, the set-up of the toolkit
// records, the node walk, the file-wide settings and the save.
#include "3ds/writer/KPqxWriter3ds.h"

#include "3ds/access/KPqx3dsErrorText.h"
#include "3ds/access/KPqx3dsSharedFiles.h"
#include "3ds/access/KPqx3dsToolkitLock.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsSettings.h"
#include "3ds/writer/KPqxRenamer3ds.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"
#include "system/KPqxColor.h"
#include "system/KPqxSceneRenamer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace pqxsdk_2012_0 {

namespace {

/// The shadow settings a written file carries.
constexpr int16_t cWriter3dsShadowMapSize = 500;
constexpr float cWriter3dsRayBias = 3.0f;
constexpr float cWriter3dsShadowFilter = 3.0f;
/// The animation length of a scene without animation, in frames.
constexpr int cWriter3dsStillFrames = 100;

/// The value of a transform property at time 0: each animated channel gives its curve's value.
KPqxVector4 Writer3dsValueAtStart(const KPqxNode::VectorProperty &pProperty, const char *pName, KPqxAnimLayer *pLayer)
{
    const pqxDouble3 lStatic = pProperty.Get();
    KPqxVector4 lValue(lStatic[0], lStatic[1], lStatic[2], 0.0);
    static const char *const cChannels[3] = {"X", "Y", "Z"};
    // A channel without a curve keeps its static value, and without a layer all three do. A static
    // (1, 2, 3) with only a Y curve that is 7 at time 0 gives (1, 7, 3).
    for (int c = 0; pLayer && c < 3; ++c)
        if (KPqxAnimCurve *lCurve = pProperty.GetCurve(pLayer, pName, cChannels[c]))
            lValue[c] = lCurve->Evaluate(KTime(0));
    return lValue;
}

} // namespace

KPqxWriter3ds::KPqxWriter3ds(KPqxSdkManager &pManager, int pId)
    : KPqxWriter(pManager, pId)
{
}

KPqxWriter3ds::~KPqxWriter3ds()
{
    // The toolkit's error state is shared by its users, so the clean-up holds the same mutex as
    // FileCreate and Write.
    std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
    ReleaseToolkitData();
    Tk3dsClearErrors();
}

bool KPqxWriter3ds::FileCreate(const char *pFileName)
{
    std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
    // A writer used again gives up the file of its previous use first; the pointer is cleared so
    // that a failed open cannot leave the old handle behind.
    KPqx3dsCloseUnshared(mFile);
    mFile = nullptr;
    // A failure left over from an earlier use would refuse the open at once.
    Tk3dsClearErrors();
    mFileName = pFileName ? pFileName : "";
    if (pFileName)
        mFile = Tk3dsOpenFile(pFileName, "wb");
    Tk3dsClearErrors();
    // A null name arrives here as well, since the open was skipped, and is reported like a failed
    // open.
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    return true;
}

// Closes nothing itself: the handle is given up by ReleaseToolkitData, which Write runs at its end
// and the destructor runs for a writer that never wrote.
bool KPqxWriter3ds::FileClose()
{
    return true;
}

bool KPqxWriter3ds::IsFileOpen()
{
    return mFile != nullptr;
}

// Works on the caller's own scene, not on a copy, so its effects remain after the write.
bool KPqxWriter3ds::PreprocessScene(KPqxScene &pScene)
{
    KPqxSceneRenamer(&pScene).RenameFor(KPqxSceneRenamer::ePlainTextMode);
    KPqxTextureLayerConverter(pScene.GetPqxSdkManager()).ConvertToLayerElements(&pScene);
    return true;
}

void KPqxWriter3ds::ReadOptions()
{
    const auto lOption = [this](const char *pName) {
        // Without settings, each option is on; with settings, true is passed as the default for a
        // property that is absent.
        return !mIOSettings || mIOSettings->GetBoolProp((std::string(cOptionPrefix) + pName).c_str(), true);
    };
    mOptions.mTexture = lOption("Texture");
    mOptions.mMaterial = lOption("Material");
    mOptions.mAnimation = lOption("Animation");
    mOptions.mMesh = lOption("Mesh");
    mOptions.mLight = lOption("Light");
    mOptions.mCamera = lOption("Camera");
    mOptions.mAmbientLight = lOption("AmbientLight");
    mOptions.mReferenceNode = lOption("ReferenceNode");
    mOptions.mRescaling = lOption("Rescaling");
    mOptions.mTexuvbyPoly = lOption("TexuvbyPoly");
}

// Turns a pending toolkit error into the writer's error, but leaves it pending; Write clears it
// afterwards.
bool KPqxWriter3ds::ToolkitSucceeded()
{
    if (!Tk3dsErrorPending())
        return true;
    mError.SetLastErrorWithText(eUnidentifiedError, KPqx3dsFirstErrorText(ERR_WRITING_FILE));
    return false;
}

// Needs a FileCreate before each call, because the file is closed on the way out whether the write
// succeeded or not. The scene pointers are valid only during the call.
bool KPqxWriter3ds::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = SceneToWrite(pDocument);
    if (!lScene)
        return false;
    std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    // Each write starts from a clear toolkit state, whatever an earlier use left.
    Tk3dsClearErrors();
    PreprocessScene(*lScene);
    mScene = lScene;
    mRootNode = lScene->GetRootNode();
    ChooseAnimStack();

    // The order matters: SetUp creates the database the rest fills, and the walk may change
    // mMasterScale, which PutMeshSettings then stores. The first step that fails skips the others,
    // but the release below still runs.
    bool lWritten = SetUp() && (!mRootNode || WriteNode(*mRootNode)) && PutMeshSettings() && PutKfSettings() &&
                    Save();
    ReleaseToolkitData();
    // ToolkitSucceeded stands first so that it runs even after a failed step and records the error
    // text; the other way round, a false lWritten would skip it. Coming after the release, it also
    // sees errors raised there.
    lWritten = ToolkitSucceeded() && lWritten;
    Tk3dsClearErrors();
    mScene = nullptr;
    mRootNode = nullptr;
    mAnimStack = nullptr;
    mAnimLayer = nullptr;
    return lWritten;
}

// Prefers the stack the scene names as active, then the first one. Only the first layer is used,
// and without a stack the layer is null, which makes the transforms fall back to static values.
void KPqxWriter3ds::ChooseAnimStack()
{
    mAnimStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>(mScene->ActiveAnimStackName.Get().BufferConst());
    if (!mAnimStack)
        mAnimStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
    mAnimLayer = mAnimStack ? mAnimStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
}

// Resets the counters and name tables of an earlier write. An early false leaves partly created
// toolkit data behind for Write to release.
bool KPqxWriter3ds::SetUp()
{
    // Must come first, as the master scale and the animation flag below depend on the options.
    ReadOptions();
    mMasterScale = mOptions.mRescaling ? cRescaledMasterScale : 1.0;
    mMeshCounter = 0;
    mShortTextureNames.clear();
    mTextureSources.clear();
    mShortNameCount = 0;
    mMaterialNames.clear();
    mMaterialNameCount = 0;
    Tk3dsInitDatabase(&mDatabase);
    if (Tk3dsErrorPending())
        return false;
    Tk3dsNewDatabase(mDatabase, kTk3dsMeshFile);
    if (Tk3dsErrorPending())
        return false;
    Tk3dsInitMeshSettings(&mMeshSettings);
    if (Tk3dsErrorPending() || !mMeshSettings)
        return false;
    // Runs before the node walk, so that the records are written with the shortened names.
    ShortenNames();

    mAnimation = mOptions.mAnimation;
    mAnimStart = mAnimStop = KTime(0);
    if (mRootNode)
        mRootNode->GetAnimationInterval(mAnimStart, mAnimStop, mAnimStack);
    // An empty span means no animation, or keys at a single time; the file then runs from frame 0
    // to 100.
    if (mAnimStop - mAnimStart == KTime(0)) {
        mAnimStart = KTime(0);
        mAnimStop.SetTime(0, 0, 0, cWriter3dsStillFrames);
    }
    return true;
}

void KPqxWriter3ds::ShortenNames()
{
    // Only the scene being written is renamed; other scenes of the manager keep their names.
    KPqxRenamer3ds lRenamer;
    for (int i = 0; i < mScene->GetNodeCount(); ++i)
        if (KPqxNode *lNode = mScene->GetNode(i)) {
            std::string lName = lNode->GetName();
            // One renamer serves nodes and materials, so a material cannot repeat a node's name.
            // With the limit of 10, "LivingRoomLamp" becomes "LivingRoom"; a second one clashes
            // and becomes "LivingR1", seven characters and the count.
            lRenamer.MakeUnique(lName, KPqxRenamer3ds::cNodeNameLimit);
            lNode->SetName(lName.c_str());
        }
    for (int i = 0; i < mScene->GetMaterialCount(); ++i)
        if (KPqxSurfaceMaterial *lMaterial = mScene->GetMaterial(i)) {
            std::string lName = lMaterial->GetName();
            lRenamer.MakeUnique(lName, KPqxRenamer3ds::cMaterialNameLimit);
            lMaterial->SetName(lName.c_str());
        }
    lRenamer.Clear();
}

void KPqxWriter3ds::NodeTransform(KPqxNode &pNode, KPqxVector4 &outTranslation, KPqxVector4 &outRotation,
                                  KPqxVector4 &outScaling) const
{
    outTranslation = Writer3dsValueAtStart(pNode.LclTranslation, "Lcl Translation", mAnimLayer);
    outRotation = Writer3dsValueAtStart(pNode.LclRotation, "Lcl Rotation", mAnimLayer);
    outScaling = Writer3dsValueAtStart(pNode.LclScaling, "Lcl Scaling", mAnimLayer);
}

// Writes the node, then its children, so a parent's record precedes theirs. Types switched off in
// the options are skipped, but their children are still visited. A false result ends the whole
// walk.
bool KPqxWriter3ds::WriteNode(KPqxNode &pNode)
{
    const KPqxNodeAttribute *lAttribute = pNode.GetNodeAttribute();
    const int lType = lAttribute ? lAttribute->GetAttributeType() : KPqxNodeAttribute::eUnknown;
    if (lType == KPqxNodeAttribute::eMesh || lType == KPqxNodeAttribute::eNurb ||
        lType == KPqxNodeAttribute::ePatch) {
        if (mOptions.mMesh) {
            // Surfaces become triangle meshes in the caller's scene and carry no texture data.
            const bool lTexture = mOptions.mTexture;
            if (lType != KPqxNodeAttribute::eMesh) {
                mOptions.mTexture = false;
                // May replace the node's attribute, so the mesh is fetched from the node
                // afterwards, and lType keeps the type found before.
                KPqxGeometryConverter(mManager).TriangulateNodeGeometry(&pNode);
            }
            KPqxVector4 lTranslation, lRotation, lScaling;
            NodeTransform(pNode, lTranslation, lRotation, lScaling);
            Tk3dsMesh *lRecord = nullptr;
            if (KPqxMesh *lMesh = pNode.GetMesh())
                lRecord = WriteMesh(pNode, *lMesh, lTranslation, lRotation, lScaling);
            if (lRecord && !Tk3dsErrorPending())
                Tk3dsPutMesh(mDatabase, lRecord);
            // Runs on the failure path too; the record belongs to this method, whether or not it
            // was put into the database.
            Tk3dsReleaseMesh(&lRecord);
            Tk3dsObjectMotion *lMotion = Tk3dsErrorPending() ? nullptr : WriteObjectNode(pNode);
            if (lMotion && !Tk3dsErrorPending())
                Tk3dsPutObjectMotionTakingTracks(mDatabase, lMotion);
            Tk3dsReleaseObjectMotion(&lMotion);
            // Restored before the error check, so that neither a failure nor a converted surface
            // leaves textures off for the nodes that follow.
            mOptions.mTexture = lTexture;
            if (Tk3dsErrorPending())
                return false;
        }
    } else if (lType == KPqxNodeAttribute::eLight) {
        if (mOptions.mLight && pNode.GetLight() && !WriteLightNode(pNode, *pNode.GetLight()))
            return false;
    } else if (lType == KPqxNodeAttribute::eCamera) {
        if (mOptions.mCamera && pNode.GetCamera() && !WriteCameraNodes(pNode, *pNode.GetCamera()))
            return false;
    } else {
        // Set before the children are visited, so they are written with the new master scale. Only
        // the X scaling counts: with X 2 the result is twice cRescaledMasterScale.
        if (std::strncmp(pNode.GetName(), cScaleRootPrefix, std::strlen(cScaleRootPrefix)) == 0)
            mMasterScale = pNode.LclScaling.Get()[0] * cRescaledMasterScale;
        // Nodes without an attribute land here too, since they are given the type eUnknown.
        if (!WriteDummyNode(pNode))
            return false;
    }
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        if (KPqxNode *lChild = pNode.GetChild(i); lChild && !WriteNode(*lChild))
            return false;
    return true;
}

bool KPqxWriter3ds::PutMeshSettings()
{
    Tk3dsColor lAmbient{0.0f, 0.0f, 0.0f};
    if (mOptions.mAmbientLight)
        if (const KPqxGlobalSettings *lGlobal = mScene->GetGlobalSettings()) {
            const KPqxColor lColor = lGlobal->GetAmbientColor();
            lAmbient = {float(lColor.mRed), float(lColor.mGreen), float(lColor.mBlue)};
        }
    // Stays black when the ambient option is off or the scene has no global settings.
    mMeshSettings->mAmbientLight = lAmbient;
    // The stored scale is the one the walk left behind; without rescaling it is 1.
    mMeshSettings->mMasterScale = mOptions.mRescaling ? float(mMasterScale) : 1.0f;
    mMeshSettings->mShadowMapSize = cWriter3dsShadowMapSize;
    mMeshSettings->mRayBias = cWriter3dsRayBias;
    mMeshSettings->mShadowFilter = cWriter3dsShadowFilter;
    Tk3dsPutMeshSettings(mDatabase, mMeshSettings);
    return !Tk3dsErrorPending();
}

bool KPqxWriter3ds::PutKfSettings()
{
    Tk3dsKfSettings *lSettings = nullptr;
    Tk3dsInitKfSettings(&lSettings);
    if (Tk3dsErrorPending() || !lSettings)
        return false;
    const int64_t lFrame = mAnimStop.GetFrame();
    // Frame numbers are 64 bits wide and the record's field 32, so the value is clamped instead of
    // wrapping. A scene without animation stores 100.
    lSettings->mAnimLength = int32_t(std::clamp<int64_t>(lFrame, INT32_MIN, INT32_MAX));
    Tk3dsPutKfSettings(mDatabase, lSettings);
    Tk3dsReleaseKfSettings(&lSettings);
    return !Tk3dsErrorPending();
}

// Writes the filled database to the file but does not close it; an error raised here stays pending
// for ToolkitSucceeded.
bool KPqxWriter3ds::Save()
{
    Tk3dsSaveDatabase(mFile, mDatabase);
    return !Tk3dsErrorPending();
}

// Callers must already hold the toolkit mutex: it is a plain std::mutex, so locking it again here
// would deadlock.
void KPqxWriter3ds::ReleaseToolkitData()
{
    if (mMeshSettings)
        Tk3dsReleaseMeshSettings(&mMeshSettings);
    Tk3dsReleaseDatabase(&mDatabase);
    KPqx3dsCloseUnshared(mFile);
    // Keeps the destructor from closing the same handle again after a Write, and makes IsFileOpen
    // report false.
    mFile = nullptr;
}

} // namespace pqxsdk_2012_0
