#pragma once
// The sculpt brush: one brush class that serves fifteen tools. Selecting a tool sets the
// switches that pick the face kernel of a dab and the plane values that plane tools move
// towards; everything else (strokes, dabs, patches) is shared by all tools.

#include "AdjacentVertexEnumerator.h"
#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "BrushOperation.h"
#include "FaceEnumerator.h"
#include "HWVector.h"
#include "MeshUnlocker.h"
#include "Store.h"
#include "Vector.h"
#include "VertexEnumerator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace kalvex {

class AxisAlignedBoundingBox;
class Image;
class LayerMeshData;
class MeshChange;
class MeshRenderer;
class PatchMap;
class SubdivisionLevel;

/// A vertex whose normal the vertex pass recomputes, with a face that has it as a corner.
struct DirtyNormal
{
    unsigned m_iVertex;
    unsigned m_iFace;
};

/// The sculpt brush. The tool switches (`m_bSmooth`, `m_bPinch`, `m_bPlane`, ...) are valid
/// once a tool was selected with `SetActiveConfiguration`; the framework does that before
/// any stroke. While a stroke is applied (`m_bBusy`) the brush keeps its mesh locked.
/// The plain members are shared by all tools of one brush; the attributes that `operator=`
/// copies are kept per tool by the framework's configuration states.
/// Thread-safety: GUI thread only; the dab kernels read the brush from worker threads but
/// never write its members.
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

    /// Unlocks the bound level, announces its change and forgets it.
    void ReleaseMesh();
    /// The last open change record of the stroke, or null.
    MeshChange *CurrentChange() const;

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
    Vector *m_pGridPositions = nullptr;
    Vector *m_pGridDeltas = nullptr;
    char *m_pGridPositionsRaw = nullptr; ///< owned
    char *m_pGridDeltasRaw = nullptr;    ///< owned
    Store<DirtyNormal> m_aDirtyNormals;
    bool m_bBusy = false;

private:
    /// Resets the switches, plane values, strength scale and visibility of a tool change.
    void ResetTool();
    /// The settings every tool starts from on its first selection.
    void ApplyFirstUseDefaults();
    /// The switches, plane values and visibility of the tool, and on first use its defaults.
    void ApplyTool(unsigned iTool, bool bFirstUse);
};

} // namespace kalvex
