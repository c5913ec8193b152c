// The application object's event funnel with an empty deferred queue: 1,000,000 posted no-op
// events delivered through its `notify`, and the same number of direct calls of its `notify`
// beside the plain `QApplication::notify`, whose difference is the funnel's own cost.
#include "app/KalvexApplication.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <benchmark/benchmark.h>

namespace {

// One application object serves both kinds of measurement: BenchApplication makes it on first use
// and later calls return the same one. The posted benchmark times the whole trip of an event
// through Qt's queue, while DirectNotify reuses a single stack event, so its two instantiations
// differ only in which notify they call. The per_event counter is an inverted rate, so 1,000,000
// events in 0.1 s show as 100 ns.
constexpr int s_iEvents = 1'000'000;

KalvexApplication &BenchApplication()
{
    if (!KalvexApplication::Instance())
    {
        // QApplication goes on referring to argc and argv for as long as it lives, so locals would
        // dangle.
        static int s_iArgc = 1;
        static char s_aName[] = "bench_eventfunnel";
        static char *s_aArgv[] = {s_aName, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new KalvexApplication(s_iArgc, s_aArgv);
    }
    return *KalvexApplication::Instance();
}

void PostedEventsThroughTheFunnel(benchmark::State &cState)
{
    BenchApplication();
    QObject cReceiver;
    for (auto _ : cState)
    {
        // postEvent takes ownership and the queue deletes the event after delivery, so each one
        // needs its own heap allocation, which the figure includes.
        for (int i = 0; i < s_iEvents; ++i)
            QCoreApplication::postEvent(&cReceiver, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&cReceiver);
    }
    cState.counters["per_event"] =
        benchmark::Counter(double(s_iEvents) * double(cState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <bool bFunnel>
void DirectNotify(benchmark::State &cState)
{
    KalvexApplication &cApplication = BenchApplication();
    QObject cReceiver;
    QEvent cEvent(QEvent::User);
    // The qualified name bypasses virtual dispatch and so leaves the override out.
    for (auto _ : cState)
        for (int i = 0; i < s_iEvents; ++i)
            benchmark::DoNotOptimize(bFunnel ? cApplication.notify(&cReceiver, &cEvent)
                                             : cApplication.QApplication::notify(&cReceiver, &cEvent));
    cState.counters["per_event"] =
        benchmark::Counter(double(s_iEvents) * double(cState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(PostedEventsThroughTheFunnel)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectNotify<true>)->Name("NotifyOfTheApplicationObject")->Unit(benchmark::kMillisecond);
BENCHMARK(DirectNotify<false>)->Name("PlainQApplicationNotify")->Unit(benchmark::kMillisecond);
