// ColourWidgetShow: shows widgets of the colour library in a window for a person (or a script
// driving the pointer and keys) and prints every signal they emit, one line each, on standard
// output. The first argument names what to show:
//   ValueGroups     a floating-point group, an integer group and a colour slider
//   RingAndInputs   the colour ring, the spectrum page and the HSV and RGB inputs (this one on its
//                   0..255 page), relayed to each other as the colour picker relays them
//   GrabBlendImage  the blend widget, the swatch and the picture page beside a red square; the
//                   blend corners are printed whenever one changes ("Blend corner <k> r g b a"),
//                   and "Picture loaded" once the page has a picture
//   Palettes        the palette widget in a collapsible "Color Palettes" section, the program's
//                   colour red (given with newColor); the section's collapses are printed
//   ClassicChooser  the classic colour chooser dialog in its own window ("Color Chooser"); the
//                   colours its square, strip, fields, precision box and "Add to Palette" send
//                   are printed ("<sender> newC <name> format <f> rgb <r> <g> <b>")
//   SwatchPalette   the palette window with forty swatches; its swatch clicks and the colours
//                   it holds after each change are printed ("Swatches <count>")
//   ChooserToPalette the classic colour chooser beside the palette window it adds to; whenever
//                   the palette changes, its swatches are printed ("Palette swatches <count>
//                   names <a,b,…> visible <shown count>") and the last one's place in the
//                   palette window ("place LastSwatch …")
//   MiniPicker      the pop-up colour picker opened on grey where the pointer is; its colours
//                   are printed ("MiniPicker <signal> r g b a") and the program ends once the
//                   pop-up has closed ("MiniPicker closed")
//   ImageViewAndScan <picture> <folder>
//                   the image view over the picture at scale 1, printing the pixel read-outs,
//                   and the folder-scan thread on the folder, printing what it hands out
// After the window shows, one line per widget gives its place in its window
// ("place <name> <x> <y> <width> <height>") and then "ready".
#include "app/Interactivity.h"
#include "gui/brushes/ClickableQLabel.h"
#include "gui/brushes/Swatches.h"
#include "gui/layers/Palette.h"
#include "gui/brushes/colour/ColourDisplay.h"
#include "gui/brushes/colour/HorizPicker.h"
#include "gui/brushes/colour/ModeComboBox.h"
#include "gui/brushes/colour/QorvtColSpinBox.h"
#include "gui/brushes/colour/QorvtColorBlendWidget.h"
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtColorSpectrumWidget.h"
#include "gui/brushes/colour/QorvtColorWell.h"
#include "gui/brushes/colour/QorvtDblColSpinBox.h"
#include "gui/brushes/colour/QorvtFrameLayout.h"
#include "gui/brushes/colour/QorvtFrameLayoutHeader.h"
#include "gui/brushes/colour/QorvtHSVInputWidget.h"
#include "gui/brushes/colour/QorvtImageColorWidget.h"
#include "gui/brushes/colour/QorvtImageWidget.h"
#include "gui/brushes/colour/QorvtLayoutWidget.h"
#include "gui/brushes/colour/QorvtLoadSaveWidget.h"
#include "gui/brushes/colour/QorvtPaletteWidget.h"
#include "gui/brushes/colour/QorvtRGBInputWidget.h"
#include "gui/brushes/colour/QorvtRgbIntValueInputGrp.h"
#include "gui/brushes/colour/SquarePicker.h"
#include "gui/dialogs/ColourPicker.h"
#include "gui/brushes/colour/QorvtMiniColorPicker.h"
#include "gui/widgets/ImageArea.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ImgDirThread.h"
#include "gui/widgets/ImgThreadEvent.h"

#include "ImageStore/ImageStore.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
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

QString Describe(const QorvtColor &c)
{
    float h, s, v;
    c.get(QorvtColor::HSV, &h, &s, &v);
    return QStringLiteral("hue %1 sat %2 val %3 rgb %4 %5 %6")
        .arg(int(h))
        .arg(double(s), 0, 'f', 2)
        .arg(double(v), 0, 'f', 2)
        .arg(qRound(c.r * 255.f))
        .arg(qRound(c.g * 255.f))
        .arg(qRound(c.b * 255.f));
}

/// One widget of the relay: its name, its two signals, and how it shows a colour from elsewhere.
struct Relayed
{
    QString m_sName;
    QWidget *m_pWidget;
    std::function<void(const QorvtColor &)> m_fNewColor;
    std::function<void(const QorvtColor &)> m_fColorChanging;
};

std::vector<Shown> ShowRingAndInputs(QWidget &cWindow)
{
    auto *pGrid = new QGridLayout(&cWindow);
    auto *pRing = new QorvtColorRingWidget;
    auto *pSpectrum = new QorvtColorSpectrumWidget;
    auto *pHsv = new QorvtHSVInputWidget;
    auto *pRgb = new QorvtRGBInputWidget;
    pGrid->addWidget(pRing, 0, 0);
    pGrid->addWidget(pSpectrum, 0, 1);
    pGrid->addWidget(pHsv, 1, 0);
    pGrid->addWidget(pRgb, 1, 1);
    // The RGB input on its 0..255 page, as chosen in its "Range:" box.
    auto *pRange = pRgb->findChild<QComboBox *>();
    pRange->setCurrentIndex(1);
    emit pRange->activated(1);

    static std::vector<Relayed> s_aWidgets;
    s_aWidgets = {
        {QStringLiteral("Ring"), pRing, [=](const QorvtColor &c) { pRing->newColor(c); },
         [=](const QorvtColor &c) { pRing->colorChanging(c); }},
        {QStringLiteral("Spectrum"), pSpectrum, [=](const QorvtColor &c) { pSpectrum->newColor(c); },
         [=](const QorvtColor &c) { pSpectrum->newColor(c); }},
        {QStringLiteral("HSV"), pHsv, [=](const QorvtColor &c) { pHsv->newColor(c); },
         [=](const QorvtColor &c) { pHsv->newColor(c); }},
        {QStringLiteral("RGB"), pRgb, [=](const QorvtColor &c) { pRgb->newColor(c); },
         [=](const QorvtColor &c) { pRgb->newColor(c); }},
    };
    auto *pHueGroup = pHsv->findChild<QorvtColorIntValueGrp *>();
    const auto Relay = [pHueGroup](std::size_t iFrom, const QorvtColor &c, bool bSettled) {
        for (std::size_t i = 0; i < s_aWidgets.size(); ++i)
            if (i != iFrom)
                (bSettled ? s_aWidgets[i].m_fNewColor : s_aWidgets[i].m_fColorChanging)(c);
        Print(QStringLiteral("%1 %2 %3 | HSV hue box %4")
                  .arg(s_aWidgets[iFrom].m_sName, bSettled ? QStringLiteral("colorChanged") : QStringLiteral("interactiveEdit"),
                       Describe(c))
                  .arg(pHueGroup->value()));
    };
    const auto Connect = [&](std::size_t i, auto *pWidget) {
        using Widget = std::remove_pointer_t<decltype(pWidget)>;
        QObject::connect(pWidget, qOverload<const QorvtColor &>(&Widget::interactiveEdit),
                         [=](const QorvtColor &c) { Relay(i, c, false); });
        QObject::connect(pWidget, qOverload<const QorvtColor &>(&Widget::colorChanged),
                         [=](const QorvtColor &c) { Relay(i, c, true); });
    };
    Connect(0, pRing);
    Connect(1, pSpectrum);
    QObject::connect(pHsv, qOverload<QorvtColor>(&QorvtHSVInputWidget::interactiveEdit),
                     [=](QorvtColor c) { Relay(2, c, false); });
    QObject::connect(pHsv, &QorvtHSVInputWidget::colorChanged, [=](QorvtColor c) { Relay(2, c, true); });
    Connect(3, pRgb);
    // Every widget starts on the same red.
    for (const Relayed &w : s_aWidgets)
        w.m_fNewColor(QorvtColor(Qt::red));

    auto *pIntegers = pRgb->findChild<QorvtRgbIntValueInputGrp *>();
    auto *pGreen = pIntegers->findChildren<QorvtColorIntValueGrp *>().at(1)->findChild<QorvtColSpinBox *>();
    return {{QStringLiteral("Ring"), pRing}, {QStringLiteral("IntGreenSpinBox"), pGreen}};
}

QString Components(const QorvtColor &c)
{
    return QStringLiteral("%1 %2 %3 %4").arg(c.r).arg(c.g).arg(c.b).arg(c.a);
}

std::vector<Shown> ShowGrabBlendImage(QWidget &cWindow)
{
    auto *pLayout = new QHBoxLayout(&cWindow);
    auto *pBlend = new QorvtColorBlendWidget;
    pBlend->setFixedSize(240, 180);
    auto *pSwatch = new QorvtColorPickerSwatch;
    pSwatch->setFixedSize(30, 60);
    auto *pImage = new QorvtImageColorWidget;
    pImage->setFixedSize(340, 260);
    auto *pRed = new QWidget;
    pRed->setAutoFillBackground(true);
    pRed->setPalette(QPalette(Qt::red));
    pRed->setFixedSize(60, 60);
    for (QWidget *p : {static_cast<QWidget *>(pBlend), static_cast<QWidget *>(pSwatch), static_cast<QWidget *>(pImage), pRed})
        pLayout->addWidget(p);

    QObject::connect(pBlend, &QorvtColorBlendWidget::interactiveEdit, pSwatch, &QorvtColorPickerSwatch::colorChanging);
    QObject::connect(pBlend, &QorvtColorBlendWidget::colorChanged, pSwatch, &QorvtColorPickerSwatch::newColor);
    QObject::connect(pImage, &QorvtImageColorWidget::colorChanged, pSwatch, &QorvtColorPickerSwatch::newColor);
    QObject::connect(pBlend, &QorvtColorBlendWidget::interactiveEdit,
                     [](const QorvtColor &c) { Print("Blend interactiveEdit " + Components(c)); });
    QObject::connect(pBlend, &QorvtColorBlendWidget::colorChanged,
                     [](const QorvtColor &c) { Print("Blend colorChanged " + Components(c)); });
    QObject::connect(pSwatch, &QorvtColorPickerSwatch::colorChanged,
                     [](const QorvtColor &c) { Print("Swatch colorChanged " + Components(c)); });
    QObject::connect(pImage, &QorvtImageColorWidget::interactiveEdit,
                     [](const QorvtColor &c) { Print("Image interactiveEdit " + Components(c)); });
    QObject::connect(pImage, &QorvtImageColorWidget::colorChanged,
                     [](const QorvtColor &c) { Print("Image colorChanged " + Components(c)); });

    // Corner changes emit nothing: they are watched and printed when they differ.
    auto *pWatch = new QTimer(&cWindow);
    // So is a picture taken by the picture page ("Picture loaded").
    QObject::connect(pWatch, &QTimer::timeout, [pBlend, pImage, aLast = std::vector<QString>(4), bPicture = false]() mutable {
        for (int k = 1; k <= 4; ++k)
        {
            const QString sNow = Components(pBlend->corner(k));
            if (sNow != aLast[k - 1])
                Print(QStringLiteral("Blend corner %1 ").arg(k) + sNow);
            aLast[k - 1] = sNow;
        }
        if (!bPicture && pImage->imageWidget()->hasImage())
            Print(QStringLiteral("Picture loaded"));
        bPicture = pImage->imageWidget()->hasImage();
    });
    pWatch->start(100);

    cWindow.ensurePolished();
    return {{QStringLiteral("BlendWidget"), pBlend},
            {QStringLiteral("Swatch"), pSwatch},
            {QStringLiteral("Picture"), pImage->imageWidget()},
            {QStringLiteral("Load"), pImage->loadButton()},
            {QStringLiteral("RedSquare"), pRed}};
}

std::vector<Shown> ShowPalettes(QWidget &cWindow)
{
    auto *pLayout = new QVBoxLayout(&cWindow);
    auto *pSection = new QorvtLayoutWidget;
    pLayout->addWidget(pSection);
    // The collapsed section stays at the top.
    pLayout->addStretch();
    auto *pFrame = new QorvtFrameLayout(pSection);
    pFrame->setTitle(QStringLiteral("Color Palettes"));
    pFrame->setCollapsible(true);
    auto *pPalettes = new QorvtPaletteWidget(pSection);
    pPalettes->newColor(QorvtColor(1.f, 0.f, 0.f, 1.f));
    pPalettes->well()->setFixedSize(250, 250);
    QObject::connect(pPalettes, &QorvtPaletteWidget::colorChanged,
                     [](const QorvtColor &c) { Print("Palette colorChanged " + Components(c)); });
    QObject::connect(pFrame->header(), &QorvtFrameLayoutHeader::postCollapse, [] { Print("Section collapsed"); });
    QObject::connect(pFrame->header(), &QorvtFrameLayoutHeader::postExpand, [] { Print("Section expanded"); });
    cWindow.resize(300, 340);
    return {{QStringLiteral("Well"), pPalettes->well()},
            {QStringLiteral("Header"), pFrame->header()},
            {QStringLiteral("Save"), pPalettes->loadSaveWidget()->saveButton()}};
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

QString DescribeClassic(const Colour &c)
{
    return QStringLiteral("%1 format %2 rgb %3 %4 %5")
        .arg(c.name.isEmpty() ? QStringLiteral("-") : c.name)
        .arg(c.format)
        .arg(c.color.red())
        .arg(c.color.green())
        .arg(c.color.blue());
}

/// The classic chooser, which is a dialog: it is its own window, and the places are in it.
std::vector<Shown> ShowClassicChooser(ColourPicker &cDialog)
{
    QObject::connect(&cDialog, &ColourPicker::newC,
                     [](const Colour &c) { Print(QStringLiteral("ClassicChooser newC %1").arg(DescribeClassic(c))); });
    auto *pSquare = cDialog.findChild<SquarePicker *>();
    auto *pStrip = cDialog.findChild<HorizPicker *>();
    auto *pFields = cDialog.findChild<ColourDisplay *>();
    auto *pMode = cDialog.findChild<ModeComboBox *>();
    QObject::connect(pSquare, &SquarePicker::newC,
                     [](const Colour &c) { Print(QStringLiteral("Square newC %1").arg(DescribeClassic(c))); });
    QObject::connect(pStrip, &HorizPicker::newC,
                     [](const Colour &c) { Print(QStringLiteral("Strip newC %1").arg(DescribeClassic(c))); });
    QObject::connect(pFields, &ColourDisplay::newC,
                     [](const Colour &c) { Print(QStringLiteral("Fields newC %1").arg(DescribeClassic(c))); });
    QObject::connect(pMode, &ModeComboBox::newC,
                     [](const Colour &c) { Print(QStringLiteral("Mode newC %1").arg(DescribeClassic(c))); });
    std::vector<Shown> aShown = {{QStringLiteral("Square"), pSquare},
                                 {QStringLiteral("Strip"), pStrip},
                                 {QStringLiteral("Mode"), pMode}};
    for (QRadioButton *pButton : pFields->findChildren<QRadioButton *>())
        if (pButton->text() == QLatin1String("&R"))
            aShown.push_back({QStringLiteral("RadioR"), pButton});
    // The green field is the one beside "&G" (row 1 of the right-hand pair of columns).
    if (auto *pGrid = qobject_cast<QGridLayout *>(pFields->layout()))
        if (QLayoutItem *pItem = pGrid->itemAtPosition(1, 3))
            aShown.push_back({QStringLiteral("GreenField"), pItem->widget()});
    for (QPushButton *pButton : cDialog.findChildren<QPushButton *>())
        if (pButton->text() == ColourPicker::tr("Add to Palette"))
            aShown.push_back({QStringLiteral("Add"), pButton});
    return aShown;
}

/// The palette window, filled with forty colours round the hue circle.
std::vector<Shown> ShowSwatchPalette(QWidget &cWindow)
{
    auto *pLayout = new QVBoxLayout(&cWindow);
    auto *pPalette = new Palette(&cWindow);
    pLayout->addWidget(pPalette);
    for (int i = 0; i < 40; ++i)
    {
        Colour c;
        c.name = QStringLiteral("hue %1").arg(i * 9);
        c.color = QColor::fromHsv(i * 9, 200, 230);
        c.syncFromRgb();
        pPalette->addC(c);
    }
    Swatches *pSwatches = pPalette->swatches();
    for (ClickableQLabel *pLabel : pSwatches->labels())
        QObject::connect(pLabel, &ClickableQLabel::leftButtonClicked,
                         [pSwatches] { Print(QStringLiteral("Swatch clicked, %1 swatches").arg(pSwatches->colours().size())); });
    auto *pDelete = pPalette->findChild<QPushButton *>(QStringLiteral("delete"));
    QObject::connect(pDelete, &QPushButton::clicked,
                     [pSwatches] { Print(QStringLiteral("Swatches %1").arg(pSwatches->colours().size())); });
    cWindow.resize(620, 180);
    return {{QStringLiteral("Strip"), pSwatches->scrollArea()->viewport()},
            {QStringLiteral("Delete"), pDelete},
            {QStringLiteral("Swatch0"), pSwatches->labels()[0]}};
}

/// Prints the palette's swatches whenever they change: their names, how many are shown, and
/// where the last one is, so that a script can see what a person sees.
void WatchPalette(Palette &cPalette)
{
    auto *pTimer = new QTimer(&cPalette);
    auto pLast = std::make_shared<QString>();
    QObject::connect(pTimer, &QTimer::timeout, [&cPalette, pLast] {
        Swatches *pSwatches = cPalette.swatches();
        QStringList aNames;
        for (const Colour *pColour : pSwatches->colours())
            aNames << pColour->name;
        int iShown = 0;
        for (const ClickableQLabel *pLabel : pSwatches->labels())
            iShown += pLabel->isVisible() ? 1 : 0;
        const QString sLine = QStringLiteral("Palette swatches %1 names %2 visible %3")
                                  .arg(pSwatches->colours().size())
                                  .arg(aNames.join(QLatin1Char(',')))
                                  .arg(iShown);
        if (sLine == *pLast)
            return;
        *pLast = sLine;
        if (!pSwatches->labels().isEmpty())
        {
            const ClickableQLabel *pLabel = pSwatches->labels().last();
            const QPoint cAt = pLabel->mapTo(pLabel->window(), QPoint(0, 0));
            Print(QStringLiteral("place LastSwatch %1 %2 %3 %4").arg(cAt.x()).arg(cAt.y()).arg(pLabel->width()).arg(pLabel->height()));
        }
        Print(sLine);
    });
    pTimer->start(200);
}

/// The classic chooser with the palette window it adds to, each a window of its own.
std::vector<Shown> ShowChooserToPalette(ColourPicker &cDialog, QWidget &cWindow)
{
    std::vector<Shown> aShown = ShowClassicChooser(cDialog);
    auto *pLayout = new QVBoxLayout(&cWindow);
    auto *pPalette = new Palette(&cWindow);
    pLayout->addWidget(pPalette);
    QObject::connect(&cDialog, &ColourPicker::newC, pPalette, &Palette::addC);
    WatchPalette(*pPalette);
    cWindow.resize(620, 180);
    cWindow.move(0, 800); // below the chooser, which opens in the middle of the screen
    for (const char *pName : {"load", "save", "delete"})
        aShown.push_back({QString::fromLatin1(pName), pPalette->findChild<QPushButton *>(QString::fromLatin1(pName))});
    return aShown;
}

} // namespace

/// The pop-up picker placed at the pointer; the program ends once it closes.
std::vector<Shown> ShowMiniPicker(QorvtMiniColorPicker &cPicker)
{
    cPicker.setWindowTitle(QStringLiteral("ColourWidgetShow MiniPicker"));
    cPicker.setupPicker();
    cPicker.setInitialColor(QorvtColor(0.5f, 0.5f, 0.5f, 1.f));
    auto PrintAs = [&cPicker](const char *pSignal, void (QorvtColorPickerBase::*pSignalOf)(const QorvtColor &)) {
        QObject::connect(&cPicker, pSignalOf, [pSignal](const QorvtColor &c) {
            Print(QStringLiteral("MiniPicker %1 ").arg(QLatin1String(pSignal)) + Components(c));
        });
    };
    PrintAs("colorChanged", &QorvtColorPickerBase::colorChanged);
    PrintAs("interactiveEdit", &QorvtColorPickerBase::interactiveEdit);
    PrintAs("colorAccepted", &QorvtColorPickerBase::colorAccepted);
    PrintAs("colorRejected", &QorvtColorPickerBase::colorRejected);
    QObject::connect(&cPicker, &QDialog::finished, [] {
        Print(QStringLiteral("MiniPicker closed"));
        QTimer::singleShot(300, qApp, &QCoreApplication::quit);
    });
    QorvtMiniColorPicker::placeAt(cPicker, QCursor::pos());
    QTimer::singleShot(0, [&cPicker] {
        const QPoint cOrigin = cPicker.mapToGlobal(QPoint(0, 0));
        Print(QStringLiteral("origin %1 %2").arg(cOrigin.x()).arg(cOrigin.y()));
    });
    return {{QStringLiteral("Ring"), cPicker.findChild<QorvtColorRingWidget *>()}};
}

int main(int iArgc, char **aArgv)
{
    QApplication cApplication(iArgc, aArgv);
    const QString sWhat = iArgc > 1 ? QString::fromLocal8Bit(aArgv[1]) : QString();
    QWidget cWindow;
    cWindow.setWindowTitle(QStringLiteral("ColourWidgetShow %1").arg(sWhat));
    std::vector<Shown> aShown;
    std::unique_ptr<ColourPicker> pClassic;
    std::unique_ptr<QorvtMiniColorPicker> pMini;
    QWidget *pShownWindow = &cWindow;
    if (sWhat == QLatin1String("ClassicChooser"))
    {
        pClassic = std::make_unique<ColourPicker>();
        aShown = ShowClassicChooser(*pClassic);
        pShownWindow = pClassic.get();
    }
    else if (sWhat == QLatin1String("ChooserToPalette"))
    {
        pClassic = std::make_unique<ColourPicker>();
        aShown = ShowChooserToPalette(*pClassic, cWindow);
        cWindow.show();
        pShownWindow = pClassic.get();
    }
    else if (sWhat == QLatin1String("MiniPicker"))
    {
        pMini = std::make_unique<QorvtMiniColorPicker>();
        aShown = ShowMiniPicker(*pMini);
        pShownWindow = pMini.get();
    }
    else if (sWhat == QLatin1String("ValueGroups"))
        aShown = ShowValueGroups(cWindow);
    else if (sWhat == QLatin1String("RingAndInputs"))
        aShown = ShowRingAndInputs(cWindow);
    else if (sWhat == QLatin1String("GrabBlendImage"))
    {
        // The screen colour grab runs over the application's main window.
        kalvex::detail::SetMainWindow(&cWindow);
        aShown = ShowGrabBlendImage(cWindow);
    }
    else if (sWhat == QLatin1String("Palettes"))
        aShown = ShowPalettes(cWindow);
    else if (sWhat == QLatin1String("SwatchPalette"))
        aShown = ShowSwatchPalette(cWindow);
    else if (sWhat == QLatin1String("ImageViewAndScan") && iArgc == 4)
        aShown = ShowImageViewAndScan(cWindow, QString::fromLocal8Bit(aArgv[2]), QString::fromLocal8Bit(aArgv[3]));
    else
    {
        std::fprintf(stderr, "usage: ColourWidgetShow ValueGroups | RingAndInputs | GrabBlendImage | Palettes | "
                             "ClassicChooser | ChooserToPalette | SwatchPalette | MiniPicker | ImageViewAndScan <picture> <folder>\n");
        return 2;
    }
    pShownWindow->show();
    QTimer::singleShot(0, [&] {
        for (const Shown &c : aShown)
        {
            // Each place is in the widget's own window (a scene may show two).
            const QPoint cAt = c.m_pWidget->mapTo(c.m_pWidget->window(), QPoint(0, 0));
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
