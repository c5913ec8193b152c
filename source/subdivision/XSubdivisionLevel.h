#pragma once
// The one concrete subdivision level: a concrete mesh (`XMesh`) that is also the exported
// `SubdivisionLevel`. `Mesh`, `Topology`, `TreeNode` and `Node` are shared virtual bases, so
// a level has one node identity and one mesh.
//
// Besides its mesh a level keeps its links in the chain of levels, the positions the
// subdivision of the level below gives its vertices (CC positions; vertex positions are
// either absolute or offsets from them), its symmetry data, and the prefix of its four
// temporary files (subdivision/LevelTempFiles.h). The counts that describe the complete
// level (planned face and vertex counts, border edges, texture coordinates, generic faces,
// hidden faces, the stroke counter) are members of `XMesh`:
//   planned face count    m_iRecordedFaceCount
//   planned vertex count  m_iRecordedVertexCount
//   border edge count     m_iOpenEdgeCount
//   texture coordinates   m_iRecordedTCCount
//   non-manifold flag     m_bHasTShape
//   stroke counter        m_iStrokeCounter (the identifier of the next sculpt stroke)
// The planned counts describe the complete level also while it holds no faces yet;
// `FaceCount` and `VertexCount` describe what is present.
//
// The members are public in their fixed order, as those of `XMesh`: the level algorithms
// (refinement, face mapping, serialisation, symmetry) work on them directly.
// Thread-safety: GUI thread only.

#include "EventGate.h"
#include "LayerVertexData.h"
#include "SubdivisionLevel.h"
#include "mesh/XMesh.h"

#include <QtCore/QCoreApplication>

#include <atomic>

class LayerLevel;
class QIODevice;
namespace Operations {
class VertexOperation;
} // namespace Operations
class QTextStream;
namespace kalvex {
class LevelFile;
} // namespace kalvex

class XSubdivisionLevel : public XMesh, public virtual kalvex::SubdivisionLevel
{
    Q_DECLARE_TR_FUNCTIONS(XSubdivisionLevel)
    KALVEX_DECLARE_CLASS(XSubdivisionLevel)

public:
    /// An empty quad level, as the class registry and file loading make it.
    XSubdivisionLevel();
    /// A level sized as `XMesh` sizes it (the third argument is not used), whose planned face
    /// count is iFaceCount and whose planned vertex count and vertex count are iVertexCount.
    XSubdivisionLevel(unsigned iFaceCount, unsigned iVertexCount, unsigned iReserved, unsigned iTCCount, bool bQuads);
    /// Removes the level's temporary files unless another level still names them.
    ~XSubdivisionLevel() override;

    // SubdivisionLevel.
    using kalvex::SubdivisionLevel::NextLevel;
    /// The next finer level; with bCreate an empty one is made when there is none.
    XSubdivisionLevel *NextLevel(bool bCreate);
    unsigned Index() const override;
    unsigned TotalFaceCount() const override;
    kalvex::SubdivisionLevel *Subdivide(bool bCreateUVs, bool bSmoothPositions, bool bSmoothUVs) override;
    using XMesh::CopyTo;
    /// The mesh content as `XMesh` copies it; onto a concrete level also the border edge,
    /// planned face, planned vertex, generic face, texture coordinate and hidden face counts
    /// and the stroke counter. Links, CC positions and the other level fields stay.
    void CopyTo(kalvex::SubdivisionLevel *pTarget) const override;
    void ApplyChanges(bool bDown) override;
    /// Gives a quad level without texture coordinates new ones from the level below,
    /// recreating those of the levels below first where they have none; bRelease releases
    /// the level's coordinate storage first. Nothing changes when no level below has any.
    void RecreateUVs(bool bRelease) override;
    void ConvertToRelative() override;
    void ConvertToAbsolute() override;

    // The owning geometry, found through the tree parent and cached.
    kalvex::Geometry *Geometry() const override;
    kalvex::Geometry *OwningGeometry() const override;
    /// The geometry that is the level's tree parent, or null.
    virtual kalvex::Geometry *FindGeometry() const;

    // Node, TreeNode.
    /// The level record: planned counts, prefix, absolute flag, mesh, tree part and links,
    /// the level's fields, CC positions, its four temporary files embedded and the symmetry
    /// data, in every layout of older files. A scene load gives the level a fresh prefix; a
    /// level read from the geometry's temporary stream takes the sender's files over.
    void Serialize(kalvex::Stream &cStream) override;
    /// "<name> (level: <index>, faces: <faces>)"; the plain node name when asked for a class
    /// outside the level family.
    QString Name(const kalvex::ClassDesc *pClass = nullptr) const override;
    /// "Faces: %1\tHidden: %2\tVertices:%3\tUVs: %4".
    QString Info() const override;
    /// The mesh's check, then the symmetry axis must be exactly the x, y or z axis.
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;
    /// On the "lm" gate (the kernel's memory clean-up): releases the CC positions and deletes
    /// the level's renderers.
    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

    // Topology, Mesh.
    /// Adding texture-coordinate indices to a level that has none recreates its texture
    /// coordinates at once.
    void AddFaceComponent(FaceComponent eComponents) override;
    unsigned QuadAdjacency(unsigned iFace, unsigned iSide) const override;
    void SetQuadAdjacency(unsigned iFace, unsigned iSide, unsigned iValue) override;
    unsigned TriangleAdjacency(unsigned iFace, unsigned iSide) const override;
    void SetTriangleAdjacency(unsigned iFace, unsigned iSide, unsigned iValue) override;
    bool SetAdjacencyCount(unsigned iCount, bool bKeep, bool bUnused) override;
    void RemoveLayer(kalvex::LayerMeshData *pLayer) override;
    /// The mesh's estimate plus 12 bytes per CC position.
    uint64_t MemoryEstimate() const override;

    // Temporary files.
    /// The prefix of the level's four temporary files. The first call builds it from the
    /// temporary folder and the level's scene-wide id, creates the files empty (existing ones
    /// keep their content) and, when all four opened and a planned count or the vertex bound
    /// is still 0, takes the planned counts and the vertex bound from the present faces and
    /// vertices and marks the positions absolute. Later calls only return it. Reports nothing:
    /// a file that does not open leaves the prefix set and the counts as they were.
    QString TempFileBase();
    const QString &TempFilePrefix() const { return m_sTempFilePrefix; }
    /// Names another prefix (empty: none), as a level does that takes over another level's
    /// data. The files of the old prefix go when no other level names it.
    void SetTempFilePrefix(const QString &sPrefix);
    /// Applies a sculpt layer's change of strength or visibility on this level: the file half
    /// (`ApplyLayerChangeFiles`), then the layer's offsets on the vertices. Defined with the
    /// sculpt layer's level data.
    void ApplyLayerChange(LayerLevel *pLayer, float fWeight);
    /// The file half: adds weight × mask × delta of the layer's records (ascending by vertex)
    /// to the vertex records in the level's vertex file and stamps them with the applied
    /// stroke mark. A level without temporary files, or without a vertex index file, has
    /// nothing to change. False only when out of memory: the files are unchanged and the
    /// change must stop there.
    bool ApplyLayerChangeFiles(const kalvex::LayerVertexData *pRecords, uint32_t iRecordCount, float fWeight);

    // Level creation, positions and face mapping.
    /// The next level with its faces mapped (made first when there is none); false, with a
    /// message, when it cannot be filled. Unmaps this level on success.
    bool MapNextLevel(bool bCreateFaces);
    /// Fills this level from the level below: faces (when bCreateFaces and there are none),
    /// positions, vertex storage, and with bInheritVisibility the parents' visibility.
    bool MapFaces(bool bCreateFaces, bool bInheritVisibility);
    /// Builds the faces, adjacency and vertex numbering of this still empty level.
    bool CreateFaces();
    /// Recomputes the CC positions from the level below (bApplyDown: carrying strokes made
    /// here down first); false on failure.
    bool UpdateCC(bool bApplyDown);
    bool CalculateCCPositions();
    bool CalculateGenericCCPositions();
    /// Prepares the level below to become the working level.
    bool LevelDownFaces();
    /// Hides, unmaps and deselects every face.
    bool UnmapFaces();
    /// Maps every face and makes a face visible exactly when one of its children is.
    bool RemapFaces(bool bWhenEmpty, bool bRecompute);
    bool ShowFacesFrom(unsigned iFirst);
    void ResetStrokeIds();
    /// For each vertex of the level below (one entry each), its number on this level.
    void MapVertices(unsigned iSides, kalvex::Store<unsigned int> &aConversion) const;
    void MapVertices(unsigned iSides, uint32_t *pConversion, uint32_t iCount) const;
    /// Selects and hides the listed faces, or all when the list is empty.
    void SelectAndHideFaces(const kalvex::Store<unsigned int> &aFaces);
    void UpdateRenderers();
    /// Vertex counts below which a per-vertex loop of a level does not start threads.
    static constexpr unsigned s_iParallelVertices = 65536;
    // Texture coordinates (the index s_iUnassignedTC marks a corner still to be computed).
    static constexpr uint32_t s_iUnassignedTC = 0x80000000u;
    /// Transfer: every corner of the faces from iFirst on that waits for a coordinate gets
    /// the value at its place in its parent below, shared with a corner at the same vertex
    /// that carries the bit-identical value unless a seam below separates them; then, with
    /// smooth UVs on, `CalculateCCUVs`. False when refused (iFirst beyond the faces, the
    /// created count not the coordinate count, more new faces than the faces below have
    /// children: nothing changed) or out of memory (the level is left without the
    /// texture-coordinate component, created count 0).
    bool UpdateTextureCoordinates(unsigned iFirst);
    /// Smoothing: the level's coordinates become the Catmull-Clark subdivision of the UV
    /// layout below (borders held, or creased in the smooth-borders mode), and its control
    /// values are kept for the next level. False only when out of memory, nothing changed.
    bool CalculateCCUVs();
    /// The smoothing when the level below is a polygon level; control values stay untouched.
    bool CalculateCCUVsFromPolygons();

    // Export (positions in world space times the unit scale; references 1-based, continuing
    // from the caller's vertex and texture-coordinate bases, which grow by what is written).
    /// The unit scale of the preference "unitlinear": 3 → 0.3937008, 2 → 0.01, 0 → 10, else 1.
    static float ExportUnitScale();
    /// `ExportOBJ` through a text stream on the device, flushed; the device keeps its error
    /// state for the caller.
    void ExportOBJToDevice(QIODevice *pDevice, uint32_t &iVertexBase, uint32_t &iTCBase, int &iProgress, int iProgressTotal,
                           bool bSelectedOnly, bool bWriteTCs, float fUnitScale);
    /// The level as OBJ text: whole (vertices in the order of the source file), or, when
    /// bSelectedOnly and not every face is selected, only the selected faces with the vertices
    /// and coordinates they use (their face identifiers become 0).
    void ExportOBJ(QTextStream &cStream, uint32_t &iVertexBase, uint32_t &iTCBase, int &iProgress, int iProgressTotal,
                   bool bSelectedOnly, bool bWriteTCs, float fUnitScale);
    /// A quad level through a level file: header with the counts, scaled vertices, coordinates
    /// and the active faces of four references (−1 four times for a face without coordinates),
    /// staged in temporary files that are gone afterwards. Other levels: a critical box, nothing
    /// written. The UV-creation switch is left as it was.
    void ExportToLevelFile(kalvex::LevelFile &cFile, uint32_t &iVertexBase, uint32_t &iTCBase, bool bWriteTCs, float fUnitScale);

    // Topological symmetry (XSubdivisionLevelSymmetry.cpp, XSubdivisionLevelTangentMirror.cpp,
    // XSubdivisionLevelMirror.cpp).
    /// Walks outward from the two adjacent seed faces on either side of the topological axis,
    /// pairing every face with its mirror partner in the symmetry table and choosing the
    /// symmetry vector. True when every face got a partner; otherwise the table is left empty
    /// (and a face where the walk broke is selected).
    bool InitSymmetry(unsigned iFaceA, unsigned iFaceB);
    /// On a triangle level whose polygons are stored as fans: rebuilds the fan of the polygon
    /// of (ioMirrorFace, ioMirrorSide) so that it mirrors the fan of the polygon of (iFace,
    /// iSide), and moves the pair to the rebuilt fan. Nothing changes on a quad level, for
    /// sides that are fan diagonals, or for polygons of different corner counts.
    void RefanMirrorPolygon(unsigned iFace, unsigned iSide, unsigned &ioMirrorFace, unsigned &ioMirrorSide);
    /// The mirror partner of face iFace of the level with index iLevelIndex, from the base
    /// level's symmetry table by index arithmetic; outOffset is the base entry's corner offset
    /// and outMarked its side bit. All ones when the base table has no entry for the face.
    unsigned TangentMirrorFace(unsigned iLevelIndex, unsigned iFace, int &outOffset, bool &outMarked) const;
    /// Fills the level's tangent-mirror table from the base level's symmetry table when it is
    /// not filled yet. False, with a status message once per level, while no base table is set
    /// up.
    bool PrepareTangentMirror() override;
    /// Records in the operation the mirrored value of every vertex that receives one: sculpt
    /// layer offsets (with a source, into the target when given) or positions. iMode 0 copies
    /// from the marked side to the other, 1 from the unmarked side, 2 swaps both sides; iAxis
    /// 0 to 2 reflect offsets across the world X, Y or Z plane, 3 mirrors them in tangent space.
    void Mirror(Operations::VertexOperation &cOperation, kalvex::LayerMeshData *pSource, kalvex::LayerMeshData *pTarget,
                int iMode, int iAxis);

    // Unsubdivision (XSubdivisionLevelUnsubdivide.cpp).
    /// Rebuilds the coarser quad level from which this full, lowest and active quad level was
    /// subdivided, as the new active level 0 below it. False when the level cannot be
    /// unsubdivided: refused before any change, or with every change undone.
    bool Unsubdivide();

    /// The next coarser level as a concrete level, or null.
    XSubdivisionLevel *LevelBelow() const;
    /// The stored adjacency when it covers every side of the faces, read directly; null
    /// otherwise (derived, or missing).
    const uint32_t *StoredAdjacency() const;
    /// A level of triangles that carries its polygon list: its faces are n-sided polygons.
    bool IsPolygonLevel() const;

    // Members in their fixed order.
    kalvex::Store<unsigned int> m_aSymmetryTable{"geometry symmetry"}; ///< 1 per face, the mirror partner
    kalvex::Vector m_vSymmetryAxis{1.0f, 0.0f, 0.0f};  ///< the topological axis; (1, 0, 0)
    bool m_bAxisMessageShown = false;                  ///< the request for an axis was shown
    int32_t m_iVertexBound = 0;                        ///< an upper bound of the vertex count; 0 unknown
    int32_t m_iAppliedStrokeMark = 1;                  ///< strokes below it were applied to the level below
    kalvex::AttributePointer<kalvex::SubdivisionLevel> m_pPrevLevel{this, QString()}; ///< coarser level; unnamed, hidden
    kalvex::AttributePointer<kalvex::SubdivisionLevel> m_pNextLevel{this, QString()}; ///< finer level; unnamed, hidden
    kalvex::Store<kalvex::Vector> m_aCCPositions{"subdiv ccpositions"}; ///< 1 per vertex once computed
    kalvex::Store<kalvex::TC> m_aCalculatedTCs{"calculated tcs"};
    QString m_sTempFilePrefix;                         ///< empty until the files are named
    bool m_bAbsolute = false;                          ///< positions absolute, not offsets from the CC positions
    bool m_bStrokeMarksPresent = false;                ///< the level below carries stroke identifiers
    int32_t m_iPendingVertexCount = 0;                 ///< the vertex count to reach after face mapping
    int32_t m_iAppliedDownCount = 0;                   ///< vertices the last carry-down changed here
    QString m_sVertexFileName;                         ///< the vertex file, as last named
    QString m_sVertexIndexFileName;                    ///< the vertex index file, as last named
    /// The owning geometry once found; bakes ask for it from worker threads.
    mutable std::atomic<kalvex::Geometry *> m_pGeometry{nullptr};
    kalvex::EventGate m_eLevelMemory{this, QStringLiteral("lm")}; ///< "lm": follows the kernel's memory clean-up

private:
    /// The set-up both constructors share after the fields.
    void SetUp();
    /// Makes, links and returns the next finer level, still without faces.
    XSubdivisionLevel *CreateNextLevel();
    /// The level's adjacency is derived from the quads below (none stored).
    bool DerivesAdjacency() const;
    /// Every face takes the visibility of its parent below.
    void InheritVisibility(const XSubdivisionLevel &cBelow);
    /// `UpdateTextureCoordinates`; bAllWaiting: the faces from iFirst on were just made and
    /// every corner of them waits for a coordinate, whatever its index reads.
    bool TransferTextureCoordinates(unsigned iFirst, bool bAllWaiting);
    /// The transfer from a polygon level below (the whole level).
    bool TransferTCsFromPolygons(const XSubdivisionLevel &cBelow);
    /// The level record at a nesting depth of old files' level chains.
    void SerializeRecord(kalvex::Stream &cStream, unsigned iDepth);
    void StreamLevelRecord(kalvex::Stream &cStream, unsigned iDepth);
    /// Moves the level to a prefix of its own next to one another level also names; returns it.
    QString UnsharedPrefix(const QString &sShared);
    /// Adds the texture-coordinate indices without the rebuild `AddFaceComponent` starts, with
    /// no values: the caller writes every corner's index before one is read. False when they
    /// cannot be allocated.
    bool AddTCIndices();
    /// After a shortage: logs it and leaves the level without texture coordinates. False.
    bool DropTextureCoordinates();
};
