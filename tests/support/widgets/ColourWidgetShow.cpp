// ColourWidgetShow: shows widgets of the colour library in a window for a person (or a script
// driving the pointer and keys) and prints every signal they emit, one line each, on standard
// output. The first argument names what to show:
//   ValueGroups   a floating-point group, an integer group and a colour slider
// After the window shows, one line per widget gives its place in the window
// ("place <name> <x> <y> <width> <height>") and then "ready".
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtDblColSpinBox.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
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
    else
    {
        std::fprintf(stderr, "usage: ColourWidgetShow ValueGroups\n");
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
