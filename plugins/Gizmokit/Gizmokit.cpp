// The move, rotate and scale tools: the manipulator's upkeep, the stroke and the undo record.
#include "Gizmokit.h"

#include "BrushConfiguration.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "Stream.h"
#include "TransformationManipulator.h"

#include <cstdint>

namespace kalvex {
namespace {

// Holds untranslated source texts; RegisterTools translates them when it runs.
struct GizmokitTool
{
    const char *m_pName;
    const char *m_pTitle;
    const char *m_pHelp;
};

// The index into this table becomes the configuration's ID and, through SetActiveConfiguration,
// the manipulator's mode. Reordering the rows would pair a tool's texts with another tool's
// handles.
const GizmokitTool s_aGizmokitTools[Gizmokit::toolCount] = {
    {QT_TRANSLATE_NOOP("Gizmokit", "Translate"), QT_TRANSLATE_NOOP("Gizmokit", "Translate (Move) Objects"),
     QT_TRANSLATE_NOOP("Gizmokit", "The Translate Tool displays translate handles on your model. Click and drag on the "
                                   "different handles to move the model in different directions.")},
    {QT_TRANSLATE_NOOP("Gizmokit", "Rotate"), QT_TRANSLATE_NOOP("Gizmokit", "Rotate Objects"),
     QT_TRANSLATE_NOOP("Gizmokit", "The Rotate Tool displays rotation rings on your model. Click and drag on the "
                                   "different rings to rotate the object in different directions.")},
    {QT_TRANSLATE_NOOP("Gizmokit", "Scale"), QT_TRANSLATE_NOOP("Gizmokit", "Scale (resize) Objects"),
     QT_TRANSLATE_NOOP("Gizmokit", "The Scale Tool displays scale handles on your model. Click and drag on the "
                                   "different handles to stretch or shrink the object in different directions. <p>To "
                                   "make the object larger or smaller in all dimensions at the same time, click and "
                                   "drag on the middle (white) handle.")},
};

const char *const s_pGizmokitHelpTemplate = "<div style=\"background-color:Black; color:White;\">%1</div><p>%2";

QString Translated(const char *pText)
{
    return QCoreApplication::translate("Gizmokit", pText);
}

// Serves both directions: the same == stores or loads a component according to the stream, so the
// order x, y, z holds for both.
void StreamVector(Stream &cStream, Vector &v)
{
    cStream == v.x;
    cStream == v.y;
    cStream == v.z;
}

} // namespace

Gizmokit::Gizmokit() : m_eRender(this, QString()), m_pTarget(nullptr, QString())
{
    m_pTarget.SetValue(nullptr, Attribute::tfSilent);
    LoadTemplate(QString(), false);
    // The overlay event is what reaches OnEvent and draws the handles; the connection starts out
    // hidden.
    m_eRender.Connect(Kernel()->m_eDrawOverlays);
    m_eRender.SetVisible(false);
    SetStrokeSmoothing(false, 0.0f);
}

Gizmokit::~Gizmokit()
{
    delete m_pManipulator;
}

void Gizmokit::RegisterTools()
{
    for (unsigned i = 0; i < toolCount; ++i)
    {
        const GizmokitTool &cTool = s_aGizmokitTools[i];
        const QString sHelp = QString::fromLatin1(s_pGizmokitHelpTemplate)
                                  .arg(Translated(cTool.m_pTitle), 0, QLatin1Char(' '))
                                  .arg(Translated(cTool.m_pHelp), 0, QLatin1Char(' '));
        // The name is passed twice, first as the fixed source text and then translated.
        BrushOperation::AddConfiguration(new BrushConfiguration(
            StaticClass(), i, QString::fromLatin1(cTool.m_pName), Translated(cTool.m_pName),
            QStringLiteral("Select/Move Tools"), Translated("Select/Move Tools"), sHelp));
    }
}

// Null when there is no scene, no active geometry or no transformation on it.
Transformation *Gizmokit::ActiveTransformation()
{
    Scene *pScene = Kernel()->Scene();
    Geometry *pGeometry = pScene ? pScene->ActiveGeometry() : nullptr;
    return pGeometry ? pGeometry->Transformation() : nullptr;
}

void Gizmokit::OnEvent(const EventGate &cGate)
{
    // Other gates are ignored, and before a configuration is set there is no manipulator to draw.
    if (&cGate != &m_eRender || !m_pManipulator)
        return;
    Scene *pScene = Kernel()->Scene();
    // The active object can change between two frames, so the handles are moved to it just before
    // drawing. With no active geometry they stay where they were.
    if (Geometry *pGeometry = pScene ? pScene->ActiveGeometry() : nullptr)
        if (Transformation *pActive = pGeometry->Transformation(); pActive != m_pManipulator->GetTransformation())
            m_pManipulator->SetTransformation(pActive);
    m_pManipulator->Draw(true);
}

void Gizmokit::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    BrushOperation::SetActiveConfiguration(pConfiguration);
    // No configuration counts as the translate tool.
    m_iMode = pConfiguration ? pConfiguration->ID() : toolTranslate;
    // The mode is given to the manipulator at construction, so a change of tool replaces the
    // object. The pointer is cleared at once, so nothing called before the new one exists can
    // reach the deleted one.
    delete m_pManipulator;
    m_pManipulator = nullptr;
    m_pTarget.SetValue(nullptr, Attribute::tfSilent);
    if (Transformation *pActive = ActiveTransformation())
        m_pTarget.SetValue(pActive, Attribute::tfSilent);
    m_pManipulator = new TransformationManipulator(m_pTarget.Value(), int(m_iMode), 0.0f, TransformationManipulator::hNone);
}

void Gizmokit::SetMirrorConfig(const MirrorConfiguration &)
{
}

// True while the cursor's hit is on one of the handles; without a manipulator there is nothing to
// pick.
bool Gizmokit::CustomPicker()
{
    return m_pManipulator && m_pManipulator->IsHandleHit();
}

Node *Gizmokit::AttributeHolderNode()
{
    return m_pTarget.Value();
}

void Gizmokit::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
    m_bFirstMove = true;
    // The stroke acts on, and its undo step restores, whatever the manipulator is attached
    // to; without one it records nothing.
    m_pTarget.SetValue(nullptr, Attribute::tfSilent);
    if (!m_pManipulator)
        return;
    // Repeats the check made in OnEvent, because the active object may have changed since the last
    // overlay was drawn.
    Scene *pScene = Kernel()->Scene();
    if (Geometry *pGeometry = pScene ? pScene->ActiveGeometry() : nullptr)
        if (Transformation *pActive = pGeometry->Transformation(); pActive != m_pManipulator->GetTransformation())
            m_pManipulator->SetTransformation(pActive);
    m_pTarget.SetValue(m_pManipulator->GetTransformation(), Attribute::tfSilent);
    if (const Transformation *T = m_pTarget.Value())
    {
        // These are the values from before the drag. They have to be taken before the first
        // MouseMove, since they are what an undo puts back.
        m_vSavedPosition = T->Position();
        m_vSavedScale = T->Scale();
        m_vSavedRotation = T->Rotation();
        m_vSavedPivot = T->Pivot();
    }
}

void Gizmokit::MouseMove(float fX, float fY, float, float, AxisAlignedBoundingBox &)
{
    // The last position still belongs to the previous stroke on the first move. If that ended at
    // 80 and this one starts at 20, the object would otherwise jump by -60.
    const float fDX = m_bFirstMove ? 0.0f : fX - m_fLastX;
    const float fDY = m_bFirstMove ? 0.0f : fY - m_fLastY;
    m_fLastX = fX;
    m_fLastY = fY;
    m_bFirstMove = false;
    if (m_pManipulator)
        m_pManipulator->Drag(fX, fY, fDX, fDY);
}

void Gizmokit::EndStroke()
{
    BrushOperation::EndStroke();
    // The drag is finished before the step is recorded.
    if (m_pManipulator)
        m_pManipulator->EndDrag();
    if (m_pTarget.Value())
    {
        // The drag has placed the object already: the step is stored, not executed.
        m_bApply = false;
        Kernel()->DoOperation(this, false);
        // The flag is false just for the call above, during which ExecuteAndInvert reports success
        // and changes nothing. Left false, it would turn later undos into no-ops too.
        m_bApply = true;
    }
    // Sent even when the stroke had no target and recorded nothing.
    Kernel()->m_eObjectTransformed.Trigger();
}

// Swaps the saved values with the current ones, so the same call serves undo and redo. After a
// drag from x = 0 to 5 the saved x is 0; the first call restores 0 and saves 5, the next restores
// 5 and saves 0.
bool Gizmokit::ExecuteAndInvert()
{
    if (!m_bApply)
        return true;
    Transformation *T = m_pTarget.Value();
    if (!T)
    {
        Kernel()->Log(QStringLiteral("Gizmo Kit: the object of this step no longer exists; nothing was changed\n"));
        // A vanished object still counts as success.
        return true;
    }
    // All four values are read before the first setter runs; they become the saved set below and
    // also give the ratio for the normals. An axis dragged from scale 1 to 2 gives 2.
    const Vector cPosition = T->Position();
    const Vector cScale = T->Scale();
    const Vector cRotation = T->Rotation();
    const Vector cPivot = T->Pivot();
    T->SetPosition(m_vSavedPosition);
    T->SetRotation(m_vSavedRotation);
    T->SetScale(m_vSavedScale);
    T->SetPivot(m_vSavedPivot);
    // The normals follow a non-uniform scale back, as they followed the drag.
    TransformationManipulator::RescaleNormals(*T, cScale / m_vSavedScale);
    // The handles are updated after the values are back, so that the redraw shows them at the
    // restored place.
    if (m_pManipulator)
        m_pManipulator->UpdateHandles();
    m_vSavedPosition = cPosition;
    m_vSavedScale = cScale;
    m_vSavedRotation = cRotation;
    m_vSavedPivot = cPivot;
    T->ContentChanged();
    Kernel()->Redraw();
    return true;
}

// Loading and storing share this one sequence: base data, target ID, position, scale, rotation,
// pivot. Changing the order makes existing streams unreadable.
void Gizmokit::Serialize(Stream &cStream)
{
    BrushOperation::Serialize(cStream);
    // Zero stands for no target.
    int32_t iID = 0;
    if (cStream.IsStoring())
        if (const Transformation *T = m_pTarget.Value())
            iID = T->ID();
    cStream == iID;
    StreamVector(cStream, m_vSavedPosition);
    StreamVector(cStream, m_vSavedScale);
    StreamVector(cStream, m_vSavedRotation);
    StreamVector(cStream, m_vSavedPivot);
    // An ID that no longer names a node, or names one of another type, gives a null target, which
    // ExecuteAndInvert reports and skips. With ID 0 the target is left as it is.
    if (!cStream.IsStoring() && iID != 0)
        m_pTarget.SetValue(dynamic_cast<Transformation *>(Node::ByID(iID)), Attribute::tfSilent);
}

BrushOperation &Gizmokit::operator=(const BrushOperation &cOther)
{
    BrushOperation::operator=(cOther);
    // Another kind of brush contributes just its base part. The manipulator is not copied: each
    // tool deletes its own, and a shared pointer would be deleted twice.
    if (const auto *pOther = dynamic_cast<const Gizmokit *>(&cOther))
    {
        m_vSavedPosition = pOther->m_vSavedPosition;
        m_vSavedScale = pOther->m_vSavedScale;
        m_vSavedRotation = pOther->m_vSavedRotation;
        m_vSavedPivot = pOther->m_vSavedPivot;
    }
    return *this;
}

} // namespace kalvex
