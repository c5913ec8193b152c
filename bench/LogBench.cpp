// Appending to the log file: one system write per text.
#include "LogFile.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times batches of 100,000 static Log calls, each batch under its own LogFile on one path in a
// temporary folder.
void LogHundredThousandAppends(benchmark::State &cState)
{
    QTemporaryDir cDir;
    const QString sLine = QStringLiteral("Possible mesh renderer: OpenGLRenderer\n");
    for (auto _ : cState)
    {
        // Constructed and destroyed inside the timed loop, so both count towards each iteration.
        kalvex::utils::LogFile cLog(cDir.filePath("bench.log"), true);
        for (int i = 0; i < 100'000; ++i)
            kalvex::utils::LogFile::Log(sLine);
    }
    // Must match the inner loop's count: 3 iterations give 300,000 items.
    cState.SetItemsProcessed(int64_t(cState.iterations()) * 100'000);
}
BENCHMARK(LogHundredThousandAppends)->Unit(benchmark::kMillisecond);

} // namespace
