#include "brush/Operations/CurveOperation.h"

#include "ScriptWriter.h"
#include "Kernel.h"
#include "Matrix.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "PickerLS.h"
#include "Stream.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"

#include <algorithm>
#include <cmath>

namespace Operations {

namespace {

/// Safety bound of the parameter stepping: dabs per interval beyond one.
constexpr int s_iStepsPerInterval = 4;

float LastKnot(const kalvex::NURBSCurve &cCurve)
{
    const uint32_t iKnots = cCurve.m_aKnots.ItemCount();
    return iKnots ? cCurve.m_aKnots[iKnots - 1] : 0.0f;
}

} // namespace

CurveOperation::CurveOperation(kalvex::NURBSCurve *pCurve, int iKind) : m_pCurve(pCurve), m_iKind(iKind)
{
}

CurveOperation::~CurveOperation()
{
    if (m_bOwnsCurve)
        delete m_pCurve;
}

bool CurveOperation::ExecuteAndInvert()
{
    if (!m_pCurve)
        return true;
    if (m_iKind == StrokeAlongCurve)
        return StrokeAlong();
    const bool bDone = Execute();
    if (bDone)
        kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    return bDone;
}

bool CurveOperation::Execute()
{
    kalvex::NURBSCurve &cCurve = *m_pCurve;
    kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    switch (m_iKind)
    {
    case RemoveCurve:
        kalvex::detail::InterfaceServices::Current().SetCurveEditor(nullptr);
        cScene.RemoveCurve(m_pCurve);
        m_iKind = AddCurve;
        kalvex::detail::DialogServices::Current().RefreshSceneInfo();
        return true;
    case AddCurve:
        cScene.AddCurve(m_pCurve, nullptr);
        // The scene holds the curve again.
        m_bOwnsCurve = false;
        m_iKind = RemoveCurve;
        kalvex::NURBSCurveEditor::MakeCurrent(m_pCurve);
        kalvex::detail::DialogServices::Current().RefreshSceneInfo();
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

std::vector<float> CurveOperation::DabParameters(kalvex::NURBSCurve &cCurve, int iIntervals, bool bChordSpacing)
{
    const int n = std::max(iIntervals, 2);
    std::vector<float> aParameters;
    if (bChordSpacing)
    {
        cCurve.CalculateChordLengths();
        const float s = cCurve.m_fTotalLength / float(n);
        for (int i = 0; i <= n; ++i)
            aParameters.push_back(cCurve.GetChordPos(float(i) * s));
        return aParameters;
    }
    const float b = cCurve.m_bClosed ? float(cCurve.GetDegree()) : 0.0f;
    const float s = LastKnot(cCurve) / float(n);
    if (!(s > 0.0f))
        return aParameters;
    const float fEnd = cCurve.GetMaxParam() - b + s / 2.0f;
    for (int i = 0; i <= s_iStepsPerInterval * n; ++i)
    {
        const float e = b + float(i) * s;
        if (!(e < fEnd))
            break;
        aParameters.push_back(e);
    }
    return aParameters;
}

bool CurveOperation::StrokeAlong()
{
    int iIntervals = m_iIntervalCount;
    bool bChordSpacing = m_bChordSpacing;
    if (!kalvex::detail::ApplicationServices::Current().IsModeOn(kalvex::detail::RunMode::Benchmark))
    {
        // The dialog counts dabs, one more than the intervals.
        int iCount = m_iIntervalCount + 1;
        if (!kalvex::detail::DialogServices::Current().DrawOnCurveOptions(iCount, bChordSpacing))
            return false;
        iIntervals = iCount - 1;
        kalvex::ScriptWriter::DrawOnCurve(iIntervals, bChordSpacing);
    }

    kalvex::NURBSCurve &cCurve = *m_pCurve;
    const float fLastKnot = LastKnot(cCurve);
    const kalvex::Matrix cMatrix = cCurve.GetMatrix();
    kalvex::detail::InterfaceServices &cInterface = kalvex::detail::InterfaceServices::Current();
    bool bFirst = true;
    for (const float x : DabParameters(cCurve, iIntervals, bChordSpacing))
    {
        const kalvex::Vector cView = cMatrix.Transform(cCurve(x), 1.0f);
        // The pressure profile at the same fraction of its own parameter range.
        if (const kalvex::NURBSCurve *pProfile = cCurve.m_pPressureCurve)
        {
            const float fProfileEnd = LastKnot(*pProfile);
            const float u = fLastKnot > 0.0f ? std::min(x / fLastKnot * fProfileEnd, fProfileEnd) : 0.0f;
            cInterface.SetPenPressure((*pProfile)(u).y);
        }
        kalvex::PickerLS cPick;
        cInterface.PickInView(cView.x, cView.y, cPick);
        cInterface.StrokeInput(cPick, bFirst, 0);
        bFirst = false;
    }
    cInterface.EndStroke(false);
    return true;
}

void CurveOperation::Serialize(kalvex::Stream &cStream)
{
    int32_t iKind = m_iKind;
    cStream == iKind;
    m_iKind = iKind;
    if (m_iKind == AddPoint || m_iKind == RemovePoint || m_iKind == MovePoint)
    {
        int32_t iIndex = m_iIndex;
        cStream == iIndex;
        cStream == m_cPosition.x;
        cStream == m_cPosition.y;
        cStream == m_cPosition.z;
        m_iIndex = iIndex;
    }
    if (m_iKind == StrokeAlongCurve)
        return;

    kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    if (cStream.IsStoring())
    {
        int32_t iCurveIndex = -1;
        for (int i = 0; i < cScene.CurveCount(); ++i)
            if (cScene.Curve(i) == m_pCurve)
                iCurveIndex = i;
        cStream << iCurveIndex;
        if (m_iKind == AddCurve && m_pCurve)
        {
            m_pCurve->Serialize(cStream);
            // The curve is out of the scene: from now on it lives in the stored record.
            m_bOwnsCurve = true;
        }
        return;
    }

    int32_t iCurveIndex = -1;
    cStream >> iCurveIndex;
    if (!m_pCurve)
    {
        if (iCurveIndex == -1)
        {
            m_pCurve = new kalvex::NURBSCurve(2, true);
            m_bOwnsCurve = true;
        }
        else
            m_pCurve = cScene.Curve(iCurveIndex);
    }
    if (m_iKind == AddCurve && m_pCurve)
        m_pCurve->Serialize(cStream);
}

} // namespace Operations
