/*
 * Keeps a button's colour in step with the one colour picker owned by the interface. A click aims
 * the picker at the button's three names and shows it; the picker's signals then reach all
 * connected buttons, and TakeColor lets through just those whose names match the target. Colours
 * set by code go through SetColor, which stays silent, while colours from the picker are announced
 * with ColorChanged.
 */
#include "gui/widgets/ColorButton.h"

#include "gui/brushes/colour/QorvtColorPicker.h"
#include "interaction/GUIInterface.h"

#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

namespace GUI {

namespace {

QorvtColorPicker *Picker()
{
    Interface *pInterface = Interface::Current();
    return pInterface ? pInterface->ColorPicker() : nullptr;
}

} // namespace

ColorButton::ColorButton(const QColor &cColor, const QString &sAttributeName, const QString &sOwnerName,
                         const QString &sClassName, QWidget *pParent)
    : QPushButton(pParent), m_cColor(cColor), m_sAttributeName(sAttributeName), m_sOwnerName(sOwnerName),
      m_sClassName(sClassName)
{
    PaintFace();
    connect(this, &QPushButton::released, this, &ColorButton::ShowChooser);
    QorvtColorPicker *pPicker = Picker();
    // The connections are made only here, so the picker must exist by now for the button to follow
    // it.
    if (!pPicker)
        return;
    connect(pPicker, &QorvtColorPickerBase::colorChanged, this, &ColorButton::OnNewCol);
    connect(pPicker, &QorvtColorPickerBase::colorRejected, this, &ColorButton::OnRevertCol);
    // The painting brush's button is the picker's target from the start.
    if (m_sClassName == QLatin1String("Pigmentstroke"))
        AimChooser();
}

void ColorButton::SetColor(const QColor &cColor)
{
    if (cColor == m_cColor)
        return;
    m_cColor = cColor;
    PaintFace();
}

void ColorButton::AimChooser()
{
    // Not checked for null: both callers have made sure that a picker exists.
    QorvtColorPicker *pPicker = Picker();
    pPicker->setWindowTitle(tr("Color Chooser: ") + m_sOwnerName + tr(" ") + m_sAttributeName);
    pPicker->SetTarget(m_sAttributeName, m_sOwnerName, m_sClassName);
}

void ColorButton::ShowChooser()
{
    QorvtColorPicker *pPicker = Picker();
    if (!pPicker)
        return;
    AimChooser();
    QColor cShown = m_cColor;
    // Receivers write through a pointer to this local, so they must be connected directly; the
    // button's own colour stays as it is.
    emit AboutToShowChooser(&cShown);
    pPicker->setInitialColor(QorvtColor(float(cShown.redF()), float(cShown.greenF()), float(cShown.blueF()),
                                        float(cShown.alphaF())));
    pPicker->setModal(false);
    if (!pPicker->isVisible())
        pPicker->show();
    // A picker that was already open may lie behind other windows, so it is brought forward in
    // either case.
    pPicker->activateWindow();
    pPicker->raise();
}

void ColorButton::OnNewCol(const QorvtColor &cColor)
{
    TakeColor(cColor);
}

void ColorButton::OnRevertCol(const QorvtColor &cColor)
{
    // A rejected choice is handled like a new one: the colour sent with the signal is adopted and
    // announced, so listeners follow it back.
    TakeColor(cColor);
}

void ColorButton::TakeColor(const QorvtColor &cColor)
{
    QorvtColorPicker *pPicker = Picker();
    if (!pPicker)
        return;
    QString sAttribute, sNode, sClass;
    pPicker->GetTarget(sAttribute, sNode, sClass);
    if (sAttribute != m_sAttributeName || sNode != m_sOwnerName || sClass != m_sClassName)
        return;
    m_cColor.setRgbF(cColor.r, cColor.g, cColor.b, cColor.a);
    PaintFace();
    emit ColorChanged(m_cColor);
}

void ColorButton::paintEvent(QPaintEvent *pEvent)
{
    QPushButton::paintEvent(pEvent);
    QStyleOptionButton cOption;
    initStyleOption(&cOption);
    const QRect cFace = style()->subElementRect(QStyle::SE_PushButtonContents, &cOption, this);
    QPainter cPainter(this);
    // Built from red, green and blue only, so a half-transparent colour still shows as an opaque
    // face. The fill covers whatever the base class drew in the contents area.
    cPainter.fillRect(cFace, QColor(m_cColor.red(), m_cColor.green(), m_cColor.blue()));
}

void ColorButton::PaintFace()
{
    setPalette(QPalette(m_cColor));
    update();
}

} // namespace GUI
