/*
 * Ties the picker to a target, the attribute of a node of some class, and to the kernel's
 * attributes. Colours go out as text through SetColor, while changes of the picker's own
 * attributes come in through OnNodeEvent and become the picker's signals. The target is remembered
 * a second time along with the opening colour, so that reverting can tell whether both still
 * belong together. Hence SetTarget has to come before setInitialColor.
 */
#include "gui/brushes/colour/QorvtColorPicker.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "interaction/GUIInterface.h"

namespace {

// Exact, alpha included, so even the smallest edit counts as a change.
bool SameColour(const QorvtColor &a, const QorvtColor &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

QorvtColor Opaque(const kalvex::Color &c)
{
    return QorvtColor(c.r, c.g, c.b, 1.f);
}

} // namespace

QorvtColorPicker::QorvtColorPicker(int iMode)
    : QorvtColorPickerBase(kalvex::Kernel()->MainWindow(),
                           Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_iMode(iMode), m_cCurrentColor(this, QStringLiteral("CurrentColor")),
      m_cColorFromBrush(this, QStringLiteral("ColorFromBrush")),
      m_bColorButtonPressed(this, QStringLiteral("ColorButtonPressed")),
      m_eStrokeBeginEvent(this, QStringLiteral("StrokeBeginEvent"))
{
    SetName(QStringLiteral("ColorChooser"));
    m_cCurrentColor.SetValue(kalvex::Color(1.f, 1.f, 1.f, 1.f), kalvex::Attribute::tfSilent);
    m_cColorFromBrush.SetValue(kalvex::Color(1.f, 1.f, 1.f, 1.f), kalvex::Attribute::tfSilent);
    m_bColorButtonPressed.SetValue(false, kalvex::Attribute::tfSilent);
    m_eStrokeBeginEvent.SetValue(kalvex::Kernel()->m_eStrokeBegin.Value(), kalvex::Attribute::tfSilent);
    // Connects the picker's own attribute to the kernel's stroke event; OnNodeEvent recognises a
    // beginning stroke by this attribute.
    m_eStrokeBeginEvent.Connect(kalvex::Kernel()->m_eStrokeBegin);
}

QorvtColorPicker::~QorvtColorPicker() = default;

void QorvtColorPicker::SetTarget(QString sAttribute, QString sNode, QString sClass)
{
    // An edit not yet committed is accepted while the fields still name the old target, so
    // directly connected slots see the target it was made for. Targets of class "Pigmentstroke"
    // are left out of this.
    if (m_pSwatch && m_sTargetClass != QLatin1String("Pigmentstroke") &&
        !SameColour(m_pSwatch->currentColor(), m_pSwatch->initialColor()))
        emit colorAccepted(m_pSwatch->currentColor());
    m_sTargetAttribute = std::move(sAttribute);
    m_sTargetNode = std::move(sNode);
    m_sTargetClass = std::move(sClass);
}

void QorvtColorPicker::GetTarget(QString &sAttribute, QString &sNode, QString &sClass) const
{
    sAttribute = m_sTargetAttribute;
    sNode = m_sTargetNode;
    sClass = m_sTargetClass;
}

void QorvtColorPicker::setInitialColor(const QorvtColor &cColor)
{
    m_sInitialAttribute = m_sTargetAttribute;
    m_sInitialNode = m_sTargetNode;
    m_sInitialClass = m_sTargetClass;
    QorvtColorPickerBase::setInitialColor(cColor);
}

void QorvtColorPicker::SetColor(const QorvtColor &cColor)
{
    if (m_sTargetClass.isEmpty() || m_sTargetNode.isEmpty() || m_sTargetAttribute.isEmpty())
        return;
    // Four numbers separated by blanks, with up to six significant digits and a decimal point in
    // any locale, since the place markers carry no L. Red 0.5, green 0.25, blue 1 and alpha 1 give
    // "0.5 0.25 1 1", or "C 0.5 0.25 1 1" with the tag added below.
    QString sValue = QStringLiteral("%1 %2 %3 %4")
                         .arg(double(cColor.r), 0, 'g', 6)
                         .arg(double(cColor.g), 0, 'g', 6)
                         .arg(double(cColor.b), 0, 'g', 6)
                         .arg(double(cColor.a), 0, 'g', 6);
    // The standard material's colour attributes take a colour tag; its shadow colour is plain.
    if (m_sTargetClass == QLatin1String("KVStandardMaterial") && m_sTargetAttribute != QLatin1String("Shadow Color"))
        sValue.prepend(tr("C "));
    GUI::Interface::SetNodeAttribute(m_sTargetClass, m_sTargetNode, m_sTargetAttribute, sValue);
}

void QorvtColorPicker::revertAndClose()
{
    // An opening colour given for another target is not written into this one.
    if (m_sInitialAttribute != m_sTargetAttribute || m_sInitialNode != m_sTargetNode ||
        m_sInitialClass != m_sTargetClass)
    {
        // Hides the window without reject(), leaving the new target's colour alone.
        hide();
        return;
    }
    if (m_pSwatch)
        m_pSwatch->setInitialColor(m_cInitialColor);
    reject();
}

void QorvtColorPicker::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (eType != kalvex::etValueChanged)
        return;
    // Attributes are told apart by address, not by name or value. Both colours are passed on with
    // alpha 1, whatever alpha the attribute holds.
    if (&cAttribute == &m_cCurrentColor)
        emit colorChanged(Opaque(m_cCurrentColor.Value()));
    else if (&cAttribute == &m_cColorFromBrush)
        emit colorAccepted(Opaque(m_cColorFromBrush.Value()));
    else if (&cAttribute == &m_bColorButtonPressed)
    {
        if (m_bColorButtonPressed.Value())
            emit eyeDropperBtnPressed();
        else
            emit eyeDropperBtnReleased();
    }
    else if (&cAttribute == &m_eStrokeBeginEvent)
        strokeBegins();
}

void QorvtColorPicker::strokeBegins()
{
    kalvex::BrushOperation *pOperation = kalvex::Kernel()->m_pActiveBrush.Value();
    if (!pOperation)
        return;
    // The current colour is committed just for brushes that show a "paintcolor" attribute; with no
    // active brush, or with that attribute absent or hidden, a stroke leaves the picker as it is.
    const kalvex::Attribute *pPaintColour = pOperation->AttributeByID(QStringLiteral("paintcolor"));
    if (pPaintColour && pPaintColour->Visible())
        emit colorAccepted(currentColor());
}
