#pragma once
// The bytes of the mesh conversion fuzz target: one SDK mesh, read leniently so that every
// input names some mesh. Counts and modes come one byte each; past the end every byte reads 0.
//
//   points        n, then n x (x, y, z) signed bytes
//   polygons      m, then per polygon a size byte (0 .. 15) and that many control-point bytes
//                 (value - 8, so -8 .. 247: outside the points too)
//   edges         0 none, 1 built from the polygons, 2 a count and that many edge bytes (value
//                 - 8 as a polygon vertex)
//   layers        l (0 .. 3), then per layer a mask of elements (normal, material, smoothing,
//                 colour, UV, polygon group, binormal) and per element present its mapping
//                 (0 .. 5), reference (0 .. 2), direct count and index count, the index items
//                 following as bytes (value - 8)
//   node          the number of materials (0 .. 3) of the node that holds the mesh
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0::fuzz {

class PqxMeshConvertReader
{
public:
    PqxMeshConvertReader(const uint8_t *pData, size_t pSize)
        : mData(pData)
        , mSize(pSize)
    {
    }
    int Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    int Signed() { return int(int8_t(uint8_t(Byte()))); }

private:
    const uint8_t *mData;
    size_t mSize;
    size_t mAt = 0;
};

/// The element kinds a layer's mask names, bit by bit.
enum PqxMeshConvertElement {
    ePqxFuzzNormal = 1,
    ePqxFuzzMaterial = 2,
    ePqxFuzzSmoothing = 4,
    ePqxFuzzColour = 8,
    ePqxFuzzUV = 16,
    ePqxFuzzGroup = 32,
    ePqxFuzzBinormal = 64
};

template <typename Element, typename Item>
Element *PqxMeshConvertFill(Element *pElement, PqxMeshConvertReader &pIn, Item (*pItem)(int))
{
    pElement->SetMappingMode(pIn.Byte() % 6);
    pElement->SetReferenceMode(pIn.Byte() % 3);
    const int lDirect = pIn.Byte(), lIndices = pIn.Byte();
    for (int i = 0; i < lDirect; ++i)
        pElement->GetDirectArray().Add(pItem(i));
    for (int i = 0; i < lIndices; ++i)
        pElement->GetIndexArray().Add(pIn.Byte() - 8);
    return pElement;
}

inline KPqxMesh *PqxMeshConvertRead(KPqxSdkManager *pManager, PqxMeshConvertReader &pIn)
{
    KPqxMesh *lMesh = KPqxMesh::Create(pManager, "fuzz");
    const int lPoints = pIn.Byte();
    lMesh->InitControlPoints(lPoints);
    for (int i = 0; i < lPoints; ++i) {
        const double x = pIn.Signed(), y = pIn.Signed(), z = pIn.Signed();
        lMesh->SetControlPointAt(KPqxVector4(x, y, z), i);
    }
    const int lPolygons = pIn.Byte();
    for (int p = 0; p < lPolygons; ++p) {
        const int lSize = pIn.Byte() % 16;
        std::vector<int> lCorners;
        for (int k = 0; k < lSize; ++k)
            lCorners.push_back(pIn.Byte() - 8);
        lMesh->AppendPolygonVertices(lCorners.data(), lSize);
    }
    const int lEdges = pIn.Byte() % 3;
    if (lEdges == 1) {
        lMesh->BuildEdges();
    } else if (lEdges == 2) {
        const int lCount = pIn.Byte();
        lMesh->SetEdgeCount(lCount);
        for (int e = 0; e < lCount; ++e)
            lMesh->SetEdgeVertex(e, pIn.Byte() - 8);
    }
    const int lLayers = pIn.Byte() % 4;
    for (int l = 0; l < lLayers; ++l) {
        KPqxLayer *lLayer = lMesh->GetLayer(lMesh->CreateLayer());
        if (!lLayer)
            break;
        const int lMask = pIn.Byte();
        const auto lVector = [](int i) { return KPqxVector4(double(i % 3), double(i % 5), 1.0); };
        if (lMask & ePqxFuzzNormal)
            lLayer->SetNormals(PqxMeshConvertFill(KPqxLayerElementNormal::Create(lMesh, ""), pIn, +lVector));
        if (lMask & ePqxFuzzMaterial)
            lLayer->SetMaterials(PqxMeshConvertFill(KPqxLayerElementMaterial::Create(lMesh, ""), pIn,
                                                    +[](int) -> KPqxSurfaceMaterial * { return nullptr; }));
        if (lMask & ePqxFuzzSmoothing)
            lLayer->SetSmoothing(
                PqxMeshConvertFill(KPqxLayerElementSmoothing::Create(lMesh, ""), pIn, +[](int i) { return i % 3; }));
        if (lMask & ePqxFuzzColour)
            lLayer->SetVertexColors(PqxMeshConvertFill(KPqxLayerElementVertexColor::Create(lMesh, ""), pIn,
                                                       +[](int i) { return KPqxColor(0.1 * (i % 10), 0, 0, 1); }));
        if (lMask & ePqxFuzzUV)
            lLayer->SetUVs(PqxMeshConvertFill(KPqxLayerElementUV::Create(lMesh, ""), pIn,
                                              +[](int i) { return KPqxVector2(double(i), 0.5); }),
                           KPqxLayerElement::eDIFFUSE_TEXTURES);
        if (lMask & ePqxFuzzGroup)
            lLayer->SetPolygonGroups(
                PqxMeshConvertFill(KPqxLayerElementPolygonGroup::Create(lMesh, ""), pIn, +[](int i) { return i; }));
        if (lMask & ePqxFuzzBinormal)
            lLayer->SetBinormals(PqxMeshConvertFill(KPqxLayerElementBinormal::Create(lMesh, ""), pIn, +lVector));
    }
    return lMesh;
}

/// The writing side, for the seeds: a mesh description put into the same bytes.
struct PqxMeshConvertSeedElement
{
    int mKind, mMapping, mReference, mDirect;
    std::vector<int> mIndices;
};

struct PqxMeshConvertSeed
{
    std::vector<std::vector<int>> mPoints;
    std::vector<std::vector<int>> mPolygons;
    int mEdges = 1;
    std::vector<std::vector<PqxMeshConvertSeedElement>> mLayers;
    int mNodeMaterials = 0;

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> lBytes;
        const auto lPut = [&](int v) { lBytes.push_back(uint8_t(v)); };
        lPut(int(mPoints.size()));
        for (const std::vector<int> &p : mPoints)
            for (const int c : p)
                lPut(c);
        lPut(int(mPolygons.size()));
        for (const std::vector<int> &p : mPolygons) {
            lPut(int(p.size()));
            for (const int c : p)
                lPut(c + 8);
        }
        lPut(mEdges);
        lPut(int(mLayers.size()));
        for (const std::vector<PqxMeshConvertSeedElement> &lLayer : mLayers) {
            int lMask = 0;
            for (const PqxMeshConvertSeedElement &e : lLayer)
                lMask |= e.mKind;
            lPut(lMask);
            // In the reader's order of kinds.
            for (int lKind = 1; lKind <= ePqxFuzzBinormal; lKind <<= 1)
                for (const PqxMeshConvertSeedElement &e : lLayer)
                    if (e.mKind == lKind) {
                        lPut(e.mMapping);
                        lPut(e.mReference);
                        lPut(e.mDirect);
                        lPut(int(e.mIndices.size()));
                        for (const int i : e.mIndices)
                            lPut(i + 8);
                    }
        }
        lPut(mNodeMaterials);
        return lBytes;
    }
};

} // namespace pqxsdk_2012_0::fuzz
