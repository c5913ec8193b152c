/*
 * Builds a popup with a colour history, a ring and three interchangeable input pages, and joins
 * them through the base class's signals. Every editor reports into the picker's colorChanged or
 * interactiveEdit, and the picker sends the colour on to all of them, so the editors never need to
 * know each other. The popup closes when the pointer strays too far from it. Whether a rejection
 * really discards the colour depends on the Escape flag, which is cleared at each show and set by
 * the key handler.
 */
#include "gui/brushes/colour/QorvtMiniColorPicker.h"

#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"
#include "gui/brushes/colour/QorvtHSVInputWidget.h"
#include "gui/brushes/colour/QorvtRgbFloatValueInputGrp.h"
#include "gui/brushes/colour/QorvtRgbIntValueInputGrp.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QStyleOptionFrame>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Looks texts up in the "ColorPicker" translation context instead of one named after this class.
QString Text(const char *pText)
{
    return QCoreApplication::translate("ColorPicker", pText);
}

} // namespace

QorvtMiniColorPicker::QorvtMiniColorPicker(QWidget *pParent) : QorvtColorPickerBase(pParent, Qt::Popup)
{
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent() could not
    // notice the pointer leaving.
    setAttribute(Qt::WA_MouseTracking);
}

void QorvtMiniColorPicker::createWidgets()
{
    auto *pGrid = new QGridLayout(this);
    // Ties the popup to its layout's size hint, so it cannot be resized by hand.
    pGrid->setSizeConstraint(QLayout::SetFixedSize);
    pGrid->setContentsMargins(5, 5, 5, 5);

    auto *pHistoryBox = new QGroupBox(Text("Color History"), this);
    auto *pHistoryLayout = new QVBoxLayout(pHistoryBox);
    m_pHistory = new QorvtColorHistoryWidget(pHistoryBox);
    m_pHistory->setFixedSize(250, 55);
    m_pHistory->setPickingEnabled(false);
    pHistoryLayout->addWidget(m_pHistory);
    m_pSwatch = m_pHistory->swatch();
    pGrid->addWidget(pHistoryBox, 0, 0);

    auto *pPages = new QStackedLayout;
    pPages->setContentsMargins(0, 0, 0, 0);
    auto *pFloat = new QorvtRgbFloatValueInputGrp(this);
    auto *pInteger = new QorvtRgbIntValueInputGrp(this);
    auto *pHsv = new QorvtHSVInputWidget(this);
    // The order of the pages must match the items of the mode box below, whose index is used
    // directly as the page index: 0 float, 1 integer, 2 HSV.
    pPages->addWidget(pFloat);
    pPages->addWidget(pInteger);
    pPages->addWidget(pHsv);
    pGrid->addLayout(pPages, 1, 0);

    auto *pRingColumn = new QWidget(this);
    auto *pRingLayout = new QVBoxLayout(pRingColumn);
    auto *pRing = new QorvtColorRingWidget(pRingColumn);
    pRing->setFixedSize(120, 120);
    pRingLayout->addWidget(pRing);
    auto *pMode = new QComboBox(pRingColumn);
    const QString sSeparator = Text(", ");
    pMode->addItems({Text("RGB") + sSeparator + Text("0 to 1.0"), Text("RGB") + sSeparator + Text("0 to 255"), Text("HSV")});
    pMode->setCurrentIndex(0);
    pMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pRingLayout->addWidget(pMode);
    connect(pMode, &QComboBox::activated, pPages, &QStackedLayout::setCurrentIndex);
    // The ring column spans both rows and the last two of the three columns.
    pGrid->addWidget(pRingColumn, 0, 1, 2, 2);
    for (int iColumn = 0; iColumn < 3; ++iColumn)
        pGrid->setColumnStretch(iColumn, 1);

    using Base = QorvtColorPickerBase;
    // A starting colour goes to the swatch and the editors by its own signal, so showing it does
    // not itself emit colorChanged.
    connect(this, &Base::initialColor, m_pSwatch, &QorvtColorPickerSwatch::setInitialColor);
    connect(this, &Base::initialColor, pInteger, &QorvtRgbIntValueInputGrp::setInitialColor);
    connect(this, &Base::initialColor, pFloat, &QorvtRgbFloatValueInputGrp::setInitialColor);
    connect(this, &Base::initialColor, pHsv, &QorvtHSVInputWidget::setInitialColor);
    connect(this, &Base::initialColor, pRing, &QorvtColorRingWidget::newColor);
    // The history is both source and receiver: a colour it reports comes back to it through
    // newColor, like one from any editor.
    connect(m_pHistory, &QorvtColorHistoryWidget::colorChanged, this, &Base::colorChanged);
    connect(this, &Base::colorChanged, m_pHistory, &QorvtColorHistoryWidget::newColor);
    connect(this, &Base::interactiveEdit, m_pHistory, &QorvtColorHistoryWidget::colorChanging);
    connect(this, &Base::colorAccepted, m_pHistory, &QorvtColorHistoryWidget::acceptColor);

    connect(pInteger, &QorvtRgbIntValueInputGrp::colorChanged, this, &Base::colorChanged);
    connect(pFloat, &QorvtRgbFloatValueInputGrp::colorChanged, this, &Base::colorChanged);
    connect(pHsv, &QorvtHSVInputWidget::colorChanged, this, &Base::colorChanged);
    connect(pRing, &QorvtColorRingWidget::colorChanged, this, &Base::colorChanged);
    // The editor that made the change is among the receivers and gets its own colour back during
    // its emit. QorvtHSVInputWidget relies on this direct round trip to recognise its echo.
    connect(this, &Base::colorChanged, pInteger, &QorvtRgbIntValueInputGrp::newColor);
    connect(this, &Base::colorChanged, pFloat, &QorvtRgbFloatValueInputGrp::newColor);
    connect(this, &Base::colorChanged, pHsv, &QorvtHSVInputWidget::newColor);
    connect(this, &Base::colorChanged, pRing, &QorvtColorRingWidget::newColor);

    connect(pRing, &QorvtColorRingWidget::interactiveEdit, this, &Base::interactiveEdit);
    connect(pInteger, &QorvtRgbIntValueInputGrp::interactiveEdit, this, &Base::interactiveEdit);
    connect(pFloat, &QorvtRgbFloatValueInputGrp::interactiveEdit, this, &Base::interactiveEdit);
    connect(pHsv, qOverload<QorvtColor>(&QorvtHSVInputWidget::interactiveEdit), this, &Base::interactiveEdit);
    // While an edit is under way the ring and the history are told through colorChanging, but the
    // input pages use the same newColor slot as for a finished change.
    connect(this, &Base::interactiveEdit, pRing, &QorvtColorRingWidget::colorChanging);
    connect(this, &Base::interactiveEdit, pInteger, &QorvtRgbIntValueInputGrp::newColor);
    connect(this, &Base::interactiveEdit, pFloat, &QorvtRgbFloatValueInputGrp::newColor);
    connect(this, &Base::interactiveEdit, pHsv, &QorvtHSVInputWidget::newColor);
}

void QorvtMiniColorPicker::rejectColor()
{
    // A rejection counts as one only after Escape; from any other cause it accepts the colour
    // instead.
    if (m_bEscapePressed)
        QorvtColorPickerBase::rejectColor();
    else
        acceptColor();
}

void QorvtMiniColorPicker::placeAt(QWidget &cWidget, const QPoint &cPoint)
{
    // Placement uses this fixed size, not the widget's own. Around x 1900 on a screen spanning 0
    // to 1919 the rectangle would cover 1689 to 2112, so it is moved to end at 1919 and the widget
    // goes to x 1496.
    QRect cRect(0, 0, 424, 178);
    cRect.moveCenter(cPoint);
    QScreen *pScreen = QGuiApplication::screenAt(cRect.center());
    // screenAt() gives null for a point that lies on no screen.
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    if (pScreen)
    {
        const QRect cScreen = pScreen->geometry();
        if (cRect.right() > cScreen.right())
            cRect.moveRight(cScreen.right());
        if (cRect.bottom() > cScreen.bottom())
            cRect.moveBottom(cScreen.bottom());
        // Checked after the right edge, so on a screen that is too narrow the left side stays
        // visible.
        if (cRect.left() < cScreen.left())
            cRect.moveLeft(cScreen.left());
        // Last, so that the history at the top stays reachable on a screen smaller than this.
        if (cRect.top() < cScreen.top())
            cRect.moveTop(cScreen.top());
    }
    cWidget.move(cRect.topLeft());
}

void QorvtMiniColorPicker::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    QStyleOptionFrame cOption;
    cOption.initFrom(this);
    cOption.rect = contentsRect();
    cOption.palette = palette();
    // Replaces the state taken from the widget, so the frame is drawn enabled and raised whatever
    // the focus or hover.
    cOption.state = QStyle::State_Enabled | QStyle::State_Raised;
    cOption.lineWidth = 1;
    cOption.midLineWidth = 1;
    style()->drawPrimitive(QStyle::PE_Frame, &cOption, &cPainter, this);
}

void QorvtMiniColorPicker::mouseMoveEvent(QMouseEvent *pEvent)
{
    // The rectangle is in global coordinates, so the global pointer position must be tested, not
    // the local one.
    if (!m_cTrackingRect.contains(pEvent->globalPosition().toPoint()))
        close();
    else
        QorvtColorPickerBase::mouseMoveEvent(pEvent);
}

void QorvtMiniColorPicker::keyPressEvent(QKeyEvent *pEvent)
{
    // Set before the base handler runs, so that a rejectColor() called from within it already sees
    // the flag.
    if (pEvent->key() == Qt::Key_Escape)
        m_bEscapePressed = true;
    QorvtColorPickerBase::keyPressEvent(pEvent);
}

void QorvtMiniColorPicker::closeEvent(QCloseEvent *pEvent)
{
    QorvtColorPickerBase::closeEvent(pEvent);
    // Comes after the base handler, so the close goes through even if that one ignored the event.
    pEvent->accept();
}

void QorvtMiniColorPicker::showEvent(QShowEvent *pEvent)
{
    const QRect cScreen(mapToGlobal(QPoint(0, 0)), mapToGlobal(QPoint(width() - 1, height() - 1)));
    const int iDx = cScreen.width() / 8;
    const int iDy = cScreen.height() / 6;
    // Leaves a margin of an eighth of the width and a sixth of the height around the popup: at
    // (100, 100) with size 400 x 180 the pointer may roam over x 50 to 549 and y 70 to 309.
    m_cTrackingRect = cScreen.adjusted(-iDx, -iDy, iDx, iDy);
    // Without the reset, an Escape from an earlier showing would turn a later acceptance into a
    // rejection.
    m_bEscapePressed = false;
    QorvtColorPickerBase::showEvent(pEvent);
}
