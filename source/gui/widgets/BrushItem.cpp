/*
 * Ties a tray entry to a tool by name alone. Construction looks the name up and either takes over
 * the found tool's texts or builds a new tool from the interface's current one. Activation looks
 * the name up again, so no tool pointer is held between the two.
 */
#include "gui/widgets/BrushItem.h"

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "brush/Brush.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/LoadTimeObjects.h"

namespace GUI {

const QString &BrushItem::s_sType = kalvex::detail::s_aTrayItemKinds[5];

BrushItem::BrushItem(const QString &sName, const QString &sImagePath, const QString &sLabel, const QString &sToolTip)
    : TrayItem(sName, sImagePath, nullptr, sLabel, sToolTip, false)
{
    m_sKind = s_sType;
    // An existing tool wins over the arguments: its display name and help replace the label and
    // tool tip passed in.
    if (const ::Brush *pTool = ::Brush::ByName(sName))
    {
        m_sLabel = pTool->DisplayName();
        m_sToolTip = pTool->m_sHelp;
        return;
    }
    // No name designates no tool: nothing to create.
    if (!sName.isEmpty())
        CreateTool();
}

void BrushItem::CreateTool()
{
    auto *pTool = new ::Brush();
    const Interface *pInterface = Interface::Current();
    const ::Brush *pCurrent = pInterface ? pInterface->CurrentBrush() : nullptr;
    // A non-null current tool implies a non-null interface, which the block below relies on.
    if (pCurrent)
    {
        pTool->CopyFrom(*pCurrent);
        pTool->m_iOperationType = pCurrent->m_iOperationType;
        pTool->m_pBrushClass = pCurrent->m_pBrushClass;
        pTool->m_sConfigurationName = pCurrent->m_sConfigurationName;
        // A tool that runs a brush operation keeps its settings in a configuration: the new
        // tool gets one of its own, filled from the operation as it is now.
        kalvex::BrushOperation *pOperation = pInterface->ActiveBrushOperation();
        const kalvex::BrushConfiguration *pActive = pOperation ? pOperation->ActiveConfiguration() : nullptr;
        // All three conditions are needed; if one fails, the configuration name copied above stays
        // in place.
        if (pTool->m_iOperationType == ::Brush::s_iClassBrushType && pTool->m_pBrushClass && pActive)
        {
            auto *pConfiguration = new kalvex::BrushConfiguration(pOperation->RuntimeClass(), pActive->ID(), m_sName,
                                                                  m_sLabel, pActive->Category(), pActive->Category(),
                                                                  QString());
            kalvex::BrushOperation::AddConfiguration(pConfiguration);
            pOperation->StoreConfiguration(pConfiguration);
            // Must equal the name given to the new configuration, because the tool refers to it by
            // this text.
            pTool->m_sConfigurationName = m_sName;
        }
    }
    else
        pTool->m_iOperationType = 1;
    // The identity is written after the copying, so nothing taken from the current tool can
    // replace it.
    pTool->SetStringID(m_sName);
    pTool->SetDisplayName(m_sLabel);
    pTool->m_sHelp = m_sToolTip;
    pTool->m_bCustom = true;
    ::Brush::List().append(pTool);
}

void BrushItem::Activate()
{
    if (Interface *pInterface = Interface::Current())
        pInterface->SelectBrush(::Brush::ByName(m_sName), true);
}

} // namespace GUI
