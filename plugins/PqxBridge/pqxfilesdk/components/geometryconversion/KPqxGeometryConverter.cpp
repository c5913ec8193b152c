// The converter's node-level operations: a node's geometry replaced by a converted one on every
// node that shares it, with its blend-shape animation moved along.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"

#include <vector>

namespace pqxsdk_2012_0 {

// Works in two stages: the switch only builds a new mesh, and the node is touched once that mesh
// exists, so each early false leaves the node as it was. A mesh that already consists of triangles
// is rebuilt too, so a geometry pointer the caller took before a successful call is dangling
// afterwards.
bool KPqxGeometryConverter::TriangulateNodeGeometry(KPqxNode *pNode)
{
    KPqxGeometry *lOld = pNode ? pNode->GetGeometry() : nullptr;
    if (!lOld)
        return false;
    KPqxGeometry *lNew = nullptr;
    switch (lOld->GetAttributeType()) {
    case KPqxNodeAttribute::eMesh:
        if (const KPqxMesh *lMesh = pNode->GetMesh()) {
            // The status is demanded by the signature and not read; a null mesh is what signals
            // failure here.
            bool lStatus = true;
            lNew = BuildTriangulatedMesh(*lMesh, lStatus);
        }
        break;
    case KPqxNodeAttribute::eNurb:
        if (const KPqxNurb *lNurb = pNode->GetNurb())
            lNew = TessellateNurbToMesh(*lNurb);
        break;
    case KPqxNodeAttribute::ePatch:
        if (const KPqxPatch *lPatch = pNode->GetPatch())
            lNew = TessellatePatchToMesh(*lPatch);
        break;
    case KPqxNodeAttribute::eNurbsSurface: {
        // The surface goes through a NURBS made beside the node, so that a tessellation that
        // fails leaves the node with its surface rather than half converted.
        const KPqxNurbsSurface *lSurface = pNode->GetNurbsSurface();
        KPqxNurb *lNurb = lSurface ? NurbsSurfaceToNurb(*lSurface) : nullptr;
        if (!lNurb)
            return false;
        lNew = TessellateNurbToMesh(*lNurb);
        // Runs before the null check on the mesh, so the temporary NURBS goes away whether or not
        // the tessellation succeeded.
        lNurb->Destroy();
        break;
    }
    default:
        return false;
    }
    if (!lNew)
        return false;
    // Must come before the replacement, which destroys the old geometry whose channels and curves
    // are read here.
    MoveShapeAnimation(pNode->GetScene(), lOld, lNew);
    ReplaceNodeGeometry(pNode, lNew);
    return true;
}

// The new attribute must be a different object from the current one, because the old one is
// destroyed at the end.
void KPqxGeometryConverter::ReplaceNodeGeometry(KPqxNode *pNode, KPqxNodeAttribute *pNewAttribute)
{
    KPqxNodeAttribute *lOld = pNode ? pNode->GetNodeAttribute() : nullptr;
    if (!lOld)
        return;
    const int lHolders = lOld->RootProperty.GetDstObjectCount<KPqxNode>();
    if (lHolders <= 1) {
        pNode->SetNodeAttribute(pNewAttribute);
    } else {
        // Every holder is collected before the first one lets the old attribute go.
        std::vector<KPqxNode *> lNodes;
        // Reading holders by index while replacing could skip some: with A, B and C, once A has
        // left, index 1 would name C and B would keep an attribute about to be destroyed.
        lNodes.reserve(size_t(lHolders));
        for (int i = 0; i < lHolders; ++i)
            lNodes.push_back(lOld->RootProperty.GetDstObject<KPqxNode>(i));
        for (KPqxNode *lHolder : lNodes)
            if (lHolder)
                lHolder->SetNodeAttribute(pNewAttribute);
    }
    // Comes last, when the collected nodes already hold the new attribute.
    lOld->Destroy(false, false);
}

// On false the new geometry is neither attached nor destroyed, so it stays with the caller.
bool KPqxGeometryConverter::ReplaceNodeGeometryKeepingAnimation(KPqxNode *pNode, KPqxGeometry *pNewGeometry)
{
    KPqxGeometry *lOld = pNode ? pNode->GetGeometry() : nullptr;
    if (!lOld || !pNewGeometry)
        return false;
    MoveShapeAnimation(pNode->GetScene(), lOld, pNewGeometry);
    ReplaceNodeGeometry(pNode, pNewGeometry);
    return true;
}

namespace {

/// The node's geometry when it is of the attribute type, else null.
KPqxGeometry *KPqxGeometryOfType(const KPqxNode *pNode, int pType)
{
    // Accepts a null node, which lets the callers below test the node and the kind in one step
    // before they dereference it.
    KPqxGeometry *lGeometry = pNode ? pNode->GetGeometry() : nullptr;
    return lGeometry && lGeometry->GetAttributeType() == pType ? lGeometry : nullptr;
}

} // namespace

bool KPqxGeometryConverter::NurbToNurbsSurfaceOnNode(KPqxNode *pNode)
{
    const KPqxNurb *lNurb = KPqxGeometryOfType(pNode, KPqxNodeAttribute::eNurb) ? pNode->GetNurb() : nullptr;
    KPqxNurbsSurface *lNew = lNurb ? NurbToNurbsSurface(*lNurb) : nullptr;
    // Once a surface was made the replacement finds its geometry, so the new object is not left
    // unattached.
    return lNew && ReplaceNodeGeometryKeepingAnimation(pNode, lNew);
}

// With a surface shared by two nodes, the first call converts both; a call on the second then
// finds a NURBS and gives false, though the node holds what was wanted.
bool KPqxGeometryConverter::NurbsSurfaceToNurbOnNode(KPqxNode *pNode)
{
    const KPqxNurbsSurface *lSurface =
        KPqxGeometryOfType(pNode, KPqxNodeAttribute::eNurbsSurface) ? pNode->GetNurbsSurface() : nullptr;
    KPqxNurb *lNew = lSurface ? NurbsSurfaceToNurb(*lSurface) : nullptr;
    return lNew && ReplaceNodeGeometryKeepingAnimation(pNode, lNew);
}

bool KPqxGeometryConverter::PatchToNurbOnNode(KPqxNode *pNode)
{
    const KPqxPatch *lPatch = KPqxGeometryOfType(pNode, KPqxNodeAttribute::ePatch) ? pNode->GetPatch() : nullptr;
    KPqxNurb *lNew = lPatch ? PatchToNurb(*lPatch) : nullptr;
    return lNew && ReplaceNodeGeometryKeepingAnimation(pNode, lNew);
}

bool KPqxGeometryConverter::PatchToNurbsSurfaceOnNode(KPqxNode *pNode)
{
    const KPqxPatch *lPatch = KPqxGeometryOfType(pNode, KPqxNodeAttribute::ePatch) ? pNode->GetPatch() : nullptr;
    KPqxNurbsSurface *lNew = lPatch ? PatchToNurbsSurface(*lPatch) : nullptr;
    // The patch pointer is dead after this call, since the replacement destroys the patch.
    return lNew && ReplaceNodeGeometryKeepingAnimation(pNode, lNew);
}

} // namespace pqxsdk_2012_0
