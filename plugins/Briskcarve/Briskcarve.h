#pragma once
// The sculpt brush: one brush class that serves fifteen tools. Selecting a tool sets the
// switches that pick the face kernel of a dab and the plane values that plane tools move
// towards; everything else (strokes, dabs, patches) is shared by all tools.

#include "AdjacentVertexEnumerator.h"
#include "AttributeFloatRange.h"
#include "DabSwitches.h"
#include "DabTarget.h"
#include "DabTeam.h"
#include "AttributeInstance.h"
#include "BrushOperation.h"
#include "FaceEnumerator.h"
#include "FreeCores.h"
#include "HWVector.h"
#include "MeshUnlocker.h"
#include "PatchWalkState.h"
#include "PlaneGather.h"
#include "Store.h"
#include "Vector.h"
#include "VertexEnumerator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kalvex {

class AxisAlignedBoundingBox;
class Image;
class LayerMeshData;
class MeshChange;
class MeshRenderer;
class PatchMap;
class PatchScratch;
class SubdivisionLevel;
class SurfacePoint;

/// A vertex whose normal the vertex pass recomputes, with the face through which the walk
/// reached it (the start of the ring walk that averages its face normals).
struct DirtyNormal
{
    unsigned m_iFace;
    unsigned m_iVertex;
};

/// The sculpt brush. The tool switches (`m_bSmooth`, `m_bPinch`, `m_bPlane`, ...) are valid
/// once a tool was selected with `SetActiveConfiguration`; the framework does that before
/// any stroke. While a stroke is applied (`m_bBusy`) the brush keeps its mesh locked.
/// The plain members are shared by all tools of one brush; the attributes that `operator=`
/// copies are kept per tool by the framework's configuration states.
/// Thread-safety: GUI thread only. During a dab on a quad level the patch steps run on worker
/// threads (`WalkPatches`): they read the brush, write only the vertices, change records and
/// dab identifiers of their own patches (sized before they start) and their own scratch. So
/// does the plane gathering (`PreparePlaneGather`), which reads the level and writes only the
/// sums and shares of its own patches.
class Briskcarve : public BrushOperation,
                   public FaceEnumerator,
                   public AdjacentVertexEnumerator,
                   public VertexEnumerator,
                   public MeshUnlocker
{
    Q_DECLARE_TR_FUNCTIONS(Briskcarve)
    KALVEX_DECLARE_CLASS(Briskcarve)

public:
    /// The tool identifiers, the configurations' `ID`s.
    enum Tool : unsigned
    {
        toolSculpt = 0,
        toolSmear = 1,
        toolPinch = 2,
        toolSmooth = 3,
        toolAmplify = 4,
        toolFlatten = 5,
        toolScrape = 6,
        toolFill = 7,
        toolWax = 8,
        toolBulge = 9,
        toolSpray = 10,
        toolRepeat = 11,
        toolKnife = 12,
        toolFoamy = 13,
        toolImprint = 14,
        toolCount = 15
    };

    /// The text a command must carry to switch the fast redraw path off.
    static constexpr const char *s_pNoRenderCommand = "briskcarve_norender";
    /// The bounds of the signed move relative to the plane that mean "unlimited".
    static constexpr float s_fPlaneLimit = 100000000.0f;
    /// The dab's vectors live in a block of this many bytes, at its first 16-byte boundary.
    static constexpr unsigned s_iDabBlockSize = 255;
    static constexpr unsigned s_iDabVectorCount = 15;

    Briskcarve();
    ~Briskcarve() override;
    Briskcarve(const Briskcarve &) = delete;

    /// A value change of the command attribute to "briskcarve_norender" switches the
    /// preference "Render Brisk Carve" off; every event then goes to the base.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The base part, `builduprate`, `bilinearsample`, and from class version 1 on
    /// `affectalllayers`, `globalplane` and `updateplane`.
    void Serialize(Stream &cStream) override;

    enum StampSizingMode StampSizingMode() override;
    float BuildUpRate() const override;
    bool PatchesAtRelease() const override;
    bool PressureControlsBrushSize() const override;
    /// Runs one patch over the whole mesh (every face counts as under the brush), weighted by
    /// how much each vertex faces the active camera when bFacing is set and there is one.
    /// A mesh without faces is left alone.
    void Flood(Mesh *pMesh, float fStrength, bool bFacing) override;
    using BrushOperation::SetActiveConfiguration;
    /// Selects the tool whose identifier the configuration carries.
    void SetActiveConfiguration(BrushConfiguration *pConfiguration) override;
    /// The base part, then `builduprate` (value and range), `bilinearsample`,
    /// `affectalllayers`, `globalplane` and `updateplane`, silently.
    BrushOperation &operator=(const BrushOperation &cOther) override;
    Briskcarve &operator=(const Briskcarve &cOther);
    bool CanLockLayer() const override { return true; }

    /// Lets the mesh go unless a stroke is being applied.
    bool Unlock(Mesh *pMesh) override;

    /// \name Stroke
    /// @{
    /// Binds nothing for a trigger other than 0; otherwise resets the planes, takes the signs
    /// from the modifier, the falloff table and the stamp, and binds the mesh.
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    /// One dab at the hit point: binds the hit mesh when the stroke moved onto it, sets up
    /// centre, radius, strength, plane and stamp frame in the mesh's space, walks the mesh
    /// under the brush and widens the box by what it touched.
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fRadius, float fWeight, float fStrength,
                  AxisAlignedBoundingBox &cBox) override;
    /// Finishes every change record of the stroke as one undo step and releases the mesh.
    void EndStroke() override;
    /// Releases the bound mesh and binds the given one; unbound when the mesh refuses the
    /// lock; throws "Invalid mesh specified" for a mesh that is no subdivision level.
    void SetMesh(Mesh *pMesh);
    /// Reloads the stamp texels when the active mask's image, data, inversion, factor or name
    /// changed since they were cached.
    void RefreshStampCache();
    /// A mask whose name holds ".vdm" or "_vdm" (lower case only) is a displacement vector stamp.
    static bool IsVectorStampName(const QString &sName);
    /// Sets k, p, 4^k and the patch level for a dab of the radius on faces of the size.
    void SetPatchLevel(float fRadius, float fFaceSize);
    /// Whether the dab's strength is a distance: the tools that move vertices along a
    /// direction by the strength, and Wax, whose plane offset it sets (not during a flood,
    /// not with a displacement vector stamp, whose texels carry the distances). Such a
    /// strength is held to the dab's radius, so that one stroke never throws the surface
    /// farther than the brush reaches, on a mesh of any size.
    bool StrengthIsDistance() const;
    /// @}

    /// \name Direction and working plane
    /// @{
    /// Sets the working plane of the current mirror side; false when the dab has no
    /// direction yet and is to be skipped.
    bool ComputeDabPlane(const SurfacePoint &cHit);
    /// The averaged plane of the hit point into the current side, sampled along the patch
    /// grid or gathered over the vertices under the brush, blended over the stroke.
    void ComputeAveragedPlane(const SurfacePoint &cHit);
    /// Adds the vertex to the plane sums once per gathering if it lies within the radius.
    bool AccumulatePlaneVertex(unsigned iVertex);
    /// Adds to the plane sums the patch's share: its inner vertices within the radius and
    /// those of its border vertices within the radius not added yet; true if any was added.
    /// Reads what `PreparePlaneGather` left.
    bool AccumulatePlanePatch(unsigned iPatch);
    /// Lists the patches that the gathering walk from the start patch can reach and, on the
    /// worker threads, their inner sums and border shares (PlaneGather.cpp).
    void PreparePlaneGather(unsigned iStartPatch);
    /// The vertex's position before the stroke as the gathering measures it (under the
    /// non-uniform scale when there is one) and its distance from the centre; true within
    /// the radius.
    bool PlaneDistance(unsigned iVertex, const MeshChange *pChange, Vector &outPosition, float &outDistance) const;
    /// The vertex's weighted share of the plane sums under the two "Flatten" preferences;
    /// false (and nothing written) outside the radius.
    bool PlaneShareOf(unsigned iVertex, const MeshChange *pChange, PlaneShare &outShare) const;
    /// Adds the share (or a sum of shares) to the plane sums.
    void AddPlaneShare(const PlaneShare &cShare);
    /// @}

    /// \name The dab step
    /// @{
    /// The dab step for one vertex with its face value and grid cell, the ten switches in
    /// bit order and keep-grid, on the brush's own grids and box.
    bool FaceKernelRuntime(unsigned iVertex, unsigned iFace, int iCell, bool bStamp, bool bFlood, bool bOwnNormal,
                           bool bFrozen, bool bLayer, bool bSmooth, bool bTiled, bool bPinch, bool bNotices,
                           bool bWorldSpace, bool bKeepGrid);
    /// The dab step of one vertex under the switches; defined in DabStep.h, which every user
    /// of a new switch type includes.
    template <class Switches>
    bool DabStep(const Switches &cSwitches, DabTarget &cTarget, unsigned iVertex, unsigned iFace, int iCell);
    /// The target that writes the brush's own grids, dab record entries 2 and 3, and tells
    /// the renderers at once.
    DabTarget OwnDabTarget();
    /// The vertex's current offset in the active sculpt layer, through its change entry
    /// (made with the layer index when missing); zero without a layer record.
    Vector LayerDelta(unsigned iVertex, unsigned iFace);
    /// The dab that last visited the vertex of the current change record with this index,
    /// grown with the records. Kept beside the records because the vertex's stroke word
    /// holds its record index while the change is open.
    uint32_t &DabIDOf(unsigned iRecord)
    {
        // Asked for at every vertex of a dab: the common case stays inline.
        if (iRecord < m_aDabIDs.size())
            return m_aDabIDs[iRecord];
        return GrowDabIDs(iRecord);
    }
    /// Grows the dab identifiers to hold iRecord (to at least twice their size) and returns its.
    uint32_t &GrowDabIDs(unsigned iRecord);
    /// The ten switches of the vertex path, from the brush's state.
    RuntimeDabSwitches VertexPathSwitches() const;
    /// @}

    /// \name The vertex path and normals
    /// @{
    /// The vertex step: gathers while the plane is gathered, else lists the vertex for the
    /// normal pass and runs the dab step on it. A vertex the dab visited before answers
    /// whether it lies under the brush, so that the walk spreads through its faces.
    bool Tester(Mesh *pMesh, unsigned iVertex, unsigned iFace) override;
    /// Whether a vertex whose stroke-original position is given lies under the dab (always
    /// in a flood).
    bool IsUnderBrush(const Vector &cOriginal) const;
    /// The mean of the vertex's neighbour value (position, or layer offset when smoothing a
    /// layer) and those of its neighbours.
    Vector NeighbourAverage(unsigned iVertex, unsigned iFace);
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;
    /// Recomputes the normal of every listed vertex from its faces and empties the list.
    void RecalculateDirtyNormals();
    /// Stores the unit normal as the vertex's 16-bit normal (× 32740); a normal that is not
    /// finite is not stored and the vertex keeps its previous one.
    void StoreNormal(unsigned iVertex, const HWVector &cNormal);
    /// @}

    /// Unlocks the bound level, announces its change and forgets it.
    void ReleaseMesh();
    /// The last open change record of the stroke, or null.
    MeshChange *CurrentChange() const
    {
        const unsigned n = m_aChanges.ItemCount();
        return n ? m_aChanges[n - 1] : nullptr;
    }

    /// \name Tool switches and plane values
    /// @{
    void SetSmear(bool b) { m_bSmear = b; }
    void SetPinch(bool b) { m_bPinch = b; }
    void SetSmooth(bool b) { m_bSmooth = b; }
    void SetPlane(bool b) { m_bPlane = b; }
    void SetBulge(bool b) { m_bBulge = b; }
    void SetWax(bool b) { m_bWax = b; }
    void SetGridPlane(bool b) { m_bGridPlane = b; }
    void SetPlaneFactor(float f) { m_fPlaneFactor = f; }
    void SetPlaneOffsetFactor(float f) { m_fPlaneOffsetFactor = f; }
    void SetPlaneLimitHigh(float f) { m_fPlaneLimitHigh = f; }
    void SetPlaneLimitLow(float f) { m_fPlaneLimitLow = f; }
    void SetFalloffScale(float f) { m_fFalloffScale = f; }
    void SetBuildUpRate(float f) { m_fBuildUpRate = f; }
    /// Stores r, r² and 1/r; returns r².
    float SetRadius(float r);
    /// @}

    /// \name Attributes, in the order they are made
    /// @{
    AttributeInstance<bool> m_bBilinearSample; ///< "bilinearsample"
    AttributeInstance<bool> m_bGlobalPlane;    ///< "globalplane"
    AttributeInstance<bool> m_bUpdatePlane;    ///< "updateplane"
    AttributeInstance<bool> m_bAffectAllLayers; ///< "affectalllayers"
    /// @}

    bool m_bSmooth = false;
    bool m_bNonUniformScale = false;
    bool m_bPinch = false;
    bool m_bFastRender = true;
    /// Follows the kernel's "nextcommand"; hidden, no name.
    AttributeInstance<QString> m_sCommand;
    bool m_bFrozenVertices = false;
    bool m_bActiveLayer = false;
    bool m_bPlane = false;
    bool m_bOwnNormal = false;
    bool m_bBulge = false;
    bool m_bSmear = false;
    bool m_bWax = false;
    AttributeInstance<bool> m_bDrawFromCenter; ///< "drawfromcenter", shared by all tools
    float m_fPlaneLimitLow = -s_fPlaneLimit;
    float m_fPlaneLimitHigh = s_fPlaneLimit;
    float m_fPlaneOffsetFactor = 0.0f; ///< plane offset in brush radii
    float m_fPlaneFactor = 1.0f;       ///< −1 moves away from the plane
    float m_fPlaneOffsetSign = 1.0f;
    int m_iPlaneDabCount = 0;
    /// The largest team the current stroke has started (`StrokeTeam`).
    int m_iStrokeTeam = 1;
    /// The cores other processes left idle at the stroke's start, looked at again by the dabs
    /// (`FreeCores::Poll`; 0: not known or not followed); the dab's passes use no more threads
    /// than that (`DabThreads`).
    int m_iFreeCoresCap = 0;
    FreeCores m_cFreeCores;
    /// Whether strokes follow the free cores; tests that compare thread counts switch it off.
    static bool s_bTeamsFollowFreeCores;
    /// Whether the patch list passes over patches by their boxes before the stroke
    /// (`PatchStartBoxes`); a test switches it off to compare the lists.
    static bool s_bPatchStartBoxes;
    float m_fPlaneOffset = 0.0f;
    bool m_bGridPlane = true;
    AttributeFloatRange m_fBuildUpRate; ///< "builduprate", 0 to 1
    bool m_bPlaneGather = false;
    bool m_bFlooding = false;
    bool m_bFloodFacing = false;
    Vector m_vFloodDirection;      ///< towards the camera, in the mesh's local space
    bool m_bCoarseWarningShown = false;
    Vector m_vAdjacentSum;
    int m_iAdjacentCount = 0;
    Vector m_vPlanePositionSum;
    Vector m_vPlaneNormalSum;
    float m_fPlaneWeightSum = 0.0f;
    int m_iGridLevel = 0;
    int m_iPatchLevel = 0;
    int m_iPatchFaceCount = 0;
    SubdivisionLevel *m_pLevel = nullptr; ///< locked by the brush while bound
    SubdivisionLevel *m_pPatchMapLevel = nullptr;
    SubdivisionLevel *m_pPatchLevel = nullptr;
    LayerMeshData *m_pLayerData = nullptr;
    int m_iDabID = 0;
    Store<MeshRenderer *> m_aRenderers{"brisk carve renderers"};
    PatchMap *m_pPatchMap = nullptr;
    Vector m_vCenter;
    float m_fStrengthSign = 1.0f;
    float m_fFalloffScale = 1.0f; ///< falloff table entries minus one
    float m_fRadius = 1.0f;       ///< the three radius members are always set together
    float m_fRadiusSquared = 1.0f;
    float m_fInverseRadius = 1.0f;
    float m_fStrength = 0.0f;
    float m_fDabWeight = 0.0f;
    AxisAlignedBoundingBox *m_pBox = nullptr;
    HWVector *m_pDab = nullptr;    ///< 15 vectors inside m_pDabRaw, 16-byte aligned
    float m_fPlaneD = 0.0f;
    char *m_pDabRaw = nullptr;     ///< owned, s_iDabBlockSize bytes
    int m_iMirrorSide = 0;
    float m_fPlaneDistance[2] = {0.0f, 0.0f};
    Vector m_vPlaneNormal[2];
    Vector m_vPlanePoint[2];
    const float *m_pFalloffTable = nullptr;
    bool m_bStamp = false;
    Image *m_pStampImage = nullptr;
    const void *m_pStampImageData = nullptr;
    int m_iStampWidth = 0;
    int m_iStampHeight = 0;
    float *m_pStampData = nullptr; ///< owned
    bool m_bStampInverted = false;
    float m_fStampFactor = 0.0f;
    QString m_sStampName;
    bool m_bStampTiled = false;
    bool m_bStampBuildUp = false;
    bool m_bVectorStamp = false;
    float m_vVectorStampScale[3] = {0.0f, 0.0f, 0.0f};
    Store<MeshChange *> m_aChanges;
    int m_iGridStride = 0;
    HWVector *m_pGridPositions = nullptr;
    HWVector *m_pGridDeltas = nullptr;
    char *m_pGridPositionsRaw = nullptr; ///< owned
    char *m_pGridDeltasRaw = nullptr;    ///< owned
    Store<DirtyNormal> m_aDirtyNormals;
    bool m_bBusy = false;

    /// \name Dab state beside the listed members
    /// @{
    /// Per record index of the current change: the dab that last visited the vertex.
    std::vector<uint32_t> m_aDabIDs;
    static constexpr uint32_t s_iNoDab = 0xFFFFFFFFu;
    /// The facing-angle falloff of the dab: on, the camera in the mesh's local space, the
    /// start angle and the range in degrees.
    bool m_bFacingFalloff = false;
    Vector m_vFacingCamera;
    float m_fFacingStart = 0.0f;
    float m_fFacingRange = 0.0f;
    /// False while the stamp in use has no texels: its dabs move nothing.
    bool m_bStampUsable = false;
    /// The two "Flatten" preferences, read once per gathering.
    bool m_bGatherVertexWeights = false;
    bool m_bGatherOriginalData = false;
    /// The patches and shares of the gathering on a quad level, kept from dab to dab.
    PlaneGatherState m_cPlaneGather;
    /// @}

    /// \name Patch processing
    /// A face kernel runs the dab step over every vertex of one patch with the ten switches
    /// of its index fixed at compile time; entry i of the table is kernel i.
    /// @{
    using FaceKernelEntry = bool (Briskcarve::*)(unsigned iFace, DabTarget &cTarget);
    static constexpr unsigned s_iFaceKernelCount = 1024;
    static FaceKernelEntry s_aFaceKernels[s_iFaceKernelCount];
    /// Null in the product; a test sets it to see which kernel each patch calls.
    static void (*s_pFaceKernelProbe)(unsigned iIndex);
    /// Null in the product; a test sets it to run its own pass instead of the patch walk.
    static void (*s_pPatchWalkOverride)(Briskcarve &cBrush, unsigned iStartPatch);

    template <unsigned I>
    bool FaceKernel(unsigned iFace, DabTarget &cTarget);
    /// The patch loop of the kernels, for either switch type (DabSwitches.h).
    template <class Switches>
    bool PatchLoop(const Switches &cSwitches, unsigned iFace, DabTarget &cTarget);

    /// The patch step for patch iFace of the patch level (or, while the plane is gathered,
    /// the patch's share of the plane sums); true lets the walk spread from the patch.
    bool Tester(Mesh *pMesh, unsigned iFace) override;
    /// The kernel index that the brush's state selects.
    unsigned FaceKernelIndex() const;
    /// Grids, kernel, grid refresh and normals of one patch; the box and notices it owes
    /// stay in the scratch until `ApplyPatchOutputs`.
    bool ProcessPatch(unsigned iFace, unsigned iIndex, PatchScratch &cScratch);
    /// Fills the grids for the patch: the inner cells (Smooth only) and the ring, through the
    /// patch's four adjacency entries when given (else the patch level's); of the ring only
    /// the sides whose bit (1 << side) iSideMask sets.
    void GatherPatchGrid(unsigned iFace, PatchScratch &cScratch, const uint32_t *pSides = nullptr,
                         unsigned iSideMask = 0xFu);
    /// Makes the five-point average at each patch corner the corner's true neighbour average.
    void CorrectPatchCorners(unsigned iFace, PatchScratch &cScratch);
    void RestorePatchCorners(PatchScratch &cScratch);
    /// The normals of the patch's vertices from central differences on the positions grid;
    /// with pStored (one entry per patch vertex, row-major) only where its entry is nonzero.
    void PatchNormals(unsigned iFace, PatchScratch &cScratch, const uint8_t *pStored = nullptr);
    /// The per-patch renderer notices of an affected patch, into the scratch.
    void PatchRendererNotices(unsigned iFace, PatchScratch &cScratch);
    /// The most notices one patch owes: its own first face and one per patch-map entry.
    static constexpr unsigned s_iPatchNoticeRoom = 11;
    /// The per-patch renderer notices of an affected patch, in their order; returns how many
    /// of outNotices (room for s_iPatchNoticeRoom) it filled.
    unsigned PatchNotices(unsigned iFace, DirtyNormal *outNotices) const;
    /// The faces of those notices, in their order (room for s_iPatchNoticeRoom).
    unsigned PatchNoticeFaces(unsigned iFace, unsigned *outFaces) const;
    /// Widens the dab's box by the patch's, tells the renderers what the patch owes and
    /// forgets the scratch's notices.
    void ApplyPatchOutputs(PatchScratch &cScratch);
    /// Tells every renderer of the iCount notices from iFirst on, in their order.
    void NotifyRenderers(const Store<DirtyNormal> &aNotices, uint32_t iFirst, uint32_t iCount);
    /// `NeighbourAverage` with the running sum in the scratch, for worker threads.
    Vector NeighbourAverage(unsigned iVertex, unsigned iFace, PatchScratch &cScratch);
    /// Smoothing reads positions (not layer offsets).
    bool SmoothReadsPositions() const { return m_bAffectAllLayers.Value() || !m_pLayerData; }
    /// Dabs over fewer listed patch vertices than this run on the calling thread: starting a
    /// team costs more than they save.
    static constexpr size_t s_iParallelPatchVertices = 1024;
    /// Listed patch vertices that earn one more thread in a dab's team.
    static constexpr size_t s_iVerticesPerThread = 4096;
    /// The team for a pass over a dab's iVertices listed patch vertices split into iTasks
    /// parts: one thread below s_iParallelPatchVertices, else one per s_iVerticesPerThread,
    /// at most iThreads and iTasks. Each thread woken costs a wake-up and a share of the
    /// barriers, which a small dab does not earn back.
    /// The threads a pass of a dab may use: the run time's count, at most one fewer than the
    /// free cores that the dab found (at least one).
    static int DabThreads(int iFreeCoresCap);
    static int TeamSize(size_t iVertices, int iThreads, size_t iTasks)
    {
        if (iVertices < s_iParallelPatchVertices)
            return 1;
        const size_t iEarned = std::max<size_t>(1, iVertices / s_iVerticesPerThread);
        return int(std::min({size_t(std::max(1, iThreads)), iTasks, iEarned}));
    }
    /// The team a pass of the current stroke starts when `TeamSize` gives it iEarned threads:
    /// one thread for one, else at least the largest team the stroke has started so far, at
    /// most iThreads. The teams of a stroke only grow: waking a few threads that find no work
    /// costs less than a dab that waits for a thread asleep, and the team the stroke has
    /// reached is the one the next dab wakes while it lists its patches.
    int StrokeTeam(int iEarned, int iThreads)
    {
        if (iEarned <= 1)
            return 1;
        m_iStrokeTeam = std::min(std::max(iEarned, m_iStrokeTeam), std::max(1, iThreads));
        return m_iStrokeTeam;
    }
    /// The patches of one dab on a quad level from the patch that holds the hit face, on
    /// the worker threads; the result does not depend on their number.
    void WalkPatches(unsigned iStartPatch);
    /// Lists the patches of the dab from the start patch, in the order met (`m_cWalk.m_aList`),
    /// with bKeepSides their four adjacency entries (`m_aSides`); the tests of the patches at
    /// the dab's edge on up to iTeam threads of `m_cTeam`.
    void ListPatches(unsigned iStartPatch, bool bKeepSides, int iTeam);
    /// Makes the change records of the listed patches' vertices that have none, in list order,
    /// and flags each vertex of the patches it takes (`m_cWalk.m_aVertices`, `m_aFlags`): with
    /// bEveryPatch every listed patch, else only those without a record at every vertex
    /// (`m_cWalk.m_aUnrecorded`); on up to iThreads threads, with the same records for any
    /// number.
    void RecordListedPatches(int iThreads, bool bEveryPatch);
    /// The listed patches of a dab whose step reads no vertex but its own, in two passes on
    /// the worker threads: each vertex moved by the first listed patch that holds it, then
    /// each normal stored by the last one from the moved positions; boxes and notices after,
    /// in list order.
    void WalkOwnedPatches(unsigned iIndex, int iThreads);
    /// The scratch of a worker thread of the dab being applied.
    PatchScratch &ThreadScratch(int iThread) { return *m_aScratch[size_t(iThread)]; }
    /// One scratch per worker thread, kept from dab to dab.
    std::vector<std::unique_ptr<PatchScratch>> m_aScratch;
    /// The threads of the dabs' passes.
    DabTeam m_cTeam;
    /// The walk's marks on the patch level and its lists, kept from dab to dab.
    PatchWalkState m_cWalk;
    /// Every patch goes through the dab step's run-time form instead of the table (a
    /// reference for tests and measurements).
    bool m_bRuntimeKernels = false;
    /// The preference "Render Brisk Carve", read once per dab.
    bool m_bRenderPatches = false;
    /// @}

private:
    /// Resets the switches, plane values, strength scale and visibility of a tool change.
    void ResetTool();
    /// The settings every tool starts from on its first selection.
    void ApplyFirstUseDefaults();
    /// The switches, plane values and visibility of the tool, and on first use its defaults.
    void ApplyTool(unsigned iTool, bool bFirstUse);
};

} // namespace kalvex
