#include "app/PluginCallback.h"

#include "ScriptWriter.h"
#include "InsightModule.h"
#include "Kernel.h"

#include <QtGui/QAction>

namespace kalvex::detail {

void RunPluginCallback(QObject *pSender)
{
    auto *pEntry = qobject_cast<QAction *>(pSender);
    if (!pEntry)
        return;
    const QString sWhatsThis = pEntry->whatsThis();
    if (!sWhatsThis.isEmpty())
        InsightModule::Instance().ReportAction(sWhatsThis);
    // The script player finds the entry again by this text.
    ScriptWriter::PluginCallbackMenu(sWhatsThis);
    if (auto pCallback = reinterpret_cast<void (*)()>(pEntry->data().value<void *>()))
        pCallback();
}

} // namespace kalvex::detail
