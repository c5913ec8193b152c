#pragma once
// The independent reader beside ours in the outside-format read benchmarks: Debian's assimp
// reading the same file without post-processing in a child process of its own, and the
// counters that set our read beside it.
#include "PqxSdkBench.h"

#include <benchmark/benchmark.h>

#ifdef KALVEX_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <cstdio>
#include <string>

namespace pqxbench {

/// The oracle's time and peak memory for the file; unset (a negative time) without assimp.
inline ChildFigures MeasureAssimpRead(const std::string &pPath)
{
#ifdef KALVEX_HAVE_ASSIMP
    return MeasureInChild([&] {
        Assimp::Importer lImporter;
        return lImporter.ReadFile(pPath, 0) != nullptr;
    });
#else
    (void)pPath;
    return {};
#endif
}

/// "read ms" and "read MiB" of ours; "assimp ms", "assimp MiB" and "read/assimp" when the oracle read.
inline void SetReadCounters(benchmark::State &cState, const ChildFigures &pOurs, const ChildFigures &pAssimp)
{
    cState.counters["read ms"] = pOurs.mSeconds * 1e3;
    cState.counters["read MiB"] = pOurs.mPeakMiB;
    if (pAssimp.mSeconds > 0.0) {
        cState.counters["assimp ms"] = pAssimp.mSeconds * 1e3;
        cState.counters["assimp MiB"] = pAssimp.mPeakMiB;
        cState.counters["read/assimp"] = pOurs.mSeconds / pAssimp.mSeconds;
    }
}

/// Each iteration reads the file with ours and with the oracle, each in a child, keeping the
/// fastest of each; then the file is removed and the counters set, or the run skipped when
/// ours never read it. Whether ours read it.
template <typename Read>
bool MeasureReadsBesideAssimp(benchmark::State &cState, const std::string &pPath, const Read &pRead)
{
    ChildFigures lOurs, lAssimp;
    for (auto _ : cState) {
        KeepBest(lOurs, MeasureInChild(pRead));
        KeepBest(lAssimp, MeasureAssimpRead(pPath));
    }
    std::remove(pPath.c_str());
    if (lOurs.mSeconds < 0.0) {
        cState.SkipWithError("the file does not read");
        return false;
    }
    SetReadCounters(cState, lOurs, lAssimp);
    return true;
}

} // namespace pqxbench
