// ColourWidgetShow: shows widgets of the colour library in a window for a person (or a script
// driving the pointer and keys) and prints every signal they emit, one line each, on standard
// output. The first argument names what to show:
//   ValueGroups   a floating-point group, an integer group and a colour slider
//   ImageViewAndScan <picture> <folder>
//                 the image view over the picture at scale 1, printing the pixel read-outs,
//                 and the folder-scan thread on the folder, printing what it hands out
// After the window shows, one line per widget gives its place in the window
// ("place <name> <x> <y> <width> <height>") and then "ready".
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtDblColSpinBox.h"
#include "gui/widgets/ImageArea.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ImgDirThread.h"
#include "gui/widgets/ImgThreadEvent.h"

#include "ImageStore/ImageStore.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

void Print(const QString &sLine)
{
    std::printf("%s\n", qPrintable(sLine));
    std::fflush(stdout);
}

struct Shown
{
    QString m_sName;
    QWidget *m_pWidget;
};

std::vector<Shown> ShowValueGroups(QWidget &cWindow)
{
    auto *pLayout = new QVBoxLayout(&cWindow);
    auto *pFloat = new QorvtColorFloatValueGrp;
    pFloat->setColors(Qt::black, Qt::red);
    auto *pInteger = new QorvtColorIntValueGrp;
    pInteger->setColors(Qt::black, Qt::green);
    auto *pSlider = new QorvtColorSlider;
    pSlider->setFixedSize(256, 24);
    pLayout->addWidget(pFloat);
    pLayout->addWidget(pInteger);
    pLayout->addWidget(pSlider);

    QObject::connect(pFloat, &QorvtColorFloatValueGrp::valueChanged,
                     [](double d) { Print(QStringLiteral("FloatGroup valueChanged %1").arg(d)); });
    QObject::connect(pFloat, &QorvtColorFloatValueGrp::interactiveEdit,
                     [](double d) { Print(QStringLiteral("FloatGroup interactiveEdit %1").arg(d)); });
    QObject::connect(pInteger, &QorvtColorIntValueGrp::valueChanged,
                     [](int i) { Print(QStringLiteral("IntGroup valueChanged %1").arg(i)); });
    QObject::connect(pInteger, &QorvtColorIntValueGrp::interactiveEdit,
                     [](int i) { Print(QStringLiteral("IntGroup interactiveEdit %1").arg(i)); });
    QObject::connect(pSlider, &QSlider::valueChanged,
                     [](int i) { Print(QStringLiteral("ColorSlider valueChanged %1").arg(i)); });
    return {{QStringLiteral("FloatSpinBox"), pFloat->findChild<QorvtDblColSpinBox *>()},
            {QStringLiteral("ColorSlider"), pSlider}};
}

/// Prints what the folder-scan thread hands out, taking each record.
class ScanPrinter : public QObject
{
public:
    explicit ScanPrinter(const QString &sFolder) : m_pThread(new GUI::ImgDirThread(this))
    {
        connect(m_pThread, qOverload<GUI::ImgInfo *>(&GUI::ImgDirThread::itemAdded), this,
                [](GUI::ImgInfo *p) { PrintRecord(QStringLiteral("itemAdded"), p); });
        connect(m_pThread, &GUI::ImgDirThread::itemChanged, this,
                [](GUI::ImgInfo *p) { PrintRecord(QStringLiteral("itemChanged"), p); });
        connect(m_pThread, qOverload<QString>(&GUI::ImgDirThread::itemAdded), this,
                [](const QString &s) { Print(QStringLiteral("itemAdded folder %1").arg(s)); });
        connect(m_pThread, &GUI::ImgDirThread::itemDeleted, this,
                [](const QString &s) { Print(QStringLiteral("itemDeleted %1").arg(s)); });
        m_pThread->start();
        m_pThread->scanFolder(QDir(sFolder, QStringLiteral("*.png *.jpg *.jpeg *.tif *.tiff"), QDir::Name | QDir::IgnoreCase,
                                   QDir::Files | QDir::Readable),
                              100, 100, true);
    }
    GUI::ImgDirThread *thread() const { return m_pThread; }

protected:
    void customEvent(QEvent *pEvent) override
    {
        if (auto *pAppend = dynamic_cast<GUI::ImgThreadAppendThumbnailEvent *>(pEvent))
            PrintRecord(QStringLiteral("appended"), pAppend->takeInfo());
    }

private:
    static void PrintRecord(const QString &sWhat, GUI::ImgInfo *pInfo)
    {
        std::unique_ptr<GUI::ImgInfo> pOwned(pInfo);
        Print(QStringLiteral("%1 %2 %3x%4 thumbnail %5x%6")
                  .arg(sWhat, pInfo->path)
                  .arg(pInfo->width)
                  .arg(pInfo->height)
                  .arg(pInfo->thumbnail->width())
                  .arg(pInfo->thumbnail->height()));
    }

    GUI::ImgDirThread *m_pThread;
};

std::vector<Shown> ShowImageViewAndScan(QWidget &cWindow, const QString &sPicture, const QString &sFolder)
{
    // The concrete image reads the picture for the view.
    [[maybe_unused]] const kalvex::ClassDesc *volatile pImageClass = kalvex::ImageStore::StaticClass();
    auto *pLayout = new QVBoxLayout(&cWindow);
    auto *pArea = new GUI::ImageArea;
    pArea->setMinimumSize(800, 500);
    pLayout->addWidget(pArea);
    GUI::ImageWidget *pView = pArea->imageWidget();
    QObject::connect(pView, qOverload<int, int, int, int, int, int>(&GUI::ImageWidget::pixelInfo),
                     [](int x, int y, int r, int g, int b, int a) {
                         Print(QStringLiteral("pixelInfo %1 %2 %3 %4 %5 %6").arg(x).arg(y).arg(r).arg(g).arg(b).arg(a));
                     });
    pView->loadImage(sPicture);
    auto *pScan = new ScanPrinter(sFolder);
    pScan->setParent(&cWindow);
    // "watching" once the full scan is over, so that a driver changes the folder only then.
    auto *pPoll = new QTimer(&cWindow);
    QObject::connect(pPoll, &QTimer::timeout, [pScan, pPoll] {
        if (pScan->thread()->mode() == GUI::ImgDirThread::Watch)
        {
            Print(QStringLiteral("watching"));
            pPoll->stop();
        }
    });
    pPoll->start(20);
    return {{QStringLiteral("ImageView"), pArea->viewport()}};
}

} // namespace

int main(int iArgc, char **aArgv)
{
    QApplication cApplication(iArgc, aArgv);
    const QString sWhat = iArgc > 1 ? QString::fromLocal8Bit(aArgv[1]) : QString();
    QWidget cWindow;
    cWindow.setWindowTitle(QStringLiteral("ColourWidgetShow %1").arg(sWhat));
    std::vector<Shown> aShown;
    if (sWhat == QLatin1String("ValueGroups"))
        aShown = ShowValueGroups(cWindow);
    else if (sWhat == QLatin1String("ImageViewAndScan") && iArgc == 4)
        aShown = ShowImageViewAndScan(cWindow, QString::fromLocal8Bit(aArgv[2]), QString::fromLocal8Bit(aArgv[3]));
    else
    {
        std::fprintf(stderr, "usage: ColourWidgetShow ValueGroups | ImageViewAndScan <picture> <folder>\n");
        return 2;
    }
    cWindow.show();
    QTimer::singleShot(0, [&] {
        for (const Shown &c : aShown)
        {
            const QPoint cAt = c.m_pWidget->mapTo(&cWindow, QPoint(0, 0));
            Print(QStringLiteral("place %1 %2 %3 %4 %5")
                      .arg(c.m_sName)
                      .arg(cAt.x())
                      .arg(cAt.y())
                      .arg(c.m_pWidget->width())
                      .arg(c.m_pWidget->height()));
        }
        Print(QStringLiteral("ready"));
    });
    return cApplication.exec();
}
