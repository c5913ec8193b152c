/*
 * Carries a screen colour from the press to the release without a member of its own: the press
 * writes it into the active operation's "Color" attribute, and the release reads it back from
 * there. The release then switches to the previous brush and writes the colour into that brush's
 * operation.
 */
#include "interaction/ColorPicker.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "Scene.h"
#include "gui/brushes/colour/QtavrinColorGrabWidget.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/DialogServices.h"
#include "render/ActiveCamera.h"
#include "render/XCamera.h"

namespace GUI {
namespace {

const QString s_sColourAttribute = QStringLiteral("Color");

} // namespace

ColorPicker::ColorPicker() = default;

void ColorPicker::Press(float, float)
{
    Interface *pInterface = Interface::Current();
    kalvex::BrushOperation *pOperation = pInterface ? pInterface->ActiveBrushOperation() : nullptr;
    // An operation whose "Color" reads empty ends the press before the grab starts.
    if (pOperation && Interface::AttributeByNameAsString(pOperation, s_sColourAttribute).isEmpty())
        return;
    QorvtColor cColour;
    if (!QtavrinColorGrabWidget::grabColor(cColour))
        return;
    if (pOperation)
        Interface::SetAttributeByName(pOperation, s_sColourAttribute,
                                      QStringLiteral("%1 %2 %3 %4").arg(cColour.r).arg(cColour.g).arg(cColour.b).arg(cColour.a));
    kalvex::detail::DialogServices::Current().ShowType(QStringLiteral("Brush"), nullptr);
}

void ColorPicker::Move(float, float)
{
}

void ColorPicker::Release(float, float)
{
    Interface *pInterface = Interface::Current();
    kalvex::BrushOperation *pOperation = pInterface ? pInterface->ActiveBrushOperation() : nullptr;
    ::Brush *pPrevious = pInterface ? pInterface->PreviousBrush() : nullptr;
    if (pOperation && pPrevious)
    {
        // Read before the switch, because SelectBrush changes which operation is active; the write
        // below therefore asks for the active operation again instead of using pOperation.
        const QString sColour = Interface::AttributeByNameAsString(pOperation, s_sColourAttribute);
        pInterface->SelectBrush(pPrevious, true);
        if (!sColour.isEmpty())
        {
            Interface::SetAttributeByName(pInterface->ActiveBrushOperation(), s_sColourAttribute, sColour);
            if (auto *pCamera = kalvex::ActiveXCamera())
                pCamera->RequestRedraw();
        }
    }
    // Needs an object made with new, and the caller must not use the tool after this call.
    delete this;
}

} // namespace GUI
