#include "app/MemoryStatus.h"

#include "Kernel.h"

#include <QtCore/QFile>

namespace kalvex::detail {

MemoryStatus ReadMemoryStatus()
{
    MemoryStatus cStatus;
    QFile cInfo(QStringLiteral("/proc/meminfo"));
    if (!cInfo.open(QIODevice::ReadOnly | QIODevice::Text))
        return cStatus;
    uint64_t iSwapTotal = 0;
    uint64_t iSwapFree = 0;
    for (const QByteArray &cLine : cInfo.readAll().split('\n'))
    {
        const QList<QByteArray> aParts = cLine.simplified().split(' ');
        if (aParts.size() < 2)
            continue;
        const uint64_t iBytes = aParts[1].toULongLong() * 1024;
        if (aParts[0] == "MemTotal:")
            cStatus.m_iTotalPhysical = iBytes;
        else if (aParts[0] == "MemAvailable:")
            cStatus.m_iAvailablePhysical = iBytes;
        else if (aParts[0] == "SwapTotal:")
            iSwapTotal = iBytes;
        else if (aParts[0] == "SwapFree:")
            iSwapFree = iBytes;
    }
    cStatus.m_iTotalVirtual = iSwapTotal;
    cStatus.m_iAvailableVirtual = iSwapFree;
    if (cStatus.m_iTotalPhysical > 0)
        cStatus.m_iLoad = int(100 - cStatus.m_iAvailablePhysical * 100 / cStatus.m_iTotalPhysical);
    return cStatus;
}

QString FormatMemorySize(uint64_t iBytes)
{
    constexpr uint64_t s_iMiB = uint64_t(1) << 20;
    constexpr uint64_t s_iGiB = uint64_t(1) << 30;
    if (iBytes >= s_iGiB)
        return QStringLiteral("%1 GB").arg(double(iBytes) / double(s_iGiB), 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(iBytes / s_iMiB);
}

void LogMemoryStatus(bool bShort)
{
    const MemoryStatus cStatus = ReadMemoryStatus();
    if (bShort)
    {
        Kernel()->Log(QStringLiteral("Memory: %1/%2, %3%\n")
                          .arg(FormatMemorySize(cStatus.m_iAvailablePhysical), FormatMemorySize(cStatus.m_iTotalPhysical))
                          .arg(cStatus.m_iLoad));
        return;
    }
    Kernel()->Log(QStringLiteral("=============== MEMORY STATUS (free/total) ===============\n"));
    Kernel()->Log(QStringLiteral("Physical: %1/%2\n").arg(FormatMemorySize(cStatus.m_iAvailablePhysical), FormatMemorySize(cStatus.m_iTotalPhysical)));
    Kernel()->Log(QStringLiteral("Virtual: %1/%2\n").arg(FormatMemorySize(cStatus.m_iAvailableVirtual), FormatMemorySize(cStatus.m_iTotalVirtual)));
}

} // namespace kalvex::detail
