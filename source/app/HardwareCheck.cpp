/*
 * Decides at start-up whether the program may run on this computer. CheckHardware tests the
 * processor first, then gathers the system record, and only then looks at the graphics, so a
 * refused processor ends the check before any graphics are examined. Missing renderer needs stop
 * the start-up, while an old driver only brings up ShowDriverWarning. The marker path links
 * separate runs: the warning creates the file, and a later check finds it and leaves early.
 */
#include "app/HardwareCheck.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "ProcessorFeatures.h"
#include "app/SystemInformation.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "render/RendererGLRequirements.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace kalvex::detail {
namespace {

// Compared with "<=" against what DriverVersionNumber returns, so a driver exactly at its limit
// still brings the warning.
constexpr double s_dNewestOldNvidiaDriver = 11.868;
constexpr double s_dNewestOldAtiDriver = 8.562;

QString HardwareCheckText(const char *pText, const char *pComment = nullptr)
{
    return QCoreApplication::translate("Kalvex", pText, pComment);
}

// The web addresses the boxes link to: settings, with these defaults.
QString LinkSetting(const char *pKey, const char *pDefault)
{
    return QSettings().value(QStringLiteral("Links/") + QLatin1String(pKey), QString::fromLatin1(pDefault)).toString();
}

QString CertifiedHardwareLink()
{
    // Both place markers are filled by one arg call, so a percent sequence inside the configured
    // address is not taken for the second marker.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(LinkSetting("CertifiedHardware", "https://www.orvantis.com/kalvex/certified-hardware"),
             HardwareCheckText("Certified Hardware"));
}

// The major version decides alone when it differs. If the needs were 3.2, a 4.0 context would pass
// without its extensions being looked at, 3.1 would fail on the minor number, and 3.3 would go on
// to the extension names.
bool HasRendererGraphics(const GraphicsFacts &cGraphics)
{
    const RendererGLRequirements &cNeeds = RendererRequirements();
    if (!cGraphics.m_bContext)
        return false;
    if (cGraphics.m_iMajorVersion != cNeeds.m_iMajorVersion)
        return cGraphics.m_iMajorVersion > cNeeds.m_iMajorVersion;
    if (cGraphics.m_iMinorVersion < cNeeds.m_iMinorVersion)
        return false;
    return std::all_of(cNeeds.m_aExtensions.begin(), cNeeds.m_aExtensions.end(),
                       [&](const QByteArray &aName) { return cGraphics.m_aExtensions.contains(aName); });
}

} // namespace

// The caller must test the result before using the number: text that does not parse leaves 0.0 in
// outNumber, which would compare as a very old driver.
bool DriverVersionNumber(const QString &sVendor, const QString &sDriverVersion, double &outNumber)
{
    const QString sNumber = sVendor == QLatin1String("NVIDIA") ? sDriverVersion.mid(5, 7) : sDriverVersion.left(5);
    bool bNumber = false;
    outNumber = sNumber.toDouble(&bNumber);
    return bNumber;
}

QString GraphicsCheckMarkerPath()
{
    QDir cFolder(Kernel()->SafeWritableDirectory());
    cFolder.cd(VersionText()); // stays in the documents folder when the version folder is missing
    return cFolder.filePath(QStringLiteral("skipGraphicsCheck.txt"));
}

bool CheckHardware()
{
    // The variable only has to exist; its value is not read, so even "0" skips the test.
    if (!qEnvironmentVariableIsSet("KALVEX2012_SKIP_SSE3_CHECK") && !hasSSE3())
    {
        Kernel()->MessageBox(Kernel::mtCritical, HardwareCheckText("CPU is unqualified"),
                             HardwareCheckText("<p>Kalvex requires a CPU that supports SSE3.</p><p>Please click on this link: ") +
                                 CertifiedHardwareLink() + HardwareCheckText(" for more information.</p> <p>Exiting.</p>"));
        return false;
    }
    // The process-wide record: gathering it also gives the kernel the card's memory, which
    // the paint buffers size themselves by.
    SystemInformation &cInformation = SystemInformation::ProcessWide();
    cInformation.Gather();
    const QString sMarker = GraphicsCheckMarkerPath();
    // This stands after Gather() so that a skipped check still leaves the system record filled. It
    // passes over the renderer requirements as well as the driver warning.
    if (qEnvironmentVariableIsSet("KALVEX2011_SKIP_GRAPHICS_CHECK") || CurrentStartupOptions().benchmark || QFile::exists(sMarker))
        return true;
    if (!HasRendererGraphics(cInformation.Graphics()))
    {
        const RendererGLRequirements &cNeeds = RendererRequirements();
        Kernel()->MessageBox(Kernel::mtCritical, HardwareCheckText("Unsupported Graphics Hardware"),
                             HardwareCheckText("<p>Kalvex requires OpenGL %1 graphics. </p>Please click on this link: ")
                                     .arg(QStringLiteral("%1.%2").arg(cNeeds.m_iMajorVersion).arg(cNeeds.m_iMinorVersion)) +
                                 CertifiedHardwareLink() + HardwareCheckText(" for more information. <p>Exiting."));
        return false;
    }
    const QString sCard = cInformation.CardName().trimmed();
    double dVersion = 0.0;
    if (sCard.startsWith(QLatin1String("NVIDIA")))
    {
        // The order of the conditions matters: dVersion is filled by DriverVersionNumber and
        // compared only after that succeeds. Without a registry version, or with unreadable text,
        // no warning appears and start-up goes on.
        if (cInformation.NvidiaRegistryVersion() && DriverVersionNumber(QStringLiteral("NVIDIA"), cInformation.DriverVersion(), dVersion) &&
            dVersion <= s_dNewestOldNvidiaDriver)
            ShowDriverWarning(QStringLiteral("NVIDIA"), LinkSetting("NvidiaSite", "https://www.nvidia.com"), sMarker);
    }
    else if (sCard.startsWith(QLatin1String("ATI")))
    {
        if (cInformation.AtiRegistryVersion() && DriverVersionNumber(QStringLiteral("ATI"), cInformation.DriverVersion(), dVersion) &&
            dVersion <= s_dNewestOldAtiDriver)
            ShowDriverWarning(QStringLiteral("ATI"), LinkSetting("AmdSite", "https://www.amd.com"), sMarker);
    }
    return true;
}

void ShowDriverWarning(const QString &sManufacturer, const QString &sSiteAddress, const QString &sMarkerPath)
{
    QMessageBox cBox;
    cBox.setIcon(QMessageBox::Warning);
    cBox.setWindowTitle(HardwareCheckText("Kalvex Requires a Newer %1 Graphics Driver", "%1 = Manufacturer. ie. Nvidia").arg(sManufacturer));
    cBox.setTextFormat(Qt::RichText);
    cBox.setText(HardwareCheckText("You can download a new driver from the <a href=\"%1\">%2 web site</a><p>For more "
                                   "information, click this link:")
                     .arg(sSiteAddress, sManufacturer) +
                 CertifiedHardwareLink() + QStringLiteral("<p>"));
    cBox.addButton(HardwareCheckText("Continue"), QMessageBox::AcceptRole);
    // The message box is the parent and lives until the function returns, so the tick can still be
    // read after the dialog has closed.
    auto *pDontShow = new QCheckBox(HardwareCheckText("Do not show this warning again"), &cBox);
    cBox.setCheckBox(pDontShow);
    GUI::RunModalDialog(cBox);
    if (!pDontShow->isChecked())
        return;
    // Opening for writing creates the file, and nothing is written because CheckHardware only asks
    // whether it exists.
    QFile cMarker(sMarkerPath);
    if (cMarker.open(QIODevice::WriteOnly))
        cMarker.close();
    Kernel()->MessageBox(Kernel::mtWarning, HardwareCheckText("Graphics Driver Warning Disabled"),
                         HardwareCheckText("You can continue to run Kalvex with out-of-date drivers,<br>but you will very "
                                           "likely experience errors and unpredictable behavior."));
}

} // namespace kalvex::detail
