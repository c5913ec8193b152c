// The mesh triangulations' exact output on seeded random meshes: the triangles in order, the
// edges, every layer element's modes and arrays, and the source as the run leaves it. The
// meshes mix shared and own control points, polygons that cannot be cut, repeated points,
// direct and indexed elements of every mapping the runs touch, and edge smoothing. The digests
// were recorded from the first form of both runs, so a faster one must write the same bytes.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_mesh_triangulation_output_test {

using Element = KPqxLayerElement;

/// Folds values into a 64-bit FNV-1a digest.
struct MeshOutputDigest
{
    // Start value of the hash. Both runs and the source have their own digest, and each keeps
    // accumulating over all the meshes.
    uint64_t value = 14695981039346656037ULL;
    void AddBytes(const void *pBytes, size_t pCount)
    {
        const auto *lBytes = static_cast<const unsigned char *>(pBytes);
        for (size_t k = 0; k < pCount; ++k) {
            // The xor comes before the multiplication, which is what makes this the 1a variant.
            // The product is meant to wrap at 64 bits, which is well defined for an unsigned type.
            value ^= lBytes[k];
            value *= 1099511628211ULL;
        }
    }
    // Every number is widened to the same type first, so an int and a bool add equally many bytes.
    // Narrowing this parameter would change all the recorded digests.
    void Add(long long v) { AddBytes(&v, sizeof v); }
    /// The count and the item bytes; items that are pointers only by whether they are set.
    void AddArray(const KPqxLayerElementArray &pArray)
    {
        const KPqxLayerElementArrayStorage *lStorage = pArray.GetStorage();
        // A missing storage counts as -1, which keeps it apart from an existing but empty one with
        // 0.
        const int lCount = lStorage ? lStorage->GetCount() : -1;
        Add(lCount);
        for (int i = 0; i < lCount; ++i) {
            const void *lItem = lStorage->GetItem(i);
            // Addresses differ from run to run, so hashing them would make the digest impossible
            // to record. The pointer is copied out with memcpy because the item is only known as
            // untyped bytes.
            if (pArray.GetValueType() == ePqxReference) {
                void *lPointer = nullptr;
                std::memcpy(&lPointer, lItem, sizeof lPointer);
                Add(lPointer != nullptr ? 1 : 0);
            } else {
                AddBytes(lItem, lStorage->GetItemSize());
            }
        }
    }
    // Each count goes in ahead of its items, so moving a vertex from one polygon to the next
    // changes the digest even when the flat list of vertices stays the same.
    void AddMesh(const KPqxMesh &pMesh)
    {
        Add(pMesh.GetPolygonCount());
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p) {
            Add(pMesh.GetPolygonSize(p));
            Add(pMesh.GetPolygonGroup(p));
            for (int k = 0; k < pMesh.GetPolygonSize(p); ++k)
                Add(pMesh.GetPolygonVertex(p, k));
        }
        Add(pMesh.GetEdgeCount());
        for (int e = 0; e < pMesh.GetEdgeCount(); ++e)
            Add(pMesh.GetEdgeArray()[e]);
        Add(pMesh.GetLayerCount());
        for (int l = 0; l < pMesh.GetLayerCount(); ++l) {
            const KPqxLayer *lLayer = pMesh.GetLayer(l);
            // The types from eTEXTURE_FIRST on are looked up twice, without and with the UV flag,
            // the others once. A missing element still adds a 0, so the same element under another
            // type gives a different digest.
            for (int t = Element::eNORMAL; t < Element::eLAST_ELEMENT_TYPE; ++t)
                for (const bool lUV : {false, true}) {
                    if (lUV && t < Element::eTEXTURE_FIRST)
                        continue;
                    const Element *lElement = lLayer->GetLayerElementOfType(t, lUV);
                    Add(lElement ? 1 : 0);
                    if (!lElement)
                        continue;
                    Add(lElement->GetMappingMode());
                    Add(lElement->GetReferenceMode());
                    AddArray(lElement->GetDirectArray());
                    AddArray(lElement->GetIndexArray());
                }
        }
    }
};

/// Fills an element's arrays for its modes: direct items from the maker, indices at random
/// (now and then outside the direct array).
template <typename Elem, typename Maker>
Elem *MeshOutputElement(KPqxMesh &pMesh, std::mt19937 &pRandom, int pMapping, int pReference, Maker pMake)
{
    Elem *lElement = Elem::Create(&pMesh, "");
    lElement->SetMappingMode(pMapping);
    lElement->SetReferenceMode(pReference);
    // Any mapping not listed below, such as eALL_SAME, keeps this single item.
    int lCount = 1;
    if (pMapping == Element::eBY_VERTICE)
        lCount = pMesh.GetControlPointsCount();
    else if (pMapping == Element::eBY_POLYGON_VERTEX)
        lCount = pMesh.GetPolygonVertexCount();
    else if (pMapping == Element::eBY_POLYGON)
        lCount = pMesh.GetPolygonCount();
    else if (pMapping == Element::eBY_EDGE)
        lCount = pMesh.GetEdgeCount();
    // Now and then an array a little short of its mapping.
    const int lItems = pRandom() % 9 == 0 && lCount > 1 ? lCount - 1 : lCount;
    // Direct elements get one item for each mapped place. Indexed ones get a small pool of 1 to 7,
    // so that several places share an item.
    const int lDirect = pReference == Element::eDIRECT ? lItems : 1 + int(pRandom() % 7);
    for (int i = 0; i < lDirect; ++i)
        lElement->GetDirectArray().Add(pMake(i));
    // The remainder runs from 0 to lDirect inclusive. With 3 direct items the indices are 0 to 3,
    // and 3 is the one that points outside.
    if (pReference != Element::eDIRECT)
        for (int i = 0; i < lItems; ++i)
            lElement->GetIndexArray().Add(int(pRandom() % unsigned(lDirect + 1)));
    return lElement;
}

int MeshOutputMapping(std::mt19937 &pRandom)
{
    // eBY_POLYGON_VERTEX is listed twice and so comes up in two of five draws. eBY_EDGE is left
    // out, since a mesh may have no edges.
    static const int sMappings[] = {Element::eBY_POLYGON_VERTEX, Element::eBY_POLYGON, Element::eBY_VERTICE,
                                    Element::eBY_POLYGON_VERTEX, Element::eALL_SAME};
    return sMappings[pRandom() % 5];
}

int MeshOutputReference(std::mt19937 &pRandom)
{
    return pRandom() % 2 == 0 ? Element::eDIRECT : Element::eINDEX_TO_DIRECT;
}

/// A grid of quads and hexagons on shared points, star polygons of their own points in random
/// planes, now and then a polygon of fewer than three vertices, one naming a point outside the
/// control points or one with a repeated point; then edges, and layers of mixed elements.
KPqxMesh *MeshOutputRandomMesh(KPqxSdkManager *pManager, std::mt19937 &pRandom)
{
    std::uniform_real_distribution<double> lUnit(-1.0, 1.0);
    std::vector<KPqxVector4> lPoints;
    std::vector<std::vector<int>> lPolygons;
    const int lSide = 1 + int(pRandom() % 4);
    // The grid has lSide + 1 points a side, stored row by row, so a side of 2 gives 9 points. The
    // small random z keeps the quads from being quite flat.
    for (int j = 0; j <= lSide; ++j)
        for (int i = 0; i <= lSide; ++i)
            lPoints.emplace_back(double(i), double(j), 0.1 * lUnit(pRandom));
    for (int j = 0; j < lSide; ++j)
        for (int i = 0; i < lSide; ++i) {
            // The corners go round the cell. With a side of 2, cell i = 1, j = 1 has a = 4, b = 5,
            // c = 8 and d = 7.
            const int a = j * (lSide + 1) + i, b = a + 1, c = b + lSide + 1, d = a + lSide + 1;
            if (pRandom() % 3 == 0) {
                // The two extra points lie between a and b and between d and c and belong to this
                // hexagon alone, while its corners are shared with the neighbours. Appending them
                // leaves the grid's indices valid. The lower one is shifted by up to 0.2, which
                // can bend that side inward.
                const int lLow = int(lPoints.size());
                lPoints.emplace_back(i + 0.5, j + 0.2 * lUnit(pRandom), 0.0);
                lPoints.emplace_back(i + 0.5, j + 1.0, 0.0);
                lPolygons.push_back({a, lLow, b, c, lLow + 1, d});
            } else {
                lPolygons.push_back({a, b, c, d});
            }
        }
    const int lStars = int(pRandom() % 4);
    for (int s = 0; s < lStars; ++s) {
        // Stars have 3 to 12 vertices, none shared with other polygons.
        const int n = 3 + int(pRandom() % 10);
        const double cx = 10.0 + 3.0 * s, cz = lUnit(pRandom);
        std::vector<int> lOutline;
        for (int k = 0; k < n; ++k) {
            // The shift is below 0.8 of a step, so the angles keep increasing and the outline goes
            // round once without crossing itself. The radius varies between 0.3 and 1, which makes
            // many corners concave.
            const double a = 6.283185307179586 * (k + 0.4 * (lUnit(pRandom) + 1.0)) / n;
            const double r = 0.3 + 0.35 * (lUnit(pRandom) + 1.0);
            lOutline.push_back(int(lPoints.size()));
            // The y value is cz times the z value, so all points of a star lie in one plane,
            // tilted by cz.
            lPoints.emplace_back(cx + r * std::cos(a), cz * r * std::sin(a), r * std::sin(a));
        }
        // About half of the outlines run the other way round, so both windings are met.
        if (pRandom() % 2 == 0)
            std::reverse(lOutline.begin(), lOutline.end());
        lPolygons.push_back(lOutline);
    }
    // Taken once all points exist, so lPointCount + 3 below is certain to lie outside the valid
    // indices.
    const int lPointCount = int(lPoints.size());
    // Three cases in five add one awkward polygon. The two-vertex one goes in before an existing
    // polygon, so the polygons behind it shift by one; the grid has at least one cell, so the
    // modulo is not by zero. With a side of 2 the repeated point gives 0, 1, 4, 1, 3.
    switch (pRandom() % 5) {
    case 0: lPolygons.insert(lPolygons.begin() + int(pRandom() % lPolygons.size()), {0, 1}); break;
    case 1: lPolygons.push_back({0, 1, lPointCount + 3}); break;
    case 2: lPolygons.push_back({0, 1, lSide + 2, 1, lSide + 1}); break;
    default: break;
    }

    KPqxMesh *lMesh = KPqxMesh::Create(pManager, "output");
    lMesh->InitControlPoints(lPointCount);
    for (int i = 0; i < lPointCount; ++i)
        lMesh->SetControlPointAt(lPoints[size_t(i)], i);
    for (const std::vector<int> &lPolygon : lPolygons)
        lMesh->AppendPolygonVertices(lPolygon.data(), int(lPolygon.size()));
    // About a third of the meshes stay without edges. This has to come before the layers, because
    // edge smoothing needs the final edge count.
    if (pRandom() % 3 != 0)
        lMesh->BuildEdges();

    const int lLayers = 1 + int(pRandom() % 3);
    for (int l = 0; l < lLayers; ++l) {
        lMesh->CreateLayer();
        KPqxLayer *lLayer = lMesh->GetLayer(l);
        // Captures the layer number as y, so that vectors copied from the wrong layer change the
        // digest.
        const auto lVector = [l](int i) { return KPqxVector4(double(i), double(l), 0.5 * i, 1.0); };
        if (pRandom() % 2 == 0)
            lLayer->SetNormals(MeshOutputElement<KPqxLayerElementNormal>(*lMesh, pRandom, MeshOutputMapping(pRandom),
                                                                         MeshOutputReference(pRandom), lVector));
        if (pRandom() % 3 == 0)
            lLayer->SetTangents(MeshOutputElement<KPqxLayerElementTangent>(*lMesh, pRandom, MeshOutputMapping(pRandom),
                                                                           MeshOutputReference(pRandom), lVector));
        // The materials are null pointers, which the digest records as not set. What it checks
        // here are the modes, the counts and the indices.
        if (pRandom() % 2 == 0)
            lLayer->SetMaterials(MeshOutputElement<KPqxLayerElementMaterial>(
                *lMesh, pRandom, pRandom() % 4 == 0 ? int(Element::eALL_SAME) : int(Element::eBY_POLYGON),
                MeshOutputReference(pRandom), [](int) { return static_cast<KPqxSurfaceMaterial *>(nullptr); }));
        // Polygon groups are the one element here that uses eINDEX, which MeshOutputReference does
        // not draw.
        if (pRandom() % 3 == 0)
            lLayer->SetPolygonGroups(MeshOutputElement<KPqxLayerElementPolygonGroup>(
                *lMesh, pRandom, Element::eBY_POLYGON, Element::eINDEX, [](int i) { return i; }));
        if (pRandom() % 2 == 0)
            lLayer->SetVertexColors(MeshOutputElement<KPqxLayerElementVertexColor>(
                *lMesh, pRandom, MeshOutputMapping(pRandom), MeshOutputReference(pRandom),
                [](int i) { return KPqxColor(0.1 * i, 0.2, 0.3, 1.0 / (1 + i)); }));
        // The random draw is the first operand, so it happens whether or not there are edges. The
        // values are 0 for about one edge in four and 1 for the rest, one for each edge.
        if (pRandom() % 3 == 0 && lMesh->GetEdgeCount() > 0) {
            auto *lSmoothing = KPqxLayerElementSmoothing::Create(lMesh, "");
            lSmoothing->SetMappingMode(Element::eBY_EDGE);
            for (int e = 0; e < lMesh->GetEdgeCount(); ++e)
                lSmoothing->GetDirectArray().Add(pRandom() % 4 == 0 ? 0 : 1);
            lLayer->SetSmoothing(lSmoothing);
        }
        // Drawn even when no UVs follow. Moving it into the condition would change the sequence
        // for everything after it.
        const int lTextureType = Element::eTEXTURE_FIRST + int(pRandom() % 3);
        if (pRandom() % 3 != 0)
            lLayer->SetUVs(MeshOutputElement<KPqxLayerElementUV>(*lMesh, pRandom, MeshOutputMapping(pRandom),
                                                                 MeshOutputReference(pRandom),
                                                                 [](int i) { return KPqxVector2(0.25 * i, -0.5 * i); }),
                           lTextureType);
    }
    return lMesh;
}

class PqxMeshTriangulationOutput : public ManagedObjects
{
};

TEST_F(PqxMeshTriangulationOutput, BothRunsWriteTheRecordedMeshes)
{
    // One generator serves all 400 meshes, so a change to how any of them is built also alters
    // those that come later.
    std::mt19937 lRandom(27511);
    KPqxGeometryConverter lConverter(mManager);
    MeshOutputDigest lCut, lTable, lSource;
    for (int lRun = 0; lRun < 400; ++lRun) {
        KPqxMesh *lMesh = MeshOutputRandomMesh(mManager, lRandom);
        bool lStatus = false;
        // The result mesh is required, but lStatus is not compared: the inputs include polygons
        // that cannot be cut.
        KPqxMesh *lCutMesh = lConverter.BuildTriangulatedMesh(*lMesh, lStatus);
        ASSERT_TRUE(lCutMesh) << lRun;
        lCut.AddMesh(*lCutMesh);
        KPqxMesh *lTableMesh = lConverter.BuildTriangulatedMeshByTable(*lMesh);
        ASSERT_TRUE(lTableMesh) << lRun;
        lTable.AddMesh(*lTableMesh);
        // Added after both runs, so that a change made to the source by either one shows. The
        // table run also works on the source as the first run left it, so swapping the two could
        // change the results.
        lSource.AddMesh(*lMesh);
        // The manager would otherwise hold three more meshes after each of the 400 rounds.
        for (KPqxMesh *lDone : {lMesh, lCutMesh, lTableMesh})
            lDone->Destroy();
    }
    // The three values help to locate a difference. If just one of the first two fails, that run's
    // output changed; if the source digest fails as well, look first at the mesh builder or the
    // digest itself, which feed all three.
    EXPECT_EQ(lCut.value, 5935899934910953457ULL) << "through the triangulator";
    EXPECT_EQ(lTable.value, 9629172591348743460ULL) << "by table";
    EXPECT_EQ(lSource.value, 10017800020660807918ULL) << "the source afterwards";
}

} // namespace pqx_mesh_triangulation_output_test
