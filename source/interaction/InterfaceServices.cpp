#include "objectmodel/InterfaceServices.h"
#include "ScriptWriter.h"
#include "Matrix.h"

#include "Camera.h"
#include "Kernel.h"
#include "NURBSCurveEditor.h"
#include "Operation.h"
#include "PickerLS.h"
#include "Vector.h"
#include "objectmodel/InternalOperation.h"
#include "objectmodel/OperationBuffer.h"
#include "objectmodel/ServiceSlot.h"
#include "brush/Stamp.h"
#include "render/SceneView.h"

#include <utility>

namespace kalvex::detail {
namespace {

constinit InterfaceServices *s_pInstalledInterfaceServices = nullptr;

} // namespace

InterfaceServices::~InterfaceServices()
{
    delete m_pCurveEditor;
    delete m_pCursorHits;
    delete m_pUndo;
    delete m_pRedo;
}

void InterfaceServices::SelectGeometry(Geometry *, bool, bool)
{
}

void InterfaceServices::SetActiveGeometry(Geometry *)
{
}

Geometry *InterfaceServices::ActiveGeometry() const
{
    return nullptr;
}

void InterfaceServices::ShowHUDMessage(int, const QString &, const QString &, const QString &)
{
}

void InterfaceServices::HideHUDMessage(int)
{
}

void InterfaceServices::SelectStencil(const QString &)
{
}

void InterfaceServices::SelectStamp(const QString &)
{
}

void InterfaceServices::ExecuteFunction(const QString &)
{
}

bool InterfaceServices::SetToolActionEnabled(const QString &, bool)
{
    return false;
}

void InterfaceServices::SetNamedFunctionEnabled(const QString &, bool)
{
}

void InterfaceServices::SetFirstModifierHeld(bool bHeld)
{
    m_bFirstModifierHeld = bHeld;
}

bool InterfaceServices::IsFirstModifierHeld() const
{
    return m_bFirstModifierHeld;
}

void InterfaceServices::SetMouseButtonHeld(bool bHeld)
{
    m_bMouseButtonHeld = bHeld;
}

bool InterfaceServices::IsMouseButtonHeld() const
{
    return m_bMouseButtonHeld;
}

void InterfaceServices::SetSceneChanged(bool bChanged)
{
    m_bSceneChanged = bChanged;
}

bool InterfaceServices::IsSceneChanged() const
{
    return m_bSceneChanged;
}

NURBSCurveEditor *InterfaceServices::CurveEditor() const
{
    return m_pCurveEditor;
}

void InterfaceServices::SetCurveEditor(NURBSCurveEditor *pEditor)
{
    if (pEditor == m_pCurveEditor)
        return;
    // The old editor lets go of its curve before the new one is in place.
    delete std::exchange(m_pCurveEditor, nullptr);
    m_pCurveEditor = pEditor;
}

void InterfaceServices::ShowProperties(Node *)
{
}

QList<Geometry *> InterfaceServices::SelectedGeometries() const
{
    return {};
}

void InterfaceServices::ChangeActiveCamera(Camera *pCamera)
{
    if (!pCamera)
        return;
    const Node *pNode = pCamera;
    ScriptWriter::ChangeActiveCamera(pNode->Name());
}

void InterfaceServices::SetActivePaintLayer(Layer *)
{
}

Layer *InterfaceServices::ActivePaintLayer() const
{
    return nullptr;
}

PickerLS &InterfaceServices::CursorHits()
{
    if (!m_pCursorHits)
        m_pCursorHits = new PickerLS();
    return *m_pCursorHits;
}

void InterfaceServices::ClearCursorHits()
{
    if (m_pCursorHits)
        m_pCursorHits->Clear();
}

QPoint InterfaceServices::CursorPosition() const
{
    return QPoint();
}

void InterfaceServices::SetPaintHappened(bool)
{
}

void InterfaceServices::DrawToolOverlay(int, int)
{
}

bool InterfaceServices::HighlightedCorner(const Node *&, unsigned &, unsigned &) const
{
    return false;
}

void InterfaceServices::ProcessCursor(const QPoint &)
{
}

void InterfaceServices::ShowContextMenu(Geometry *, const QPoint &, bool)
{
}

void InterfaceServices::ShowEmptySpaceMenu(const QPoint &)
{
}

void InterfaceServices::FocusMainWindow(Qt::FocusReason)
{
}

void InterfaceServices::SetCurrentToolSize(float)
{
}

int InterfaceServices::MirrorPlanes() const
{
    return 0;
}

bool InterfaceServices::MirrorPlaneNormals(QList<Vector> &outNormals, QList<Vector> &outPositions) const
{
    outNormals.clear();
    outPositions.clear();
    return false;
}

Matrix InterfaceServices::FirstMirrorReflection() const
{
    QList<Vector> aNormals, aPositions;
    MirrorPlaneNormals(aNormals, aPositions);
    const Vector n = aNormals.isEmpty() ? Vector() : aNormals.first();
    Matrix cReflection;
    cReflection.SetIdentity();
    cReflection(0, 0) = 1.0f - 2.0f * n.x;
    cReflection(1, 1) = 1.0f - 2.0f * n.y;
    cReflection(2, 2) = 1.0f - 2.0f * n.z;
    return cReflection;
}

void InterfaceServices::SetStampInUse(bool bInUse)
{
    if (Stamp *pStamp = StampEntry())
        pStamp->m_bInUse = bInUse;
}

void InterfaceServices::PickInView(double fX, double fY, PickerLS &outHits)
{
    if (SceneView *pView = SceneView::Current())
        pView->Pick(&outHits, fX, fY);
}

void InterfaceServices::SetPenPressure(float fPressure)
{
    m_fPenPressure = fPressure;
}

float InterfaceServices::PenPressure() const
{
    return m_fPenPressure;
}

void InterfaceServices::StrokeInput(PickerLS &, bool, int)
{
}

void InterfaceServices::EndStroke(bool)
{
}

Stamp *InterfaceServices::StampEntry() const
{
    return nullptr;
}

PointerValues InterfaceServices::CurrentPointerValues() const
{
    return PointerValues();
}

void InterfaceServices::ShowMirrorAxis(int)
{
}

void InterfaceServices::UpdateManipulator(const Transformation *)
{
}

InterfaceServices &InterfaceServices::Current()
{
    return CurrentService(s_pInstalledInterfaceServices);
}

InterfaceServices *InterfaceServices::Install(InterfaceServices *pServices)
{
    return std::exchange(s_pInstalledInterfaceServices, pServices);
}

} // namespace kalvex::detail
