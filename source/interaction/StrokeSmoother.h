#pragma once
// The process's one stroke smoother: the stroke smoothing library's smoother of stamp
// strokes, whose stamp positions become stroke steps of the interaction controller.
// Thread-safety: GUI thread only.

#include "Drawpane/AbstractStampStrokeSmoother.h"

namespace GUI {

class StrokeSmoother : public orvt::Drawpane::AbstractStampStrokeSmoother
{
public:
    /// Initialises the library's controller (once more; the library allows it).
    StrokeSmoother();

    /// The one smoother, made while the library loads.
    static StrokeSmoother &Instance();

    /// The stroke modifier of the stroke being smoothed.
    int m_iModifier = 0;

    /// Whether a stamp position is being applied as a stroke step just now.
    bool IsStamping() const { return m_bStamping; }

protected:
    /// Picks at the stamp position and applies the picks as a stroke step of the controller.
    void OnStamp(float fX, float fY) override;

private:
    bool m_bStamping = false;
};

} // namespace GUI
