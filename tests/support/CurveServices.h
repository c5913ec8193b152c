#pragma once
// The service doubles of curve tests: the recording fixture with a view of a fixed size, and
// an interface that keeps a copy of every curve operation it stores, so that a test can undo
// by executing the newest copy, as the undo history does with its records.

#include "NURBSCurve.h"
#include "brush/Operations/CurveOperation.h"
#include "support/ServiceFixture.h"

#include <memory>
#include <vector>

namespace kalvex::test {

class CurveInterface : public RecordingInterface
{
public:
    bool StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute) override
    {
        const bool bStored = RecordingInterface::StoreOperation(pOperation, bClearOther, bChained, bExecute);
        if (auto *pCurve = dynamic_cast<Operations::CurveOperation *>(pOperation))
        {
            auto pCopy = std::make_unique<Operations::CurveOperation>(pCurve->m_pCurve, pCurve->m_iKind);
            pCopy->m_iIndex = pCurve->m_iIndex;
            pCopy->m_cPosition = pCurve->m_cPosition;
            m_aCurveOperations.push_back(std::move(pCopy));
        }
        return bStored;
    }

    /// Executes the newest kept operation (its inverse) and drops it.
    bool Undo()
    {
        if (m_aCurveOperations.empty())
            return false;
        const bool bDone = m_aCurveOperations.back()->ExecuteAndInvert();
        m_aCurveOperations.pop_back();
        return bDone;
    }

    /// The operations as they were after their execution (their inverse kinds).
    std::vector<std::unique_ptr<Operations::CurveOperation>> m_aCurveOperations;
};

/// The recording services with a 1000 × 1000 view and camera viewport, and the curve
/// interface in place of the recording one.
class CurveServices : public ServiceFixture
{
public:
    static constexpr int s_iViewSize = 1000;

    CurveServices()
    {
        m_cScene.m_cActiveViewSize = QSize(s_iViewSize, s_iViewSize);
        m_cScene.m_cCameraViewportSize = QSize(s_iViewSize, s_iViewSize);
        m_pPrevious = detail::InterfaceServices::Install(&m_cCurves);
    }
    ~CurveServices()
    {
        // The current editor goes while its curve and the doubles are still there.
        m_cCurves.SetCurveEditor(nullptr);
        detail::InterfaceServices::Install(m_pPrevious);
    }

    CurveInterface m_cCurves;

private:
    detail::InterfaceServices *m_pPrevious;
};

} // namespace kalvex::test
