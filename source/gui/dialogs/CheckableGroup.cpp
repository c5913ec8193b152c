/*
 * Builds the parts of a checkable slider group and converts between its numbers, field texts and
 * slider positions. `TypedNumber` and `ShownPosition` both start from the stored value and work
 * out what the control would show for it, so that a caller can tell a user's edit from mere
 * rounding.
 */
#include "gui/dialogs/CheckableGroup.h"

#include "gui/dialogs/VectorComponentText.h"

#include <QtCore/QLocale>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace kalvex::detail {

QGridLayout *SetUpCheckableGroup(QGroupBox &cGroup, const QString &sTitle, int iWidth)
{
    cGroup.setCheckable(true);
    cGroup.setTitle(sTitle);
    cGroup.resize(iWidth, 60);
    cGroup.setMinimumWidth(230);
    cGroup.setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    auto *pGrid = new QGridLayout(&cGroup);
    const QMargins cMargins = pGrid->contentsMargins();
    pGrid->setContentsMargins(cMargins.left(), 0, cMargins.right(), 0);
    return pGrid;
}

QLabel *NewGroupLabel(QGroupBox &cGroup, const QString &sText)
{
    auto *pLabel = new QLabel(sText, &cGroup);
    // Taken from the group's width at this moment, so `SetUpCheckableGroup` has to come first: a
    // width of 400 gives 100, and later resizing does not change it.
    pLabel->setFixedWidth(cGroup.width() / 4);
    return pLabel;
}

QLineEdit *NewGroupEdit(QGroupBox &cGroup)
{
    auto *pEdit = new QLineEdit(&cGroup);
    pEdit->setFixedWidth(45);
    return pEdit;
}

QSlider *NewGroupSlider(QGroupBox &cGroup, int iMinimum, int iMaximum)
{
    auto *pSlider = new QSlider(Qt::Horizontal, &cGroup);
    pSlider->setRange(iMinimum, iMaximum);
    return pSlider;
}

QString CheckableNumberText(float fValue)
{
    return QLocale().toString(double(fValue), 'g', 6);
}

bool TypedNumber(const QLineEdit &cEdit, float fShown, float &outTyped)
{
    // The stored value takes the same trip through text as the field: 0.1234567 is shown as
    // 0.123457, and comparing with the unrounded number would report an edit nobody made.
    const float fShownNumber = ReadVectorComponent(CheckableNumberText(fShown), fShown);
    const float fNaN = std::nanf("");
    // NaN as the fallback marks unreadable text, which could otherwise pass for a number.
    const float fTyped = ReadVectorComponent(cEdit.text(), fNaN);
    if (std::isnan(fTyped) || std::isinf(fTyped) || fTyped == fShownNumber)
        return false;
    outTyped = fTyped;
    return true;
}

int SliderPosition(float fValue)
{
    // A number can be far beyond what an int holds, or no number at all; converting either
    // would be undefined.
    constexpr double dLimit = 1.0e9;
    if (std::isnan(fValue))
        return 0;
    // Rounded to four decimals first: a position stored as a hundredth reads back as, say,
    // 79.99999 and would truncate to the position below.
    const double dRounded = std::nearbyint(double(fValue) * 1.0e4) / 1.0e4;
    // The cast drops the fraction, so 79.9 gives 79 and -2.7 gives -2, while 79.99999 has already
    // become 80. Infinities end at the limits.
    return int(std::clamp(dRounded, -dLimit, dLimit));
}

int ShownPosition(const QSlider &cSlider, float fValue)
{
    // In a range of 0 to 100 the value 250 is shown at 100. The inner maximum keeps the bounds in
    // order, as `std::clamp` requires.
    return std::clamp(SliderPosition(fValue), cSlider.minimum(), std::max(cSlider.minimum(), cSlider.maximum()));
}

} // namespace kalvex::detail
