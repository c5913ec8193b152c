#include "app/OneTimeMessageKey.h"

#include <QtCore/QByteArray>

namespace kalvex::detail {

uint32_t Fnv1aHash(const QByteArray &aBytes)
{
    constexpr uint32_t s_iOffsetBasis = 2166136261u;
    constexpr uint32_t s_iPrime = 16777619u;
    uint32_t iHash = s_iOffsetBasis;
    for (const char cByte : aBytes)
    {
        iHash ^= uint8_t(cByte);
        iHash *= s_iPrime;
    }
    return iHash;
}

QString OneTimeMessageKey(const QString &sTitle, const QString &sText)
{
    return QStringLiteral("OneTimeDialog_%1").arg(Fnv1aHash((sTitle + sText).toUtf8()));
}

} // namespace kalvex::detail
