// The classic colour chooser dialog.
#include "gui/dialogs/ColourPicker.h"

#include "gui/brushes/colour/ColourDisplay.h"
#include "gui/brushes/colour/ColourLabel.h"
#include "gui/brushes/colour/HorizPicker.h"
#include "gui/brushes/colour/ModeComboBox.h"
#include "gui/brushes/colour/SquarePicker.h"
#include "gui/dialogs/ModalDialogRunner.h"

#include <QtGui/QIcon>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Saturation and value are given 255 and hue 359, the highest values QColor takes for them. The
// HSV colour has to be set before syncFromHsv, which is there to bring the rest of the object in
// line with it.
Colour StartingColour()
{
    Colour c;
    c.setAxes(Colour::Saturation, 255, Colour::Value, 255, Colour::Hue, 359);
    c.color.setHsv(150, 150, 150, 255);
    c.syncFromHsv();
    return c;
}

} // namespace

ColourPicker::ColourPicker(QWidget *pParent) : QDialog(pParent)
{
    const Colour cStart = StartingColour();
    // Made without a parent, so it belongs to the dialog only once setLayout is called at the end.
    m_pGrid = new QGridLayout;
    m_pStrip = new HorizPicker(this);
    m_pSquare = new SquarePicker(this);
    m_pFields = new ColourDisplay(this);
    m_pMode = new ModeComboBox(this);
    m_pAddButton = new QPushButton(tr("Add to Palette"), this);
    m_pDropperButton = new QPushButton(QIcon(QStringLiteral("Icons/dropper.png")), QString(), this);
    m_pCurrent = new ColourLabel(this, cStart, false);
    m_pStart = new ColourLabel(this, cStart, true);

    // The copies are filled before any connection exists, so nothing sent during the filling can
    // travel between the widgets.
    m_pStrip->setC(cStart);
    m_pSquare->setC(cStart);
    m_pFields->setC(cStart);
    m_pMode->setC(cStart);

    connect(m_pAddButton, &QPushButton::clicked, this, &ColourPicker::addToPalette);
    // From here on, a change in one widget is handed to the others directly, never back to its
    // sender. The connections run both ways, for example strip to square and square to strip, so a
    // setC that answered with newC every time would go round without end. A new widget that shows
    // the colour needs a connection from each of these senders.
    connect(m_pStrip, &HorizPicker::newC, m_pSquare, &SquarePicker::setC);
    connect(m_pStrip, &HorizPicker::newC, m_pCurrent, &ColourLabel::setC);
    connect(m_pStrip, &HorizPicker::newC, m_pFields, &ColourDisplay::setC);
    connect(m_pStrip, &HorizPicker::newC, m_pMode, &ModeComboBox::setC);
    connect(m_pSquare, &SquarePicker::newC, m_pStrip, &HorizPicker::setC);
    connect(m_pSquare, &SquarePicker::newC, m_pCurrent, &ColourLabel::setC);
    connect(m_pSquare, &SquarePicker::newC, m_pFields, &ColourDisplay::setC);
    connect(m_pSquare, &SquarePicker::newC, m_pMode, &ModeComboBox::setC);
    // The starting swatch is a sender too: its colour goes back to the current swatch and to all
    // the editing widgets.
    connect(m_pStart, &ColourLabel::newC, m_pCurrent, &ColourLabel::setC);
    connect(m_pStart, &ColourLabel::newC, m_pSquare, &SquarePicker::setC);
    connect(m_pStart, &ColourLabel::newC, m_pStrip, &HorizPicker::setC);
    connect(m_pStart, &ColourLabel::newC, m_pFields, &ColourDisplay::setC);
    connect(m_pStart, &ColourLabel::newC, m_pMode, &ModeComboBox::setC);
    connect(m_pFields, &ColourDisplay::newC, m_pCurrent, &ColourLabel::setC);
    connect(m_pFields, &ColourDisplay::newC, m_pSquare, &SquarePicker::setC);
    connect(m_pFields, &ColourDisplay::newC, m_pStrip, &HorizPicker::setC);
    // Among the editing widgets, only the numeric fields also change the starting swatch; strip,
    // square and mode selector leave it alone.
    connect(m_pFields, &ColourDisplay::newC, m_pStart, &ColourLabel::setC);
    connect(m_pFields, &ColourDisplay::newC, m_pMode, &ModeComboBox::setC);
    connect(m_pMode, &ModeComboBox::newC, m_pStrip, &HorizPicker::setC);
    connect(m_pMode, &ModeComboBox::newC, m_pSquare, &SquarePicker::setC);
    connect(m_pMode, &ModeComboBox::newC, m_pFields, &ColourDisplay::setC);
    connect(m_pMode, &ModeComboBox::newC, m_pCurrent, &ColourLabel::setC);

    auto *pSwatches = new QWidget(this);
    auto *pSwatchLayout = new QVBoxLayout(pSwatches);
    pSwatchLayout->setSpacing(0);
    pSwatchLayout->addWidget(m_pCurrent);
    pSwatchLayout->addWidget(m_pStart);

    // The grid has three columns. The square spans rows 1 to 3, and swatches and fields share rows
    // 5 to 7, which leaves row 4 to the strip and row 8 to the buttons.
    m_pGrid->addWidget(m_pMode, 0, 0, 1, 3, Qt::AlignHCenter);
    m_pGrid->addWidget(m_pSquare, 1, 0, 3, 3, Qt::AlignHCenter);
    m_pGrid->addWidget(m_pStrip, 4, 0, 1, 3, Qt::AlignHCenter);
    m_pGrid->addWidget(pSwatches, 5, 0, 3, 1);
    m_pGrid->addWidget(m_pFields, 5, 1, 3, 2);
    m_pGrid->addWidget(m_pAddButton, 8, 0, 1, 2);
    m_pGrid->addWidget(m_pDropperButton, 8, 2, 1, 1);

    setLayout(m_pGrid);
    setWindowTitle(tr("Color Chooser"));
    resize(minimumSizeHint());
    // Changing the flags hides a window that is already showing, so this is done before the first
    // show.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

void ColourPicker::addToPalette()
{
    QInputDialog cAsk(this);
    cAsk.setWindowTitle(tr("Add To Palette"));
    cAsk.setLabelText(tr("Colour:"));
    cAsk.setTextEchoMode(QLineEdit::Normal);
    cAsk.setTextValue(QString());
    if (GUI::RunModalDialog(cAsk) != QDialog::Accepted)
        return;
    // Read after the question is closed, and copied: the name goes only into the colour that is
    // sent, not into the swatch.
    Colour c = m_pCurrent->colour();
    c.name = cAsk.textValue();
    emit newC(c);
}
