#pragma once
// Small SDK scenes for the writers', readers' and converters' tests: named node trees, a node
// with a one-triangle mesh, meshes from point and polygon lists and the unit cube. Everything
// is made in the manager given and belongs to the scene where one is given.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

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

} // namespace pqxsdk_2012_0::test
