// Importing version-7 text files whose content is one line of blank-separated words, of 60 KB
// and of 1 MB, beside splitting the same line into its words with the standard library. The
// importer probes the file with each native reader and reads it with one, so the line passes
// the text tokenizer several times; the time per file shows whether that stays linear in the
// line's length (the ratio "sdk/plain" stays about the same for both sizes when it does).
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

/// A text file of the header line and one line of one-letter words of about the size in bytes.
std::string WordLineFile(size_t pBytes)
{
    std::string lText = "; PQX 7.1.0 project file\n";
    for (size_t i = 0; lText.size() < pBytes; ++i)
        lText.append(1, char('a' + i % 26)).append(" ");
    lText += "\n";
    return lText;
}

void PqxTextLineRead(benchmark::State &pState)
{
    const size_t lBytes = size_t(pState.range(0));
    const std::string lText = WordLineFile(lBytes);
    const std::string lPath = "/tmp/bench_pqx_text_line_" + std::to_string(getpid()) + ".pqx";
    std::ofstream(lPath, std::ios::binary) << lText;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    double lSdk = 0.0;
    double lPlain = 0.0;
    size_t lWords = 0;
    bool lImported = false;
    for (auto _ : pState) {
        Clock::time_point t0 = Clock::now();
        KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
        KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
        lImported = lImporter->Initialize(lPath.c_str(), -1, lSettings) && lImporter->Import(lScene);
        benchmark::DoNotOptimize(lImported);
        lScene->Destroy();
        lImporter->Destroy();
        lSdk += Since(t0);

        t0 = Clock::now();
        std::ifstream lIn(lPath, std::ios::binary);
        std::stringstream lAll;
        lAll << lIn.rdbuf();
        std::istringstream lLine(lAll.str());
        lWords = 0;
        for (std::string lWord; lLine >> lWord;)
            ++lWords;
        benchmark::DoNotOptimize(lWords);
        lPlain += Since(t0);
    }
    pqxbench::Report(pState, "import ms", lSdk, "split ms", lPlain);
    pState.counters["words"] = double(lWords);
    pState.counters["imported"] = lImported ? 1.0 : 0.0;
    lSettings->Destroy();
    lManager->Destroy();
    std::remove(lPath.c_str());
}

} // namespace

BENCHMARK(PqxTextLineRead)->Arg(60 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
