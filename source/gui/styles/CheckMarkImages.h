#pragma once
// The 9 × 9 check-mark images the styles draw inside their check boxes.

#include <QtGui/QImage>

/// Each image is indexed with four colour-table entries, the last one transparent; a style
/// recolours entries 0 to 2 for the state it draws, so one shape serves several states.
/// The dark style's mark: only entry 0 and the transparent entry occur.
QImage DarkCheckMarkImage();
/// The application style's full mark, shaded with entries 1 and 2.
QImage FullCheckMarkImage();
/// The application style's partial mark: the full mark with row 7 shaded differently.
QImage PartialCheckMarkImage();
