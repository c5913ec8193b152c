#pragma once
// SDK scenes that a whole import reads, and their files as the SDK's own version-7 writers
// write them: a scene with two selection sets over mixed-polygon and quad meshes, and a scene
// with one of each kind of node the import walks (mesh, camera, skeleton, NURBS surface).
#include "support/pqx/PqxTestScenes.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNurbsSurface.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A node below the root holding a row of separate regular polygons of the sizes given.
inline KPqxNode *PqxAddPolygonRowNode(KPqxScene &pScene, const char *pName, const std::vector<int> &pSizes)
{
    std::vector<KPqxVector4> lPoints;
    std::vector<std::vector<int>> lPolygons;
    for (size_t p = 0; p < pSizes.size(); ++p) {
        lPolygons.emplace_back();
        for (int k = 0; k < pSizes[p]; ++k) {
            const double lAngle = 2.0 * M_PI * k / pSizes[p];
            lPolygons.back().push_back(int(lPoints.size()));
            lPoints.emplace_back(double(p) * 3.0 + std::cos(lAngle), std::sin(lAngle), 0.0);
        }
    }
    return PqxSceneAddMeshNode(pScene, nullptr, pName, PqxMeshFromPolygons(&pScene, lPoints, lPolygons, pName));
}

/// "Mixed" (a triangle, a pentagon and a quad) and "Quads" (three quads), with the set
/// "picked" selecting polygons 0 and 2 of "Mixed" and the set "held" holding "Quads" itself.
inline void PqxFillSelectionSetScene(KPqxScene &pScene)
{
    KPqxNode *lMixed = PqxAddPolygonRowNode(pScene, "Mixed", {3, 5, 4});
    KPqxNode *lQuads = PqxAddPolygonRowNode(pScene, "Quads", {4, 4, 4});
    KPqxSelectionSet *lPicked = KPqxSelectionSet::Create(&pScene, "picked");
    KPqxSelectionNode *lSelection = KPqxSelectionNode::Create(&pScene, "selection");
    lSelection->SetSelectionObject(lMixed);
    lSelection->mPolygonIndexArray.Add(0);
    lSelection->mPolygonIndexArray.Add(2);
    lPicked->AddMember(lSelection);
    KPqxSelectionSet *lHeld = KPqxSelectionSet::Create(&pScene, "held");
    lHeld->AddMember(lQuads);
}

/// A cube node "Box", a camera node "Shot" (the scene's default camera), a skeleton root
/// "Hip" with a child joint, and a NURBS surface node "Sheet".
inline void PqxFillNodeKindsScene(KPqxScene &pScene)
{
    PqxSceneAddMeshNode(pScene, nullptr, "Box", PqxCubeMesh(&pScene, "Box"));
    KPqxNode *lShot = PqxSceneAddNode(pScene, nullptr, "Shot");
    lShot->SetNodeAttribute(KPqxCamera::Create(&pScene, "Shot"));
    KPqxNode *lHip = PqxSceneAddNode(pScene, nullptr, "Hip");
    lHip->SetNodeAttribute(KPqxSkeleton::Create(&pScene, "Hip"));
    KPqxNode *lKnee = PqxSceneAddNode(pScene, lHip, "Knee");
    KPqxSkeleton *lKneeJoint = KPqxSkeleton::Create(&pScene, "Knee");
    lKneeJoint->SetSkeletonType(KPqxSkeleton::eLimbNode);
    lKnee->SetNodeAttribute(lKneeJoint);
    KPqxNode *lSheet = PqxSceneAddNode(pScene, nullptr, "Sheet");
    lSheet->SetNodeAttribute(KPqxNurbsSurface::Create(&pScene, "Sheet"));
}

/// A painted and sculpted head as the program exports it: a 2 x 2 quad grid with coordinates in
/// one tile, two blend-shape channels, and a Phong material whose diffuse colour takes a layered
/// texture of three file textures (multiply and screen above a normal one), or with the flatten
/// flag one file texture of the flattened layers.
inline void PqxFillPaintedHeadScene(KPqxScene &pScene, bool pFlattened)
{
    std::vector<KPqxVector4> lPoints;
    std::vector<KPqxVector2> lUVs;
    for (int y = 0; y <= 2; ++y)
        for (int x = 0; x <= 2; ++x) {
            lPoints.emplace_back(double(x), double(y), 0.0);
            lUVs.emplace_back(0.5 * x, 0.5 * y);
        }
    KPqxMesh *lMesh = PqxMeshFromPolygons(&pScene, lPoints, {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}}, "Head");
    PqxAddUVs(lMesh, 0, KPqxLayerElement::eDIFFUSE_TEXTURES, KPqxLayerElement::eBY_VERTICE, KPqxLayerElement::eDIRECT, lUVs, {},
              "uvSet1");
    PqxAddMaterialIndices(lMesh, 0, KPqxLayerElement::eALL_SAME, {0});
    KPqxNode *lNode = PqxSceneAddMeshNode(pScene, nullptr, "Head", lMesh);

    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(&pScene, "HeadBlendShape");
    lMesh->AddDeformer(lBlendShape);
    for (const char *lName : {"Dents", "Scars"}) {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(&pScene, (std::string(lName) + "Channel").c_str());
        KPqxShape *lShape = KPqxShape::Create(&pScene, (std::string(lName) + "Shape").c_str());
        lShape->InitControlPoints(int(lPoints.size()));
        for (size_t i = 0; i < lPoints.size(); ++i)
            lShape->SetControlPointAt(KPqxVector4(lPoints[i][0], lPoints[i][1], i == 4 ? 0.25 : 0.0), int(i));
        lChannel->AddTargetShape(lShape, KPqxBlendShapeChannel::cFullWeight);
        lChannel->DeformPercent.Set(*lName == 'D' ? 70.0 : 0.0);
        lBlendShape->AddBlendShapeChannel(lChannel);
    }

    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(&pScene, "Default Material");
    lNode->AddMaterial(lMaterial);
    if (pFlattened) {
        KPqxFileTexture *lFile = KPqxFileTexture::Create(&pScene, "Default Material_Flattened_Diffuse");
        lFile->SetFileName("head.pqx-files/Default Material_Flattened_Diffuse.png");
        lMaterial->DiffuseColor.ConnectSrcObject(lFile);
        return;
    }
    KPqxLayeredTexture *lLayered = KPqxLayeredTexture::Create(&pScene, "Default Material_Diffuse");
    const char *const lLayers[] = {"Red", "Green", "Blue"};
    const int lModes[] = {0, 3, 8};
    const double lAlphas[] = {1.0, 0.5, 0.75};
    for (int i = 0; i < 3; ++i) {
        const std::string lName = std::string("Default Material_") + lLayers[i];
        KPqxFileTexture *lFile = KPqxFileTexture::Create(&pScene, lName.c_str());
        lFile->SetFileName(("head.pqx-files/" + lName + ".tif").c_str());
        lLayered->GetRootProperty().ConnectSrcObject(lFile);
        lLayered->SetTextureAlpha(i, lAlphas[i]);
        lLayered->SetTextureBlendMode(i, lModes[i]);
    }
    lMaterial->DiffuseColor.ConnectSrcObject(lLayered);
}

/// The registry id of the native version-7 writer, binary or text ("ascii" in its
/// description); -1 when there is none.
inline int PqxNativeWriterId(const KPqxIOPluginRegistry &pRegistry, bool pText)
{
    for (int i = 0; i < pRegistry.WriterCount(); ++i) {
        if (!pRegistry.IsNativeWriter(i))
            continue;
        const char *lDescription = pRegistry.WriterDescription(i);
        const bool lText = lDescription && std::strstr(lDescription, "ascii");
        if (lText == pText)
            return i;
    }
    return -1;
}

/// Writes the scene to the path with the SDK's own native writer, enciphered under the
/// password when one is given (binary files only); false when the write failed.
inline bool PqxWriteSdkFile(KPqxSdkManager &pManager, KPqxScene &pScene, const std::string &pPath, bool pText,
                            const char *pPassword = nullptr)
{
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(&pManager, "IOSRoot");
    lSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", KString(pPassword ? pPassword : ""));
    lSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Password_Enable", pPassword != nullptr);
    KPqxExporter *lExporter = KPqxExporter::Create(&pManager, "");
    const int lWriter = PqxNativeWriterId(*pManager.GetIOPluginRegistry(), pText);
    const bool lWritten = lWriter >= 0 && lExporter->Initialize(pPath.c_str(), lWriter, lSettings) &&
                          lExporter->Export(&pScene);
    lExporter->Destroy();
    lSettings->Destroy();
    return lWritten;
}

} // namespace pqxsdk_2012_0::test
