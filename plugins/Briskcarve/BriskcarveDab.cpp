// One dab: set up centre, radius, strength, plane and stamp frame in the mesh's space, walk
// the mesh under the brush, and hand the touched box back.
#include "Briskcarve.h"
#include "DabMath.h"
#include "PatchLevel.h"
#include "SculptingPreferences.h"

#include "AxisAlignedBoundingBox.h"
#include "Camera.h"
#include "CheckableFloatArray.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Timer.h"
#include "Transformation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kalvex {

namespace {

/// The distance between the first and third corner of the face: a quad's diagonal.
float FaceSize(const Mesh &cMesh, unsigned iFace)
{
    if (iFace >= cMesh.FaceCount())
        return 0.0f;
    const bool bQuad = cMesh.Type() == Topology::typeQuad;
    const unsigned a = bQuad ? cMesh.QuadIndex(iFace, 0) : cMesh.TriangleIndex(iFace, 0);
    const unsigned b = bQuad ? cMesh.QuadIndex(iFace, 2) : cMesh.TriangleIndex(iFace, 2);
    return (cMesh.VertexPosition(a) - cMesh.VertexPosition(b)).Length();
}

/// (2^k + 3)² grid cells at a 16-byte boundary inside a raw block the brush owns.
HWVector *AllocateGrid(char *&outRaw, int iStride)
{
    const size_t iCells = size_t(iStride) * size_t(iStride);
    outRaw = new char[iCells * sizeof(HWVector) + 15];
    const uintptr_t iAligned = (reinterpret_cast<uintptr_t>(outRaw) + 15) & ~uintptr_t(15);
    return reinterpret_cast<HWVector *>(outRaw + (iAligned - reinterpret_cast<uintptr_t>(outRaw)));
}

/// Frees the dab's grids however the dab ends.
struct GridRelease
{
    explicit GridRelease(Briskcarve &cBrush) : m_cBrush(cBrush) {}
    ~GridRelease()
    {
        delete[] m_cBrush.m_pGridPositionsRaw;
        delete[] m_cBrush.m_pGridDeltasRaw;
        m_cBrush.m_pGridPositionsRaw = m_cBrush.m_pGridDeltasRaw = nullptr;
        m_cBrush.m_pGridPositions = m_cBrush.m_pGridDeltas = nullptr;
    }
    GridRelease(const GridRelease &) = delete;
    GridRelease &operator=(const GridRelease &) = delete;
    Briskcarve &m_cBrush;
};

} // namespace

void Briskcarve::SetPatchLevel(float fRadius, float fFaceSize)
{
    Geometry *pGeometry = m_pLevel->Geometry();
    SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
    const bool bLowestIsQuads = !pLowest || pLowest->Type() == Topology::typeQuad;
    const PatchLevel cLevel = ChoosePatchLevel(int(m_pLevel->Index()), SculptingPreferences::LevelFactor(), fRadius,
                                               fFaceSize, bLowestIsQuads);
    m_iGridLevel = cLevel.m_iGridLevel;
    m_iPatchLevel = cLevel.m_iPatchLevel;
    m_iPatchFaceCount = 1 << (2 * m_iGridLevel);
    m_pPatchLevel = pGeometry ? pGeometry->Level(unsigned(m_iPatchLevel)) : m_pLevel;
    if (!m_pPatchLevel)
        m_pPatchLevel = m_pLevel;
}

bool Briskcarve::StrengthIsDistance() const
{
    return !m_bFlooding && !m_bSmooth && !m_bPinch && (!m_bPlane || m_bWax) && !(m_bStamp && m_bVectorStamp);
}

void Briskcarve::AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fRadius, float fWeight,
                          float fStrength, AxisAlignedBoundingBox &cBox)
{
    // The time of every dab, for the program's performance report.
    static int s_iTimerSlot = -1;
    Timer cTimer("Sculpt dab", s_iTimerSlot);
    if (!pPoint || !pPoint->Mesh())
        return;

    // 1. Mirror side.
    const StrokeSample &cSample = CurrentSample();
    m_iMirrorSide = cSample.m_pSurfacePoint == pPoint && cSample.m_bMirrored ? 1 : 0;
    if (m_iMirrorSide == 0)
        ++m_iPlaneDabCount;

    // 2. The stroke moved onto another mesh: bind it.
    Mesh *pHitMesh = pPoint->Mesh();
    if (pHitMesh != m_pLevel)
    {
        if (int(CurrentTriggerType()) != 0)
            return;
        m_bBusy = false;
        SetMesh(pHitMesh);
        m_bBusy = true;
        if (!m_pLevel)
            return;
    }
    // A dab without extent moves nothing (a flood has radius 0 and covers the mesh), and a
    // stamp without texels moves nothing, as the stroke's message said.
    if (!m_bFlooding && !(fRadius > 0.0f))
        return;
    if (m_bStamp && !m_bStampUsable)
        return;

    // 3. Face size.
    const unsigned iHitFace = pPoint->FaceIndex();
    const float h = FaceSize(*m_pLevel, iHitFace);

    // 4. Coarse-mesh warning, once per stroke, on an unsubdivided geometry.
    Geometry *pGeometry = m_pLevel->Geometry();
    if (!m_bCoarseWarningShown && fRadius > 0.0f && h / fRadius > 4.0f && pGeometry &&
        pGeometry->LowestLevel() == pGeometry->HighestLevel())
    {
        Kernel()->HUDMessageShow(
            tr("The mesh you are trying to sculpt is too coarse<br>\t\t\t\t\tfor the size of your brush.<p>\t\t\t\t\t"
               "Press <b>%%Subdivide faces%%</b> to subdivide the mesh into finer polygons.<p>\t\t\t\t\t"
               "Press <b>%%Toggle wireframe%%</b> to show/hide the wireframe."),
            Kernel::hmMessage);
        m_bCoarseWarningShown = true;
    }

    // 5. Patch level.
    SetPatchLevel(fRadius, h);

    // 6. Strength.
    float s = fStrength * m_fStrengthSign * BrushStrengthScale();
    if (m_bSmooth && s > 1.0f)
        s = 1.0f;
    m_fDabWeight = fWeight;

    // 7. Centre and radius in the mesh's space.
    Transformation *pTransformation = detail::GeometryTransformation(m_pLevel);
    m_vCenter = pTransformation ? pTransformation->TransformToLocal(cPosition, 1.0f) : cPosition;
    float fLocalRadius = fRadius;
    if (m_bNonUniformScale)
        m_pDab[0] = HWVector(cPosition);
    else
    {
        m_pDab[0] = HWVector(m_vCenter);
        if (pTransformation)
            fLocalRadius = pTransformation->TransformToLocal(Vector(fRadius, 0.0f, 0.0f), 0.0f).Length();
    }
    SetRadius(fLocalRadius);
    if (StrengthIsDistance())
        s = std::clamp(s, -fLocalRadius, fLocalRadius);
    m_fStrength = s;

    // 8. Plane offset; Wax moves by its own amount at a fixed strength.
    m_fPlaneOffset = m_fPlaneOffsetFactor * fLocalRadius;
    if (m_bWax)
    {
        m_fPlaneOffset = fWeight * s * 0.1f;
        m_fStrength = 100.0f;
        if (Kernel()->IsTestModeOn())
        {
            m_fPlaneLimitLow = SculptingPreferences::WaxFillsOnly() ? 0.0f : -s_fPlaneLimit;
            m_fPlaneLimitHigh = SculptingPreferences::WaxScrapesOnly() ? 0.0f : s_fPlaneLimit;
        }
    }

    // 9. The touched region starts at the hit point.
    m_pBox = &cBox;
    m_pDab[2] = HWVector(pPoint->LocalPosition());
    m_pDab[3] = m_pDab[2];

    // The load may change during a stroke: this dab's teams (the plane's gather and the walk)
    // use no more threads than the cores free now.
    if (s_bTeamsFollowFreeCores)
        m_iFreeCoresCap = m_cFreeCores.Poll();

    // 10. Direction and working plane.
    if (!ComputeDabPlane(*pPoint))
        return;

    // 11.
    m_iDabID = int(m_pLevel->CollectionID());

    // The facing-angle falloff looks from the active camera, in the mesh's space.
    m_bFacingFalloff = false;
    if (UsesFalloffBasedOnFacingAngle())
    {
        Scene *pScene = Kernel()->Scene();
        Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
        Transformation *pCameraTransformation = pCamera ? pCamera->Transformation() : nullptr;
        if (pCameraTransformation)
        {
            const Vector cCamera = pCameraTransformation->TransformToWorld(Vector(0.0f, 0.0f, 0.0f), 1.0f);
            m_vFacingCamera = pTransformation ? pTransformation->TransformToLocal(cCamera, 1.0f) : cCamera;
            const CheckableFloatArray cAngles = m_cFalloffBasedOnFacingAngle.Value();
            m_fFacingStart = cAngles.Value(0);
            m_fFacingRange = cAngles.Value(1);
            m_bFacingFalloff = true;
        }
    }

    // 12. Stamp frame.
    if (m_bStamp)
    {
        const Matrix cMask = MaskMatrix(mtActive);
        for (int r = 0; r < 4; ++r)
            m_pDab[7 + r] = HWVector(cMask(r, 0), cMask(r, 1), cMask(r, 2), cMask(r, 3));
        const float J = cMask.ProjectedTransform(cPosition, 1.0f).z;
        Matrix cInverse = cMask;
        cInverse.Invert();
        const float W = float(m_iStampWidth);
        const float H = float(m_iStampHeight);
        const Vector P00 = cInverse.ProjectedTransform(Vector(0.0f, 0.0f, J), 1.0f);
        const Vector cU = cInverse.ProjectedTransform(Vector(W, 0.0f, J), 1.0f) - P00;
        const Vector cV = cInverse.ProjectedTransform(Vector(0.0f, H, J), 1.0f) - P00;
        m_pDab[5] = HWVector(cU);
        m_pDab[6] = HWVector(cV);
        m_vVectorStampScale[0] = cU.Length() / 100.0f;
        m_vVectorStampScale[1] = cV.Length() / 100.0f;
        m_vVectorStampScale[2] = std::sqrt(m_vVectorStampScale[0] * m_vVectorStampScale[1]);
    }

    // 13. Grids, freed however the dab ends.
    GridRelease cGrids(*this);
    m_iGridStride = (1 << m_iGridLevel) + 3;
    m_pGridPositions = AllocateGrid(m_pGridPositionsRaw, m_iGridStride);
    if (m_bSmooth && !m_bAffectAllLayers.Value())
        m_pGridDeltas = AllocateGrid(m_pGridDeltasRaw, m_iGridStride);

    // 14. The plane of the dab's side.
    m_fPlaneD = m_fPlaneDistance[m_iMirrorSide];
    m_pDab[1] = HWVector(m_vPlaneNormal[m_iMirrorSide]);

    // 15. Walk: patches on a quad level, vertices otherwise.
    if (m_pLevel->Type() == Topology::typeQuad)
    {
        WalkPatches(iHitFace / unsigned(m_iPatchFaceCount));
        m_pLevel->IncreaseCollectionID();
    }
    else
        m_pLevel->EnumerateVertices(iHitFace, this);

    // 16. Box.
    if (SculptingPreferences::RenderBriskCarve())
    {
        AxisAlignedBoundingBox cTouched{Vector(m_pDab[2]), Vector(m_pDab[3])};
        if (pTransformation)
            cTouched.Transform(pTransformation->LocalToWorldMatrix());
        cBox = cTouched;
    }
    if (!m_bFlooding)
    {
        const Vector cGrowth(2.0f * h, 2.0f * h, 2.0f * h);
        cBox.low -= cGrowth;
        cBox.high += cGrowth;
    }

    // 17. Normals of the vertex path.
    RecalculateDirtyNormals();
}

} // namespace kalvex
