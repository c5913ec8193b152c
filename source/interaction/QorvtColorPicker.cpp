/*
 * Holds a colour that arrives either through `SetColor` or through a write to the "CurrentColor"
 * attribute; `SetColor` leaves the attribute as it was, so the two can differ.
 */
#include "interaction/QorvtColorPicker.h"

QorvtColorPicker::QorvtColorPicker(QWidget *pParent)
    : QWidget(pParent), m_bColorButtonPressed(this, QStringLiteral("ColorButtonPressed")),
      m_cCurrentColor(this, QStringLiteral("CurrentColor"))
{
    hide();
    SetName(QStringLiteral("ColorChooser"));
    m_bColorButtonPressed.SetValue(false, kalvex::Attribute::tfSilent);
    m_cCurrentColor.SetValue(kalvex::Color(0.f, 0.f, 0.f, 1.f), kalvex::Attribute::tfSilent);
}

QorvtColorPicker::~QorvtColorPicker() = default;

void QorvtColorPicker::SetColor(const QorvtColor &cColor)
{
    m_cColor = cColor;
}

void QorvtColorPicker::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    // Matched by address, so another attribute with an equal value does not count.
    if (&cAttribute == &m_cCurrentColor)
    {
        const kalvex::Color c = m_cCurrentColor.Value();
        m_cColor = QorvtColor(c.r, c.g, c.b, 1.f);
    }
    Node::OnNodeEvent(cAttribute, eType);
}
