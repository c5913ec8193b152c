#pragma once
// The base of the viewport tools: the object a press may create to carry one drag in the 3D
// view (a stroke, a colour pick, a selection rectangle, a handle drag). The event handler
// keeps at most one active tool and gives it the press, every move and the release; the
// positions are the cursor's, normalised to the view (column / width, row / height, so
// (0, 0) is the top left corner). A tool disposes of itself at the end of its release,
// except a persistent manipulator, which its owner deletes. Tools are made with `new` by
// their callers, never through the class registry.
// Thread-safety: GUI thread only.

#include "Node.h"

namespace GUI {

class Function : public virtual kalvex::Node
{
public:
    Function();
    ~Function() override;

    /// The gesture begins.
    virtual void Press(float fX, float fY) = 0;
    /// The cursor moved while the gesture is held.
    virtual void Move(float fX, float fY) = 0;
    /// The gesture ends; a one-drag tool deletes itself as its last step.
    virtual void Release(float fX, float fY) = 0;
};

} // namespace GUI
