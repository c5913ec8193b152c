// The voxel sketching brush: strokes, dabs and the per-frame mesh rebuild.
#include "Cellsculpt.h"

#include "VoxelVolume.h"

#include "BrushConfiguration.h"
#include "Kernel.h"
#include "SurfacePoint.h"

namespace kalvex {

Cellsculpt::Cellsculpt() : m_eRender(this, QString())
{
    LoadTemplate(QString(), false);
    m_eRender.Connect(Kernel()->m_eDrawOverlays);
}

Cellsculpt::~Cellsculpt()
{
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

void Cellsculpt::Serialize(Stream &) {}

bool Cellsculpt::ExecuteAndInvert()
{
    return false;
}

void Cellsculpt::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
    // A volume whose geometry went with a closed scene is dropped: the stroke
    // starts a new one in the current scene.
    if (m_pVolume && !m_pVolume->GeometryNode())
        m_pVolume.reset();
    if (!m_pVolume)
        m_pVolume = VoxelVolume::CreateBoxVolume(Vector(0.0f, 0.0f, 0.0f), 11, 11, 11);
}

void Cellsculpt::EndStroke()
{
    BrushOperation::EndStroke();
}

void Cellsculpt::AddPatch(const SurfacePoint *pPoint, const Vector &, float, float, float, AxisAlignedBoundingBox &)
{
    if (!pPoint || !m_pVolume)
        return;
    // A size below 1 is radius 0, a sphere with no inside sample: the dab leaves
    // the volume as it is (a stamp of −distance would still lift the −1 samples
    // next to the point and move the surface there).
    const float fSize = BrushSize();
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
    if (int(CurrentModifier()) == s_iInvertModifier)
        m_pVolume->Subtract(*m_pStamp);
    else
        m_pVolume->Union(*m_pStamp);
    Kernel()->Redraw();
    Kernel()->Redraw();
}

void Cellsculpt::Flood(Mesh *, float, bool) {}

void Cellsculpt::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    BrushOperation::SetActiveConfiguration(pConfiguration);
    m_bRememberSize.SetValue(true, Attribute::tfSilent);
    SetBrushSize(2.0f);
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
