#pragma once
/// \file KPqxTriangulationElements.h
/// The steps both mesh triangulations share: the source's first direct material element is
/// switched to index-to-direct for the run, the result starts as a copy of the source with its
/// edge smoothing turned into smoothing groups, and every layer element that follows the
/// triangles is paired with its source element, in the fixed element order, for the remaps.

#include "geometry/KPqxLayerElementArray.h"

#include <memory>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxGeometryConverter;
class KPqxLayerElement;
class KPqxLayerElementMaterial;
class KPqxMesh;
class KPqxSdkManager;

/// One element of the result with the source element its values come from.
struct KPqxTriangulationPair
{
    using CornerRemap = void (*)(KPqxLayerElement &, const KPqxLayerElement &, int pSize, int pFirst, int pPolygon,
                                 const int *pCorners, int pOutVertex, int pOutPolygon);
    using PointRemap = void (*)(KPqxLayerElement &, const KPqxLayerElement &, int pSize, int pFirst, int pPolygon,
                                const int *pCornerPoints, const int *pSourceVertices, int pOutVertex,
                                int pOutPolygon, int pTriangles);
    using Prepare = void (*)(KPqxLayerElement &, int pPolygonVertices, int pPolygons);

    KPqxLayerElement *mTo;
    const KPqxLayerElement *mFrom;
    CornerRemap mByCorners;
    PointRemap mByPoints;
    Prepare mPrepare;
};

class KPqxTriangulationRun
{
public:
    /// Switches the source's material element, makes the result as the source's copy and
    /// converts its edge smoothing.
    KPqxTriangulationRun(KPqxGeometryConverter &pConverter, KPqxSdkManager *pManager, const KPqxMesh &pSource);
    /// Gives the source's material element back its modes and index array.
    ~KPqxTriangulationRun();
    KPqxTriangulationRun(const KPqxTriangulationRun &) = delete;
    KPqxTriangulationRun &operator=(const KPqxTriangulationRun &) = delete;

    KPqxMesh *Result() const { return mResult; }
    /// Whether polygon p can be cut: three vertices or more, all naming control points.
    bool IsKept(int pPolygon) const { return mKept[size_t(pPolygon)] != 0; }
    /// The sum of size - 2 over the polygons kept: the triangles of a zig-zag split of each.
    long long KeptTriangleCount() const;
    /// Empties the result's polygons and sizes every following element for the counts.
    void Prepare(int pPolygonVertices, int pPolygons);
    const std::vector<KPqxTriangulationPair> &Pairs() const { return mPairs; }
    /// The temporary elements go; the source's material element is given back.
    void Finish();

private:
    void SwitchSourceMaterials();
    /// Moves the source's items that the result empties before it writes them out of the way
    /// of the copy, and back.
    void SetAsideReplacedSourceItems();
    void RestoreSourceItems();
    void ConvertResultSmoothing(KPqxGeometryConverter &pConverter);
    void PairElements();

    const KPqxMesh &mSource;
    KPqxMesh *mResult = nullptr;
    std::vector<char> mKept;
    KPqxLayerElementMaterial *mSwitchedMaterial = nullptr;
    KPqxLayerElementArrayTemplate<int> mSavedMaterialIndices;
    /// Copies of the smoothing groups the result's smoothing became, by layer: the smoothing
    /// remap reads them, since the preparation empties the result's own.
    std::vector<KPqxLayerElement *> mConvertedSmoothing;
    std::vector<KPqxTriangulationPair> mPairs;
    /// Source arrays whose items wait, during the copy, in the storage beside them.
    std::vector<std::pair<KPqxLayerElementArray *, std::unique_ptr<KPqxLayerElementArrayStorage>>> mAside;
    bool mFinished = false;
};

} // namespace pqxsdk_2012_0
