// Runs out of memory with the diagnosis installed: the address space is limited to what the
// process maps now plus a little, then one `new` asks for far more and a framework array
// grows past what remains. Writes what each failure turned into on standard output.
// Argument: the log file.
#include "Array.h"
#include "Block.h"
#include "Error.h"
#include "LogFile.h"
#include "app/OutOfMemoryHandler.h"

#include <QtCore/QFile>

#include <cstdio>
#include <new>

#include <sys/resource.h>

namespace {

unsigned long long MappedBytes()
{
    QFile cStatus(QStringLiteral("/proc/self/status"));
    if (!cStatus.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &aLine : cStatus.readAll().split('\n'))
        if (aLine.startsWith("VmSize:"))
            return aLine.mid(7).trimmed().split(' ').value(0).toULongLong() << 10;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    kalvex::utils::LogFile cLog(QString::fromLocal8Bit(argv[1]), true);
    kalvex::detail::InstallOutOfMemoryHandler();
    const rlimit cLimit{MappedBytes() + (256ULL << 20), RLIM_INFINITY};
    if (cLimit.rlim_cur == 256ULL << 20 || setrlimit(RLIMIT_AS, &cLimit) != 0)
        return 3;

    volatile size_t iHuge = size_t(64) << 30;
    try
    {
        kalvex::Block::SetAllocatorID("child array");
        static char *volatile s_pKept = nullptr; // keeps the allocation from being left out
        s_pKept = new char[iHuge];
        std::puts("new: no failure");
        delete[] s_pKept;
    }
    catch (const std::bad_alloc &)
    {
        std::puts("new: std::bad_alloc");
    }
    kalvex::Block::SetAllocatorID(nullptr);

    kalvex::Array<char> aArray("child array");
    try
    {
        aArray.Resize(uint32_t(3) << 30);
        std::puts("array: no failure");
    }
    catch (kalvex::Error *pError)
    {
        std::puts(pError == &kalvex::Error::s_cBadAlloc ? "array: shared out-of-memory error" : "array: another error");
        pError->Discard();
    }
    std::fflush(stdout);
    return 0;
}
