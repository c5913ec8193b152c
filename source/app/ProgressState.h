#pragma once
// The process-wide state behind the kernel's progress reporting: which progress bar shows
// the current run, how far it got, when the bar is next repainted, and whether the user
// asked to cancel. Built while the library loads with no bar and no cancel request.
// GUI thread only.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <cstdint>

namespace GUI {

struct ProgressState
{
    /// The bar of the current run; guarded, so a closed main window leaves it null.
    QPointer<QWidget> m_pBar;
    bool m_bCancelRequested = false;
    int64_t m_iCount = 0;
    /// The bar is repainted each time the value passes the threshold, which then moves on by the step.
    int64_t m_iStep = 0;
    int64_t m_iNextThreshold = 0;
    /// Whether pending events are processed at each repaint.
    bool m_bProcessEvents = false;
};

} // namespace GUI

namespace kalvex::detail {

extern GUI::ProgressState s_cProgressState;

} // namespace kalvex::detail
