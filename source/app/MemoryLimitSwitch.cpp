/*
 * Turns the text of a memory limit into bytes and passes it on only when the whole text is valid.
 */
#include "app/MemoryLimitSwitch.h"

#include "foundation/MemoryAccount.h"

#include <QtCore/QString>

namespace kalvex::detail {

std::optional<uint64_t> ParseMemoryLimit(const QString &sText)
{
    QString sNumber = sText.trimmed();
    if (sNumber.isEmpty())
        return std::nullopt;
    int iShift = 0;
    switch (sNumber.back().toLower().unicode())
    {
    case 'k': iShift = 10; break;
    case 'm': iShift = 20; break;
    case 'g': iShift = 30; break;
    default: break;
    }
    // A suffix alone, such as "k", leaves an empty number, which the conversion below rejects.
    if (iShift != 0)
        sNumber.chop(1);
    // Digits only: toULongLong alone would also take a sign, blanks or a "0x" prefix.
    for (const QChar c : sNumber)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool bOk = false;
    const uint64_t iNumber = sNumber.toULongLong(&bOk);
    // Checked before the shift, which would silently drop high bits: with g the largest number is
    // 17179869183, as one more would be 2 to the power of 64 bytes.
    if (!bOk || iNumber > (~uint64_t(0) >> iShift))
        return std::nullopt;
    return iNumber << iShift;
}

bool SetMemoryLimitFromText(const char *pText)
{
    const std::optional<uint64_t> iLimit = ParseMemoryLimit(QString::fromLocal8Bit(pText ? pText : ""));
    if (!iLimit)
        return false;
    SetMemoryLimit(*iLimit);
    return true;
}

} // namespace kalvex::detail
