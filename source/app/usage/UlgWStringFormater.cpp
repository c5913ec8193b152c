#include "app/usage/UlgWStringFormater.h"

#include <limits>

namespace kalvex::detail {

QString UlgWStringFormater::Text(qint64 iValue)
{
    return QString::number(iValue);
}

std::optional<qint64> UlgWStringFormater::Number(const QString &sText)
{
    qsizetype i = 0;
    const qsizetype iLength = sText.size();
    // The blanks of the C locale: space, tab, line feed, vertical tab, form feed, return.
    auto IsBlank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < iLength && IsBlank(sText[i]))
        ++i;
    bool bNegative = false;
    if (i < iLength && (sText[i] == u'-' || sText[i] == u'+'))
        bNegative = sText[i++] == u'-';
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    constexpr qint64 iMinimum = std::numeric_limits<qint64>::min();
    qint64 iValue = 0;
    qsizetype iDigits = 0;
    for (; i < iLength && sText[i] >= u'0' && sText[i] <= u'9'; ++i, ++iDigits)
    {
        const int iDigit = sText[i].unicode() - u'0';
        if (iValue < (iMinimum + iDigit) / 10)
            return std::nullopt;
        iValue = iValue * 10 - iDigit;
    }
    if (iDigits == 0)
        return std::nullopt;
    if (bNegative)
        return iValue;
    if (iValue == iMinimum)
        return std::nullopt;
    return -iValue;
}

} // namespace kalvex::detail
