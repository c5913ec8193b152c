#pragma once
// Handing an exported layered document to the desktop's editor for it.

#include <QtCore/QString>

namespace GUI {

/// Opens the file in the application the desktop associates with it, through the exchange
/// seams (`PSDExchangeSeams::OpenWithDesktop`, which receives the absolute path). Does
/// nothing while `KALVEX_NO_PSD_LAUNCH` is set. A failed launch shows the heads-up message
/// "Unable to launch associated application for PSD.". True when an application was started.
bool LaunchPSDApplication(const QString &sFile);

} // namespace GUI
