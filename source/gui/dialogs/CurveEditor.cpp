/*
 * Shows a curve in the unit square and lets the user select, drag, insert and delete its points.
 * The curve is held as an untyped pointer that the mode flag turns into either a NURBS curve or a
 * point curve, and every method reaches it through Curve() or Points(). Init ties a curve to the
 * editor and makes one box widget per point; from then on a box refers to its point by index, so
 * inserting and deleting must renumber the boxes. Edits write straight into the curve, have it
 * recalculated and request a repaint, and painting moves the boxes to their points.
 */
#include "CurveEditor.h"

#include "CPBox.h"
#include "CurveCanvas.h"
#include "Kernel.h"
#include "MenuRunner.h"
#include "NURBSCurve.h"
#include "PointCurve.h"
#include "Preferences.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>

namespace kalvex {

// Shared by all editors: switching it changes dragging in every one of them.
bool CurveEditor::s_bSnap = true;

namespace {

// The curve is drawn in steps of this parameter, up to this margin before its end.
constexpr float s_fCurveEditorParamStep = 0.1f;
// The margin keeps rounding from adding a step. With an end parameter of 1, the last step starts
// at about 0.9, below 0.95, and a sum that lands just under 1.0 starts no further one.
constexpr float s_fCurveEditorParamMargin = 0.05f;
// A dragged point of the point mode stays this far from its neighbours.
constexpr float s_fCurveEditorPointGap = 0.01f;

// The live editors, so that a curve going away can detach them.
std::vector<CurveEditor *> &CurveEditorsAlive()
{
    // Built on the first call, so it exists however early an editor is created.
    static std::vector<CurveEditor *> s_aEditors;
    return s_aEditors;
}

int CurveEditorDragBoxSize()
{
    // Read anew on each call, so a changed preference counts from the next press or move.
    const Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->dragboxsize.Value() : 20;
}

// The preference colours, opaque; the defaults when there are no preferences.
QColor CurveEditorColour(AttributeInstance<Color> Preferences::*pColour, const Color &cDefault)
{
    const Preferences *pPreferences = Kernel()->Preferences();
    // The member pointer picks which colour preference is read, so one function serves line, fill
    // and hull.
    const Color cColour = pPreferences ? (pPreferences->*pColour).Value() : cDefault;
    return QColor::fromRgbF(cColour.r, cColour.g, cColour.b, 1.0f);
}

} // namespace

CurveEditor::CurveEditor(QWidget *pParent, const char *pName, bool bNurbs)
    : QFrame(pParent)
    , m_bNurbs(bNurbs)
{
    if (pName)
        setObjectName(QString::fromLatin1(pName));
    setAutoFillBackground(true);
    QPalette cPalette = palette();
    for (QPalette::ColorGroup eGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        cPalette.setColor(eGroup, backgroundRole(), QColor(150, 150, 150));
    setPalette(cPalette);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Paired with the removal in the destructor; without that, DetachCurve would walk over dead
    // editors.
    CurveEditorsAlive().push_back(this);
}

CurveEditor::~CurveEditor()
{
    std::vector<CurveEditor *> &aEditors = CurveEditorsAlive();
    aEditors.erase(std::remove(aEditors.begin(), aEditors.end(), this), aEditors.end());
}

// Compares addresses only and never looks into the curve, so it can be called while the curve is
// being destroyed. Several editors may show the same curve, and each of them is cleared.
void CurveEditor::DetachCurve(const void *pCurve)
{
    // An editor without a curve holds null as well, so null would match all of those.
    if (!pCurve)
        return;
    for (CurveEditor *pEditor : CurveEditorsAlive())
        if (pEditor->m_pCurve == pCurve)
        {
            pEditor->m_pCurve = nullptr;
            pEditor->RemoveBoxes();
            pEditor->update();
        }
}

// Deletes the boxes at once, so it must not run from inside an event handler of one of them. It
// searches by name among the direct children, which has to be the name AddBox passes. A box given
// up by DeleteCP no longer has a parent and is therefore not deleted twice.
void CurveEditor::RemoveBoxes()
{
    while (auto *pOld = findChild<QWidget *>(QStringLiteral("cp"), Qt::FindDirectChildrenOnly))
    {
        pOld->hide();
        delete pOld;
    }
    m_aBoxes.clear();
    m_pSelected = nullptr;
}

QSize CurveEditor::sizeHint() const
{
    return QSize(142, 102);
}

NURBSCurve *CurveEditor::Curve() const
{
    // The cast is valid only if Init was given a pointer of exactly this type; a pointer to
    // another type, even a base class, must not be passed as void.
    return m_bNurbs ? static_cast<NURBSCurve *>(m_pCurve) : nullptr;
}

PointCurve *CurveEditor::Points() const
{
    return m_bNurbs ? nullptr : static_cast<PointCurve *>(m_pCurve);
}

// Worked out from the current size on each call, so nothing needs updating on a resize. At the
// size hint of 142 × 102 with a frame of 1, the canvas is 140 × 100 pixels and starts at pixel 1.
detail::CurveCanvas CurveEditor::Canvas() const
{
    const int iFrame = lineWidth() + midLineWidth();
    return detail::CurveCanvas{iFrame, width() - 2 * iFrame, height() - 2 * iFrame};
}

// On that 140 × 100 canvas, x = 0.5 gives 1 + 70 = 71, and y = 0.25 gives 101 - 25 = 76, since y
// grows upwards.
int CurveEditor::CanvasToScreenX(float x) const
{
    return Canvas().ToScreenX(x);
}

int CurveEditor::CanvasToScreenY(float y) const
{
    return Canvas().ToScreenY(y);
}

float CurveEditor::ScreenToCanvasX(int iPixel) const
{
    return Canvas().ToCanvasX(iPixel);
}

float CurveEditor::ScreenToCanvasY(int iPixel) const
{
    return Canvas().ToCanvasY(iPixel);
}

int CurveEditor::PointCount() const
{
    if (NURBSCurve *pCurve = Curve())
        return pCurve->m_iCount;
    if (PointCurve *pPoints = Points())
        return pPoints->m_iCount;
    return 0;
}

// The curve's point count can change without the boxes being told, so an index is checked here
// before it is used.
bool CurveEditor::HasPoint(const CPBox *pBox) const
{
    return pBox && pBox->Index() >= 0 && pBox->Index() < PointCount();
}

// Does no checking: a curve must be set and the index must lie below PointCount(). Callers ask
// HasPoint first or loop up to the count.
Vector CurveEditor::Point(int iIndex) const
{
    if (NURBSCurve *pCurve = Curve())
        return pCurve->m_aCPs[uint32_t(iIndex)];
    const CurvePoint &cPoint = Points()->m_aPoints[iIndex];
    return Vector(cPoint.m_fPosition, cPoint.m_fHeight, 0.0f);
}

// Directly connected slots run before the recalculation. The curve is fetched only after the
// signal, so a slot that detaches it does no harm here.
void CurveEditor::NurbsValueChanged()
{
    emit nurbsValueChanged();
    if (NURBSCurve *pCurve = Curve())
    {
        // The flag is raised before the call so that the curve counts as precalculated from then
        // on; Init looks at it to skip the work.
        pCurve->m_bPrecalculate = true;
        pCurve->PrecalculateValues();
        pCurve->ContentChanged();
    }
}

// New boxes go to the end of the list whatever their index, so list order says nothing about point
// order; code that needs a point asks for Index().
void CurveEditor::AddBox(int iIndex)
{
    auto *pBox = new CPBox(iIndex, this, "cp");
    m_aBoxes.push_back(pBox);
    pBox->show();
}

// Null does not clear the editor: the former curve and its boxes stay and are just painted again.
// Taking a curve away is DetachCurve's task.
void CurveEditor::Init(void *pCurve)
{
    if (pCurve)
    {
        m_pCurve = pCurve;
        RemoveBoxes();
        const int iCount = PointCount();
        m_aBoxes.reserve(size_t(std::max(iCount, 0)));
        for (int i = 0; i < iCount; ++i)
            AddBox(i);
        if (NURBSCurve *pNurbs = Curve())
        {
            // The old boxes, and with them the selection, are gone, so the curve's own selected
            // index is reset to match.
            pNurbs->m_iSelected = -1;
            if (!pNurbs->m_bPrecalculate)
            {
                pNurbs->m_bPrecalculate = true;
                pNurbs->PrecalculateValues();
            }
        }
    }
    repaint();
}

// Keeps three records in step: the flag of each box, the editor's selected box and the index in a
// NURBS curve. Null clears all three.
void CurveEditor::SelectCP(CPBox *pBox)
{
    if (m_bReadOnly)
        return;
    for (CPBox *pEach : m_aBoxes)
        pEach->SetSelected(false);
    if (pBox)
        pBox->SetSelected(true);
    m_pSelected = pBox;
    if (NURBSCurve *pCurve = Curve())
        pCurve->m_iSelected = pBox ? pBox->Index() : -1;
    update();
    for (CPBox *pEach : m_aBoxes)
        pEach->update();
}

void CurveEditor::AddCP(float x, float y)
{
    if (m_bReadOnly || !m_pCurve)
        return;
    // Held in the square, and never after the last point, so that the ends stay the ends.
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
    const int iCount = PointCount();
    // The new point goes before the first point that is not left of it. With points at 0, 0.4 and
    // 1, an x of 0.7 gives index 2. If there is no such point, this start value places it just
    // before the last one; an empty curve gives 0.
    int iIndex = std::max(iCount - 1, 0);
    for (int i = 0; i < iCount; ++i)
        if (!(Point(i).x < x))
        {
            iIndex = i;
            break;
        }
    const bool bAdded = m_bNurbs ? Curve()->AddCP(Vector(x, y, 0.0f), iIndex) : Points()->Insert(iIndex, x, y);
    if (bAdded)
    {
        // Renumbered before the new box is added, or that box would be shifted too: the box at 2
        // becomes 3, and the new one takes 2.
        for (CPBox *pBox : m_aBoxes)
            if (pBox->Index() >= iIndex)
                pBox->SetIndex(pBox->Index() + 1);
        AddBox(iIndex);
        update();
    }
    if (m_bNurbs)
        NurbsValueChanged();
}

void CurveEditor::DeleteCP()
{
    if (m_bReadOnly || !m_pSelected || !m_pCurve)
        return;
    const int iIndex = m_pSelected->Index();
    // The first and the last point cannot be deleted, so a curve of two points or fewer loses
    // none.
    if (iIndex <= 0 || iIndex >= PointCount() - 1)
        return;
    if (m_bNurbs)
        Curve()->RemoveCP(unsigned(iIndex));
    else
        Points()->Remove(iIndex);
    // The last box takes the deleted box's place in the list.
    auto itSelected = std::find(m_aBoxes.begin(), m_aBoxes.end(), m_pSelected);
    if (itSelected != m_aBoxes.end())
    {
        *itSelected = m_aBoxes.back();
        m_aBoxes.pop_back();
    }
    // The deleted box has already left the list, so only boxes of later points match: after
    // deleting point 2 of 0 to 4, boxes 3 and 4 become 2 and 3.
    for (CPBox *pBox : m_aBoxes)
        if (pBox->Index() >= iIndex)
            pBox->SetIndex(pBox->Index() - 1);
    if (m_bNurbs)
        NurbsValueChanged();
    // The box may be the one whose menu asked for the deletion: it goes once its event ends.
    CPBox *pDeleted = m_pSelected;
    m_pSelected = nullptr;
    if (NURBSCurve *pCurve = Curve())
        pCurve->m_iSelected = -1;
    // A widget without a parent would be a window of its own, hence the hiding first. Dropping the
    // parent also keeps RemoveBoxes from finding the box before its delayed deletion.
    pDeleted->hide();
    pDeleted->setParent(nullptr);
    pDeleted->deleteLater();
    update();
}

void CurveEditor::mousePressEvent(QMouseEvent *pEvent)
{
    // Ignored from the start, so the press also reaches the parent widget, whichever way the
    // method ends.
    pEvent->ignore();
    const detail::CurveCanvas cCanvas = Canvas();
    NURBSCurve *pCurve = Curve();
    // A point curve ends here, so in that mode a box gets selected only by a direct call of
    // SelectCP.
    if (m_bReadOnly || !pCurve || pEvent->button() != Qt::LeftButton || cCanvas.Empty())
        return;
    const QPoint cAt = pEvent->position().toPoint();
    const Vector cPressed(cCanvas.ToCanvasX(cAt.x()), cCanvas.ToCanvasY(cAt.y()), 0.0f);
    // A size of 20 on a width of 142 gives about 0.14. Being in canvas units, this reaches about
    // 20 pixels sideways but only 14 up or down on a canvas of 140 × 100.
    const float fTolerance = detail::PickTolerance(CurveEditorDragBoxSize(), width());
    for (CPBox *pBox : m_aBoxes)
    {
        if (!HasPoint(pBox))
            continue;
        const Vector cPoint = Point(pBox->Index());
        // The first box in list order within reach wins, not the nearest one.
        if (Vector(cPoint.x - cPressed.x, cPoint.y - cPressed.y, cPoint.z).Length() < fTolerance)
        {
            SelectCP(pBox);
            break;
        }
    }
    // The offset from the pointer to the point, added again while dragging so that the point does
    // not jump: a point at 0.50 pressed at 0.48 gives 0.02. It is also taken when the press hit
    // nothing and an older selection remains, which then makes it large.
    if (HasPoint(m_pSelected))
        m_cGrab = Point(m_pSelected->Index()) - cPressed;
}

void CurveEditor::mouseMoveEvent(QMouseEvent *pEvent)
{
    pEvent->ignore();
    const detail::CurveCanvas cCanvas = Canvas();
    if (m_bReadOnly || !m_pCurve || !m_pSelected || !(pEvent->buttons() & Qt::LeftButton) || cCanvas.Empty())
        return;
    // A long offset means the press missed the selected point, so the move drags nothing and the
    // event stays ignored for the parent.
    if (m_bNurbs && m_cGrab.Length() > detail::PickTolerance(CurveEditorDragBoxSize(), width()))
        return;
    // The drag is the editor's own: the page around it does not scroll with it.
    pEvent->accept();
    const QPoint cAt = pEvent->position().toPoint();
    // The grid starts at the canvas edge, so the frame is taken off for snapping and added again
    // before the conversion below.
    int iX = cAt.x() - cCanvas.m_iFrame;
    int iY = cAt.y() - cCanvas.m_iFrame;
    if (s_bSnap)
    {
        // With a grid step of 0.25 on 140 pixels, a cell is 35 pixels. At a snap distance of 5,
        // pixel 37 moves to 35, while 45 is 10 away from the line and stays.
        iX = detail::SnapToGrid(iX, int(float(cCanvas.m_iWidth) * m_fGridStepX), m_iSnapDistance);
        iY = detail::SnapToGrid(iY, int(float(cCanvas.m_iHeight) * m_fGridStepY), m_iSnapDistance);
    }
    if (!HasPoint(m_pSelected))
        return;
    const int iIndex = m_pSelected->Index();
    // End points move up and down only; their x is never written, in either mode.
    const bool bInterior = iIndex > 0 && iIndex < PointCount() - 1;
    if (NURBSCurve *pCurve = Curve())
    {
        const float x = std::clamp(cCanvas.ToCanvasX(iX + cCanvas.m_iFrame) + m_cGrab.x, 0.0f, 1.0f);
        const float y = std::clamp(cCanvas.ToCanvasY(iY + cCanvas.m_iFrame) + m_cGrab.y, 0.0f, 1.0f);
        Vector &cPoint = pCurve->m_aCPs[uint32_t(iIndex)];
        if (bInterior)
            cPoint.x = x;
        cPoint.y = y;
        update();
        NurbsValueChanged();
        return;
    }
    PointCurve &cPoints = *Points();
    float x = cCanvas.ToCanvasX(iX + cCanvas.m_iFrame);
    const float y = std::clamp(cCanvas.ToCanvasY(iY + cCanvas.m_iFrame), 0.0f, 1.0f);
    // The index tests keep the ends from reading past the array. With neighbours at 0.3 and 0.6, a
    // pointer at 0.2 gives 0.31 and one at 0.7 gives 0.59; the gap applies only once a neighbour
    // is reached or passed, so 0.305 is kept.
    if (iIndex > 0 && !(cPoints.m_aPoints[iIndex - 1].m_fPosition < x))
        x = cPoints.m_aPoints[iIndex - 1].m_fPosition + s_fCurveEditorPointGap;
    if (iIndex < cPoints.m_iCount - 1 && !(cPoints.m_aPoints[iIndex + 1].m_fPosition > x))
        x = cPoints.m_aPoints[iIndex + 1].m_fPosition - s_fCurveEditorPointGap;
    if (bInterior)
        cPoints.m_aPoints[iIndex].m_fPosition = x;
    cPoints.m_aPoints[iIndex].m_fHeight = y;
    // Needed after the direct writes above, as the curve is not told of them otherwise. This path
    // sends no nurbsValueChanged.
    cPoints.Recalculate();
    update();
}

void CurveEditor::mouseReleaseEvent(QMouseEvent *pEvent)
{
    pEvent->ignore();
    NURBSCurve *pCurve = Curve();
    if (pEvent->button() == Qt::LeftButton && pCurve && m_pSelected && !m_bReadOnly)
        pCurve->PrecalculateValues();
}

void CurveEditor::contextMenuEvent(QContextMenuEvent *pEvent)
{
    if (m_bReadOnly || !m_pCurve)
        return QFrame::contextMenuEvent(pEvent);
    pEvent->accept();
    QMenu cMenu(this);
    QAction *pInsert = cMenu.addAction(tr("Insert Point"));
    pInsert->setData(0);
    // A point curve has a fixed limit of points, so the entry is greyed out once it is full.
    pInsert->setEnabled(m_bNurbs || PointCount() < PointCurve::s_iMaxPoints);
    // The point goes where the menu was opened, not where the entry was clicked. The curve may be
    // detached while the menu is open; AddCP checks for that itself.
    if (GUI::RunMenu(cMenu, pEvent->globalPos()) == pInsert)
        AddCP(ScreenToCanvasX(pEvent->pos().x()), ScreenToCanvasY(pEvent->pos().y()));
}

void CurveEditor::paintEvent(QPaintEvent *pEvent)
{
    QFrame::paintEvent(pEvent);
    if (!m_pCurve)
        return;
    QPainter cPainter(this);
    const detail::CurveCanvas cCanvas = Canvas();
    if (!m_bReadOnly)
    {
        QPen cGrid(QColor(200, 200, 200), 0, Qt::DotLine);
        cGrid.setCosmetic(true);
        cPainter.setPen(cGrid);
        // The step must be above zero, or the loop never ends. A step of 0.25 draws five lines,
        // both edges included.
        for (float s = 0.0f; s <= 1.0f; s += m_fGridStepX)
        {
            // At s = 1 the conversion gives 141 for a 140 pixel canvas with a frame of 1; the
            // limit pulls that line back to 139, where it stays visible.
            const int iX = std::min(cCanvas.m_iWidth - 1, cCanvas.ToScreenX(s));
            cPainter.drawLine(iX, cCanvas.ToScreenY(0.0f), iX, cCanvas.ToScreenY(1.0f));
        }
        for (float s = 0.0f; s <= 1.0f; s += m_fGridStepY)
        {
            const int iY = std::min(cCanvas.m_iHeight - 1, cCanvas.ToScreenY(s));
            cPainter.drawLine(cCanvas.ToScreenX(0.0f), iY, cCanvas.ToScreenX(1.0f), iY);
        }
    }
    if (m_bNurbs)
        PaintNurbs(cPainter);
    else
        PaintPoints(cPainter);
}

void CurveEditor::PaintNurbs(QPainter &cPainter)
{
    const NURBSCurve &cCurve = *Curve();
    // A curve needs more points than its degree: with degree 3, three points draw nothing and the
    // boxes are left where they are.
    if (cCurve.m_iCount <= cCurve.GetDegree())
        return;
    const detail::CurveCanvas cCanvas = Canvas();
    auto Screen = [&cCanvas](const Vector &cPoint) {
        return QPointF(cCanvas.ToScreenX(cPoint.x), cCanvas.ToScreenY(cPoint.y));
    };
    cPainter.setRenderHint(QPainter::Antialiasing);
    // Outline of the filled area: from the widget's top left corner along the curve to its end,
    // then through the two bottom corners and back.
    QPainterPath cPath(QPointF(0.0, 0.0));
    cPainter.setPen(QPen(CurveEditorColour(&Preferences::falloffcurve, Color(0.0f, 0.0f, 0.0f, 1.0f)), 2));
    for (float t = 0.0f; t < cCurve.GetMaxParam() - s_fCurveEditorParamMargin; t += s_fCurveEditorParamStep)
    {
        cPainter.drawLine(Screen(cCurve(t)), Screen(cCurve(t + s_fCurveEditorParamStep)));
        cPath.lineTo(Screen(cCurve(t)));
    }
    const uint32_t iKnots = cCurve.m_aKnots.ItemCount();
    // The loop adds only the start of each step, so the curve's end is added here, at the last
    // knot. Without knots, parameter 0 is used, as the unsigned count minus one would wrap around.
    cPath.lineTo(Screen(cCurve(iKnots ? cCurve.m_aKnots[iKnots - 1] : 0.0f)));
    cPath.lineTo(width(), height());
    cPath.lineTo(0.0, height());
    cPath.closeSubpath();
    cPainter.fillPath(cPath, CurveEditorColour(&Preferences::fallofffill, Color(0.7578f, 0.7578f, 0.7578f, 1.0f)));

    cPainter.setPen(CurveEditorColour(&Preferences::falloffhull, Color(0.3828f, 0.3828f, 0.3828f, 1.0f)));
    for (CPBox *pBox : m_aBoxes)
    {
        if (!HasPoint(pBox))
        {
            pBox->hide();
            continue;
        }
        const int iIndex = pBox->Index();
        const Vector cPoint = Point(iIndex);
        // Each box draws the hull line to the point before its own, found by index, so the
        // unordered list does no harm. Read-only editors get no hull, because PlaceBox returns
        // false.
        if (PlaceBox(pBox, cPoint.x, cPoint.y) && iIndex > 0)
            cPainter.drawLine(Screen(Point(iIndex - 1)), Screen(cPoint));
    }
}

bool CurveEditor::PlaceBox(CPBox *pBox, float x, float y)
{
    if (m_bReadOnly)
    {
        pBox->hide();
        return false;
    }
    // Takes the size from the first box, so the list must not be empty, which holds as both
    // callers are looping over it. The same half serves both directions: a box 8 wide is moved 4
    // left and 4 up, which centres a square one.
    const int iHalfBox = m_aBoxes.front()->width() / 2;
    pBox->move(CanvasToScreenX(x) - iHalfBox, CanvasToScreenY(y) - iHalfBox);
    pBox->show();
    return true;
}

void CurveEditor::PaintPoints(QPainter &cPainter)
{
    const PointCurve &cPoints = *Points();
    const detail::CurveCanvas cCanvas = Canvas();
    cPainter.setPen(Qt::black);
    // One short line per pixel column. With a frame of 1 and a width of 140, b runs from 1 to 139
    // and the last line ends at 140, the last canvas pixel. A canvas narrower than 2 pixels skips
    // the loop, and with it the division by its width.
    for (int b = cCanvas.m_iFrame; b <= cCanvas.m_iFrame + cCanvas.m_iWidth - 2; ++b)
        cPainter.drawLine(b, cCanvas.ToScreenY(cPoints.Value(cCanvas.ToCanvasX(b))), b + 1,
                          cCanvas.ToScreenY(cPoints.Value(cCanvas.ToCanvasX(b + 1))));
    for (CPBox *pBox : m_aBoxes)
    {
        if (!HasPoint(pBox))
        {
            pBox->hide();
            continue;
        }
        const float x = cPoints.m_aPoints[pBox->Index()].m_fPosition;
        // The height comes from the curve's value at x rather than the stored height, so the box
        // sits on the drawn line.
        PlaceBox(pBox, x, cPoints.Value(x));
    }
}

} // namespace kalvex
