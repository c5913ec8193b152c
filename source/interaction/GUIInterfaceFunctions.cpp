// The controller's entries into the dispatcher of named functions, and attributes set and
// read by name (the colour picker tools and the script player use them).
#include "interaction/GUIInterface.h"

#include "Action.h"
#include "Attribute.h"
#include "Error.h"
#include "Kernel.h"
#include "Node.h"
#include "app/Kalvex.h"
#include "interaction/FunctionTable.h"
#include "interaction/InterfaceWidgets.h"
#include "render/SceneView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeySequence>

namespace GUI {

void Interface::RunFunction(const QString &sName, int iEventKind)
{
    if (kalvex::detail::FunctionRecord *pRecord = kalvex::detail::FunctionTable::Find(sName))
    {
        if (pRecord->m_bEnabled && pRecord->m_fHandler)
            pRecord->m_fHandler(iEventKind);
        return;
    }
    for (kalvex::Action *pAction : kalvex::Action::Actions())
    {
        if (pAction->Name() != sName)
            continue;
        if (iEventKind == kalvex::detail::fekOptions)
            pAction->OnOptions();
        else if (pAction->IsEnabled())
            pAction->OnActivate(false);
        return;
    }
    // The 3D view's own display switches; the menus show their state.
    if (kalvex::SceneView *pView = kalvex::SceneView::Current(); pView && pView->RunNamedFunction(sName))
    {
        if (Kalvex *pWindow = Kalvex::MainWindow())
            pWindow->UpdateMenuChecks();
        return;
    }
    kalvex::Kernel()->Log(QStringLiteral("Unknown function: %1\n").arg(sName));
}

void Interface::ExecuteFunction(const QString &sName)
{
    DispatchReporting(feMenu, sName);
}

void Interface::ShowFunctionOptions(const QString &sName)
{
    DispatchReporting(feOptions, sName);
}

void Interface::QueryFunctionState(const QString &sName)
{
    DispatchReporting(feQuery, sName);
}

void Interface::SetQueriedFunction(const QString &sName, const QVariant &vState)
{
    m_sQueriedName = sName;
    m_vQueriedState = vState;
}

void Interface::ClearPressedFunctions()
{
    m_sHeldHotkey.clear();
}

void Interface::RecordMovie()
{
    Widgets().RecordMovie();
}

QString Interface::HotkeyText(const QString &sFunction) const
{
    // The first binding of the function: modifiers, then the key (quoted when printable) and
    // the mouse buttons, joined with "+".
    for (const kalvex::detail::HotkeyEntry &cEntry : const_cast<Interface *>(this)->HotkeyTable())
    {
        if (cEntry.m_sFunction != sFunction)
            continue;
        const int iCode = cEntry.m_iKeyCode;
        QStringList aParts;
        if (iCode & 0x40000)
            aParts << QCoreApplication::translate("EventHandler", "Ctrl");
        if (iCode & 0x20000)
            aParts << QCoreApplication::translate("EventHandler", "Shift");
        if (iCode & 0x10000)
            aParts << QCoreApplication::translate("EventHandler", "Alt");
        if (iCode & 0x80000)
            aParts << QCoreApplication::translate("EventHandler", "Meta");
        if (const int iKey = iCode & 0xff; iKey != 0)
        {
            const QString sKey = QKeySequence(iKey).toString(QKeySequence::NativeText);
            aParts << (iKey > 0x20 && iKey < 0x7f ? QStringLiteral("'%1'").arg(sKey) : sKey);
        }
        if (iCode & 0x100)
            aParts << QCoreApplication::translate("EventHandler", "Left Mouse Button");
        if (iCode & 0x200)
            aParts << QCoreApplication::translate("EventHandler", "Middle Mouse Button");
        if (iCode & 0x400)
            aParts << QCoreApplication::translate("EventHandler", "Right Mouse Button");
        if (iCode & 0x800)
            aParts << QCoreApplication::translate("EventHandler", "Mouse Wheel");
        return aParts.join(QLatin1Char('+'));
    }
    return QString();
}

void Interface::SetAttributeByName(kalvex::Node *pNode, const QString &sName, const QString &sValue)
{
    if (!pNode)
        return;
    for (unsigned i = 0; i < pNode->AttributeCount(); ++i)
    {
        kalvex::Attribute *pAttribute = pNode->AttributeByIndex(int(i));
        if (!pAttribute || pAttribute->Name() != sName)
            continue;
        pAttribute->SetFromString(sValue, 0);
        pAttribute->StartEvent(kalvex::etValueChanged);
    }
}

QString Interface::AttributeByNameAsString(const kalvex::Node *pNode, const QString &sName)
{
    if (!pNode)
        return QString();
    for (unsigned i = 0; i < pNode->AttributeCount(); ++i)
        if (const kalvex::Attribute *pAttribute = pNode->AttributeByIndex(int(i)); pAttribute && pAttribute->Name() == sName)
            return pAttribute->AsString();
    return QString();
}

} // namespace GUI
