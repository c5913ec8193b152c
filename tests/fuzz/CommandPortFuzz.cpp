// The command port read from arbitrary bytes: this process's requests are taken out and the
// rest is written back; every request names this process and a path, and a second take finds
// none left.
#include "app/CommandPortFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    static QTemporaryDir s_cDir;
    const QString sPort = kalvex::detail::CommandPortPath(s_cDir.path());
    {
        QFile cFile(sPort);
        if (!cFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        cFile.write(reinterpret_cast<const char *>(pData), qint64(iSize));
    }
    constexpr long long iOwnID = 4711;
    const kalvex::detail::PortTake cTake = kalvex::detail::TakeImportRequests(sPort, iOwnID);
    if (cTake.m_eOutcome != kalvex::detail::PortTake::otTaken)
        std::abort();
    for (const kalvex::detail::ImportRequest &cRequest : cTake.m_aRequests)
        if (cRequest.m_iProcessID != iOwnID || cRequest.m_sPath.isEmpty())
            std::abort();
    if (!kalvex::detail::TakeImportRequests(sPort, iOwnID).m_aRequests.isEmpty())
        std::abort();
    return 0;
}
