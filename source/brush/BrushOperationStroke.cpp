// The stroke interface of the brush base: the shared sample, the previous patch positions
// and the direction of the current sample.
#include "BrushOperation.h"

#include "Camera.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "SurfacePoint.h"
#include "brush/Operations/BrushOperation.h"
#include "brush/Operations/StrokeRecord.h"
#include "objectmodel/InterfaceServices.h"

namespace kalvex {

namespace {

/// The previous patch position of each side, shared by all brushes.
Vector s_aPreviousPatchPosition[2];

// Folds each nonzero side into slot 1, which keeps the index inside the two-element array; sides 1
// and 2 would share a slot.
unsigned SideSlot(unsigned iSide)
{
    return iSide == 0 ? 0u : 1u;
}

} // namespace

// One sample serves the whole program and is handed out by reference. The operation fills it
// before calling MouseMove, and its m_pSurfacePoint is set just for that call, because it points
// to a local object of the caller.
BrushOperation::StrokeSample &BrushOperation::CurrentSample()
{
    static StrokeSample s_cSample;
    return s_cSample;
}

Vector BrushOperation::PreviousPatchPosition()
{
    return s_aPreviousPatchPosition[SideSlot(CurrentSample().m_iSide)];
}

// The previous positions are reset before the stroke-begin event fires, so whatever reacts to the
// event does not see positions left by the last stroke.
void BrushOperation::BeginStroke(Mesh *, Modifier eModifier, TriggerType eTrigger)
{
    m_eModifier = eModifier;
    m_eTriggerType = eTrigger;
    s_aPreviousPatchPosition[0] = Vector();
    s_aPreviousPatchPosition[1] = Vector();
    Kernel()->m_eStrokeBegin.Trigger();
}

void BrushOperation::EndStroke()
{
    Kernel()->m_eStrokeEnd.Trigger();
}

// The four pointer values are ignored: the patch comes from the shared sample, which must be
// filled first. The previous position is overwritten after AddPatch, so that AddPatch can still
// read the old one through PreviousPatchPosition. It is also updated when the sample has no mesh
// and no patch was added.
void BrushOperation::MouseMove(float, float, float, float, AxisAlignedBoundingBox &cDirty)
{
    const StrokeSample &cSample = CurrentSample();
    if (cSample.m_pSurfacePoint && cSample.m_pSurfacePoint->Mesh())
        AddPatch(cSample.m_pSurfacePoint, cSample.m_cPosition, cSample.m_fSize, cSample.m_fRawStrength,
                 cSample.m_fStrengthFactor, cDirty);
    s_aPreviousPatchPosition[SideSlot(cSample.m_iSide)] = cSample.m_cPosition;
}

// The base MouseMove ends here for a sample on a mesh, so a brush that keeps that MouseMove has to
// supply its own AddPatch.
void BrushOperation::AddPatch(const SurfacePoint *, const Vector &, float, float, float, AxisAlignedBoundingBox &)
{
    ThrowNotOverridden("kalvex::BrushOperation::AddPatch");
}

void BrushOperation::Flood(Mesh *, float, bool)
{
}

Vector BrushOperation::DirectionVector(unsigned iVertex) const
{
    const StrokeSample &cSample = CurrentSample();
    const Operations::BrushOperation *pOperation = cSample.m_pOperation;
    const Operations::StrokeRecord *pRecord = pOperation ? pOperation->m_pStrokeRecord : nullptr;
    // The operation's direction overrides the brush's own, which is used when no operation is set
    // in the sample.
    const int iMode = pOperation ? pOperation->m_iDirection : int(Direction());

    // (1 − t) × current dab + t × previous dab.
    auto Interpolated = [pRecord](Vector Operations::StrokeRecord::Dab::*pMember) {
        if (!pRecord)
            return Vector();
        // With t = 0.25 the result is three quarters of the current dab and one quarter of the
        // previous one. The blend is not normalized: two unit normals at right angles give a
        // length of about 0.71 at t = 0.5.
        const float t = pRecord->m_fT;
        return pRecord->m_cCurrent.*pMember * (1.0f - t) + pRecord->m_cPrevious.*pMember * t;
    };

    switch (iMode)
    {
    case dCenterNormal:
        return Interpolated(&Operations::StrokeRecord::Dab::m_cCenterNormal);
    case dAveragedNormal:
        return Interpolated(&Operations::StrokeRecord::Dab::m_cAveragedNormal);
    case dVertexNormal:
    {
        // ~0u means that no vertex is given; the centre normal then stands in for the vertex
        // normal.
        if (iVertex == ~0u)
            return Interpolated(&Operations::StrokeRecord::Dab::m_cCenterNormal);
        const Mesh *pMesh = cSample.m_pSurfacePoint ? cSample.m_pSurfacePoint->Mesh() : nullptr;
        if (!pMesh || iVertex >= pMesh->VertexCount())
            return Vector();
        const int16_t *pNormal = pMesh->VertexNormalArray(iVertex);
        // Vertex normals are stored as 16-bit integers with 32767 for 1.0, so a component of 16384
        // becomes about 0.5.
        const float fScale = 1.0f / 32767.0f;
        return Vector(float(pNormal[0]) * fScale, float(pNormal[1]) * fScale, float(pNormal[2]) * fScale);
    }
    case dForward:
        return Interpolated(&Operations::StrokeRecord::Dab::m_cForward);
    case dRight:
        return Interpolated(&Operations::StrokeRecord::Dab::m_cRight);
    case dX:
        return Vector(1.0f, 0.0f, 0.0f);
    case dY:
        return Vector(0.0f, 1.0f, 0.0f);
    case dZ:
        return Vector(0.0f, 0.0f, 1.0f);
    case dCamera:
    {
        const Scene *pScene = Kernel()->Scene();
        const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
        // The direction needs both a dab position and a camera; without either one the default
        // vector is returned.
        if (!pRecord || !pCamera)
            return Vector();
        return (pCamera->Position() - Interpolated(&Operations::StrokeRecord::Dab::m_cPosition)).Normalized();
    }
    default:
        return Vector();
    }
}

void BrushOperation::SetDirectionVector(const Vector &v) const
{
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    // r = v × (d × v): the part of the stamp's direction d perpendicular to v.
    const Vector d = cInterface.StampDirection();
    // Example: v = (0, 0, 1) and d = (1, 0, 1) give t = (0, -1, 0) and r = (1, 0, 0), which is d
    // without its part along v. A longer v scales r but does not turn it, so normalizing at the
    // end is enough.
    const Vector t = d & v;
    const Vector r = v & t;
    cInterface.TurnStamp(v.Normalized(), r.Normalized());
}

} // namespace kalvex
