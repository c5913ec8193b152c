#pragma once
// The brushing tool: turns one drag in the 3D view into one stroke of the current brush. It
// keeps the stencil out of the way while the stroke runs (when the stencil asks for it), and
// for a temporary smoothing stroke of the freeze or mask tool switches that brush to smooth
// its values for the stroke's length.
// Thread-safety: GUI thread only.

#include "interaction/Function.h"

namespace GUI {

class Brusher : public Function
{
public:
    Brusher(int iModifier, bool bSmoothing);

    void Press(float fX, float fY) override;
    void Move(float fX, float fY) override;
    /// Ends the stroke and deletes the tool.
    void Release(float fX, float fY) override;

    /// The stroke modifier of every step: 0 plain, 1 toggle, 2 inverse (3 smooths).
    int modifier;
    /// A temporary smoothing stroke of the current tool.
    bool smoothing;
    /// The current brush's "SmoothValues" and "SmoothAndPaint" switches, saved at the press.
    bool savedSmoothValues = false;
    bool savedSmoothAndPaint = false;
};

} // namespace GUI
