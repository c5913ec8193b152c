// The controller's entries into the dispatcher of named functions, and attributes set and
// read by name (the colour picker tools and the script player use them).
#include "interaction/GUIInterface.h"

#include "Action.h"
#include "Attribute.h"
#include "Error.h"
#include "Kernel.h"
#include "Node.h"
#include "app/Kalvex.h"
#include "interaction/Function.h"
#include "interaction/FunctionTable.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/InterfaceWidgets.h"
#include "render/SceneView.h"

#include <algorithm>


namespace GUI {

// A name that no table knows is still dispatched first; the view switches and the log line come
// only after that. A known name for which Dispatch returns null ends quietly, since null alone
// does not mean unknown.
void Interface::RunFunction(const QString &sName, int iEventKind)
{
    const bool bKnown = FunctionBlocks::Builtin().Find(sName) || kalvex::detail::FunctionTable::Find(sName) ||
                        std::any_of(kalvex::Action::Actions().cbegin(), kalvex::Action::Actions().cend(),
                                    [&](const kalvex::Action *pAction) { return pAction->Name() == sName; });
    if (Function *pTool = m_cEvents.Dispatch(FunctionEvent(iEventKind), sName))
    {
        // Set before Press, so code that runs during the press already finds this tool as the
        // active one.
        m_cEvents.activeTool = pTool;
        pTool->Press(m_fCursorX, m_fCursorY);
    }
    // A name held by the blocks, the function table or the actions never reaches the view, so it
    // hides a display switch of the same name.
    if (bKnown)
        return;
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

// One slot for the latest answer: a second call overwrites name and value together.
void Interface::SetQueriedFunction(const QString &sName, const QVariant &vState)
{
    queryName = sName;
    queryValue = vState;
}

// Only the references are dropped: no function is released or deleted here, and activeTool stays
// as it is.
void Interface::ClearPressedFunctions()
{
    m_cEvents.pressed = nullptr;
    m_cEvents.stickyPressed = nullptr;
    m_sHeldHotkey.clear();
}

void Interface::RecordMovie()
{
    Widgets().RecordMovie();
}

QString Interface::HotkeyText(const QString &sFunction) const
{
    // Printable keys quoted, mouse buttons included; nothing for an unbound function.
    return const_cast<EventHandler &>(m_cEvents).HotkeyText(sFunction, false, true);
}

// Sets every attribute of that name, not just the first: with names A, B, A, setting A changes
// indices 0 and 2. A null node or an unmatched name does nothing.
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
        // Sent after the value is stored, so handlers of the event read the new one.
        pAttribute->StartEvent(kalvex::etValueChanged);
    }
}

// The first match wins. An empty result can mean a null node, no such attribute or an empty value.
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
