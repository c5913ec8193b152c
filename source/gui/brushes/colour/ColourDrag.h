#pragma once
// Colour drag and drop of the colour library: a drag carries one colour as Qt's colour mime data
// with the copy action and shows a small swatch of it with a black outline. Drops read the colour
// back the same way. Starting a drag runs through a replaceable starter so that tests can see
// what would be dragged without a window system's drag loop.
// Thread-safety: GUI thread only.

#include <QtCore/QSize>
#include <QtGui/QColor>

#include <functional>
#include <optional>

class QDrag;
class QMimeData;
class QWidget;

namespace kalvex::colour {

/// Runs a prepared drag (default: `QDrag::exec` with the copy action).
using DragStarter = std::function<void(QDrag &)>;

/// Installs the starter (empty: the default) and returns the one installed before.
DragStarter SetDragStarter(DragStarter fStarter);

/// Drags `cColour` out of `pSource` with a swatch picture of `cPixmapSize`.
void StartColourDrag(QWidget *pSource, const QColor &cColour, QSize cPixmapSize);

/// The colour a drag or drop carries, when it carries a valid one.
std::optional<QColor> DroppedColour(const QMimeData *pData);

} // namespace kalvex::colour
