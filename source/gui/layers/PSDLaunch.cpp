/*
 * Hands an exported document to the desktop and turns a thrown error and a plain refusal into the
 * same outcome, a heads-up message and a false result.
 */
#include "gui/layers/PSDLaunch.h"

#include "Error.h"
#include "Kernel.h"
#include "interaction/PSDExchange.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace GUI {

bool LaunchPSDApplication(const QString &sFile)
{
    // Leaving before the try block means that no message is shown either.
    if (qEnvironmentVariableIsSet("KALVEX_NO_PSD_LAUNCH"))
        return false;
    bool bLaunched = false;
    try
    {
        bLaunched = PSDExchangeSeams::Current().OpenWithDesktop(QFileInfo(sFile).absoluteFilePath());
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    if (!bLaunched)
        kalvex::Kernel()->HUDMessageShow(
            QCoreApplication::translate("GUI::CombinedLayerDialog", "Unable to launch associated application for PSD."),
            kalvex::Kernel::hmMessage);
    return bLaunched;
}

} // namespace GUI
