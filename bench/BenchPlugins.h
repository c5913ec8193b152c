#pragma once
// The start of a benchmark program that loads plug-ins from the build's plug-in folder: each
// one it needs is checked before any figure is taken, so that a program run without one names
// it and ends with exit code 1 instead of failing part way; and a failure that leaves a
// benchmark ends the program the same way.

#include "Error.h"

#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace kalvex::bench {

/// For the first of the plug-ins that the folder lacks, writes "<program>: the plug-in
/// <name>.kvp is missing from <folder>" to standard error and ends the program with exit
/// code 1.
inline void RequirePlugins(const char *pProgram, const QString &sFolder, const QStringList &aNames)
{
    for (const QString &sName : aNames)
        if (!QFileInfo::exists(sFolder + QStringLiteral("/%1.kvp").arg(sName)))
        {
            std::fprintf(stderr, "%s: the plug-in %s.kvp is missing from %s (build its target %s first)\n", pProgram,
                         qPrintable(sName), qPrintable(sFolder), qPrintable(sName));
            std::exit(1);
        }
}

/// Runs the benchmarks the command line selects; 1 when an `Error` left one of them (its text
/// on standard error), else 0.
inline int RunBenchmarks(const char *pProgram, int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try
    {
        benchmark::RunSpecifiedBenchmarks();
    }
    catch (Error *pError)
    {
        std::fprintf(stderr, "%s: %s\n", pProgram, qPrintable(pError->Message()));
        pError->Discard();
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace kalvex::bench
