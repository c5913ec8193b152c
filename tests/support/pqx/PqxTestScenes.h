#pragma once
// Small SDK scenes for the writers', readers', converters' and import tests: a manager with a
// scene, named node trees, a node with a one-triangle mesh, meshes from point and polygon lists,
// the unit cube, and normal, UV and material elements of any mapping and reference mode.
// Everything is made in the manager given and belongs to the scene where one is given.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A manager of the test's own with one scene; the manager, and everything in it, goes with
/// the object.
struct PqxTestManager
{
    PqxTestManager() : mManager(KPqxSdkManager::Create()), mScene(KPqxScene::Create(mManager, "scene")) {}
    ~PqxTestManager() { mManager->Destroy(); }
    PqxTestManager(const PqxTestManager &) = delete;
    PqxTestManager &operator=(const PqxTestManager &) = delete;

    KPqxSdkManager *mManager;
    KPqxScene *mScene;
};

/// A new node of the name below the parent (the scene's root node when null).
inline KPqxNode *PqxSceneAddNode(KPqxScene &pScene, KPqxNode *pParent, const char *pName)
{
    KPqxNode *lNode = KPqxNode::Create(&pScene, pName);
    (pParent ? pParent : pScene.GetRootNode())->AddChild(lNode);
    return lNode;
}

/// A chain of nodes below the root, each the only child of the one before; the last one.
inline KPqxNode *PqxSceneAddChain(KPqxScene &pScene, std::initializer_list<const char *> pNames)
{
    KPqxNode *lNode = nullptr;
    for (const char *lName : pNames)
        lNode = PqxSceneAddNode(pScene, lNode, lName);
    return lNode;
}

/// A chain of the count of nodes "link" below the root, each the only child of the one before;
/// the last one. The chain is joined from its end, so that no join walks a long ancestry.
inline KPqxNode *PqxSceneAddDeepChain(KPqxScene &pScene, int pCount)
{
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < pCount; ++i)
        lNodes.push_back(KPqxNode::Create(&pScene, "link"));
    for (int i = pCount - 1; i > 0; --i)
        lNodes[size_t(i) - 1]->AddChild(lNodes[size_t(i)]);
    if (pCount > 0)
        pScene.GetRootNode()->AddChild(lNodes[0]);
    return pCount > 0 ? lNodes.back() : nullptr;
}

/// Destroys such a chain from its last node up to the root's child, one childless node at a
/// time, before the scene goes: destroying a node takes its subtree with it recursively.
inline void PqxSceneDestroyDeepChain(KPqxNode *pLast)
{
    while (pLast && pLast->GetParent() && pLast->GetParent()->GetParent()) {
        KPqxNode *lParent = pLast->GetParent();
        pLast->Destroy();
        pLast = lParent;
    }
    if (pLast)
        pLast->Destroy();
}

/// A node of the name below the root holding a mesh of one triangle.
inline KPqxNode *PqxSceneAddTriangle(KPqxScene &pScene, const char *pName)
{
    KPqxMesh *lMesh = KPqxMesh::Create(&pScene, (std::string(pName) + "Mesh").c_str());
    lMesh->InitControlPoints(3);
    lMesh->SetControlPointAt(KPqxVector4(0.0, 0.0, 0.0), 0);
    lMesh->SetControlPointAt(KPqxVector4(1.0, 0.0, 0.0), 1);
    lMesh->SetControlPointAt(KPqxVector4(0.0, 1.0, 0.0), 2);
    lMesh->BeginPolygon();
    for (int i = 0; i < 3; ++i)
        lMesh->AddPolygon(i);
    lMesh->EndPolygon();
    KPqxNode *lNode = PqxSceneAddNode(pScene, nullptr, pName);
    lNode->SetNodeAttribute(lMesh);
    return lNode;
}

/// A mesh of the points and polygons (each a list of control points), made through the
/// owner (a manager, or a scene it then belongs to); no layer is made.
template <typename Owner>
KPqxMesh *PqxMeshFromPolygons(Owner *pOwner, const std::vector<KPqxVector4> &pPoints,
                                     const std::vector<std::vector<int>> &pPolygons, const char *pName = "mesh")
{
    KPqxMesh *lMesh = KPqxMesh::Create(pOwner, pName);
    lMesh->InitControlPoints(int(pPoints.size()));
    for (size_t i = 0; i < pPoints.size(); ++i)
        lMesh->SetControlPointAt(pPoints[i], int(i));
    for (const std::vector<int> &lPolygon : pPolygons) {
        lMesh->BeginPolygon();
        for (const int lPoint : lPolygon)
            lMesh->AddPolygon(lPoint);
        lMesh->EndPolygon();
    }
    return lMesh;
}

/// The unit cube: 8 corners, six outward quadrilaterals (bottom, top, front, right, back, left).
template <typename Owner>
KPqxMesh *PqxCubeMesh(Owner *pOwner, const char *pName = "cube")
{
    return PqxMeshFromPolygons(pOwner,
                               {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 1, 0), KPqxVector4(0, 1, 0),
                                KPqxVector4(0, 0, 1), KPqxVector4(1, 0, 1), KPqxVector4(1, 1, 1), KPqxVector4(0, 1, 1)},
                               {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
                               pName);
}

/// Layer pLayer of the mesh, made with the layers before it when missing.
inline KPqxLayer *PqxMeshLayer(KPqxMesh *pMesh, int pLayer = 0)
{
    while (pMesh->GetLayerCount() <= pLayer)
        pMesh->CreateLayer();
    return pMesh->GetLayer(pLayer);
}

/// Fills an element: mapping and reference mode, its direct values and its index values, each
/// taken as given (so tests can give out-of-range or negative indices).
template <typename Element, typename Value>
Element *PqxFillElement(Element *pElement, int pMapping, int pReference, const std::vector<Value> &pValues,
                        const std::vector<int> &pIndices)
{
    pElement->SetMappingMode(pMapping);
    pElement->SetReferenceMode(pReference);
    for (const Value &lValue : pValues)
        pElement->GetDirectArray().Add(lValue);
    for (const int lIndex : pIndices)
        pElement->GetIndexArray().Add(lIndex);
    return pElement;
}

/// A normal element on the layer of the mesh.
inline KPqxLayerElementNormal *PqxAddNormals(KPqxMesh *pMesh, int pLayer, int pMapping, int pReference,
                                             const std::vector<KPqxVector4> &pValues,
                                             const std::vector<int> &pIndices = {})
{
    KPqxLayerElementNormal *lElement = KPqxLayerElementNormal::Create(pMesh, "normals");
    PqxMeshLayer(pMesh, pLayer)->SetNormals(lElement);
    return PqxFillElement(lElement, pMapping, pReference, pValues, pIndices);
}

/// A UV element of the texture type (14 is the main set) on the layer of the mesh.
inline KPqxLayerElementUV *PqxAddUVs(KPqxMesh *pMesh, int pLayer, int pTextureType, int pMapping, int pReference,
                                     const std::vector<KPqxVector2> &pValues, const std::vector<int> &pIndices = {},
                                     const char *pName = "uvSet")
{
    KPqxLayerElementUV *lElement = KPqxLayerElementUV::Create(pMesh, pName);
    PqxMeshLayer(pMesh, pLayer)->SetUVs(lElement, pTextureType);
    return PqxFillElement(lElement, pMapping, pReference, pValues, pIndices);
}

/// A material element on the layer of the mesh, referring to the node's materials by index.
inline KPqxLayerElementMaterial *PqxAddMaterialIndices(KPqxMesh *pMesh, int pLayer, int pMapping,
                                                       const std::vector<int> &pIndices)
{
    KPqxLayerElementMaterial *lElement = KPqxLayerElementMaterial::Create(pMesh, "materials");
    PqxMeshLayer(pMesh, pLayer)->SetMaterials(lElement);
    lElement->SetMappingMode(pMapping);
    lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    for (const int lIndex : pIndices)
        lElement->GetIndexArray().Add(lIndex);
    return lElement;
}

/// A node of the name holding the mesh, below the parent (the scene's root node when null).
inline KPqxNode *PqxSceneAddMeshNode(KPqxScene &pScene, KPqxNode *pParent, const char *pName, KPqxMesh *pMesh)
{
    KPqxNode *lNode = PqxSceneAddNode(pScene, pParent, pName);
    lNode->SetNodeAttribute(pMesh);
    return lNode;
}

} // namespace pqxsdk_2012_0::test
