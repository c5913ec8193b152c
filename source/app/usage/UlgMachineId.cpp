#include "app/usage/UlgMachineId.h"

#include <QtCore/QCryptographicHash>

namespace kalvex::detail {

void UlgHashHex(const void *pBytes, size_t iLength, QString &outHex)
{
    const QByteArrayView aBytes(static_cast<const char *>(pBytes), qsizetype(iLength));
    outHex = QString::fromLatin1(QCryptographicHash::hash(aBytes, QCryptographicHash::Sha256).toHex().toUpper());
}

QString UlgMachineId()
{
    static const QString s_sId = [] {
        const QString sUnknown = QStringLiteral("UNKNOWN");
        const QString sJoined = sUnknown + u'|' + sUnknown + u'|' + sUnknown;
        // UTF-16 code units, low byte first.
        QByteArray aUnits;
        for (QChar c : sJoined)
        {
            aUnits.append(char(c.unicode() & 0xFF));
            aUnits.append(char(c.unicode() >> 8));
        }
        QString sId;
        UlgHashHex(aUnits.constData(), size_t(aUnits.size()), sId);
        return sId;
    }();
    return s_sId;
}

void UlgAdapterIds(QStringList &)
{
}

} // namespace kalvex::detail
