// The 3DS reader's scene assembly: the objects of the named-object records, the nodes of the
// keyframer records joined to them by name, the node hierarchy the keyframer names, and the
// take the animation goes into.
#include "3ds/reader/KPqxReader3ds.h"

#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsSettings.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSceneCameras.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodePivot.h"
#include "system/KPqxColor.h"
#include "system/KTime.h"

#include <cstring>
#include <limits>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Turns the toolkit database and the reader's record vectors into a finished scene, with
// AssembleScene driving the stages. Objects come first, then one node per keyframer record, then
// the parent links, then the animation, and last the take, whose span is measured on the finished
// nodes. The stages share parallel vectors: slot i of a node vector belongs to motion record i,
// slot i of an object vector to object record i, and a slot is null where a creation failed. The
// two sides meet by name only, so several nodes can hold one mesh.
const char *const cReferenceNodeName = "Pqx_Root";
const char *const cTakeName = "Take 001";
const char *const cTargetSuffix = ".Target";

/// The object record of the kind whose name is the keyframer record's node name; -1 when none.
template <typename Record>
int FindRecordByName3ds(const std::vector<Record *> &pRecords, const char *pName)
{
    // The first match wins when two records carry the same name. The comparison stops at the width
    // of the record's name field, so a name that fills the whole field still matches.
    for (size_t i = 0; i < pRecords.size(); ++i)
        if (std::strncmp(pRecords[i]->mName, pName, sizeof(pRecords[i]->mName)) == 0)
            return int(i);
    return -1;
}

/// A node of the name with the attribute, when there is one.
KPqxNode *NewNode3ds(KPqxScene *pScene, const KString &pName, KPqxNodeAttribute *pAttribute)
{
    KPqxNode *lNode = KPqxNode::Create(pScene, pName.BufferConst());
    if (lNode && pAttribute)
        lNode->SetNodeAttribute(pAttribute);
    return lNode;
}

} // namespace

// Fails only without a scene or when the materials cannot be read; the results of the object, node
// and link stages are not checked, since those stages skip null slots instead.
bool KPqxReader3ds::AssembleScene(KPqxScene *pScene)
{
    mScene = pScene;
    if (!mScene)
        return false;
    // With the ambient option off the scene gets black explicitly, not whatever ambient colour it
    // had before.
    const Tk3dsColor lAmbient = mOptions.mAmbientLight ? mAmbientColor : Tk3dsColor{0.0f, 0.0f, 0.0f};
    mScene->GetGlobalSettings()->SetAmbientColor(KPqxColor(lAmbient.mRed, lAmbient.mGreen, lAmbient.mBlue));

    Tk3dsBackground *lBackground = nullptr;
    Tk3dsInitBackground(&lBackground);
    Tk3dsGetBackground(mDatabase, &lBackground);
    // The colour is kept in a member because SetCameraSettings uses it again for each camera of
    // the file; this must therefore run before CreateObjects.
    if (lBackground)
        mBackgroundColor = lBackground->mSolidColor;
    Tk3dsReleaseBackground(&lBackground);
    if (KPqxGlobalCameraSettings *lCameras = mScene->GetGlobalCameraSettings()) {
        const pqxDouble3 lColor{{mBackgroundColor.mRed, mBackgroundColor.mGreen, mBackgroundColor.mBlue}};
        for (int i = 0; i < KPqxSceneCameras::eProducerCameraCount; ++i)
            if (KPqxCamera *lCamera = lCameras->GetProducerCamera(i))
                lCamera->BackgroundColor.Set(&lColor, ePqxDouble3);
    }

    if (mOptions.mMaterial && !ReadMaterials())
        return false;
    // All nodes must exist before any is linked: a record may name a parent whose own record comes
    // later, and the parent is looked up by name.
    CreateObjects();
    CreateNodes();
    mReferenceNode = nullptr;
    // Created after the file's nodes and before the linking, because DefaultParent hands it out as
    // the parent of nodes without a usable one. Its scaling carries mScale for everything below
    // it.
    if (mOptions.mReferenceNode) {
        mReferenceNode = KPqxNode::Create(mScene, cReferenceNodeName);
        if (mReferenceNode) {
            mScene->GetRootNode()->AddChild(mReferenceNode);
            mReferenceNode->LclScaling.Set(pqxDouble3{{mScale, mScale, mScale}});
        }
    }
    LinkObjectNodes();
    LinkOmniLightNodes();
    LinkSpotLightNodes();
    LinkCameraNodes();

    mAnimStack = nullptr;
    mAnimLayer = nullptr;
    if (mOptions.mAnimation) {
        mAnimStack = KPqxAnimStack::Create(mScene, cTakeName);
        mAnimLayer = mAnimStack ? KPqxAnimLayer::Create(mScene, "Base Layer") : nullptr;
        // Without a layer there is nowhere to put curves, so the animation option is switched off
        // for the stages that follow.
        if (mAnimLayer)
            mAnimStack->AddMember(mAnimLayer);
        else
            mOptions.mAnimation = false;
    }
    AnimateObjects();
    AnimateOmniLights();
    AnimateSpotLights();
    AnimateCameras();
    if (mAnimStack)
        SetTakeInformation();
    return true;
}

void KPqxReader3ds::SetTakeInformation()
{
    // The span starts inverted, with the largest time as start and the smallest as stop, so a span
    // that is still inverted after the query means that no key was found.
    KTimeSpan lSpan{KTime(std::numeric_limits<int64_t>::max()), KTime(std::numeric_limits<int64_t>::min())};
    mScene->GetRootNode()->GetAnimationInterval(lSpan, mAnimStack, 0);
    if (lSpan.mStart.Get() > lSpan.mStop.Get()) {
        // No keys: frames 0 to 150 at 30 frames a second.
        lSpan.mStart.SetSeconds(0.0);
        lSpan.mStop.SetSeconds(150.0 / 30.0);
    }
    KPqxTakeInfo lTake;
    lTake.name = mAnimStack->GetName();
    lTake.localTimeSpan = lSpan;
    lTake.referenceTimeSpan = lSpan;
    // Makes this stack the scene's active one; the take carries the same name, which ties the two
    // together.
    mScene->ActiveAnimStackName.Set(KString(mAnimStack->GetName()));
    mScene->SetTakeInfo(lTake);
}

// The object vectors are indexed and not grown here, so they must already have one slot per
// record. Objects get empty names, as the visible names belong to the nodes.
bool KPqxReader3ds::CreateObjects()
{
    for (size_t i = 0; i < mMeshRecords.size(); ++i) {
        mMeshes[i] = KPqxMesh::Create(mScene, "");
        // A record without faces keeps its empty mesh, so that its node still finds an object to
        // hold.
        if (mMeshes[i] && mMeshRecords[i]->mFaceCount > 0)
            BuildMesh(mMeshRecords[i], mMeshes[i]);
    }
    for (size_t i = 0; i < mOmniLightRecords.size(); ++i) {
        mOmniLights[i] = KPqxLight::Create(mScene, "");
        if (mOmniLights[i])
            mOmniLights[i]->LightType.Set(0);
    }
    for (size_t i = 0; i < mSpotLightRecords.size(); ++i) {
        mSpotLights[i] = KPqxLight::Create(mScene, "");
        mSpotTargets[i] = KPqxMarker::Create(mScene, "");
        if (!mSpotLights[i])
            continue;
        mSpotLights[i]->LightType.Set(2);
        const Tk3dsSpotlight *lSpot = mSpotLightRecords[i]->mSpot;
        // The projector file counts only when the record's projector flag is set and a name is
        // present.
        if (lSpot && lSpot->mProjector && lSpot->mProjectorName)
            mSpotLights[i]->FileName.Set(KString(lSpot->mProjectorName));
    }
    for (size_t i = 0; i < mCameraRecords.size(); ++i) {
        mCameras[i] = KPqxCamera::Create(mScene, "");
        mCameraTargets[i] = KPqxMarker::Create(mScene, "");
        if (mCameras[i])
            SetCameraSettings(mCameraRecords[i], mCameras[i]);
    }
    return true;
}

// Converts the ranges with mScale and takes the background colour that AssembleScene stored
// earlier. A null record or camera is skipped and still counts as success.
bool KPqxReader3ds::SetCameraSettings(const Tk3dsCamera *pRecord, KPqxCamera *pCamera)
{
    if (!pRecord || !pCamera)
        return true;
    pCamera->SetNearPlane(pRecord->mNearRange * mScale);
    pCamera->SetFarPlane(pRecord->mFarRange * mScale * 10.0);
    // The record holds the field of view as 2400 over the lens; this gives the lens back.
    const double lFocalLength = 2400.0 / pRecord->mFov;
    // For example, a stored field of view of 48 gives 2400 / 48 = 50 as the focal length.
    pCamera->FocalLength.Set(&lFocalLength, ePqxDouble);
    pCamera->SetApertureMode(KPqxCamera::eHorizontal);
    const pqxDouble3 lColor{{mBackgroundColor.mRed, mBackgroundColor.mGreen, mBackgroundColor.mBlue}};
    pCamera->BackgroundColor.Set(&lColor, ePqxDouble3);
    return true;
}

// Joins each motion record to its object by name and stores the node in the slot of the record. A
// record without a match still gets a node, without attribute, so that the hierarchy below it
// survives.
bool KPqxReader3ds::CreateNodes()
{
    // The pivot each mesh's control points lost, in the reader's axes, for the meshes that
    // several nodes hold.
    std::vector<bool> lMeshPlaced(mMeshes.size(), false);
    std::vector<KPqxVector4> lMeshPivot(mMeshes.size());
    // With a reference node, mScale is applied once by that node's scaling, so pivots stay in file
    // units; without one they are scaled here. A pivot X of 10 with mScale 2.54 becomes 25.4, or
    // stays 10 under a reference node.
    const double lPivotScale = mOptions.mReferenceNode ? 1.0 : mScale;
    for (size_t i = 0; i < mObjectNodeRecords.size(); ++i) {
        const Tk3dsObjectMotion &lRecord = *mObjectNodeRecords[i];
        KString lName = FieldText(lRecord.mName, kTk3dsMotionNameSize);
        const KString lInstance = FieldText(lRecord.mInstanceName, kTk3dsMotionInstanceNameSize);
        if (!lInstance.IsEmpty())
            lName += KString(".") + lInstance;
        // The match uses the plain name, without the instance suffix: records "Box01" with
        // instances "A" and "B" give nodes "Box01.A" and "Box01.B" that share the mesh "Box01".
        const int lMatch = mOptions.mMesh ? FindRecordByName3ds(mMeshRecords, lRecord.mName) : -1;
        KPqxMesh *lMesh = lMatch >= 0 ? mMeshes[size_t(lMatch)] : nullptr;
        KPqxNode *lNode = mObjectNodes[i] = NewNode3ds(mScene, lName, lMesh);
        if (!lNode || !lMesh)
            continue;
        // Swaps the axes from the file's to the scene's: a pivot of (1, 2, 3) becomes (1, 3, -2)
        // before scaling.
        const KPqxVector4 lPivot(lRecord.mPivot.mX * lPivotScale, lRecord.mPivot.mZ * lPivotScale,
                                 -lRecord.mPivot.mY * lPivotScale);
        // Control points are shared by all nodes of a mesh, so they may be moved only once. If the
        // first pivot is (5, 0, 0) and this one (2, 0, 0), a point at X 10 is stored as 5, and the
        // shift of 3 gives 8, which is 10 - 2.
        if (lMeshPlaced[size_t(lMatch)]) {
            // The points lost the first node's pivot: this node moves them by the difference.
            KPqxVector4 lShift = lMeshPivot[size_t(lMatch)] - lPivot;
            lShift[3] = 1.0;
            lNode->GeometricTranslation.Set(pqxDouble3{{lShift[0], lShift[1], lShift[2]}});
            lNode->SetGeometricTranslation(ePqxSourcePivot, lShift);
        } else {
            lMeshPlaced[size_t(lMatch)] = true;
            lMeshPivot[size_t(lMatch)] = lPivot;
            KPqxVector4 *lPoints = lMesh->GetControlPoints();
            for (int p = 0; lPoints && p < lMesh->GetControlPointsCount(); ++p)
                for (int a = 0; a < 3; ++a)
                    lPoints[p][a] -= lPivot[a];
        }
        if (KPqxArray<KPqxSurfaceMaterial *> *lMaterials = MeshMaterialList(*lMesh)) {
            for (int m = 0; m < lMaterials->GetCount(); ++m)
                lMesh->AddMaterial((*lMaterials)[m], 0, lNode, false);
            // The list is only a carrier between building the mesh and this point, and is freed
            // once its materials are handed over.
            FreeMeshMaterialList(*lMesh);
        }
        if (lMesh->GetLayerTextureCount(0, KPqxLayerElement::eDIFFUSE_TEXTURES) >= 1)
            lNode->SetShadingMode(4);
    }
    // Meshes that no node took still have their lists, because the loop frees only those it
    // reached.
    FreeMeshMaterialLists();

    for (size_t i = 0; i < mOmniNodeRecords.size(); ++i) {
        const char *lName = mOmniNodeRecords[i]->mName;
        const int lMatch = FindRecordByName3ds(mOmniLightRecords, lName);
        mOmniNodes[i] = NewNode3ds(mScene, FieldText(lName, kTk3dsMotionNameSize),
                                   lMatch >= 0 ? mOmniLights[size_t(lMatch)] : nullptr);
    }
    // Spotlights and cameras: the node holds the object, its ".Target" node the object's marker.
    const auto lTargetedNodes = [this](const auto &pMotions, const auto &pRecords, const auto &pObjects,
                                       const std::vector<KPqxMarker *> &pTargets, std::vector<KPqxNode *> &outNodes,
                                       std::vector<KPqxNode *> &outTargetNodes) {
        for (size_t i = 0; i < pMotions.size(); ++i) {
            const int lMatch = FindRecordByName3ds(pRecords, pMotions[i]->mName);
            // When the light or camera itself could not be created, its target node gets no marker
            // either; both nodes are still made.
            const bool lHeld = lMatch >= 0 && pObjects[size_t(lMatch)];
            const KString lNodeName = FieldText(pMotions[i]->mName, kTk3dsMotionNameSize);
            outNodes[i] = NewNode3ds(mScene, lNodeName, lHeld ? pObjects[size_t(lMatch)] : nullptr);
            outTargetNodes[i] =
                NewNode3ds(mScene, lNodeName + cTargetSuffix, lHeld ? pTargets[size_t(lMatch)] : nullptr);
        }
    };
    lTargetedNodes(mSpotNodeRecords, mSpotLightRecords, mSpotLights, mSpotTargets, mSpotNodes, mSpotTargetNodes);
    lTargetedNodes(mCameraNodeRecords, mCameraRecords, mCameras, mCameraTargets, mCameraNodes, mCameraTargetNodes);
    return true;
}

void KPqxReader3ds::FreeMeshMaterialLists()
{
    for (KPqxMesh *lMesh : mMeshes)
        if (lMesh)
            FreeMeshMaterialList(*lMesh);
}

KPqxNode *KPqxReader3ds::DefaultParent() const
{
    // Falls back to the scene's root when the option is off or the reference node could not be
    // created.
    return mOptions.mReferenceNode && mReferenceNode ? mReferenceNode : mScene->GetRootNode();
}

// Returns true only when the node went under the named parent. False covers both a null node and a
// node put under the default parent, and PlaceTargetedNode relies on that difference.
bool KPqxReader3ds::PlaceNode(KPqxNode *pNode, const char *pParentName)
{
    if (!pNode)
        return false;
    if (pParentName && pParentName[0]) {
        KPqxNode *lParent = FindNodeByName(pParentName);
        // A parent that is the node itself or lies below it would cut the branch off the tree.
        bool lCyclic = false;
        // Walks from the proposed parent up to the root. If A names B and B names A, A goes under
        // B first; for B the walk then meets A and next B itself, so B goes under the default
        // parent and keeps A.
        for (KPqxNode *lAbove = lParent; lAbove && !lCyclic; lAbove = lAbove->GetParent())
            lCyclic = lAbove == pNode;
        if (lCyclic)
            mMessageText += KString("Node ") + pNode->GetName() + ": cyclic parent " + pParentName + " ignored.\n";
        else if (lParent && lParent->AddChild(pNode))
            return true;
    }
    DefaultParent()->AddChild(pNode);
    return false;
}

void KPqxReader3ds::PlaceTargetedNode(KPqxNode *pNode, KPqxNode *pTarget, const char *pParentField,
                                      const char *pTargetParentField)
{
    // Remembered because the target may follow its light or camera only out of the default parent,
    // into a parent that the record really named.
    const bool lUnderNamedParent =
        PlaceNode(pNode, FieldText(pParentField, kTk3dsMotionParentNameSize).BufferConst());
    if (!pTarget)
        return;
    // A target without a parent of its own goes with its light or camera, when that one went
    // under the parent its record names.
    const KString lTargetParent = FieldText(pTargetParentField, kTk3dsMotionTargetParentNameSize);
    KPqxNode *lBeside = lUnderNamedParent && pNode ? pNode->GetParent() : nullptr;
    if (!lTargetParent.IsEmpty())
        PlaceNode(pTarget, lTargetParent.BufferConst());
    else if (!lBeside || !lBeside->AddChild(pTarget))
        DefaultParent()->AddChild(pTarget);
    // Done after both placements, and skipped when the light or camera node is missing, although
    // its target has been placed by then.
    if (pNode)
        pNode->SetTarget(pTarget);
}

bool KPqxReader3ds::LinkObjectNodes()
{
    for (size_t i = 0; i < mObjectNodeRecords.size(); ++i)
        PlaceNode(mObjectNodes[i],
                  FieldText(mObjectNodeRecords[i]->mParentName, kTk3dsMotionParentNameSize).BufferConst());
    return true;
}

bool KPqxReader3ds::LinkOmniLightNodes()
{
    for (size_t i = 0; i < mOmniNodeRecords.size(); ++i)
        PlaceNode(mOmniNodes[i], FieldText(mOmniNodeRecords[i]->mParentName, kTk3dsMotionParentNameSize).BufferConst());
    return true;
}

bool KPqxReader3ds::LinkSpotLightNodes()
{
    for (size_t i = 0; i < mSpotNodeRecords.size(); ++i) {
        PlaceTargetedNode(mSpotNodes[i], mSpotTargetNodes[i], mSpotNodeRecords[i]->mParentName,
                          mSpotNodeRecords[i]->mTargetParentName);
        // Spotlights alone get this extra turn about Z once their target is set; LinkCameraNodes
        // uses the same placement without it.
        if (mSpotNodes[i])
            mSpotNodes[i]->SetPostTargetRotation(KPqxVector4(0.0, 0.0, 90.0));
    }
    return true;
}

bool KPqxReader3ds::LinkCameraNodes()
{
    for (size_t i = 0; i < mCameraNodeRecords.size(); ++i)
        PlaceTargetedNode(mCameraNodes[i], mCameraTargetNodes[i], mCameraNodeRecords[i]->mParentName,
                          mCameraNodeRecords[i]->mTargetParentName);
    return true;
}

} // namespace pqxsdk_2012_0
