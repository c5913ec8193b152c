// Files from outside, each beside a well-known program doing the same job in the same run:
// a level-9 archive of a 256 MB scene-like stream beside `zip -9`, reading an 8192 × 8192
// float RGB TIFF into float planes beside `tiffcp` copying it, and an exposure change of the
// browser's picture of that file. Sizes shrink with KALVEX_BENCH_SMALL=1.
#include "ImageStore/ImageStore.h"
#include "image/ArchiveFile.h"
#include "image/QKvImage.h"
#include "image/QKvTiff.h"

#include "foundation/Interactivity.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace kalvex;

// The switch is the presence of the variable, not its value, so KALVEX_BENCH_SMALL=0 shrinks the
// sizes as well.
bool Small()
{
    return qEnvironmentVariableIsSet("KALVEX_BENCH_SMALL");
}

// Made on first use and kept in a function-local static, so the directory and all that the
// benchmarks put into it last until the statics are destroyed at process exit. It lies under the
// working directory, which therefore needs room for the stream, the archives and the TIFF copies.
QTemporaryDir &Folder()
{
    static QTemporaryDir s_cDir(QDir::currentPath() + QStringLiteral("/kalvex-bench-XXXXXX"));
    return s_cDir;
}

/// Seconds a program takes to run to its end.
double ProgramSeconds(const QString &sProgram, const QStringList &aArguments)
{
    // The clock starts before the process does, so the result includes launching the program as
    // well as its work.
    QElapsedTimer cTimer;
    cTimer.start();
    QProcess cProcess;
    cProcess.start(sProgram, aArguments);
    // A timeout of -1 waits without limit; the default of 30 seconds could end the measurement
    // while a slow program is still running.
    cProcess.waitForFinished(-1);
    return double(cTimer.nsecsElapsed()) * 1e-9;
}

/// A scene-like stream: vertex positions of a smooth, slightly noisy surface, face indices
/// and per-vertex flags, in blocks as a scene file holds them.
const QString &SceneStream()
{
    // The initialiser runs once, so later callers get the path of the file already written.
    static const QString s_sFile = [] {
        const QString sFile = Folder().filePath(QStringLiteral("scene.kvx"));
        QFile cFile(sFile);
        cFile.open(QIODevice::WriteOnly);
        // The total is a lower bound, because only whole blocks are written. A block holds 3 MiB
        // of positions, 4 MiB of indices and 256 KiB of flags, 7.25 MiB together, so 256 MiB takes
        // 36 blocks, or 261 MiB.
        const size_t iTotal = size_t(Small() ? 16 : 256) << 20;
        const size_t iVertices = 1 << 18;
        std::vector<float> aPositions(iVertices * 3);
        std::vector<int32_t> aFaces(iVertices * 4);
        std::vector<uint8_t> aFlags(iVertices);
        uint32_t iSeed = 1;
        for (size_t iWritten = 0, iBlock = 0; iWritten < iTotal; ++iBlock)
        {
            for (size_t i = 0; i < iVertices; ++i)
            {
                // A linear congruential step that wraps modulo 2^32. The seed starts at 1 on each
                // run, so the stream, and with it the compression ratio, can be compared between
                // runs.
                iSeed = iSeed * 1664525u + 1013904223u;
                const float u = float(i % 512) / 512.0f;
                // Each block is a grid of 512 × 512 vertices. The block number is added to v, so
                // consecutive blocks continue the surface instead of repeating the same bytes.
                const float v = float(i / 512) / 512.0f + float(iBlock);
                aPositions[i * 3] = u;
                aPositions[i * 3 + 1] = v;
                // The top 12 bits of the seed give 0 to 4095, so the noise stays below about
                // 0.0004: enough to disturb the low mantissa bits while the shape stays smooth.
                aPositions[i * 3 + 2] = std::sin(u * 6.0f) * std::cos(v * 4.0f) + float(iSeed >> 20) * 1e-7f;
                // The corners go round the quad: vertex 0 gives 0, 1, 513, 512, where 512 is the
                // step to the next row.
                for (int k = 0; k < 4; ++k)
                    aFaces[i * 4 + k] = int32_t(i + size_t(k == 1 || k == 2) + size_t(k >= 2) * 512);
                // The top four bits are zero for about one vertex in 16, which makes the flags
                // long stretches of zeros with scattered ones.
                aFlags[i] = uint8_t((iSeed >> 28) == 0);
            }
            iWritten += size_t(cFile.write(reinterpret_cast<const char *>(aPositions.data()), qint64(aPositions.size() * 4)));
            iWritten += size_t(cFile.write(reinterpret_cast<const char *>(aFaces.data()), qint64(aFaces.size() * 4)));
            iWritten += size_t(cFile.write(reinterpret_cast<const char *>(aFlags.data()), qint64(aFlags.size())));
        }
        return sFile;
    }();
    return s_sFile;
}

void ArchiveLevel9(benchmark::State &cState)
{
    const QString &sScene = SceneStream();
    // Taken from the file itself, since the stream is larger than the size asked for.
    const double dMegabytes = double(QFileInfo(sScene).size()) / double(1 << 20);
    const QString sArchive = Folder().filePath(QStringLiteral("scene.zip"));
    double dZipSeconds = 0;
    for (auto _ : cState)
    {
        ArchiveFile cArchive;
        cArchive.Create(sArchive);
        cArchive.AddFile(sScene, QStringLiteral("scene.kvx"));
        // Closing belongs to the timed part, so whatever the archive still has to write at that
        // point is counted.
        benchmark::DoNotOptimize(cArchive.Close());
        cState.PauseTiming();
        const QString sZip = Folder().filePath(QStringLiteral("zip9.zip"));
        // zip adds to an archive that already exists, so an old one is removed to make it start
        // from nothing.
        QFile::remove(sZip);
        dZipSeconds = ProgramSeconds(QStringLiteral("/usr/bin/zip"), {QStringLiteral("-9qj"), sZip, sScene});
        cState.ResumeTiming();
    }
    cState.counters["MB/s"] = benchmark::Counter(dMegabytes * double(cState.iterations()), benchmark::Counter::kIsRate);
    // A plain value, not a rate: the division by zip's own wall-clock time is done here, because
    // the benchmark's clock stood still meanwhile.
    cState.counters["zip -9 MB/s"] = dMegabytes / dZipSeconds;
    // Archive size over source size, so smaller is better: 0.4 means the archive takes 40 % of the
    // stream.
    cState.counters["ratio"] = double(QFileInfo(sArchive).size()) / double(QFileInfo(sScene).size());
}
// Wall-clock time matches how ProgramSeconds measures zip, so the two speeds can be compared.
BENCHMARK(ArchiveLevel9)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

/// An uncompressed float RGB TIFF of the picture size, written through the image store.
const QString &FloatTiff()
{
    static const QString s_sFile = [] {
        const unsigned iSize = Small() ? 1024 : 8192;
        ImageStore cImage;
        cImage.Create(iSize, iSize, 3, Image::e32float, false, PixelDescriptor::eRGBA);
        for (unsigned y = 0; y < iSize; ++y)
        {
            // The image is created untiled and each row is written through one pointer as iSize ×
            // 3 consecutive floats. Here x counts components, not pixels.
            auto *p = static_cast<float *>(cImage.Data(int(y), true));
            for (unsigned x = 0; x < iSize * 3; ++x)
                p[x] = float((x * 7 + y * 3) % 1024) / 512.0f - 0.5f;
        }
        const QString sDeflated = Folder().filePath(QStringLiteral("deflated.tif"));
        cImage.Save(sDeflated, false, nullptr, 0, 0, false);
        const QString sFile = Folder().filePath(QStringLiteral("float.tif"));
        // The store's file is rewritten by tiffcp with compression none, so ReadFloatTiff measures
        // reading and not inflating. At full size the pixels alone take 768 MiB (8192 × 8192 × 3 ×
        // 4 bytes).
        QProcess::execute(QStringLiteral("/usr/bin/tiffcp"), {QStringLiteral("-c"), QStringLiteral("none"), sDeflated, sFile});
        return sFile;
    }();
    return s_sFile;
}

void ReadFloatTiff(benchmark::State &cState)
{
    const QString &sFile = FloatTiff();
    double dTiffcpSeconds = 0;
    for (auto _ : cState)
    {
        QKvTiff cReader(sFile);
        QKvTiff::Planes aPlanes;
        benchmark::DoNotOptimize(cReader.readImage(aPlanes));
        cState.PauseTiming();
        // Cleared while the clock is stopped, so emptying the planes is not counted as reading.
        aPlanes.clear();
        dTiffcpSeconds = ProgramSeconds(QStringLiteral("/usr/bin/tiffcp"), {sFile, Folder().filePath(QStringLiteral("copy.tif"))});
        cState.ResumeTiming();
    }
    cState.counters["tiffcp s"] = dTiffcpSeconds;
}
BENCHMARK(ReadFloatTiff)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void ExposureChange(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    QKvImage cPicture;
    cPicture.load(FloatTiff());
    float fStops = 0.5f;
    for (auto _ : cState)
    {
        cPicture.setExposure(fStops);
        // The sign flips after each call, giving 0.5, -0.5, 0.5 and so on, so no call repeats the
        // exposure set just before it.
        fStops = -fStops;
    }
}
BENCHMARK(ExposureChange)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
