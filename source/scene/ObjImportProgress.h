#pragma once
// One progress run of a pass of the OBJ reader and the user's cancel request. The position is
// passed on only when it changed (the file position moves once per buffer), so the per-line
// cost is one comparison; the progress bar's own step decides when it repaints.
// Thread-safety: GUI thread only.

#include "objectmodel/StreamHooks.h"

#include <QtCore/QString>

#include <algorithm>
#include <cstdint>

namespace kalvex::detail {

class ObjImportProgress
{
public:
    /// Starts the run with steps of total / iParts.
    ObjImportProgress(const QString &sTitle, int64_t iTotal, int64_t iParts)
    {
        ProgressStart(sTitle, iTotal, std::max<int64_t>(iTotal / iParts, 1));
    }
    ~ObjImportProgress() { ProgressEnd(); }
    ObjImportProgress(const ObjImportProgress &) = delete;
    ObjImportProgress &operator=(const ObjImportProgress &) = delete;

    void Report(int64_t iPosition)
    {
        if (iPosition == m_iReported)
            return;
        m_iReported = iPosition;
        ProgressSet(iPosition);
    }

    /// Whether the user asked to cancel (Escape while busy); the request is consumed.
    static bool TakeCancelRequest() { return TakeProgressCancelRequest(); }

private:
    int64_t m_iReported = -1;
};

} // namespace kalvex::detail
