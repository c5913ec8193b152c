#pragma once
// The text form of the usage client's numbers: plain decimal digits in the C locale, no
// grouping, a minus sign only for negative values, whatever locale the program runs in, so
// that every program sharing the usage settings and files reads what another wrote.
// Thread-safety: stateless, any thread.

#include <QtCore/QString>

#include <optional>

namespace kalvex::detail {

class UlgWStringFormater
{
public:
    /// The decimal text of iValue.
    static QString Text(qint64 iValue);
    /// The number at the start of sText: leading blanks skipped, an optional sign, then digits
    /// up to the first character that is not one. None when no digit was read or the number
    /// does not fit in 64 bits.
    static std::optional<qint64> Number(const QString &sText);
};

} // namespace kalvex::detail
