/*
 * Turns a click on the button into selecting the "Eyedropper" brush on the current interface, and
 * releases the button again when either is missing.
 */
#include "gui/brushes/colour/QorvtColorEyeDropper.h"

#include "Kernel.h"
#include "brush/Brush.h"
#include "interaction/GUIInterface.h"

QorvtColorEyeDropper::QorvtColorEyeDropper(const QIcon &cIcon, QWidget *pParent) : QToolButton(pParent)
{
    setIcon(cIcon);
    setGeometry(0, 0, 30, 30);
    setCheckable(true);
    setVisible(true);
    // clicked comes from user clicks and not from setChecked, so the pressed and released slots
    // can change the look without selecting the tool again.
    connect(this, &QToolButton::clicked, this, qOverload<bool>(&QorvtColorEyeDropper::getColor));
}

void QorvtColorEyeDropper::getColor(bool)
{
    getColor();
}

void QorvtColorEyeDropper::getColor()
{
    ::Brush *pBrush = ::Brush::ByName(QStringLiteral("Eyedropper"));
    GUI::Interface *pInterface = GUI::Interface::Current();
    if (!pBrush)
        kalvex::Kernel()->Log(QStringLiteral("There is no Eyedropper tool to pick a colour with.\n"));
    if (!pBrush || !pInterface)
    {
        // Selecting no tool would drop the current one for nothing.
        setChecked(false);
        return;
    }
    pInterface->SelectBrush(pBrush, true);
}
