#pragma once
/// \file DxfColorNumbers.h
/// The DXF colour number that stands for an RGB colour.

namespace pqxsdk_2012_0 {

/// The colour number of the components (each in [0, 1]): the seven named colours, the greys
/// 0.502 (8) and 0.753 (9) and black (250) when matched exactly; otherwise a grey of 250 to 255
/// for a colour whose smallest component is above 0.8 of its largest, else the hue of the
/// ratios of the components (a base number by tens) plus the shade step of the largest
/// component and 1 for a pale colour. A colour without any positive component is black.
int RgbToDxfColor(double pRed, double pGreen, double pBlue);

} // namespace pqxsdk_2012_0
