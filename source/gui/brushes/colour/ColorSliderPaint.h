#pragma once
// How the colour library's sliders draw themselves: the gradient over the whole widget and a
// thin marker (black outline, white inside) at the current value instead of a handle.
// Thread-safety: GUI thread only.

class QLinearGradient;
class QSlider;
class QorvtColor;

namespace ColorSliderPaint {

/// The marker's x: (value − minimum) / (number of positions) of the width, truncated.
int MarkerPosition(int iValue, int iMinimum, int iMaximum, int iWidth);

/// The gradient's colour at 0 and at 1.
void SetEndColors(QLinearGradient &cGradient, const QorvtColor &cFrom, const QorvtColor &cTo);

/// Paints the slider: the gradient from the left to the right edge through the middle, then the marker.
void Paint(QSlider &cSlider, QLinearGradient &cGradient);

} // namespace ColorSliderPaint
