// Building marking menus: `CreateMarkingMenu` for every template the program ships (the menus
// and their items from the read templates), beside a plain `QDomDocument` parse of the same
// template files in the same run, what reading them once costs. Printed: µs for all menus and
// for all parses, the menu and file counts, and the ratio of the two.
#include "BenchSupport.h"
#include "gui/GuiApplication.h"
#include "support/MarkingMenuScript.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtXml/QDomDocument>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace kalvex;

void BM_CreateMarkingMenus(benchmark::State &cState)
{
    test::GuiApplication();
    bench::QuietLog cLog;
    GUI::MarkingMenuManager &cManager = GUI::MarkingMenuManager::Instance();
    test::LoadMarkingMenusBelow(QStringLiteral(KALVEX_OUTPUT_DIR));
    const QStringList aNames = cManager.TemplateNames(false) + cManager.TemplateNames(true);
    std::vector<QByteArray> aFiles;
    const QDir cFolder(QStringLiteral(KALVEX_OUTPUT_DIR "/Radialcmd"));
    for (const QString &sFile : cFolder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
    {
        QFile cFile(cFolder.filePath(sFile));
        if (cFile.open(QIODevice::ReadOnly))
            aFiles.push_back(cFile.readAll());
    }
    if (aNames.isEmpty() || aFiles.empty())
    {
        cState.SkipWithError("no marking-menu templates in the build's Radialcmd folder");
        return;
    }

    double fBuild = 0.0, fParse = 0.0;
    for (auto _ : cState)
    {
        fParse = bench::MicrosecondsPerCall([&] {
            int iElements = 0;
            for (const QByteArray &aFile : aFiles)
            {
                QDomDocument cDocument;
                cDocument.setContent(aFile);
                iElements += cDocument.documentElement().childNodes().count();
            }
            return iElements;
        });
        fBuild = bench::MicrosecondsPerCall([&] {
            size_t iBuilt = 0;
            for (const QString &sName : aNames)
                iBuilt += cManager.CreateMarkingMenu(sName) != nullptr;
            return iBuilt;
        });
    }
    cState.counters["menus"] = double(aNames.size());
    cState.counters["files"] = double(aFiles.size());
    cState.counters["build_us"] = fBuild;
    cState.counters["parse_us"] = fParse;
    cState.counters["ratio"] = fBuild / fParse;
}
BENCHMARK(BM_CreateMarkingMenus)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
