/*
 * Turns mouse input into selecting, dragging, adding and deleting control points. A click picks a
 * point or adds one, moves change the curve directly, and the release puts the point back and
 * hands the whole drag over as one undoable change. Live editors form a linked list, through which
 * a dying curve clears their pointers; the handlers then do nothing.
 */
#include "NURBSCurveEditor.h"

#include "Kernel.h"
#include "NURBSCurve.h"
#include "Preferences.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/UndoRecordHooks.h"

#include <QtCore/QSize>

namespace kalvex {
namespace {

// The live editors, so that a curve going away can detach them.
constinit NURBSCurveEditor *s_pFirstEditor = nullptr;

// The default of "dragboxsize" when there are no preferences.
constexpr int s_iDefaultDragBoxSize = 20;
// Added to "dragboxsize": half the size of a drawn control point and a little more.
constexpr int s_iPickMargin = 6;

// Without preferences this gives 20 + 6 = 26. Clicks compare it with distances in the curve's
// local space.
float PickRadius()
{
    const Preferences *pPreferences = Kernel()->Preferences();
    return float((pPreferences ? pPreferences->dragboxsize.Value() : s_iDefaultDragBoxSize) + s_iPickMargin);
}

void Redraw()
{
    detail::SceneServices::Current().RedrawActiveCamera(0);
}

} // namespace

NURBSCurveEditor::NURBSCurveEditor(NURBSCurve *pCurve) : m_pCurve(pCurve)
{
    Link();
    if (!m_pCurve)
        return;
    m_pCurve->m_bEditing = true;
    detail::SceneServices::Current().SetActiveCurve(m_pCurve);
}

// The list links are not copied: the new editor enters the list itself. Assignment likewise keeps
// the target's own place.
NURBSCurveEditor::NURBSCurveEditor(const NURBSCurveEditor &cOther)
    : m_pCurve(cOther.m_pCurve), m_cGrabOffset(cOther.m_cGrabOffset), m_cDragStart(cOther.m_cDragStart),
      m_bDragging(cOther.m_bDragging)
{
    Link();
}

NURBSCurveEditor &NURBSCurveEditor::operator=(const NURBSCurveEditor &cOther)
{
    m_pCurve = cOther.m_pCurve;
    m_cGrabOffset = cOther.m_cGrabOffset;
    m_cDragStart = cOther.m_cDragStart;
    m_bDragging = cOther.m_bDragging;
    return *this;
}

NURBSCurveEditor::~NURBSCurveEditor()
{
    Unlink();
    if (!m_pCurve)
        return;
    // Copies can share a curve, so its editing state is reset by the last editor that holds it.
    // Unlinking comes first, or this loop would find the editor being destroyed.
    for (const NURBSCurveEditor *pEditor = s_pFirstEditor; pEditor; pEditor = pEditor->m_pNextEditor)
        if (pEditor->m_pCurve == m_pCurve)
            return;
    m_pCurve->m_iSelected = -1;
    m_pCurve->m_bEditing = false;
    detail::SceneServices &cScene = detail::SceneServices::Current();
    // Only its own curve: a new editor may already have made another one active.
    if (cScene.ActiveCurve() == m_pCurve)
        cScene.SetActiveCurve(nullptr);
}

void NURBSCurveEditor::Link()
{
    m_pNextEditor = s_pFirstEditor;
    if (s_pFirstEditor)
        s_pFirstEditor->m_pPreviousEditor = this;
    s_pFirstEditor = this;
}

void NURBSCurveEditor::Unlink()
{
    // An editor without a predecessor is the head of the list, so the head moves on instead.
    if (m_pPreviousEditor)
        m_pPreviousEditor->m_pNextEditor = m_pNextEditor;
    else
        s_pFirstEditor = m_pNextEditor;
    if (m_pNextEditor)
        m_pNextEditor->m_pPreviousEditor = m_pPreviousEditor;
    m_pPreviousEditor = m_pNextEditor = nullptr;
}

// Walks the whole list, because several editors may point at the same curve.
void NURBSCurveEditor::DetachCurve(const NURBSCurve *pCurve)
{
    for (NURBSCurveEditor *pEditor = s_pFirstEditor; pEditor; pEditor = pEditor->m_pNextEditor)
        if (pEditor->m_pCurve == pCurve)
            pEditor->m_pCurve = nullptr;
}

NURBSCurveEditor *NURBSCurveEditor::MakeCurrent(NURBSCurve *pCurve)
{
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    // The old editor is cleared before the new one is constructed, so that the editing flag and
    // active curve set by the constructor come after anything the clearing does.
    cInterface.SetCurveEditor(nullptr);
    auto *pEditor = new NURBSCurveEditor(pCurve);
    cInterface.SetCurveEditor(pEditor);
    return pEditor;
}

// Takes fractions of the view: 0.5 across 800 pixels is 400, which is then mapped back through the
// curve's placement. Callers must have checked the curve for null.
Vector NURBSCurveEditor::PlanePoint(float fX, float fY) const
{
    const QSize cView = detail::SceneServices::Current().ActiveViewSize();
    return m_pCurve->TransformToLocal(Vector(float(cView.width()) * fX, float(cView.height()) * fY, 0.0f));
}

NURBSCurve *NURBSCurveEditor::CurveWithSelection() const
{
    if (!m_pCurve || !m_pCurve->m_bEditing || m_pCurve->m_iSelected < 0)
        return nullptr;
    // A selection left behind by an undo that removed the point is no selection.
    if (m_pCurve->m_iSelected >= m_pCurve->m_iCount)
        return nullptr;
    return m_pCurve;
}

void NURBSCurveEditor::OnMouseClick(float fX, float fY)
{
    if (!m_pCurve || !m_pCurve->m_bEditing)
        return;
    const Vector cCursor = PlanePoint(fX, fY);
    const float fRadius = PickRadius();
    NURBSCurve &cCurve = *m_pCurve;
    for (int i = 0; i < cCurve.m_iCount; ++i)
    {
        if ((cCurve.m_aCPs[uint32_t(i)] - cCursor).Length() >= fRadius)
            continue;
        // Of two coinciding points of a closed curve the later one is picked.
        const int p = cCurve.m_iDegree;
        // With eight points of degree 3, a hit on point 1 selects 1 + 5 = 6. Changing the loop
        // variable is harmless, as the branch returns.
        if (cCurve.m_bClosed && i < p)
            i += cCurve.m_iCount - p;
        // Keeps the point from jumping to the cursor: grabbed at 96, a point at 100 has offset 4
        // and follows a cursor at 110 to 114.
        m_cGrabOffset = cCurve.m_aCPs[uint32_t(i)] - cCursor;
        m_cDragStart = cCurve.m_aCPs[uint32_t(i)];
        m_bDragging = true;
        cCurve.m_iSelected = i;
        Redraw();
        return;
    }
    detail::StoreCurvePointChange(m_pCurve, detail::CurvePointChange::Add, -1, cCursor);
}

void NURBSCurveEditor::OnMouseMove(float fX, float fY)
{
    if (!CurveWithSelection())
        return;
    MoveCPTo(PlanePoint(fX, fY) + m_cGrabOffset);
    Redraw();
}

void NURBSCurveEditor::OnMouseRelease(float fX, float fY)
{
    NURBSCurve *pCurve = CurveWithSelection();
    if (!pCurve)
        return;
    const Vector cTarget = PlanePoint(fX, fY) + m_cGrabOffset;
    // A click that leaves the point where it was records no change.
    if (!m_bDragging || cTarget == m_cDragStart)
        return;
    // Back to where the drag started, so that the operation moves the point and keeps that
    // position for undo.
    MoveCPTo(m_cDragStart);
    detail::StoreCurvePointChange(pCurve, detail::CurvePointChange::Move, pCurve->m_iSelected, cTarget);
    m_bDragging = false;
    m_cDragStart = Vector();
}

void NURBSCurveEditor::OnDelete()
{
    NURBSCurve *pCurve = CurveWithSelection();
    if (!pCurve)
        return;
    detail::StoreCurvePointChange(pCurve, detail::CurvePointChange::Remove, pCurve->m_iSelected, Vector());
}

void NURBSCurveEditor::MoveCPTo(const Vector &cPoint)
{
    if (m_pCurve && m_pCurve->m_iSelected >= 0)
        MoveWithTwin(*m_pCurve, m_pCurve->m_iSelected, cPoint);
}

// Moves a point and, on a closed curve, its repeated copy, so that the ends keep matching. With
// eight points of degree 3, index 6 also moves 1 and index 1 also moves 6; index 4 has no twin.
void NURBSCurveEditor::MoveWithTwin(NURBSCurve &cCurve, int iIndex, const Vector &cPoint)
{
    const int n = cCurve.m_iCount;
    const int p = cCurve.m_iDegree;
    if (iIndex < 0 || iIndex >= n)
        return;
    cCurve.MoveCP(unsigned(iIndex), cPoint);
    if (!cCurve.m_bClosed)
        return;
    if (iIndex >= n - p)
        cCurve.MoveCP(unsigned(iIndex - (n - p)), cPoint);
    if (iIndex < p)
        cCurve.MoveCP(unsigned(iIndex + n - p), cPoint);
}

void NURBSCurveEditor::Refresh()
{
    // Passing true makes Display set up the pixel projection itself before drawing.
    if (m_pCurve)
        m_pCurve->Display(true);
}

} // namespace kalvex
