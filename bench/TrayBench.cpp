// Filling one tray's item list with 500 png stamps until the buttons are laid out, beside
// loading the same 500 pictures into pixmaps alone; and choosing a tool by kind and name
// across 10 trays of 100 tools, beside a walk over the same buttons that only compares names.
#include "gui/GuiApplication.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/TrayItemList.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int s_iStamps = 500;

/// 500 pictures of 64 × 64 pixels, each another grey.
struct StampFolder
{
    StampFolder()
    {
        kalvex::test::GuiApplication();
        for (int i = 0; i < s_iStamps; ++i)
        {
            QImage cImage(64, 64, QImage::Format_RGB32);
            cImage.fill(QColor(i % 256, (i * 7) % 256, 128));
            m_aFiles << m_cFolder.filePath(QStringLiteral("stamp%1.png").arg(i));
            cImage.save(m_aFiles.back());
        }
    }
    QTemporaryDir m_cFolder;
    QStringList m_aFiles;
};

StampFolder &Stamps()
{
    static StampFolder s_cFolder;
    return s_cFolder;
}

void BM_TrayInsert500Stamps(benchmark::State &cState)
{
    const QStringList &aFiles = Stamps().m_aFiles;
    for (auto _ : cState)
    {
        QWidget cWindow;
        auto *pList = new GUI::TrayItemList(&cWindow);
        QList<GUI::TrayItem *> aItems;
        for (const QString &sFile : aFiles)
        {
            aItems.append(new GUI::StampItem(sFile, sFile));
            pList->InsertItem(aItems.back(), int(aItems.size()));
        }
        pList->FitToHeight(84);
        pList->layout()->activate();
        // The icons are drawn once, as the tray shows them.
        for (GUI::QTrayItem *pButton : pList->Buttons())
            benchmark::DoNotOptimize(pButton->icon().pixmap(QSize(40, 40)).cacheKey());
        delete pList;
        qDeleteAll(aItems);
    }
}
BENCHMARK(BM_TrayInsert500Stamps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load500StampPixmaps(benchmark::State &cState)
{
    const QStringList &aFiles = Stamps().m_aFiles;
    for (auto _ : cState)
        for (const QString &sFile : aFiles)
            benchmark::DoNotOptimize(QPixmap(sFile).scaled(QSize(40, 40)).cacheKey());
}
BENCHMARK(BM_Load500StampPixmaps)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int s_iTrays = 10;
constexpr int s_iToolsPerTray = 100;

/// 10 tool trays of 100 tool items each, saved nowhere.
struct ToolTrays
{
    ToolTrays()
    {
        kalvex::test::GuiApplication();
        for (int t = 0; t < s_iTrays; ++t)
        {
            m_aTrays.push_back(std::make_unique<GUI::MTray>(nullptr, QStringLiteral("Bench tools %1").arg(t), QStringLiteral("Tool")));
            for (int i = 0; i < s_iToolsPerTray; ++i)
                m_aTrays.back()->InsertItem(GUI::CreateTrayItem(QStringLiteral("Tool"), QStringLiteral("tool%1").arg(i),
                                                                QString(), nullptr, QString()),
                                            i);
        }
    }
    std::vector<std::unique_ptr<GUI::MTray>> m_aTrays;
};

// Two tools in turn, so that every call presses a button and releases another in each tray.
void BM_SelectItemAcross1000Tools(benchmark::State &cState)
{
    const ToolTrays cTrays;
    const QString aNames[] = {QStringLiteral("tool3"), QStringLiteral("tool97")};
    int iCall = 0;
    for (auto _ : cState)
        benchmark::DoNotOptimize(GUI::MTray::SelectItem(QStringLiteral("Tool"), aNames[iCall++ % 2], false));
}
BENCHMARK(BM_SelectItemAcross1000Tools)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CompareNamesOf1000Tools(benchmark::State &cState)
{
    const ToolTrays cTrays;
    const QString sName = QStringLiteral("tool97");
    for (auto _ : cState)
    {
        int iFound = 0;
        for (const std::unique_ptr<GUI::MTray> &pTray : cTrays.m_aTrays)
            for (const GUI::QTrayItem *pButton : pTray->ItemList()->Buttons())
                iFound += QString::localeAwareCompare(pButton->Item()->Name(), sName) == 0;
        benchmark::DoNotOptimize(iFound);
    }
}
BENCHMARK(BM_CompareNamesOf1000Tools)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
