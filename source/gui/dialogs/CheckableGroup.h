#pragma once
// What the two checkable slider boxes share: the group box that holds their rows, and the
// text form of their numbers. Thread-safety: GUI thread only (reads the default locale).

#include <QtCore/QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace kalvex::detail {

/// Makes the group checkable, titled, iWidth (at least 230) wide and 60 high, and gives it a
/// grid without top and bottom margins.
QGridLayout *SetUpCheckableGroup(QGroupBox &cGroup, const QString &sTitle, int iWidth);
/// A label a quarter of the group's width, a field 45 wide and a horizontal slider.
QLabel *NewGroupLabel(QGroupBox &cGroup, const QString &sText);
QLineEdit *NewGroupEdit(QGroupBox &cGroup);
QSlider *NewGroupSlider(QGroupBox &cGroup, int iMinimum, int iMaximum);

/// The number with up to six significant digits in the locale's notation.
QString CheckableNumberText(float fValue);
/// The number the field holds when it differs from the one `CheckableNumberText` shows for
/// fShown; otherwise, or when the text reads as no number, false.
bool TypedNumber(const QLineEdit &cEdit, float fShown, float &outTyped);
/// The number toward zero as a slider position (after rounding away float noise below four
/// decimals), kept within what a position can hold.
int SliderPosition(float fValue);
/// Where the slider shows the number: its position, held within the slider's range. A slider
/// elsewhere was moved; one held at an end shows a value past it without changing it.
int ShownPosition(const QSlider &cSlider, float fValue);

} // namespace kalvex::detail
