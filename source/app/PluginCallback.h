#pragma once
// What choosing a plug-in's menu entry does.

class QObject;

namespace kalvex::detail {

/// For an entry (a `QAction`; any other sender does nothing): reports its what's-this text
/// to the usage module, records the script line OnPluginCallBackMenu, two blanks and the
/// quoted what's-this text, then calls the function its data holds, when one.
void RunPluginCallback(QObject *pSender);

} // namespace kalvex::detail
