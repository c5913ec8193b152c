/*
 * Settles a drop point by the first rule that fits: no buttons, left of the first, on a button, or
 * in the gap to the right of one.
 */
#include "gui/widgets/TrayDropPosition.h"

namespace GUI {

int TrayDropPosition(const QList<QRect> &aButtons, int iButtonUnder, const QPoint &cPoint, int iSpacing, int iItemCount)
{
    if (aButtons.isEmpty())
        return iItemCount;
    if (cPoint.x() < aButtons.first().x())
        return 0;
    if (iButtonUnder >= 0 && iButtonUnder < aButtons.size())
    {
        const QRect &cButton = aButtons[iButtonUnder];
        return cPoint.x() >= cButton.x() + cButton.width() / 2 ? iButtonUnder + 1 : iButtonUnder;
    }
    for (int i = 0; i < aButtons.size(); ++i)
    {
        const QRect &cButton = aButtons[i];
        // With spacing 2, a row at y 0 and 20 high takes y 0 to 21; the next row, at 22, takes
        // over from 22.
        const bool bInBand = cButton.y() - iSpacing / 2 < cPoint.y() &&
                             cPoint.y() <= cButton.y() + cButton.height() + iSpacing / 2;
        const int iRight = cButton.x() + cButton.width();
        if (bInBand && cPoint.x() >= iRight && cPoint.x() - iRight < cButton.width() / 2)
            return i + 1;
    }
    return iItemCount;
}

} // namespace GUI
