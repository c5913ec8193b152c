/*
 * Places a swatch area beside a column of buttons and passes their clicks on to it. Loading and
 * saving first ask the kernel's file chooser for a path and stop when it comes back empty; the
 * swatch widget then reads or writes the file. The window holds no colours of its own, so adding
 * and deleting go straight to that widget too.
 */
#include "gui/layers/Palette.h"

#include "gui/brushes/Swatches.h"

#include "Kernel.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

namespace {

QString SwatchFilter()
{
    return QStringLiteral("XML files ") + QStringLiteral("(*.xml *.XML)");
}

} // namespace

Palette::Palette(QWidget *pParent) : QWidget(pParent)
{
    auto *pLayout = new QHBoxLayout(this);
    m_pSwatches = new Swatches(this);
    pLayout->addWidget(m_pSwatches);
    auto *pButtons = new QDialogButtonBox(Qt::Vertical, this);
    const std::pair<const char *, void (Palette::*)()> aButtons[] = {
        {"load", &Palette::loadFile}, {"save", &Palette::saveFile}, {"delete", &Palette::deleteColour}};
    for (auto [pText, pSlot] : aButtons)
    {
        QPushButton *pButton = pButtons->addButton(tr(pText), QDialogButtonBox::ActionRole);
        // The object name stays the untranslated word, so a lookup by name works in whatever
        // language the button shows.
        pButton->setObjectName(QLatin1String(pText));
        // A button with the action role triggers neither accepted nor rejected of the box, so this
        // connection is what runs the slot.
        connect(pButton, &QPushButton::clicked, this, pSlot);
    }
    pLayout->addWidget(pButtons);
    resize(600, 160);
}

void Palette::addC(Colour c)
{
    m_pSwatches->setC(c);
}

void Palette::loadFile()
{
    const QString sPath = kalvex::Kernel()->LoadFileDialog(tr("Load Swatches File"), QString(), SwatchFilter());
    if (!sPath.isEmpty())
        m_pSwatches->loadSwatches(sPath);
}

void Palette::saveFile()
{
    // The chooser asks before an existing palette is replaced.
    QString sPath = kalvex::Kernel()->SaveFileDialog(tr("Save Swatches File"), QStringLiteral("swatches.xml"),
                                                     SwatchFilter(), true, nullptr);
    if (sPath.isEmpty())
        return;
    if (!sPath.contains(QRegularExpression(QStringLiteral(".xml$"))))
        sPath += QStringLiteral(".xml");
    m_pSwatches->writeSwatches(sPath);
}

void Palette::deleteColour()
{
    m_pSwatches->deleteColour();
}
