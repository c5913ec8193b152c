// Throughput of the file stream: a store of 10 million vectors (120 MB) written to and read
// back from a RAM-backed folder, next to copying the same file with cp. The counter
// "vs_cp" is the stream's throughput divided by cp's on the same file.
#include "LogFile.h"
#include "StoreStream.h"
#include "Vector.h"
#include "objectmodel/XStream.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

using namespace kalvex;

namespace {

constexpr uint32_t s_iItemCount = 10000000;

QString Folder()
{
    // /dev/shm is a RAM-backed file system on Linux; elsewhere fall back to the temporary folder.
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

QString StreamFile()
{
    return Folder() + QStringLiteral("/kalvex-stream-bench.kvx");
}

Store<Vector> &Vectors()
{
    static Store<Vector> s_aVectors("bench vectors");
    if (s_aVectors.ItemCount() == 0)
    {
        s_aVectors.SetItemCount(s_iItemCount, false);
        for (uint32_t i = 0; i < s_iItemCount; ++i)
            s_aVectors[i] = Vector(float(i), float(i) * 0.5f, -float(i));
    }
    return s_aVectors;
}

// The stream's log lines (contents listings) are not part of the measurement.
void QuietLog()
{
    static QBuffer s_cSink;
    if (!s_cSink.isOpen())
        s_cSink.open(QIODevice::ReadWrite);
    static utils::LogFile s_cLog(&s_cSink, true);
    s_cSink.buffer().clear();
    s_cSink.seek(0);
}

void WriteFile()
{
    XStream cStream;
    cStream.Open(StreamFile(), true);
    cStream << Vectors();
    cStream.Close();
}

// Bytes per second of cp copying the stream file, best of three runs.
double CopyThroughput()
{
    static double s_fThroughput = 0.0;
    if (s_fThroughput > 0.0)
        return s_fThroughput;
    WriteFile();
    const QString sCopy = Folder() + QStringLiteral("/kalvex-stream-bench-copy.kvx");
    const double fBytes = double(QFileInfo(StreamFile()).size());
    qint64 iBest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i)
    {
        QFile::remove(sCopy);
        QElapsedTimer cTimer;
        cTimer.start();
        QProcess::execute(QStringLiteral("cp"), {StreamFile(), sCopy});
        iBest = std::min(iBest, cTimer.nsecsElapsed());
    }
    QFile::remove(sCopy);
    s_fThroughput = fBytes / (double(iBest) * 1e-9);
    return s_fThroughput;
}

// Bytes per second of the store's data, and that throughput as a multiple of cp's.
void ReportThroughput(benchmark::State &cState, qint64 iElapsedNs, double fCopy)
{
    const double fBytes = double(s_iItemCount) * double(sizeof(Vector)) * double(cState.iterations());
    cState.SetBytesProcessed(int64_t(fBytes));
    cState.counters["vs_cp"] = fBytes / (double(iElapsedNs) * 1e-9) / fCopy;
}

void BM_StreamWriteVectors(benchmark::State &cState)
{
    QuietLog();
    Vectors();
    const double fCopy = CopyThroughput();
    QElapsedTimer cTimer;
    cTimer.start();
    for (auto _ : cState)
        WriteFile();
    ReportThroughput(cState, cTimer.nsecsElapsed(), fCopy);
}

void BM_StreamReadVectors(benchmark::State &cState)
{
    QuietLog();
    const double fCopy = CopyThroughput();
    WriteFile();
    Store<Vector> aRead("bench read");
    auto ReadFile = [&] {
        XStream cStream;
        cStream.Open(StreamFile(), false);
        cStream >> aRead;
        cStream.Close();
        benchmark::DoNotOptimize(aRead.Items());
    };
    // The first read allocates the store and faults its pages in; the iterations measure the
    // stream reading into a store of the right size, as every later read of the file does.
    ReadFile();
    QElapsedTimer cTimer;
    cTimer.start();
    for (auto _ : cState)
        ReadFile();
    const qint64 iElapsed = cTimer.nsecsElapsed();
    if (aRead.ItemCount() != s_iItemCount || !(aRead[s_iItemCount - 1] == Vectors()[s_iItemCount - 1]))
        cState.SkipWithError("the store read back differs");
    ReportThroughput(cState, iElapsed, fCopy);
    QFile::remove(StreamFile());
}

void BM_CopyWithCp(benchmark::State &cState)
{
    WriteFile();
    const QString sCopy = Folder() + QStringLiteral("/kalvex-stream-bench-copy.kvx");
    for (auto _ : cState)
    {
        QFile::remove(sCopy);
        QProcess::execute(QStringLiteral("cp"), {StreamFile(), sCopy});
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * QFileInfo(StreamFile()).size());
    QFile::remove(sCopy);
    QFile::remove(StreamFile());
}

} // namespace

BENCHMARK(BM_StreamWriteVectors)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamReadVectors)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();
