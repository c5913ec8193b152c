#include "gui/widgets/FalloffItem.h"

#include "interaction/GUIInterface.h"

namespace GUI {

const QString FalloffItem::s_sType = QStringLiteral("Falloff");

FalloffItem::FalloffItem(const QString &sName, const QString &sImagePath, const QString &sLabel) : TrayItem(s_sType, sName, sImagePath, nullptr)
{
    // Without a label of its own the item shows its name, the curve's index.
    SetLabel(sLabel.isNull() ? sName : sLabel);
}

void FalloffItem::Activate()
{
    bool bIndex = false;
    const int iIndex = Name().toInt(&bIndex);
    if (Interface *pInterface = Interface::Current(); pInterface && bIndex)
        pInterface->SetFalloff(iIndex);
}

} // namespace GUI
