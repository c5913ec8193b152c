// The voxel sketching brush: strokes, dabs and the per-frame mesh rebuild.
#include "Cellsculpt.h"

#include "VoxelVolume.h"

#include "BrushConfiguration.h"
#include "Kernel.h"
#include "Scene.h"
#include "Stream.h"
#include "SurfacePoint.h"
#include "scene/FittedToolSize.h"

namespace kalvex {

namespace {

/// The brush whose volume strokes change, for the brushes that undo re-creates.
Cellsculpt *s_pLiveBrush = nullptr;

} // namespace

Cellsculpt *Cellsculpt::LiveBrush()
{
    return s_pLiveBrush && s_pLiveBrush->m_pVolume && s_pLiveBrush->m_pVolume->GeometryNode() ? s_pLiveBrush
                                                                                               : nullptr;
}

Cellsculpt::Cellsculpt() : m_eRender(this, QString())
{
    LoadTemplate(QString(), false);
    m_eRender.Connect(Kernel()->m_eDrawOverlays);
}

Cellsculpt::~Cellsculpt()
{
    if (s_pLiveBrush == this)
        s_pLiveBrush = nullptr;
    if (m_pVolume)
        m_pVolume->RemoveFromScene();
    m_pVolume.reset();
    if (m_pStamp)
        m_pStamp->RemoveFromScene();
    m_pStamp.reset();
}

void Cellsculpt::OnEvent(const EventGate &cGate)
{
    if (&cGate == &m_eRender && m_pVolume)
        m_pVolume->BuildMeshIfDirty();
}

void Cellsculpt::Serialize(Stream &cStream)
{
    cStream == m_iUndoState;
    cStream == m_iMadeVolume;
    for (std::vector<float> *pSamples : {&m_aBefore, &m_aAfter})
    {
        uint32_t iCount = uint32_t(pSamples->size());
        cStream == iCount;
        if (!cStream.IsStoring())
        {
            // A count other than a volume's is no record of this brush: nothing to put back.
            pSamples->assign(iCount == VoxelVolume::s_iSampleCount ? iCount : 0u, 0.0f);
            if (iCount != VoxelVolume::s_iSampleCount)
                return;
            if (cStream.Read(pSamples->data(), uint64_t(iCount) * sizeof(float)) != uint64_t(iCount) * sizeof(float))
            {
                pSamples->clear();
                return;
            }
        }
        else if (iCount)
            cStream.Write(pSamples->data(), uint64_t(iCount) * sizeof(float));
    }
}

bool Cellsculpt::ExecuteAndInvert()
{
    if (m_iUndoState == 2)
    {
        m_iUndoState = 1;
        return true;
    }
    const bool bUndo = m_iUndoState == 1;
    Apply(bUndo);
    m_iUndoState = bUndo ? 0 : 1;
    return true;
}

void Cellsculpt::Apply(bool bUndo) const
{
    Cellsculpt *pBrush = LiveBrush();
    if (!pBrush)
        return;
    VoxelVolume &cVolume = *pBrush->m_pVolume;
    cVolume.SetSamples(bUndo ? m_aBefore : m_aAfter);
    if (m_iMadeVolume && bUndo)
    {
        // Before the stroke there was no volume: it leaves the scene with the stroke's stamp,
        // and the geometry active before the stroke is active again.
        Scene *pScene = Kernel()->Scene();
        const Geometry *pActive = pScene ? pScene->ActiveGeometry() : nullptr;
        const bool bVolumeActive = pActive && (pActive == cVolume.GeometryNode() ||
                                               (pBrush->m_pStamp && pActive == pBrush->m_pStamp->GeometryNode()));
        cVolume.RemoveFromScene();
        if (pBrush->m_pStamp)
            pBrush->m_pStamp->RemoveFromScene();
        pBrush->m_pStamp.reset();
        if (Geometry *pBefore = pBrush->m_cActiveBefore.m_pGeometry.Value(); pScene && bVolumeActive && pBefore)
            pScene->SetActiveGeometry(pBefore);
    }
    else if (m_iMadeVolume && !cVolume.IsInScene())
    {
        cVolume.AddToScene();
        cVolume.SetGridStep(pBrush->m_fGridStep);
    }
    Kernel()->Redraw();
}

void Cellsculpt::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
    // A volume whose geometry went with a closed scene, or left the scene with the
    // undo of the stroke that made it, is dropped: the stroke starts a new one in
    // the current scene.
    if (m_pVolume && !m_pVolume->IsInScene())
        m_pVolume.reset();
    m_iMadeVolume = m_pVolume ? 0 : 1;
    if (!m_pVolume)
    {
        const Scene *pScene = Kernel()->Scene();
        m_cActiveBefore.m_pGeometry.SetValue(pScene ? pScene->ActiveGeometry() : nullptr, 0);
        m_fGridStep = GridStep();
        m_pVolume = VoxelVolume::CreateBoxVolume(Vector(0.0f, 0.0f, 0.0f), 11, 11, 11);
        if (m_pVolume)
            m_pVolume->SetGridStep(m_fGridStep);
    }
    s_pLiveBrush = this;
    m_iUndoState = 2;
    m_aBefore = m_pVolume ? m_pVolume->Samples() : std::vector<float>();
}

void Cellsculpt::EndStroke()
{
    BrushOperation::EndStroke();
    if (!m_pVolume)
        return;
    m_aAfter = m_pVolume->Samples();
    if (m_iMadeVolume || m_aAfter != m_aBefore)
        Kernel()->DoOperation(this, false);
}

void Cellsculpt::AddPatch(const SurfacePoint *pPoint, const Vector &, float, float, float, AxisAlignedBoundingBox &)
{
    if (!pPoint || !m_pVolume)
        return;
    // A size below 1 is radius 0, a sphere with no inside sample: the dab leaves
    // the volume as it is (a stamp of −distance would still lift the −1 samples
    // next to the point and move the surface there).
    const float fSize = BrushSize() / m_fGridStep;
    if (!(fSize >= 1.0f))
        return;
    const unsigned iRadius = unsigned(fSize);
    const Vector p = pPoint->WorldPosition();
    if (m_pStamp)
        m_pStamp->RemoveFromScene();
    m_pStamp.reset();
    m_pStamp = VoxelVolume::CreateSphereVolume(p, iRadius);
    if (!m_pStamp)
        return;
    m_pStamp->SetGridStep(m_fGridStep);
    if (int(CurrentModifier()) == s_iInvertModifier)
        m_pVolume->Subtract(*m_pStamp);
    else
        m_pVolume->Union(*m_pStamp);
    Kernel()->Redraw();
    Kernel()->Redraw();
}

void Cellsculpt::Flood(Mesh *, float, bool) {}

float Cellsculpt::GridStep() const
{
    if (m_pVolume && m_pVolume->GeometryNode())
        return m_fGridStep;
    const Scene *pScene = Kernel()->Scene();
    const float fFitted = pScene && pScene->GeometryCount() > 0 ? detail::FittedToolSize(pScene->BoundingBox()) : 0.0f;
    return fFitted > 0.0f ? fFitted / s_fFirstSize : 1.0f;
}

void Cellsculpt::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    BrushOperation::SetActiveConfiguration(pConfiguration);
    m_bRememberSize.SetValue(true, Attribute::tfSilent);
    SetBrushSize(s_fFirstSize * GridStep());
    SetStrokeSmoothing(false, 0.0f);
}

void Cellsculpt::RegisterTools()
{
    if (!Kernel()->IsTestModeOn())
        return;
    BrushOperation::AddConfiguration(new BrushConfiguration(
        StaticClass(), 0, QStringLiteral("Pop/Push"), QCoreApplication::translate("Cellsculpt", "Pop/Push"),
        QStringLiteral("Sketching"), QStringLiteral("Sketching"), QString()));
}

} // namespace kalvex
