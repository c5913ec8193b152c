// The DXF writer's entities: one polyface POLYLINE per mesh node with its point and face
// VERTEX records and their colours, the deformed shape, and the NURBS surfaces left out.
#include "dxf/KPqxWriterDxf.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "dxf/DxfColorNumbers.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElementCornerItem.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "obj/ExportDeformation.h"
#include "scene/KPqxNode.h"
#include "system/KPqxUserNotification.h"
#include "system/KTime.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// These go into group 70. The 64 bit on a VERTEX marks a record that carries a position, so a
// point has 128 + 64 = 192, while a face record has 128 alone and names its corners in groups 71
// to 74.
constexpr int cDxfPolyfaceFlag = 64;
constexpr int cDxfPointFlag = 192;
constexpr int cDxfFaceFlag = 128;

constexpr const char *cDxfNurbsTitle = "Unsupported NURBS";
constexpr const char *cDxfNurbsText = "The PQX plug-in does not support NURBS in DXF format. The following NURBS "
                                      "object(s) will not be exported: ";

/// The corner lists of the face records of a polygon of the corners: a polygon of up to four
/// corners as it is; a larger one split into the triangles of its zig-zag.
std::vector<std::vector<int>> DxfFaceRecords(const KPqxMesh &pMesh, int pPolygon)
{
    const int lSize = pMesh.GetPolygonSize(pPolygon);
    std::vector<int> lCorners;
    for (int k = 0; k < lSize; ++k)
        lCorners.push_back(pMesh.GetPolygonVertex(pPolygon, k));
    // Four is the most corners one record can hold. Degenerate polygons also come through here:
    // even one of size 0 yields one record with no corners, which matches the 1 that
    // DxfFaceRecordCount adds for it.
    if (lSize <= 4)
        return {lCorners};
    // A polygon of n corners gives n - 2 triangles of three entries each, so 6 corners need 12
    // entries. The entries are positions within the polygon, hence the lookup through lCorners to
    // reach control point indices.
    std::vector<int> lTable(size_t(3 * (lSize - 2)));
    const int lEntries = FillZigZagTriangleTable(lTable.data(), lSize);
    std::vector<std::vector<int>> lTriangles;
    for (int t = 0; t + 2 < lEntries; t += 3)
        lTriangles.push_back({lCorners[size_t(lTable[size_t(t)])], lCorners[size_t(lTable[size_t(t + 1)])],
                              lCorners[size_t(lTable[size_t(t + 2)])]});
    return lTriangles;
}

// The total is written in group 72 before any face record exists, so it must follow the same
// splitting rule as DxfFaceRecords; change both together. Polygons of 3, 4 and 6 corners count 1 +
// 1 + 4 = 6.
int DxfFaceRecordCount(const KPqxMesh &pMesh)
{
    int lCount = 0;
    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const int lSize = pMesh.GetPolygonSize(p);
        lCount += lSize <= 4 ? 1 : lSize - 2;
    }
    return lCount;
}

/// The material of the mesh's material element at the polygon or control point when the
/// element maps that way; null otherwise or when the node has no such material.
KPqxSurfaceMaterial *DxfMappedMaterial(const KPqxNode &pNode, const KPqxLayerElementMaterial *pElement, int pMapping,
                                       int pPolygon, int pControlPoint)
{
    // The mode must match exactly, so an element mapped any other way gives null here and the
    // caller decides on the colour.
    if (!pElement || pElement->GetMappingMode() != pMapping)
        return nullptr;
    // The item is an index into the node's own material list, which may be shorter than the
    // element expects, so both ends are checked before the lookup.
    const int lItem = KPqxLayerElementCornerItem(*pElement, pPolygon, -1, pControlPoint);
    return lItem >= 0 && lItem < pNode.GetMaterialCount() ? pNode.GetMaterial(lItem) : nullptr;
}

} // namespace

int KPqxWriterDxf::MaterialColorNumber(const KPqxSurfaceMaterial *pMaterial)
{
    double lRgb[3] = {0.0, 0.0, 0.0};
    const KPqxProperty lColor = pMaterial ? pMaterial->FindProperty("DiffuseColor") : KPqxProperty();
    // A valid property implies a material, so pMaterial can be dereferenced inside this block
    // without its own check. A colour of (0.8, 0.4, 0) with factor 0.5 is looked up as (0.4, 0.2,
    // 0); without a valid colour the black set above stays.
    if (lColor.IsValid()) {
        const pqxDouble3 lValue = lColor.Get<pqxDouble3>(ePqxDouble3);
        const KPqxProperty lFactor = pMaterial->FindProperty("DiffuseFactor");
        const double lScale = lFactor.IsValid() ? lFactor.Get<double>(ePqxDouble) : 1.0;
        for (int i = 0; i < 3; ++i)
            lRgb[i] = lValue[i] * lScale;
    }
    return RgbToDxfColor(lRgb[0], lRgb[1], lRgb[2]);
}

KPqxAffineMatrix KPqxWriterDxf::LocalMatrix(const KPqxNode &pNode)
{
    const pqxDouble3 t = pNode.LclTranslation.Get();
    const pqxDouble3 r = pNode.LclRotation.Get();
    const pqxDouble3 s = pNode.LclScaling.Get();
    return KPqxAffineMatrix(KPqxVector4(t[0], t[1], t[2], 0.0), KPqxVector4(r[0], r[1], r[2], 0.0),
                            KPqxVector4(s[0], s[1], s[2], 0.0));
}

KPqxAffineMatrix KPqxWriterDxf::GlobalMatrix(const KPqxNode &pNode)
{
    KPqxAffineMatrix lGlobal = LocalMatrix(pNode);
    // Each parent is multiplied on the left, so for C under B under A the product grows from C to
    // B * C to A * B * C. The topmost node's own transform is included.
    for (const KPqxNode *lParent = pNode.GetParent(); lParent; lParent = lParent->GetParent())
        lGlobal = LocalMatrix(*lParent) * lGlobal;
    return lGlobal;
}

void KPqxWriterDxf::ReportNurbsSurface(const KPqxNode &pNode)
{
    // Without a notification object the surface is still left out, just not listed.
    KPqxUserNotification *lNotification = mManager->GetUserNotification();
    if (!lNotification)
        return;
    lNotification->AddEntry(cNurbsEntry, cDxfNurbsTitle, cDxfNurbsText, cNurbsEntryLevel);
    lNotification->AddDetail(cNurbsEntry, pNode.GetName() ? pNode.GetName() : "");
}

void KPqxWriterDxf::WritePolyline(KPqxNode *pNode)
{
    const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    const int lType = lAttribute ? lAttribute->GetAttributeType() : KPqxNodeAttribute::eUnknown;
    if (lType == KPqxNodeAttribute::eNurbsSurface)
        ReportNurbsSurface(*pNode);
    else if (lType == KPqxNodeAttribute::eMesh && pNode->GetMesh())
        WriteMeshPolyline(*pNode, *pNode->GetMesh());
    // Children are visited whatever the node itself holds, so meshes below a group or a NURBS
    // surface are still written. A parent's entity precedes those of its children.
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        if (KPqxNode *lChild = pNode->GetChild(i))
            WritePolyline(lChild);
}

void KPqxWriterDxf::WriteMeshPolyline(KPqxNode &pNode, const KPqxMesh &pMesh)
{
    const std::string lName = pNode.GetName() ? pNode.GetName() : "";
    const KPqxAffineMatrix lGlobal = pNode.EvaluateGlobalTransform(KTime(KTime::kInfinite));
    const int lMaterialCount = pNode.GetMaterialCount();
    // 0 stands for "no colour" when the node has no materials; the face loop below tests for it.
    const int lPolylineColor = lMaterialCount > 0 ? MaterialColorNumber(pNode.GetMaterial(lMaterialCount - 1)) : 0;

    Line("  0\nPOLYLINE\n");
    Pair(8, lName);
    if (lMaterialCount > 0) {
        Code(62);
        Value(lPolylineColor);
    }
    // Group 66 announces that VERTEX records follow, up to the SEQEND; the zero point is only a
    // placeholder.
    Line(" 66\n   1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n");
    Code(70);
    Value(cDxfPolyfaceFlag);
    Code(71);
    Value(pMesh.GetControlPointsCount());
    Code(72);
    Value(DxfFaceRecordCount(pMesh));

    // The deformed shape is worked out on a copy, so that the scene's mesh keeps its points.
    std::vector<KPqxVector4> lPoints;
    if (const KPqxVector4 *lControlPoints = pMesh.GetControlPoints())
        lPoints.assign(lControlPoints, lControlPoints + pMesh.GetControlPointsCount());
    // Blend shapes run before the skin, so that the skin bends the already shaped points. Both
    // work in place on points still in the mesh's own space, since lGlobal is applied only when
    // each point is written.
    if (mDeformation && !lPoints.empty()) {
        if (pMesh.GetDeformerCount(KPqxDeformer::eBlendShape) > 0)
            ApplyBlendShapes(pMesh, lPoints.data());
        if (pMesh.GetDeformerCount(KPqxDeformer::eSkin) > 0)
            ApplySkin(pMesh, lGlobal, [](KPqxNode *pLink) { return GlobalMatrix(*pLink); }, lPoints.data());
    }

    const KPqxLayer *lLayer = pMesh.GetLayer(0);
    const KPqxLayerElementMaterial *lMaterials = lLayer ? lLayer->GetMaterials() : nullptr;
    // Face records refer to points by their position in this sequence, so no point may be skipped
    // or reordered, and all of them must come before the first face.
    for (size_t i = 0; i < lPoints.size(); ++i) {
        Line("  0\nVERTEX\n");
        Pair(8, lName);
        // A point without a mapped material gets no group 62 at all; unlike a face, it does not
        // fall back to the polyline's colour.
        if (const KPqxSurfaceMaterial *lMaterial =
                DxfMappedMaterial(pNode, lMaterials, KPqxLayerElement::eBY_VERTICE, -1, int(i))) {
            Code(62);
            Value(MaterialColorNumber(lMaterial));
        }
        const KPqxVector4 lWorld = lGlobal.MultT(lPoints[i]);
        for (int k = 0; k < 3; ++k) {
            Code(10 + 10 * k);
            Coordinate(lWorld[k]);
        }
        Code(70);
        Value(cDxfPointFlag);
    }

    for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
        const KPqxSurfaceMaterial *lMaterial =
            DxfMappedMaterial(pNode, lMaterials, KPqxLayerElement::eBY_POLYGON, p, -1);
        // A face without a material of its own takes the colour of the node's last material, or 0
        // when there is none.
        const int lFaceColor = lMaterial ? MaterialColorNumber(lMaterial) : lPolylineColor;
        const std::vector<std::vector<int>> lRecords = DxfFaceRecords(pMesh, p);
        for (size_t r = 0; r < lRecords.size(); ++r) {
            Line("  0\nVERTEX\n");
            Pair(8, lName);
            // The first record of a polygon names its face colour whenever its material does;
            // the further triangles of a split polygon only a colour above 0, in the short form.
            if (r == 0 && (lMaterial || lPolylineColor > 0)) {
                Code(62);
                Value(lFaceColor);
            } else if (r > 0 && lFaceColor > 0) {
                Code(62);
                ShortValue(lFaceColor);
            }
            Line(" 10\n0.0\n 20\n0.0\n 30\n0.0\n");
            Code(70);
            Value(cDxfFaceFlag);
            // Corners last first, numbered from 1.
            const std::vector<int> &lCorners = lRecords[r];
            // A triangle of control points 4, 7, 9 is written as 71 = 10, 72 = 8, 73 = 5. As no
            // record has more than four corners, the group code never passes 74.
            for (size_t k = 0; k < lCorners.size(); ++k) {
                Code(71 + int(k));
                Value(lCorners[lCorners.size() - 1 - k] + 1);
            }
        }
    }
    Line("  0\nSEQEND\n");
}

} // namespace pqxsdk_2012_0
