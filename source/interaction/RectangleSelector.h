#pragma once
// The rectangle selection tool: a drag that selects, toggles or unselects the faces inside a
// screen rectangle. This form keeps the operation and the corners of the drag and deletes
// itself at the release.
// Thread-safety: GUI thread only.

#include "interaction/Function.h"

namespace GUI {

class RectangleSelector : public Function
{
public:
    /// 0 select, 1 toggle, 2 unselect.
    explicit RectangleSelector(int iOperation);

    void Press(float fX, float fY) override;
    void Move(float fX, float fY) override;
    void Release(float fX, float fY) override;

    int Operation() const { return m_iOperation; }

private:
    int m_iOperation;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fEndX = 0.0f;
    float m_fEndY = 0.0f;
};

} // namespace GUI
