#pragma once
// The rectangle selection tool: a drag that hands a screen rectangle, with the selection
// operation and whether faces or objects are meant, to the scene's rectangle selection. It
// works only with a selection brush current (faces or objects); pressed with another brush it
// stays inactive until its release. While it drags it is the process-wide active selector,
// which the 3D view draws as a rubber band from the press point to the cursor.
// Thread-safety: GUI thread only.

#include "interaction/Function.h"

namespace kalvex {
class SceneView;
} // namespace kalvex

namespace GUI {

class RectangleSelector : public Function
{
public:
    /// 0 select, 1 toggle, 2 unselect.
    explicit RectangleSelector(int iOperation);
    ~RectangleSelector() override;

    void Press(float fX, float fY) override;
    void Move(float fX, float fY) override;
    /// Selects in the rectangle (when active) and deletes the tool.
    void Release(float fX, float fY) override;

    int Operation() const { return operation; }

    /// The selector between its press and its release, or null.
    static RectangleSelector *Active();

    /// The rectangle from the press point to (fX, fY) in the camera's normalised device
    /// coordinates: left, bottom, right, top.
    struct DeviceRectangle
    {
        float m_fLeft, m_fBottom, m_fRight, m_fTop;
    };
    DeviceRectangle RectangleTo(float fX, float fY) const;

    /// Draws the band from the press point to the cursor into the view's frame: a black loop
    /// in view pixels with the depth test off. Nothing while inactive.
    void DrawBand(kalvex::SceneView &cView, float fCursorX, float fCursorY) const;

    /// Normalised x of the press; −1.0 marks a tool pressed without a selection brush.
    float startX = -1.0f;
    float startY = 0.0f;
    /// Face selection (brush kind 6), else object selection (kind 5).
    bool faces = false;
    int operation;
};

} // namespace GUI
