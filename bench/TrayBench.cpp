// Filling one tray's item list with 500 png stamps until the buttons are laid out, beside
// loading the same 500 pictures into pixmaps alone.
#include "gui/GuiApplication.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/TrayItemList.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QLayout>

#include <benchmark/benchmark.h>

#include <memory>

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

} // namespace
