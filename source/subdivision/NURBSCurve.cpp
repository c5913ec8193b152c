/*
 * Holds a B-spline curve as control points, degree and knots, and places it in the view. Adding or
 * removing a point updates the count, rebuilds the knots, empties the chord lengths and then
 * refills the lookup table if it is enabled. Evaluation indexes the stores by count and degree, so
 * these must stay in step. A curve may own a second curve as its pressure profile.
 */
#include "NURBSCurve.h"

#include "NURBSCurveEditor.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/SceneServices.h"

#include <QtCore/QSize>

namespace kalvex {

NURBSCurve::NURBSCurve(int iDegree, bool bPressureCurve) : m_sListName(QStringLiteral("Curve")), m_iDegree(iDegree)
{
    SetName(QStringLiteral("Curve 01"));
    if (!bPressureCurve)
        return;
    // A pressure profile rising to full pressure and back; the flag is set before the last
    // point so that the table is filled once.
    m_pPressureCurve = new NURBSCurve(3, false);
    m_pPressureCurve->AddCP(Vector(0.0f, 0.0f, 0.0f), -1);
    m_pPressureCurve->AddCP(Vector(0.33f, 1.0f, 0.0f), -1);
    m_pPressureCurve->AddCP(Vector(0.66f, 1.0f, 0.0f), -1);
    m_pPressureCurve->m_bPrecalculate = true;
    m_pPressureCurve->AddCP(Vector(1.0f, 0.0f, 0.0f), -1);
}

// The bases are default-constructed; only the name and the curve's content come from the source.
NURBSCurve::NURBSCurve(const NURBSCurve &cSource) : Node(), TreeNode(), GroupNode()
{
    SetName(cSource.Name());
    CopyContent(cSource);
}

NURBSCurve &NURBSCurve::operator=(const NURBSCurve &cSource)
{
    if (this != &cSource)
        CopyContent(cSource);
    return *this;
}

// Editors hold a bare pointer to the curve and their destructor writes through it, so they are
// detached while the curve still exists.
NURBSCurve::~NURBSCurve()
{
    detail::DialogServices::Current().RemovePropertiesTarget(this);
    NURBSCurveEditor::DetachCurve(this);
    detail::SceneServices &cScene = detail::SceneServices::Current();
    if (cScene.ActiveCurve() == this)
        cScene.SetActiveCurve(nullptr);
    delete m_pPressureCurve;
}

void NURBSCurve::CopyContent(const NURBSCurve &cSource)
{
    m_iDegree = cSource.m_iDegree;
    m_iCount = cSource.m_iCount;
    m_iSelected = cSource.m_iSelected;
    m_bEditing = cSource.m_bEditing;
    m_bVisible = cSource.m_bVisible;
    m_bClosed = cSource.m_bClosed;
    m_bPrecalculate = cSource.m_bPrecalculate;
    m_fTotalLength = cSource.m_fTotalLength;
    m_aPosition[0] = cSource.m_aPosition[0];
    m_aPosition[1] = cSource.m_aPosition[1];
    m_fRotation = cSource.m_fRotation;
    m_fScale = cSource.m_fScale;
    m_sListName = cSource.m_sListName;
    // A store that cannot take the copy is left empty; the count follows what was copied.
    if (!cSource.m_aCPs.Copy(m_aCPs))
        m_aCPs.Clear();
    if (!cSource.m_aKnots.Copy(m_aKnots))
        m_aKnots.Clear();
    if (!cSource.m_aPrecalc.Copy(m_aPrecalc))
        m_aPrecalc.Clear();
    if (!cSource.m_aChordLengths.Copy(m_aChordLengths))
        m_aChordLengths.Clear();
    // After a failed point copy the store holds 0 items against a count of, say, 5; knots and
    // tables are then cleared too, since they describe points that are not there.
    if (int(m_aCPs.ItemCount()) != m_iCount)
        ClearShape();
    if (cSource.m_pPressureCurve)
    {
        // Each curve deletes its own profile, so the copy must be deep.
        if (!m_pPressureCurve)
            m_pPressureCurve = new NURBSCurve(3, false);
        *m_pPressureCurve = *cSource.m_pPressureCurve;
    }
}

void NURBSCurve::ClearShape()
{
    m_iCount = 0;
    m_iSelected = -1;
    m_bClosed = false;
    m_fTotalLength = 0.0f;
    m_aCPs.Clear();
    m_aKnots.Clear();
    m_aPrecalc.Clear();
    m_aChordLengths.Clear();
}

void NURBSCurve::SetDegree(int iDegree)
{
    if (iDegree == m_iDegree || iDegree < 0)
        return;
    m_bClosed = false;
    m_iDegree = iDegree;
    RecalcKnots();
}

bool NURBSCurve::AddCP(const Vector &cPoint, int iIndex)
{
    if (m_aCPs.Add(cPoint) == ~uint32_t(0))
        return false;
    m_iCount = int(m_aCPs.ItemCount());
    // The point was appended first, so there is room to shift. Inserting at 1 into three points
    // copies 2 to 3 and 1 to 2, then writes slot 1; an index of -1 leaves the point last.
    if (iIndex >= 0 && iIndex < m_iCount)
    {
        for (int i = m_iCount - 1; i > iIndex; --i)
            m_aCPs[uint32_t(i)] = m_aCPs[uint32_t(i - 1)];
        m_aCPs[uint32_t(iIndex)] = cPoint;
    }
    m_bClosed = false;
    RecalcKnots();
    m_aChordLengths.SetItemCount(0);
    PrecalculateValues();
    return true;
}

void NURBSCurve::RemoveCP(unsigned iIndex)
{
    if (iIndex >= unsigned(m_iCount))
        return;
    // A closed curve repeats its first points at its end, and losing one of either group breaks
    // the match. With eight points of degree 3, indices 0 to 2 and 5 to 7 open the curve; 3 and 4
    // do not.
    if (int(iIndex) >= m_iCount - m_iDegree || int(iIndex) < m_iDegree)
        m_bClosed = false;
    m_aCPs.RemoveItem(iIndex);
    m_iCount = int(m_aCPs.ItemCount());
    RecalcKnots();
    m_aChordLengths.SetItemCount(0);
    PrecalculateValues();
}

void NURBSCurve::MoveCP(unsigned iIndex, const Vector &cPoint)
{
    if (iIndex >= unsigned(m_iCount))
        return;
    m_aCPs[iIndex] = cPoint;
    // CalculateChordLengths returns early while entries exist, so emptying the store is what
    // forces a new measurement.
    m_aChordLengths.SetItemCount(0);
    PrecalculateValues();
}

void NURBSCurve::Close()
{
    if (m_bClosed || int64_t(m_iCount) < 2 * int64_t(m_iDegree) - 1)
        return;
    m_aChordLengths.SetItemCount(0);
    for (int i = 0; i < m_iDegree; ++i)
        AddCP(Vector(m_aCPs[uint32_t(i)]), -1);
    // AddCP clears the flag and builds open knots, so the flag is set after the loop and the knots
    // are rebuilt.
    m_bClosed = true;
    RecalcKnots();
}

void NURBSCurve::RecalcKnots()
{
    m_aKnots.SetItemCount(0);
    const int n = m_iCount;
    const int p = m_iDegree;
    const int64_t iKnots = int64_t(n) + int64_t(p) + 1;
    if (iKnots <= 0 || iKnots > int64_t(UINT32_MAX) || !m_aKnots.SetItemCount(uint32_t(iKnots)))
    {
        m_aKnots.SetItemCount(0);
        return;
    }
    // Open curves repeat the end knots so that they start and end on their outer points: five
    // points of degree 3 give 0 0 0 0 1 2 2 2 2. Closed curves use evenly spaced knots 0, 1, 2 up
    // to n + p.
    for (int64_t j = 0; j < iKnots; ++j)
    {
        float fKnot;
        if (m_bClosed)
            fKnot = float(j);
        else if (j <= p)
            fKnot = 0.0f;
        else if (n <= p)
            fKnot = 1.0f;
        else if (j < n)
            fKnot = float(j - p);
        else
            fKnot = float(n - p);
        m_aKnots[uint32_t(j)] = fKnot;
    }
}

Matrix NURBSCurve::GetMatrix() const
{
    const QSize cView = detail::SceneServices::Current().ActiveViewSize();
    const float fHalfW = float(qMax(cView.width(), 0)) / 2.0f;
    const float fHalfH = float(qMax(cView.height(), 0)) / 2.0f;
    Matrix cToCentre;
    cToCentre.SetIdentity();
    cToCentre(3, 0) = -fHalfW;
    cToCentre(3, 1) = -fHalfH;
    Matrix cRotation;
    cRotation.FromEuler(Vector(0.0f, 0.0f, m_fRotation));
    Matrix cScale;
    cScale.SetIdentity();
    cScale(0, 0) = m_fScale;
    cScale(1, 1) = m_fScale;
    Matrix cOffset;
    cOffset.SetIdentity();
    cOffset(3, 0) = m_aPosition[0];
    cOffset(3, 1) = m_aPosition[1];
    Matrix cBack = cToCentre;
    cBack.Invert();
    // Points are row vectors, so the factors apply from left to right. In an 800 by 600 view at
    // scale 2, without rotation or offset, (500, 300) becomes (100, 0), then (200, 0), then (600,
    // 300). The offset follows the scale and is not multiplied by it.
    return cToCentre * cRotation * cScale * cOffset * cBack;
}

Vector NURBSCurve::TransformToWorld(const Vector &cPoint) const
{
    return cPoint * GetMatrix();
}

Vector NURBSCurve::TransformToLocal(const Vector &cPoint) const
{
    Matrix cInverse = GetMatrix();
    cInverse.Invert();
    return cPoint * cInverse;
}

} // namespace kalvex
