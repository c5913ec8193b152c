/*
 * Scans the whole file line by line, splitting each line at its first colon and comparing the text
 * before it with the wanted keys.
 */
#include "foundation/KilobyteFields.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

namespace kalvex::detail {

bool ReadKilobyteFields(const QString &sFile, const char *const *aKeys, uint64_t *aBytes, int iKeys)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &aLine : cFile.readAll().split('\n'))
    {
        const int iColon = aLine.indexOf(':');
        if (iColon < 0)
            continue;
        const QByteArray aKey = aLine.left(iColon);
        for (int i = 0; i < iKeys; ++i)
        {
            if (aKey != aKeys[i])
                continue;
            bool bOk = false;
            // The shift below turns KiB into bytes: "MemAvailable: 2048 kB" gives 2048 << 10 =
            // 2097152. When a key occurs twice, the later line wins.
            const uint64_t iKiB = aLine.mid(iColon + 1).trimmed().split(' ').value(0).toULongLong(&bOk);
            if (bOk)
                aBytes[i] = iKiB << 10;
        }
    }
    return true;
}

} // namespace kalvex::detail
