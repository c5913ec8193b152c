#pragma once
// The colour picking tool: the drag of the colour picking brush. The press lets the user pick
// a colour from the screen and writes it into the current brush operation's "Color"; the
// release returns to the brush that was current before, carrying the colour over to it.
// Thread-safety: GUI thread only.

#include "interaction/Function.h"

namespace GUI {

class ColorPicker : public Function
{
public:
    ColorPicker();

    void Press(float fX, float fY) override;
    void Move(float fX, float fY) override;
    /// Returns to the previous brush and deletes the tool.
    void Release(float fX, float fY) override;
};

} // namespace GUI
