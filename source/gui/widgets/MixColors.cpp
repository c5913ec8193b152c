/*
 * Mixes two colours channel by channel in RGB and hands the result back in the first colour's
 * model.
 */
#include "MixColors.h"

QColor MixColors(const QColor &cColorA, const QColor &cColorB, int iFactor)
{
    // Each division drops its own remainder: 255 with 255 at 50 gives 127 + 127 = 254.
    const auto Mix = [iFactor](int iA, int iB) { return iA * iFactor / 100 + iB * (100 - iFactor) / 100; };
    QColor cMixed = cColorA.toRgb();
    cMixed.setRgb(Mix(cColorA.red(), cColorB.red()), Mix(cColorA.green(), cColorB.green()),
                  Mix(cColorA.blue(), cColorB.blue()), cColorA.alpha());
    return cMixed.convertTo(cColorA.spec() == QColor::Invalid ? QColor::Rgb : cColorA.spec());
}
