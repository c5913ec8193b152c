// Script playback: lines per second of a recorded drag of 100 000 "inputmove" lines played
// against a host that only counts the moves, so that the figure is the player's own cost
// (reading, comment removal, variable expansion, dispatch and number reading).
#include "interaction/ScriptHost.h"
#include "interaction/ScriptPlayer.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <benchmark/benchmark.h>

namespace {

class CountingHost : public GUI::ScriptHost
{
public:
    void DeliverDeferredEvents() override {}
    void ClearHUD() override {}
    QSize ViewSize() override { return QSize(1000, 800); }
    void PointerMoved(const GUI::PointerEvent &cPointer) override
    {
        ++m_iMoves;
        benchmark::DoNotOptimize(cPointer.m_fX);
    }
    int64_t m_iMoves = 0;
};

void BM_PlayInputMoves(benchmark::State &cState)
{
    const int iLines = int(cState.range(0));
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("drag.kalvexscript"));
    {
        QFile cFile(sFile);
        cFile.open(QIODevice::WriteOnly);
        QTextStream cStream(&cFile);
        for (int i = 0; i < iLines; ++i)
            cStream << "inputmove 1 0 0 " << 0.5 + 0.5 * (i % 100) / 100.0 << ' ' << (i % 1000) / 1000.0 << ' '
                    << (i % 800) / 800.0 << " 0\n";
    }
    CountingHost cHost;
    for (auto _ : cState)
        benchmark::DoNotOptimize(GUI::ScriptPlayer(cHost).Play(sFile));
    cState.SetItemsProcessed(int64_t(cState.iterations()) * iLines);
    cState.counters["lines/s"] = benchmark::Counter(double(cState.iterations()) * iLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayInputMoves)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
