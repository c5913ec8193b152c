// COLLADA value arrays: (a) `DaeParseNumber` over ten million "%f" numbers beside `strtod` (C
// locale) over the same text, "dae/strtod" the ratio of the times (below 1 is faster); (b) the
// fill of a normal layer element from a source of 1,000,000 elements (3 million numbers) beside
// libxml2's parse of the same document in memory, which a reader pays anyway ("fill/parse"), and
// the same fill of a source of 100,000 elements ("1M/100k fill" is the ratio of the times for
// ten times the elements). Each figure is the fastest iteration's (the machine is shared).
#include "PqxSdkBench.h"

#include "collada/DaeParse.h"
#include "collada/DaeSource.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "system/KPqxXmlParsing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

/// The numbers printed with "%f" and a blank after each, in the C locale.
std::string PrintedNumbers(size_t pCount)
{
    std::setlocale(LC_NUMERIC, "C");
    const std::vector<double> lValues = pqxbench::SmoothDoubles(pCount);
    std::string lText;
    lText.reserve(pCount * 12);
    char lNumber[64];
    for (double lValue : lValues) {
        const int n = std::snprintf(lNumber, sizeof lNumber, "%f ", lValue - 60.0);
        lText.append(lNumber, size_t(n));
    }
    return lText;
}

void BM_DaeParseNumber(benchmark::State &cState)
{
    constexpr size_t kNumbers = 10'000'000;
    const std::string lText = PrintedNumbers(kNumbers);
    double lBestDae = std::numeric_limits<double>::max();
    double lBestStrtod = std::numeric_limits<double>::max();
    for (auto _ : cState) {
        double lSum = 0.0;
        Clock::time_point t0 = Clock::now();
        const char *p = lText.c_str();
        double lValue = 0.0;
        while (DaeParseNumber(lValue, p, &p))
            lSum += lValue;
        lBestDae = std::min(lBestDae, Since(t0));

        t0 = Clock::now();
        const char *q = lText.c_str();
        for (;;) {
            char *lEnd = nullptr;
            const double lRead = std::strtod(q, &lEnd);
            if (lEnd == q)
                break;
            lSum -= lRead;
            q = lEnd;
        }
        lBestStrtod = std::min(lBestStrtod, Since(t0));
        benchmark::DoNotOptimize(lSum);
    }
    cState.counters["dae ns/number"] = lBestDae * 1e9 / double(kNumbers);
    cState.counters["strtod ns/number"] = lBestStrtod * 1e9 / double(kNumbers);
    cState.counters["dae/strtod"] = lBestDae / lBestStrtod;
}
BENCHMARK(BM_DaeParseNumber)->Iterations(5)->Unit(benchmark::kMillisecond);

std::string NormalSourceDocument(int pElements)
{
    const std::string lNumbers = PrintedNumbers(size_t(pElements) * 3);
    return "<source id=\"n\"><float_array count=\"" + std::to_string(pElements * 3) + "\">" + lNumbers +
           "</float_array><technique_common><accessor count=\"" + std::to_string(pElements) +
           "\" stride=\"3\"/></technique_common></source>";
}

/// The seconds of one fill of a new normal element from the document's source.
double FillSeconds(KPqxMesh *pMesh, xmlDocPtr pDocument)
{
    KPqxLayerElementNormal *lNormal = KPqxLayerElementNormal::Create(pMesh, "");
    const Clock::time_point t0 = Clock::now();
    DaeFillVectorElement(lNormal, xmlDocGetRootElement(pDocument), 3);
    const double lSeconds = Since(t0);
    benchmark::DoNotOptimize(lNormal->GetDirectArray().GetCount());
    lNormal->Destroy();
    return lSeconds;
}

void BM_DaeFillVectorElement(benchmark::State &cState)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxMesh *lMesh = KPqxMesh::Create(lManager, "mesh");
    const std::string lLarge = NormalSourceDocument(1'000'000);
    const std::string lSmall = NormalSourceDocument(100'000);
    xmlDocPtr lSmallDocument = KPqxXmlReadMemory(lSmall.data(), lSmall.size());
    // One parse before the timed ones: the heap then holds blocks of the document's sizes, as in
    // a reader that has read a file before, and the parse figure no longer depends on what the
    // fills gave back (a cold heap pays page faults for the parse's copies of the text).
    xmlFreeDoc(KPqxXmlReadMemory(lLarge.data(), lLarge.size()));
    double lBestParse = std::numeric_limits<double>::max();
    double lBestFill = std::numeric_limits<double>::max();
    double lBestSmallFill = std::numeric_limits<double>::max();
    for (auto _ : cState) {
        const Clock::time_point t0 = Clock::now();
        xmlDocPtr lDocument = KPqxXmlReadMemory(lLarge.data(), lLarge.size());
        lBestParse = std::min(lBestParse, Since(t0));
        if (!lDocument || !lSmallDocument) {
            cState.SkipWithError("the document does not parse");
            break;
        }
        lBestFill = std::min(lBestFill, FillSeconds(lMesh, lDocument));
        lBestSmallFill = std::min(lBestSmallFill, FillSeconds(lMesh, lSmallDocument));
        xmlFreeDoc(lDocument);
    }
    xmlFreeDoc(lSmallDocument);
    lManager->Destroy();
    cState.counters["parse ms"] = lBestParse * 1e3;
    cState.counters["fill ms"] = lBestFill * 1e3;
    cState.counters["fill/parse"] = lBestFill / lBestParse;
    cState.counters["100k fill ms"] = lBestSmallFill * 1e3;
    cState.counters["1M/100k fill"] = lBestFill / lBestSmallFill;
}
BENCHMARK(BM_DaeFillVectorElement)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
