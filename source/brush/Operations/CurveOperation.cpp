#include "brush/Operations/CurveOperation.h"

#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"

namespace Operations {

CurveOperation::CurveOperation(kalvex::NURBSCurve *pCurve, int iKind) : m_pCurve(pCurve), m_iKind(iKind)
{
}

CurveOperation::~CurveOperation() = default;

bool CurveOperation::ExecuteAndInvert()
{
    const bool bDone = Execute();
    if (bDone)
        kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    return bDone;
}

bool CurveOperation::Execute()
{
    if (!m_pCurve)
        return false;
    kalvex::NURBSCurve &cCurve = *m_pCurve;
    kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    switch (m_iKind)
    {
    case RemoveCurve:
        cScene.RemoveCurve(m_pCurve);
        m_iKind = AddCurve;
        return true;
    case AddCurve:
        cScene.AddCurve(m_pCurve, nullptr);
        m_iKind = RemoveCurve;
        kalvex::NURBSCurveEditor::MakeCurrent(m_pCurve);
        kalvex::detail::InterfaceServices::Current().ShowProperties(m_pCurve);
        return true;
    case AddPoint:
    {
        // An index the curve does not have appends, like −1; the inverse then removes the
        // appended point.
        const bool bAppend = m_iIndex < 0 || m_iIndex >= cCurve.m_iCount;
        if (!cCurve.AddCP(m_cPosition, bAppend ? -1 : m_iIndex))
            return false;
        if (bAppend)
            m_iIndex = cCurve.m_iCount - 1;
        cCurve.m_iSelected = cCurve.m_iCount - 1;
        m_iKind = RemovePoint;
        return true;
    }
    case RemovePoint:
    {
        if (m_iIndex < 0 || m_iIndex >= cCurve.m_iCount)
            return false;
        m_cPosition = cCurve.m_aCPs[uint32_t(m_iIndex)];
        // The point now at the same index, or the previous one when the last went, or none.
        const int iRemaining = cCurve.m_iCount - 1;
        cCurve.m_iSelected = m_iIndex < iRemaining ? m_iIndex : iRemaining - 1;
        cCurve.RemoveCP(unsigned(m_iIndex));
        m_iKind = AddPoint;
        return true;
    }
    case MovePoint:
    {
        if (m_iIndex < 0 || m_iIndex >= cCurve.m_iCount)
            return false;
        const kalvex::Vector cOld = cCurve.m_aCPs[uint32_t(m_iIndex)];
        kalvex::NURBSCurveEditor::MoveWithTwin(cCurve, m_iIndex, m_cPosition);
        m_cPosition = cOld;
        return true;
    }
    default:
        return false;
    }
}

} // namespace Operations
