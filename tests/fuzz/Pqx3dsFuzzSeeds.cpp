// Writes the seed corpus of the 3DS reader's target into the folder given as the argument:
// files built with the toolkit (materials with both maps and clashing names, meshes with
// material groups and texture vertices, lights, a camera, a background, keyframer motions, a
// file without a keyframer section, a mesh whose faces name vertices it lacks, and keyframer
// parents in a loop), a scene written by the SDK's 3DS writer (meshes with smoothing groups,
// texture vertices and material groups, a turning object, a spotlight and a camera with its
// target) and, when the independent library is linked, its 3DS
// exports of the outside scenes.
#include "support/pqx/Pqx3dsFixtureFile.h"

#include "3ds/writer/KPqxWriter3ds.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"
#ifdef PQX_3DS_SEEDS_OUTSIDE
#include "support/pqx/OutsideScenes.h"
#endif

#include <filesystem>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace {

void PutSeedMaterials(Tk3dsDatabase *pDatabase)
{
    for (int j = 0; j < 3; ++j) {
        std::string lName = "MAT";
        lName += std::to_string(j);
        Tk3dsMaterial *lMaterial = New3dsMaterial(lName.c_str());
        lMaterial->mDiffuse = {0.5f, 0.25f, 0.125f};
        lMaterial->mShininess = 0.3f;
        lMaterial->mSelfIllumPct = j * 0.25f;
        Set3dsMap(lMaterial->mMaps[kTk3dsTextureMap], "wood.png");
        lMaterial->mMaps[kTk3dsTextureMap].mPercent = 0.5f;
        lMaterial->mMaps[kTk3dsTextureMap].mRotation = 30.0f * j;
        lMaterial->mMaps[kTk3dsTextureMap].mTiling = j + 1;
        Set3dsMap(lMaterial->mMaps[kTk3dsTexture2Map], "bump.png");
        Tk3dsPutMaterial(pDatabase, lMaterial);
        Tk3dsReleaseMaterial(&lMaterial);
    }
}

/// The sample objects with the motions of the camera and an instance, a textured triangle in
/// a material group, and a solid background.
void PutSeedObjects(Tk3dsDatabase *pDatabase, bool pMotions)
{
    Put3dsSampleObjects(pDatabase, pMotions, "A");
    Tk3dsMesh *lMesh = New3dsTriangle("TRI");
    lMesh->mTexVertCount = 3;
    lMesh->mMatGroupCount = 1;
    Tk3dsAllocMeshArrays(lMesh, kTk3dsMeshTexVerts | kTk3dsMeshMatGroups | kTk3dsMeshSmoothGroups);
    Tk3dsCopyFixedName(lMesh->mMatGroups[0].mMaterialName, kTk3dsMatGroupNameSize, "MAT1");
    Tk3dsAllocMatGroupFaces(lMesh, 0, 1);
    lMesh->mMatGroups[0].mFaceCount = 1;
    Tk3dsPutMesh(pDatabase, lMesh);
    Tk3dsReleaseMesh(&lMesh);
    Tk3dsBackground *lBackground = nullptr;
    Tk3dsInitBackground(&lBackground);
    lBackground->mKind = kTk3dsSolidBackground;
    Tk3dsPutBackground(pDatabase, lBackground);
    Tk3dsReleaseBackground(&lBackground);
    if (!pMotions)
        return;
    Tk3dsCameraMotion *lCameraMotion = nullptr;
    Tk3dsInitCameraMotion(&lCameraMotion, 1, 1, 1, 1);
    Tk3dsCopyFixedName(lCameraMotion->mName, kTk3dsMotionNameSize, "CAM");
    Tk3dsPutCameraMotion(pDatabase, lCameraMotion);
    Tk3dsReleaseCameraMotion(&lCameraMotion);
}

/// A pyramid with two materials by polygon and UVs by control point, moved and turned, and a
/// textured quad without material, written by the SDK's 3DS writer.
bool WriteSeedScene(const std::string &pPath)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    if (!lManager)
        return false;
    KPqxScene *lScene = KPqxScene::Create(lManager, "seed");
    const KPqxVector4 lPoints[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
    const int lPolygons[5][4] = {{0, 1, 2, 3}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}};
    for (const char *lName : {"pyramid", "flatquad"}) {
        KPqxMesh *lMesh = KPqxMesh::Create(lScene, "");
        const bool lPyramid = lName[0] == 'p';
        const int lPointCount = lPyramid ? 5 : 4;
        lMesh->InitControlPoints(lPointCount);
        for (int i = 0; i < lPointCount; ++i)
            lMesh->SetControlPointAt(lPoints[i], i);
        for (int p = 0; p < (lPyramid ? 5 : 1); ++p) {
            lMesh->BeginPolygon();
            for (int k = 0; k < 4 && lPolygons[p][k] >= 0; ++k)
                lMesh->AddPolygon(lPolygons[p][k]);
            lMesh->EndPolygon();
        }
        KPqxLayerElementUV *lUVs = KPqxLayerElementUV::Create(lMesh, "");
        lUVs->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        for (int i = 0; i < lPointCount; ++i)
            lUVs->GetDirectArray().Add(KPqxVector2(lPoints[i][0], lPoints[i][1]));
        lMesh->GetLayer(0)->SetUVs(lUVs, KPqxLayerElement::eDIFFUSE_TEXTURES);
        lMesh->AddTexture(KPqxFileTexture::Create(lScene, "wood"), 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
        KPqxNode *lNode = KPqxNode::Create(lScene, lName);
        lNode->SetNodeAttribute(lMesh);
        lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
        lNode->LclRotation.Set(pqxDouble3{{30.0, 0.0, 45.0}});
        lScene->GetRootNode()->AddChild(lNode);
        if (!lPyramid)
            continue;
        lNode->AddMaterial(KPqxSurfacePhong::Create(lScene, "red"));
        lNode->AddMaterial(KPqxSurfacePhong::Create(lScene, "blue"));
        lMesh->InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
        KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
        lMesh->GetMaterialIndices(&lIndices);
        for (int p = 0; p < 5; ++p)
            lIndices->SetAt(p, p % 2);
    }
    // A moving pyramid, a spotlight and a camera with its target, for the keyframer tracks.
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "Take 001");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "Base Layer");
    lStack->AddMember(lLayer);
    KPqxNode *lPyramid = lScene->GetRootNode()->FindChild("pyramid");
    lPyramid->LclRotation.GetCurveNode(lLayer, true);
    if (KPqxAnimCurve *lCurve = lPyramid->LclRotation.GetCurve(lLayer, "Lcl Rotation", "Y", true))
        for (int lFrame : {0, 5}) {
            KTime lTime;
            lTime.SetTime(0, 0, 0, lFrame, 0, 6);
            lCurve->SetKeyValue(lCurve->AddKeyAtTime(lTime), float(lFrame * 18));
        }
    KPqxLight *lSpot = KPqxLight::Create(lScene, "spot");
    lSpot->LightType.Set(2);
    KPqxNode *lSpotNode = KPqxNode::Create(lScene, "spot");
    lSpotNode->SetNodeAttribute(lSpot);
    KPqxNode *lCameraNode = KPqxNode::Create(lScene, "camera");
    lCameraNode->SetNodeAttribute(KPqxCamera::Create(lScene, "camera"));
    KPqxNode *lTargetNode = KPqxNode::Create(lScene, "aim");
    lCameraNode->SetTarget(lTargetNode);
    for (KPqxNode *lNode : {lSpotNode, lCameraNode, lTargetNode})
        lScene->GetRootNode()->AddChild(lNode);
    KPqxWriter3ds *lWriter = KPqxNew<KPqxWriter3ds>(*lManager, 9);
    const bool lWritten = lWriter && lWriter->FileCreate(pPath.c_str()) && lWriter->Write(lScene);
    KPqxDelete(lWriter);
    lManager->Destroy();
    return lWritten;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    const std::filesystem::path lFolder(argv[1]);
    std::error_code lError;
    std::filesystem::create_directories(lFolder, lError);
    bool lWritten = Write3dsFixtureFile((lFolder / "materials.3ds").string(), PutSeedMaterials);
    lWritten &= Write3dsFixtureFile((lFolder / "objects.3ds").string(), [](Tk3dsDatabase *pDatabase) {
        PutSeedMaterials(pDatabase);
        PutSeedObjects(pDatabase, true);
    }, 10.0f);
    lWritten &= Write3dsFixtureFile((lFolder / "no_keyframer.3ds").string(),
                                    [](Tk3dsDatabase *pDatabase) { PutSeedObjects(pDatabase, false); });
    lWritten &= Write3dsFixtureFile((lFolder / "bad_indices.3ds").string(), Put3dsBadIndexMesh);
    lWritten &= Write3dsFixtureFile((lFolder / "cyclic_parents.3ds").string(), Put3dsCyclicParents);
    lWritten &= WriteSeedScene((lFolder / "written.3ds").string());
#ifdef PQX_3DS_SEEDS_OUTSIDE
    std::vector<std::string> lErrors;
    lWritten &= !WriteOutsideScenes(lFolder.string(), "3ds", "3ds", lErrors).empty();
#endif
    return lWritten ? 0 : 1;
}
