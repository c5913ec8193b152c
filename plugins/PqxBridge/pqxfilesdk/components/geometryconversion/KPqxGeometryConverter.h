#pragma once
/// \file KPqxGeometryConverter.h
/// Changes the kind of geometries on the manager it is made for: polygon meshes into triangle
/// meshes, NURBS, surfaces and patches into one another or into meshes, edge smoothing into
/// smoothing groups and back, and moves blend-shape animation from an old geometry to the one
/// that replaces it on a node. Callers make a converter on the stack with their own manager,
/// call one operation and let it go: it keeps no state between calls and owns nothing. Every
/// geometry it builds is a new object of the manager.
///
/// Who calls it, and what they rely on:
///
/// | Caller | Operation | Passes | Relies on afterwards |
/// |---|---|---|---|
/// | COLLADA writer, option "Export|AdvOptGrp|Collada|Triangulate" on | `TriangulateNodeGeometry` | a mesh node | it reads the node's attribute again and writes that triangle mesh |
/// | 3DS writer, mesh export on | `TriangulateNodeGeometry` | a NURBS or patch node | the node's attribute is a triangle mesh |
/// | OBJ writer: NURBS and patches always, meshes with "Export|AdvOptGrp|FileFormat|Obj|Triangulate" on | `TriangulateNodeGeometry` | the node | the node's attribute is a triangle mesh |
/// | DXF writer: NURBS and patches always, meshes with "Export|AdvOptGrp|Dxf|Triangulate" on | `TriangulateNodeGeometry` | the node | it reads the node's attribute again and writes that triangle mesh |
/// | native writers of versions 5, 6 and 7 | `CopyNurbFlipped` | a NURBS with its flip-UV and flip-links flags | a new NURBS written in its place, then destroyed |
/// | native writers of versions 6 and 7 | `CopyNurbsSurfaceFlipped` | a surface with its two flags | a new surface written in its place, then destroyed |
/// | native writer of version 6, for "PQX60_KN60", "PQX200508_KN70", "PQX200602_KN75", "PQX200608" and "PQX200611", on a direct by-polygon smoothing element | `EdgeSmoothingFromPolygonGroups` | the mesh and the position of the layer among the layers holding smoothing | the element, now mapped by edge, is what it writes |
/// | the scene's surface pass | `NurbsSurfaceToNurbOnNode` | every node whose attribute is a NURBS surface | the node holds a NURBS |
/// | native writer of version 5, for "PQX53_KN55" | `NurbsSurfaceToNurbOnNode` | every node of the scene | nodes without a surface are left alone and answer false |

namespace pqxsdk_2012_0 {

class KPqxGeometry;
class KPqxGeometryWeightedMap;
class KPqxIndexWeightTable;
class KPqxMesh;
class KPqxNode;
class KPqxNodeAttribute;
class KPqxNurb;
class KPqxNurbsSurface;
class KPqxPatch;
class KPqxScene;
class KPqxSdkManager;
class KPqxVector4;

class KPqxGeometryConverter
{
public:
    explicit KPqxGeometryConverter(KPqxSdkManager *pManager)
        : mManager(pManager)
    {
    }

    // ----- node-level operations -----
    /// The node's mesh, NURBS, patch or surface (through a NURBS made for the call and destroyed)
    /// is replaced by a new triangle mesh, its blend-shape animation moved along and the old
    /// geometry destroyed; false, with nothing changed, for a node of any other kind.
    bool TriangulateNodeGeometry(KPqxNode *pNode);
    /// Every node holding the node's default attribute (in the old attribute's destination
    /// order) gets the new attribute; the old one is destroyed. Nothing without an attribute.
    void ReplaceNodeGeometry(KPqxNode *pNode, KPqxNodeAttribute *pNewAttribute);
    /// `MoveShapeAnimation` from the node's geometry, then `ReplaceNodeGeometry`; false without
    /// a geometry.
    bool ReplaceNodeGeometryKeepingAnimation(KPqxNode *pNode, KPqxGeometry *pNewGeometry);
    /// For every stack and layer of the scene: the old geometry's blend shapes and channels are
    /// found or made on the new one, each new channel gets a "DeformPercent" curve in the layer
    /// and takes the old curve's keys, or the old value where the old channel has no curve there.
    /// A null scene moves nothing.
    static void MoveShapeAnimation(KPqxScene *pScene, KPqxGeometry *pOld, KPqxGeometry *pNew);
    /// The node-level kind changes: false, with nothing changed, for a node without geometry,
    /// one of another kind, or when the conversion yields nothing.
    bool NurbToNurbsSurfaceOnNode(KPqxNode *pNode);
    bool NurbsSurfaceToNurbOnNode(KPqxNode *pNode);
    bool PatchToNurbOnNode(KPqxNode *pNode);
    bool PatchToNurbsSurfaceOnNode(KPqxNode *pNode);

    // ----- triangle meshes from polygon meshes -----
    /// A new triangle mesh from the source, each polygon of four or more vertices cut along its
    /// own outline in the plane of its Newell normal (the zig-zag split where that cannot be
    /// done). Never null while the manager can make a mesh; the status is always true.
    KPqxMesh *BuildTriangulatedMesh(const KPqxMesh &pSource, bool &outStatus);
    /// The same with every polygon split by the zig-zag table, keeping the source's edges
    /// (re-mapped) and appending the diagonals.
    KPqxMesh *BuildTriangulatedMeshByTable(const KPqxMesh &pSource);

    // ----- smoothing -----
    /// Edge smoothing of the n-th layer holding smoothing becomes smoothing groups (bit masks
    /// by polygon); false, with the element unchanged, when it is not direct by edge, when its
    /// values do not match the edges or when more than 32 groups are needed.
    bool PolygonSmoothingFromEdges(KPqxMesh &pMesh, int pLayer);
    /// The reverse: an edge is smooth when the masks of its polygons share a bit (or no polygon
    /// uses it).
    bool EdgeSmoothingFromPolygonGroups(KPqxMesh &pMesh, int pLayer);
    /// A by-edge smoothing element from the normals of the first layer holding normals: an edge
    /// is smooth where both sides have equal normals at both ends. The old smoothing element is
    /// replaced only when this succeeds.
    bool EdgeSmoothingFromNormals(KPqxMesh &pMesh);

    // ----- NURBS and patch tessellation -----
    /// A new triangle mesh from the surface's grid of samples: control points with normals by
    /// control point (w 1), two triangles per cell with UVs from 0 to 1, the surface's layers and
    /// pivot, its blend shapes tessellated alike and its first skin carried over through the
    /// weights of the control points on each vertex. Null, with nothing made, for a surface the
    /// tessellator cannot take: orders (types) outside 1 to 4 (0 to 4), fewer than max(2, order)
    /// points a direction, steps outside 1 to 1024, more than 2^25 vertices, knot vectors that
    /// are short, not finite or decreasing or without a span, weights not above 0, target shapes
    /// of another point count, or memory running out.
    KPqxMesh *TessellateNurbToMesh(const KPqxNurb &pNurb);
    KPqxMesh *TessellatePatchToMesh(const KPqxPatch &pPatch);

    // ----- copies and kind changes between NURBS, surfaces and patches -----
    /// A new NURBS on the manager copied from the given one (its grid, knots, flags, layers and
    /// clones of its deformers), which the caller destroys. With the U/V flip its U and V
    /// orders, counts, steps, forms, knot and multiplicity vectors are exchanged and its grid is
    /// transposed; with the link flip every index c of its first skin's clusters becomes
    /// (c div U) + V × (c mod U) for the source's U × V grid. With either flag its target shapes
    /// are transposed to the copy's grid (point j × V' + i moves to i × U' + j). Cluster indices
    /// outside the grid and target shapes of another point count stay as they are. The copy is
    /// connected to nothing. Null when the copy cannot be made.
    KPqxNurb *CopyNurbFlipped(const KPqxNurb &pSource, bool pFlipUV, bool pFlipLinks);
    /// The same for a NURBS surface (which has no multiplicities), named like the source; with
    /// either flag the curves on it of dimension 2 have x and y of their points exchanged. With
    /// or without flags the copy is connected as a further attribute to the source's first node.
    KPqxNurbsSurface *CopyNurbsSurfaceFlipped(const KPqxNurbsSurface &pSource, bool pFlipUV, bool pFlipLinks);
    /// A new NURBS named like the surface, from the surface itself when its "FlipNormals" is
    /// set and from its copy with U and V exchanged (and links remapped) otherwise; every weight
    /// of the result is 1.
    KPqxNurb *NurbsSurfaceToNurb(const KPqxNurbsSurface &pSurface);
    /// A new surface named like the NURBS, from its copy with U and V exchanged and links
    /// remapped; the weights stay.
    KPqxNurbsSurface *NurbToNurbsSurface(const KPqxNurb &pNurb);
    /// A new NURBS (surface) from a patch whose two directions are Bezier, B-spline or linear:
    /// orders 4, 4 and 2, forms open, or when closed open, periodic and closed; knots 0, 1, 2, …
    /// (B-spline), 0, 0, 1, …, K - 3, K - 3 (linear) and 0, then each of 0 to s three times,
    /// then s (Bezier of 3s + 1 points); the patch's points with weight 1, its steps, deformers,
    /// blend shapes (weights of shape points and normals not above 0 set to 1), layers and
    /// pivot. Null, with nothing made, for another type, a Bezier direction of another count or
    /// a linear one of fewer than 4 knots.
    KPqxNurb *PatchToNurb(const KPqxPatch &pPatch);
    KPqxNurbsSurface *PatchToNurbsSurface(const KPqxPatch &pPatch);
    /// Fill a freshly made target from the source: orders, then the grid with forms periodic
    /// and closed kept and any other made open, the points, both knot vectors (as many knots as
    /// both hold, a longer target repeating the last), steps, the link and U/V flags, then the
    /// deformers' clones, blend-shape copies, layers and pivot. A new NURBS keeps multiplicities
    /// of 1; a surface has none.
    void CopyNurbsSurfaceToNurb(KPqxNurb &pTarget, const KPqxNurbsSurface &pSource);
    void CopyNurbToNurbsSurface(KPqxNurbsSurface &pTarget, const KPqxNurb &pSource);

    /// The sum of the absolute weights of the table's last destination element (each element's
    /// is computed in order); the table is not changed. 0 for a table without destinations.
    static double SumDestinationWeights(const KPqxIndexWeightTable &pTable);

    // ----- weight tables between two geometries of one object -----
    /// Fills the table (side 0 the source's control points, side 1 the destination mesh's) and
    /// then rebuilds the source's skin and blend shapes on the destination through it. A mesh
    /// source: each destination vertex is projected along its normal (layer 0, by control point
    /// or indexed one per vertex) onto the first source triangle it meets and takes its corner
    /// weights (above 1e-6; from 0.999999 on 1); a vertex that meets none takes its polygon
    /// neighbours' relations weighted by normalised inverse distances (a neighbour at distance 0
    /// takes all). A NURBS surface source, or a NURBS or patch through a surface made for the call
    /// and destroyed after it: each UV of the destination's diffuse set (once per UV and per
    /// point, unit UVs mapped onto the knot domain when asked, clamped into it) takes the
    /// surface's non-zero basis products, indices past an open direction's count skipped and
    /// wrapped in a closed one. False for a null argument, a destination that is no mesh, a mesh
    /// source with other polygons than triangles, no points, no normals or UVs to read, a surface
    /// whose orders, counts or knots do not make a surface, or when the table's destination count
    /// is not the destination's point count; false too when source and destination are one.
    bool ComputeWeightTable(KPqxGeometry *pSource, KPqxGeometry *pDestination, KPqxIndexWeightTable *pTable,
                            bool pUnitUV);
    /// Adds the second geometry to the node beside the first (false, nothing added, when the
    /// first is not the node's or the second already is). With a table, a weighted map holding a
    /// copy of it links the first (its source) to the second (of which it is a source), and with
    /// the transfer flag the deformers go through it (`TransferDeformersThroughMap`).
    bool AttachAlternateGeometry(KPqxNode *pNode, KPqxGeometry *pFirst, KPqxGeometry *pSecond,
                                 const KPqxIndexWeightTable *pTable, bool pTransfer);
    /// The first's skin and blend shapes rebuilt on the second through the second's weighted map,
    /// and the blend-shape animation moved along; false when a geometry is not the node's, the
    /// second has no map, the map's source is not the first or the map holds no table.
    bool TransferDeformersThroughMap(KPqxNode *pNode, KPqxGeometry *pFirst, KPqxGeometry *pSecond);
    /// A mesh tessellated from the node's NURBS or patch at its steps times the factor, added
    /// beside it with the tessellation's table in a weighted map and the deformers transferred;
    /// false for a null node, a factor below 1, another kind of geometry or a surface the
    /// tessellator cannot take (steps times the factor at most 1024).
    bool AddTessellatedAlternate(KPqxNode *pNode, int pFactor);

    // ----- meshes split, polygons clipped, polygon vertices unshared -----
    /// One new mesh per material slot of the mesh's first node, named node name + "_" + slot,
    /// and one more for polygons without material (-1) when there are such: each holds the
    /// polygons of its material, in order, the control points they use (each once) and their
    /// normals, vertex colours, UVs and user data of layer 0; its material element is all same
    /// on its slot. The new meshes are added to every node holding the mesh, which stays the
    /// default attribute. A polygon of a material the node does not have is left out. True
    /// also when there is nothing to split (no material element by polygon, one slot at
    /// most); false for a null mesh, one no node holds, or one with two material layers.
    bool SplitMeshByMaterial(KPqxMesh *pMesh);
    /// The split on every mesh of the scene, in order, each run whatever the others gave;
    /// true when all gave true.
    bool SplitSceneMeshesByMaterial(KPqxScene &pScene);
    /// Cuts the polygon of n corners (control points indices[start .. start + n - 1]) into
    /// triangles by cutting off ears, judging in the plane seen along the normal. Each triangle
    /// is written as three corner positions (0 to n - 1) into the triples, when given (room for
    /// n - 2), and added to the mesh as a polygon of the material on the corners' control
    /// points. The number of triangles: n - 2, or fewer when a whole turn finds no ear (an
    /// outline that crosses itself, a normal against the winding); 0 for n below 3. The indices
    /// must name points of the array.
    int EarClipPolygon(const KPqxVector4 *pControlPoints, const int *pIndices, int pStart, int pCount,
                       const KPqxVector4 &pNormal, int pMaterial, KPqxMesh &pMesh, int *outTriangles);
    /// Every polygon vertex i gets control point i, a copy of the point it used: the normals
    /// of the first normal layer (one per polygon vertex) become normals by control point, the
    /// elements by control point follow the points, the target shapes are rebuilt alike and the
    /// first skin's clusters are remade on the new points. False, with nothing changed, without
    /// such normals, with a polygon vertex naming no control point, or with a target shape of
    /// another point count or without one normal per polygon vertex.
    bool UnsharePolygonVertices(KPqxMesh &pMesh);

private:
    KPqxSdkManager *mManager;
};

/// Writes the 3 x (n - 2) corner positions of the zig-zag split of an n-gon (n at least 3)
/// into the table: (0, 1, 2), then alternately (front, front + 1, back) and (back, front,
/// back - 1 taken cyclically). The number written; 0 for n below 3 or a null table.
int FillZigZagTriangleTable(int *outTable, int pCount);

/// In active flags read cyclically, the next active position after the position and the last
/// one before it (the position itself when it is the only one); -1 when none is active.
int NextActivePosition(const unsigned char *pActive, int pCount, int pPosition);
int PreviousActivePosition(const unsigned char *pActive, int pCount, int pPosition);

} // namespace pqxsdk_2012_0
