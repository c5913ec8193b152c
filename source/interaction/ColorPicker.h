#pragma once
// The colour picking tool: a drag that picks the colour under the cursor. This form follows
// the drag and deletes itself at the release.
// Thread-safety: GUI thread only.

#include "interaction/Function.h"

namespace GUI {

class ColorPicker : public Function
{
public:
    ColorPicker();

    void Press(float fX, float fY) override;
    void Move(float fX, float fY) override;
    void Release(float fX, float fY) override;
};

} // namespace GUI
