#pragma once
// The overlay that draws the active marquee brush's polygon over the 3D view while a lasso
// or a rectangle is dragged.

#include "AttributePointer.h"
#include "BrushOperation.h"
#include "EventGate.h"
#include "MarqueeBrush.h"
#include "Node.h"

namespace kalvex {

/// Follows the kernel's active brush; while that brush is a marquee brush whose polygon holds
/// points, every frame of the 3D view draws the polygon as a dashed closed line. The plug-in
/// makes one displayer when it is initialised and keeps it for the rest of the process.
/// Thread-safety: GUI thread only; drawing runs inside the view's frame with its context current.
class MarqueeDisplayer : public Node
{
    KALVEX_DECLARE_CLASS(MarqueeDisplayer)

public:
    MarqueeDisplayer();
    ~MarqueeDisplayer() override;

    /// A new selected brush sets "marqueeBrush" to it when it is a marquee brush, else clears it.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The draw gate draws the marquee brush's polygon; every other gate is ignored.
    void OnEvent(const EventGate &cGate) override;

    AttributePointer<MarqueeBrush> m_pMarqueeBrush;    ///< "marqueeBrush"
    AttributePointer<BrushOperation> m_pSelectedBrush; ///< "selectedBrush": follows the kernel's active brush
    EventGate m_eDraw;                                 ///< fired by the kernel's overlay gate

private:
    void DrawPolygon(const QVector<Vector> &aPolygon) const;
};

} // namespace kalvex
