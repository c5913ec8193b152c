// What the Unwrapper plug-in registers when it loads, and its Mesh-menu entries.
#include "Kernel.h"
#include "Plugin.h"
#include "TreeNode.h"
#include "UnwrapAction.h"
#include "UnwrapOperation.h"
#include "UnwrapStatus.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

void InitializeUnwrapper()
{
    // Made here, once the interface exists, so that it joins the action list; it lives to
    // the end of the process, since the action list and the hotkey table refer to it.
    static UnwrapAction *const s_pUnwrapAction = new UnwrapAction();
    (void)s_pUnwrapAction;
    const char *const pFlatten = "Flatten to UV Space";
    const char *const pUnflatten = "Unflatten from UV Space";
    Kernel()->AddCallbackMenuItem(Kernel::menuMesh, QString(), QCoreApplication::translate("UnwrapOperation", pFlatten),
                                  &UnwrapOperation::UnwrapScene, QString::fromLatin1(pFlatten), -1, -1, false);
    Kernel()->AddCallbackMenuItem(Kernel::menuMesh, QString(),
                                  QCoreApplication::translate("UnwrapOperation", pUnflatten),
                                  &UnwrapOperation::UnflattenScene, QString::fromLatin1(pUnflatten), -1, -1, false);
}

const Plugin s_cUnwrapperPlugin(QStringLiteral("Unwrapper"), QStringLiteral("Converter between UV and world space"),
                                QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                                &InitializeUnwrapper);

} // namespace

ClassDesc UnwrapOperation::s_cMyClass(Operation::StaticClass(), Operation::StaticClass(),
                                      QStringLiteral("UnwrapOperation"), QStringLiteral("Unwrapper"),
                                      &UnwrapOperation::CreateInstances, 0, 0);
ClassDesc UnwrapStatus::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("UnwrapStatus"),
                                   QStringLiteral("Unwrap Status"), &UnwrapStatus::CreateInstances, 0, 0);
ClassDesc UnwrapAction::s_cMyClass(Action::StaticClass(), Action::StaticClass(), QStringLiteral("UnwrapAction"),
                                   QStringLiteral("UnwrapAction"), &UnwrapAction::CreateInstances, 0, 0);

namespace {

/// The preference exists once the plug-in loader runs; a program that links the plug-in
/// directly gets it registered on first use instead.
const bool s_bUnwrapPreferences = (UnwrapOperation::RegisterPreferences(), true);

} // namespace

} // namespace kalvex
