#include "app/PluginCallback.h"

#include "Error.h"
#include "InsightModule.h"
#include "Kernel.h"
#include "ScriptWriter.h"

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
    auto pCallback = reinterpret_cast<void (*)()>(pEntry->data().value<void *>());
    if (!pCallback)
        return;
    // An error must not leave through the event loop: it is reported and the program goes on.
    try
    {
        pCallback();
    }
    catch (Error *pError)
    {
        pError->Report(QString());
    }
}

} // namespace kalvex::detail
