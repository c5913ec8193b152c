// ColourWidgetShow: shows widgets of the colour library in a window for a person (or a script
// driving the pointer and keys) and prints every signal they emit, one line each, on standard
// output. The first argument names what to show:
//   ValueGroups     a floating-point group, an integer group and a colour slider
//   GrabBlendImage  the blend widget, the swatch and the picture page beside a red square; the
//                   blend corners are printed whenever one changes ("Blend corner <k> r g b a")
// After the window shows, one line per widget gives its place in the window
// ("place <name> <x> <y> <width> <height>") and then "ready".
#include "gui/brushes/colour/QorvtColorBlendWidget.h"
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtDblColSpinBox.h"
#include "gui/brushes/colour/QorvtImageColorWidget.h"
#include "gui/brushes/colour/QorvtImageWidget.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <cstdio>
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
    QObject::connect(pWatch, &QTimer::timeout, [pBlend, aLast = std::vector<QString>(4)]() mutable {
        for (int k = 1; k <= 4; ++k)
        {
            const QString sNow = Components(pBlend->corner(k));
            if (sNow != aLast[k - 1])
                Print(QStringLiteral("Blend corner %1 ").arg(k) + sNow);
            aLast[k - 1] = sNow;
        }
    });
    pWatch->start(100);

    cWindow.ensurePolished();
    return {{QStringLiteral("BlendWidget"), pBlend},
            {QStringLiteral("Swatch"), pSwatch},
            {QStringLiteral("Picture"), pImage->imageWidget()},
            {QStringLiteral("Load"), pImage->loadButton()},
            {QStringLiteral("RedSquare"), pRed}};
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
    else if (sWhat == QLatin1String("GrabBlendImage"))
        aShown = ShowGrabBlendImage(cWindow);
    else
    {
        std::fprintf(stderr, "usage: ColourWidgetShow ValueGroups|GrabBlendImage\n");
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
