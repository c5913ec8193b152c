#pragma once
/// \file KPqxMesh.h
/// The polygon mesh: the geometry's control points plus an ordered list of polygons, each a
/// contiguous run of polygon vertices naming control points (polygon i owns the vertices
/// first_i .. first_i + size_i - 1, and first_(i+1) = first_i + size_i). Materials, textures and
/// UVs of the polygons live in the layer elements of the mesh's layers; building a polygon fills
/// layer 0's material, texture and UV indices where their modes ask for them. Accessors answer
/// -1, 0, false or null for indices out of range and for missing layers or elements.

#include "core/memory/KPqxArray.h"
#include "core/math/KPqxVector.h"
#include "core/string/KString.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayerElement.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxLayerElementTexture;
class KPqxLayerElementUV;
class KPqxSdkManager;

/// Lists of ints per entry: the list of entry k is items[offsets[k]] .. items[offsets[k + 1] - 1].
struct KPqxMeshIndexTable
{
    KPqxArray<int> mItems;
    KPqxArray<int> mOffsets;
};

/// One polygon: where its vertices start in the polygon-vertex array, how many it has, and its
/// group id (-1 when none was given).
struct KPqxMeshPolygon
{
    int32_t mFirst;
    int32_t mSize;
    int32_t mGroup;
};
static_assert(sizeof(KPqxMeshPolygon) == 12, "a polygon is three 32-bit ints");

class KPqxMesh : public KPqxObjectOf<KPqxMesh, KPqxGeometry>
{
public:
    /// An empty mesh (as after `Reset`).
    KPqxMesh(KPqxSdkManager *pManager, const char *pName);

    int GetAttributeType() const override { return eMesh; }
    /// Polygons, polygon vertices, edges, control points and layers go, the edge tables and the
    /// edge-end cache are dropped and the subdivision settings become 0 or false.
    void Reset();
    /// From another mesh: the geometry's copy, then its polygons, polygon vertices, edges and
    /// subdivision settings. The edge tables and the edge-end cache are dropped.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    // ----- building polygons -----
    /// Appends an empty polygon starting at the current polygon-vertex count. Layer 0 (made when
    /// missing) records the material in its material element when that is mapped by polygon
    /// through indices; a material element is made, mapped none, for the first polygon when a
    /// material is given and there is none. With the legacy flag the same holds for the texture
    /// element of the diffuse type. Pass -1 for no material, texture or group.
    void BeginPolygon(int pMaterial = -1, int pTexture = -1, int pGroup = -1, bool pLegacyTexture = true);
    /// As `BeginPolygon` with the material and no group, then textures[t] for each texture type
    /// t = 14 .. 30 on that type's texture element (the array is indexed by texture type).
    void BeginPolygonExt(int pMaterial, const int *pTextures);
    /// Appends a polygon vertex naming the control point to the last polygon. A UV index (not -1)
    /// goes into layer 0's diffuse UV element (made when missing) when that is mapped by polygon
    /// vertex through index-to-direct. Ignored before any polygon was begun, and with a UV index
    /// while the mesh has no layer.
    void AddPolygon(int pIndex, int pTextureUVIndex = -1);
    /// A polygon is complete after its last `AddPolygon`.
    void EndPolygon() {}
    /// Appends the polygons of count polygon-vertex indices as files store them (32-bit, in the
    /// machine's byte order, at any alignment; a polygon's last vertex as its complement ~v): the
    /// same as `BeginPolygon`(-1, -1, -1, true) before the first index and after each last vertex
    /// but the final index, and `AddPolygon`(vertex, -1) for each index. Where no layer element
    /// records an item per polygon, the polygons and their vertices are written in one pass.
    void AddPolygons(const void *pIndices, int pCount);
    /// Sizes the polygon vertices of a mesh without polygons or polygon vertices to the count,
    /// the items left unset, for the indices as `AddPolygons` takes them to be written there
    /// (by another thread, until `AddPolygonsInPlace` or `DropPolygonVertexRoom`): their
    /// address, or null, with nothing changed, otherwise or when memory runs out.
    int *PreparePolygonVertexRoom(int pCount);
    /// The count of the room prepared and not yet used or dropped; 0 without one.
    int GetPolygonVertexRoom() const { return mVertexRoom; }
    /// `AddPolygons` of the count of indices written into the room prepared, read where they
    /// are; for another count (or without a room) the room is dropped and nothing is added.
    void AddPolygonsInPlace(int pCount);
    /// Empties the polygon vertices again when a room is prepared and nothing was added.
    void DropPolygonVertexRoom();
    /// Room for this many polygons and polygon vertices in all, so that building them does not
    /// regrow the arrays; what the mesh holds stays. False when the memory cannot be had.
    bool ReservePolygons(int pPolygons, int pPolygonVertices);

    /// Polygons and polygon vertices go; edges, control points and layers stay.
    void ClearPolygons();
    /// As `ClearPolygons` then `ReservePolygons`, but the arrays' memory serves the room, so that
    /// a mesh rebuilt in place does not fault in fresh pages for what it already held.
    bool ResetPolygons(int pPolygons, int pPolygonVertices);
    /// Appends a polygon (group -1) of the given control points, touching no layer element: for
    /// builders that write the elements' items themselves.
    void AppendPolygonVertices(const int *pControlPoints, int pCount);
    /// Appends count triangles (group -1) of three control points each, as `AppendPolygonVertices`
    /// of each in turn would; without memory for all of them, none is appended.
    void AppendTriangles(const int *pControlPoints, int pTriangles);

    // ----- reading polygons -----
    int GetPolygonCount() const { return mPolygons.GetCount(); }
    int GetPolygonSize(int pPolygon) const { return IsPolygon(pPolygon) ? mPolygons[pPolygon].mSize : -1; }
    /// The control point at the position of the polygon.
    int GetPolygonVertex(int pPolygon, int pPosition) const;
    int GetPolygonVertexStart(int pPolygon) const { return IsPolygon(pPolygon) ? mPolygons[pPolygon].mFirst : -1; }
    int GetPolygonGroup(int pPolygon) const { return IsPolygon(pPolygon) ? mPolygons[pPolygon].mGroup : -1; }
    /// Nothing for a polygon out of range.
    void SetPolygonGroup(int pPolygon, int pGroup)
    {
        if (IsPolygon(pPolygon))
            mPolygons[pPolygon].mGroup = pGroup;
    }
    /// The control point of every polygon vertex, polygons in order; null without any.
    int *GetPolygonVertices() const { return mPolygonVertices.GetArray(); }
    /// The sum of the polygon sizes: a polygon grows only with the vertex it is given and loses
    /// its vertices with it, so this is the length of the polygon-vertex array, read in constant
    /// time for the callers that ask per polygon vertex.
    int GetPolygonVertexCount() const { return mPolygonVertices.GetCount(); }
    /// Every polygon has three vertices (true without polygons).
    bool IsTriangleMesh() const;
    /// The polygon names one control point twice; a control point outside the mesh's counts as
    /// no repeat, a polygon out of range gives false.
    bool PolygonRepeatsControlPoint(int pPolygon) const;

    // ----- layer 0's materials, textures and UVs -----
    /// Layer 0's material element (both made when missing) references index-to-direct with its
    /// indices cleared: mapping 1 by control point with one 0 per control point (nothing happens
    /// without control points), 3 by polygon with one 0 per polygon, any other all same with one 0.
    void InitMaterialIndices(int pMapping);
    /// The same for layer 0's texture element of the type: 3 by polygon, any other all same.
    void InitTextureIndices(int pMapping, int pTextureType);
    /// The same for a given texture element.
    void InitTextureElementIndices(KPqxLayerElementTexture *pElement, int pMapping);
    /// Layer 0's UV element of the type (both made when missing) gets count zero UVs; its modes stay.
    void InitTextureUV(int pCount, int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES);
    /// Layer 0's UV element of the type (both made when missing) is emptied and mapped: 1 by
    /// control point, 2 by polygon vertex through index-to-direct, 5 all same, any other none.
    void InitTextureUVIndices(int pMapping, int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES);
    /// Appends to the UVs of layer 0's UV element of the type; nothing without that element.
    void AddTextureUV(const KPqxVector2 &pUV, int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES);
    /// The UVs of layer 0's UV element of the type.
    bool GetTextureUV(KPqxLayerElementArrayTemplate<KPqxVector2> **outUVs,
                      int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES) const;
    int GetTextureUVCount(int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES) const;
    /// The UV index of a polygon vertex while layer 0's UV element of the type is mapped by
    /// polygon vertex through index-to-direct and holds an index for it; -1 otherwise.
    int GetTextureUVIndex(int pPolygon, int pPosition, int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES) const;
    /// Under the same modes, the index of the polygon vertex (the index array grows to the
    /// polygon-vertex count when shorter).
    void SetTextureUVIndex(int pPolygon, int pPosition, int pUVIndex,
                           int pTextureType = KPqxLayerElement::eDIFFUSE_TEXTURES);
    /// The indices of layer 0's material element while it references through them.
    bool GetMaterialIndices(KPqxLayerElementArrayTemplate<int> **outIndices) const;
    /// The same for layer 0's texture element of the type.
    bool GetTextureIndices(KPqxLayerElementArrayTemplate<int> **outIndices, int pTextureType) const;
    /// How many layers hold a UV element of any texture type.
    int GetUVLayerCount() const;
    /// The texture types, ascending, with a UV element in the layer; empty for no such layer.
    KPqxArray<int> GetUVTextureTypes(int pLayer) const;

    // ----- values of polygon vertices -----
    /// Through the first normal element of the layers; false without one.
    bool GetPolygonVertexNormal(int pPolygon, int pPosition, KPqxVector4 &outNormal) const;
    /// Through the UV element of that name, layers in order and texture types 14 .. 30 in each.
    bool GetPolygonVertexUV(int pPolygon, int pPosition, const char *pUVSetName, KPqxVector2 &outUV) const;
    /// The element's value for a polygon vertex, through its mapping (by control point, by
    /// polygon vertex or by polygon; any other gives false) and, unless it references directly,
    /// through its indices; false for anything out of range.
    bool GetPolygonVertexValue(const KPqxLayerElementTemplate<KPqxVector4> &pElement, int pPolygon, int pPosition,
                               KPqxVector4 &outValue) const;
    bool GetPolygonVertexValue(const KPqxLayerElementTemplate<KPqxVector2> &pElement, int pPolygon, int pPosition,
                               KPqxVector2 &outValue) const;
    /// One normal per polygon vertex in order; an empty array and false without a normal element
    /// or when any polygon vertex has none.
    bool GetPolygonVertexNormals(KPqxArray<KPqxVector4> &outNormals) const;
    /// The same with the named UV element.
    bool GetPolygonVertexUVs(const char *pUVSetName, KPqxArray<KPqxVector2> &outUVs) const;

    // ----- removing polygons -----
    /// Removes the polygon with its polygon vertices, the items of every layer element that
    /// belong to it, and the edges no other polygon holds (an edge another polygon holds moves
    /// there); the index, or -1 out of range.
    int RemovePolygon(int pPolygon);
    /// Appends (without clearing) every polygon that repeats a control point; with firstOnly it
    /// stops at the first one, appending nothing. Whether the list holds anything afterwards.
    bool FindBadPolygons(KPqxArray<int> &outPolygons, bool pFirstOnly) const;
    bool HasBadPolygons() const;
    /// Removes every polygon that repeats a control point, highest first; how many.
    int RemoveBadPolygons();

    /// "TestMesh" in the manager: 8 control points and six quadrilaterals (a closed box).
    static KPqxMesh *CreateTestMesh(KPqxSdkManager *pManager);

    // ----- edges and subdivision settings (the edge operations build on these) -----
    int GetEdgeCount() const { return mEdges.GetCount(); }
    /// The edges' starting polygon vertices, `GetEdgeCount` of them.
    const int *GetEdgeArray() const { return mEdges.GetArray(); }
    /// New edges are 0.
    void SetEdgeCount(int pCount) { mEdges.SetCount(pCount < 0 ? 0 : pCount); }
    /// Edge i becomes the value as given (the polygon vertex it starts at, unchecked, as files
    /// store it); false outside the edges.
    bool SetEdgeVertex(int pEdge, int pPolygonVertex)
    {
        if (pEdge < 0 || pEdge >= mEdges.GetCount())
            return false;
        mEdges[pEdge] = pPolygonVertex;
        mEdgeAtCornerCount = -1;
        return true;
    }

    int GetSmoothness() const { return mSmoothness; }
    void SetSmoothness(int pSmoothness) { mSmoothness = pSmoothness; }
    int GetPreviewDivisionLevels() const { return mPreviewDivisionLevels; }
    /// Negative levels store 0.
    void SetPreviewDivisionLevels(int pLevels) { mPreviewDivisionLevels = pLevels < 0 ? 0 : pLevels; }
    int GetRenderDivisionLevels() const { return mRenderDivisionLevels; }
    /// Negative levels store 0.
    void SetRenderDivisionLevels(int pLevels) { mRenderDivisionLevels = pLevels < 0 ? 0 : pLevels; }
    bool GetDisplaySubdivisions() const { return mDisplaySubdivisions; }
    void SetDisplaySubdivisions(bool pDisplay) { mDisplaySubdivisions = pDisplay; }
    int GetBoundaryRule() const { return mBoundaryRule; }
    void SetBoundaryRule(int pRule) { mBoundaryRule = pRule; }
    bool GetPreserveBorders() const { return mPreserveBorders; }
    void SetPreserveBorders(bool pPreserve) { mPreserveBorders = pPreserve; }
    bool GetPreserveHardEdges() const { return mPreserveHardEdges; }
    void SetPreserveHardEdges(bool pPreserve) { mPreserveHardEdges = pPreserve; }
    bool GetPropagateEdgeHardness() const { return mPropagateEdgeHardness; }
    void SetPropagateEdgeHardness(bool pPropagate) { mPropagateEdgeHardness = pPropagate; }

    // ----- edges: building, look-ups and connectivity -----
    /// Rebuilds the edge array: one edge per unordered pair of neighbouring control points,
    /// numbered by first occurrence and stored at the polygon vertex of that occurrence.
    void BuildEdges();
    /// The control points an edge runs between; -1 for both for an edge out of range or one
    /// whose polygon vertex lies outside the polygon vertices.
    void GetEdgeVertices(int pEdge, int &outStart, int &outEnd) const;
    /// The first edge (among the first edgeCount, -1 for all) between the two control points,
    /// reversed when it runs end to start; -1 when none or for invalid control points.
    int GetEdgeIndex(int pStart, int pEnd, bool &outReversed, int pEdgeCount = -1) const;
    /// The edge from the polygon's corner to its next corner; -1 out of range.
    int GetEdgeIndexForPolygon(int pPolygon, int pPosition) const;
    /// The polygon that holds the edge's polygon vertex; -1 when none.
    int GetPolygonOfEdge(int pEdge) const;
    /// The edge stands for the corner running between the two control points: the edge, -1
    /// when the indices are invalid or no corner runs there, -2 with the check when such an
    /// edge exists (among the first existingEdgeCount edges without the lookup tables).
    int SetEdge(int pEdge, int pStart, int pEnd, bool pCheckExisting = false, int pExistingEdgeCount = -1);
    /// The edge stands for the polygon's corner; false out of range or when that side has an edge.
    bool SetEdgeForPolygon(int pEdge, int pPolygon, int pPosition);
    /// Appends an edge between the control points (-1 with the check when one exists, or when
    /// no corner runs there: the count is then unchanged).
    int AddEdge(int pStart, int pEnd, bool pCheckExisting = false);
    /// Appends an edge for the polygon's corner; -1 out of range or when that side has an edge.
    int AddEdgeForPolygon(int pPolygon, int pPosition);
    /// Removes the listed edges (ascending, no repeats, in range) and their items from the
    /// by-edge elements of every layer; the number removed, or -1 with nothing changed.
    int RemoveEdges(const KPqxArray<int> &pEdges);
    /// One item per polygon vertex: -1, or at a polygon's last vertex its first control point.
    void BuildEdgeEndCache();
    void ClearEdgeEndCache();
    bool IsEdgeEndCacheBuilt() const { return mEdgeEndCacheBuilt; }
    /// The polygon vertices of every control point, and each control point's last edge end
    /// (the edge-end cache is used and discarded); unbuilt when memory runs out.
    void BuildEdgeLookup();
    void ClearEdgeLookup();
    bool IsEdgeLookupBuilt() const { return mEdgeLookupBuilt; }
    /// The polygons of every edge and the edges of every polygon; the lookup tables are freed.
    void ComputeEdgeConnectivity(KPqxMeshIndexTable &outPolygonsOfEdges, KPqxMeshIndexTable &outEdgesOfPolygons);

    // ----- creases and holes -----
    /// The direct arrays of the first layer's element of the kind when it is mapped by edge,
    /// by control point or by polygon with direct reference; false otherwise.
    bool GetEdgeCreaseInfo(KPqxLayerElementArrayTemplate<double> **outCreases) const;
    bool GetVertexCreaseInfo(KPqxLayerElementArrayTemplate<double> **outCreases) const;
    bool GetPolyHoleInfo(KPqxLayerElementArrayTemplate<bool> **outHoles) const;
    /// The item, 0 or false when out of range or without such an element.
    double GetEdgeCrease(int pEdge) const;
    double GetVertexCrease(int pControlPoint) const;
    bool GetPolyHole(int pPolygon) const;
    /// Writes the item; false out of range or without such an element.
    bool SetEdgeCrease(int pEdge, double pValue);
    bool SetVertexCrease(int pControlPoint, double pValue);
    bool SetPolyHole(int pPolygon, bool pValue);
    /// Copies as many values as the element holds; false (nothing copied) when the element is
    /// empty or missing or the source is shorter.
    bool SetEdgeCreaseArray(const KPqxArray<double> &pValues);
    bool SetVertexCreaseArray(const KPqxArray<double> &pValues);
    bool SetPolyHoleArray(const KPqxArray<bool> &pValues);

    // ----- normals, tangents, splitting and merging points -----
    /// Layer 0's normal element becomes one normal per control point: the normalised mean of
    /// the corner cross products (A x B with clockwise, B x A otherwise, A and B towards the
    /// previous and next corner); (0, 0, 0, 1) for a point no polygon names.
    void ComputeControlPointNormals(bool pClockwise = false);
    /// Whether some control point's stored normal lies within 0.01 of its counter-clockwise one.
    bool CheckNormalsCounterClockwise() const;
    /// Keeps layer 0's normals when `CheckNormalsCounterClockwise` finds them following the
    /// winding, else rebuilds them as `ComputeControlPointNormals(false)` does, taking the
    /// normals the check computed instead of computing them again; whether they were rebuilt.
    bool RebuildNormalsAgainstWinding();
    /// The control points whose normals the winding check computes first, 0 .. this - 1.
    static constexpr int kWindingCheckFirstPoints = 64;
    /// `RebuildNormalsAgainstWinding` for a caller that has just read every polygon and listed
    /// those naming one of the first `kWindingCheckFirstPoints` control points: pPolygons holds
    /// them in ascending order without repeats (a polygon naming none of them may be listed
    /// too), and the check adds their corners instead of searching the polygons for them.
    /// The result is the same as without the list.
    bool RebuildNormalsAgainstWinding(const int *pPolygons, int pCount);
    /// Appends the triangle's tangent and binormal three times each; false unless count is 3.
    static bool ComputeTriangleTangentBasis(const KPqxVector4 *pPositions, const KPqxVector2 *pUVs, int pCount,
                                            KPqxArray<KPqxVector4> &outTangents,
                                            KPqxArray<KPqxVector4> &outBinormals);
    /// Tangents and binormals per polygon vertex of a triangle mesh with normals in layer 0,
    /// from the UVs, into the layer; false when something needed is missing.
    bool GenerateTangents(KPqxLayerElementUV *pUVs, int pLayer);
    bool GenerateTangentsForUVSet(const KString &pUVSetName);
    bool GenerateTangentsForLayer(int pLayer);
    bool GenerateTangentsForAllUVSets();
    /// With mode false, every control point's representative (the last earlier point closer
    /// than 0.0001, or itself); whether any two were that close. Mode true does nothing (false).
    bool FindCoincidentControlPoints(KPqxArray<int> &outRepresentative, bool pMode = false);
    /// Every polygon vertex after the first on a control point gets a point of its own; normals
    /// and the UV set go by control point. Whether the mesh had control points.
    bool SplitPoints(int pUVType = KPqxLayerElement::eDIFFUSE_TEXTURES);
    /// Joins every control point into its representative; nothing for an array of another size
    /// or one naming a point above its own index.
    bool MergePoints(const KPqxArray<int> &pRepresentative);

protected:
    ~KPqxMesh() override;
    /// `Reset`, then the geometry's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;
    template <typename T>
    friend void KPqxDelete(T *);

    bool IsPolygon(int pPolygon) const { return pPolygon >= 0 && pPolygon < mPolygons.GetCount(); }
    /// Layer 0, made when missing; null without memory.
    KPqxLayer *GetOrCreateLayer0();
    /// Layer 0's UV element of the type, made and stored when missing; null without memory or
    /// for a type outside 14 .. 30.
    KPqxLayerElementUV *GetOrCreateUVs(int pTextureType);
    /// Removes the items of one element that belong to polygon p (s polygon vertices from f')
    /// or to the listed edges, by the element's mapping and reference.
    static void RemoveElementItems(KPqxLayerElement *pElement, int pPolygon, int pFirst, int pSize,
                                   const KPqxArray<int> &pEdges);

private:
    // Subdivision settings.
    int mSmoothness = 0;
    int mPreviewDivisionLevels = 0;
    int mRenderDivisionLevels = 0;
    bool mDisplaySubdivisions = false;
    int mBoundaryRule = 0;
    bool mPreserveBorders = false;
    bool mPreserveHardEdges = false;
    bool mPropagateEdgeHardness = false;

    KPqxArray<KPqxMeshPolygon> mPolygons;
    /// One control-point index per polygon vertex, polygons concatenated in order.
    KPqxArray<int> mPolygonVertices;
    /// The count of the polygon vertices prepared as a room for indices, 0 without one.
    int mVertexRoom = 0;
    /// `AddPolygons`; in place, the indices are the polygon vertices' own items from the first
    /// on, each read before its slot is written and the block never moved or freed meanwhile.
    void AddPolygonsFrom(const void *pIndices, int pCount, bool pInPlace);
    /// Edge lookup tables (owned blocks): per polygon vertex two ints (polygon, position)
    /// grouped by control point; n + 1 offsets; n counts; n edge ends.
    int *mEdgeLookupPairs = nullptr;
    int *mEdgeLookupOffsets = nullptr;
    int *mEdgeLookupCounts = nullptr;
    int *mEdgeLookupEnds = nullptr;
    bool mEdgeLookupBuilt = false;
    /// One item per polygon vertex: -1, or at a polygon's last vertex its first control point.
    KPqxArray<int> mEdgeEndCache;
    bool mEdgeEndCacheBuilt = false;
    /// One polygon-vertex index per edge.
    KPqxArray<int> mEdges;

    // Edge look-up acceleration: the edge at each polygon vertex (-1 where none starts), valid
    // while the lookup tables are built and the edge count is the recorded one.
    KPqxArray<int> mEdgeAtCorner;
    int mEdgeAtCornerCount = -1;
    /// Drops the edge-end cache and the lookup tables after the polygons changed.
    void DiscardEdgeTables();
    /// The polygon whose run holds the polygon vertex (empty polygons hold none), or -1.
    int PolygonOfCorner(int pCorner) const;
    /// The polygon vertex after v in its polygon (its first after its last); -1 outside.
    int NextCorner(int pCorner) const;
    int FindEdgeWithLookup(int pStart, int pEnd, bool &outReversed, int pEdgeCount) const;
    /// `BuildEdges` for corners naming control points far outside the mesh's range.
    void BuildEdgesSorted();
};

} // namespace pqxsdk_2012_0
