#pragma once
// The process-wide state behind the kernel's progress reporting: which progress bar shows
// the current run, how far it got, when the bar is next repainted, and whether the user
// asked to cancel. Built while the library loads with no bar and no cancel request.
// GUI thread only.

#include "gui/dialogs/ProgressBar.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>

#include <cstdint>

namespace GUI {

struct ProgressState
{
    /// The bar of the current run; guarded, so a closed main window leaves it null.
    QPointer<ProgressBar> m_pBar;
    bool m_bCancelRequested = false;
    int64_t m_iCount = 0;
    /// The bar is repainted each time the value passes the threshold, which then moves on by the step.
    int64_t m_iStep = 0;
    int64_t m_iNextThreshold = 0;
    /// Whether pending events are processed at each repaint; code that reports progress
    /// from inside an event may clear it for the while.
    bool m_bProcessEvents = true;
    /// A run shows a value and processes events only once this long has passed since it
    /// started or last showed one: work that ends sooner is over before anyone could read the
    /// bar, and a repaint of the bar may compose the whole window again. 0: at every update.
    int64_t m_iQuietMilliseconds = 0;
    /// Started with each run and with each value shown.
    QElapsedTimer m_cQuietClock;

    /// Shows the value when it passed the threshold (then moved on by one step): the bar
    /// repaints and, with m_bProcessEvents, pending events are processed once while the
    /// main window is marked busy. The 3D view draws no frame meanwhile. Nothing without a
    /// bar, and nothing but the threshold's step within the quiet time.
    void Set(int64_t iValue);
};

} // namespace GUI

namespace kalvex::detail {

extern GUI::ProgressState s_cProgressState;

} // namespace kalvex::detail
