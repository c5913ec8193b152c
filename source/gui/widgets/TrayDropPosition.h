#pragma once
// Where a tray button dropped among the others goes.

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>

namespace GUI {

/// The insertion position in the list's order for a drop at the point, given the visible
/// buttons' rectangles in layout order (position = index) and the index of the button under
/// the point (−1: none; a child of a button counts as the button). On a button: its position,
/// plus 1 from its middle on. Left of the first button: 0. In a gap: after the first button of
/// the row band whose right edge lies less than half its width left of the point; anywhere
/// else the end (the item count).
int TrayDropPosition(const QList<QRect> &aButtons, int iButtonUnder, const QPoint &cPoint, int iSpacing, int iItemCount);

} // namespace GUI
