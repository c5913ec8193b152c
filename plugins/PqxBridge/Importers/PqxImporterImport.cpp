// The whole import of one interchange file: open, check, read and convert, with every SDK
// object the import makes ended on every way out.
#include "PqxImporter.h"

#include "PqxImportData.h"
#include "PqxImportPreferences.h"
#include "PqxPasswordPrompt.h"
#include "PqxWorkingFileName.h"

#include "Exporters/PqxSdkManager.h"
#include "PqxSdkHolders.h"

#include "Kernel.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "readers/KPqxFileSummary.h"
#include "scene/KPqxGlobalSettings.h"

#include <QtCore/QCoreApplication>

#include <utility>

namespace kalvex {

namespace {

using namespace pqxsdk_2012_0;

const QString s_sImportStarted = QStringLiteral("=================== PQX import started =================");
const QString s_sImportComplete = QStringLiteral("=================== PQX import complete ===================");

/// The newest major file version the import reads.
constexpr int s_iNewestMajor = 7;

/// Where the incompatibility message sends the user: the README's section on interchange
/// versions, shipped beside the program. Nothing is fetched.
const QString s_sConverterLink = QStringLiteral("file:README.md#interchange-file-versions");

PqxPasswordPrompt &CurrentPasswordPrompt()
{
    static PqxPasswordPrompt s_fPrompt = &AskPqxPasswordInDialog;
    return s_fPrompt;
}

/// A fresh "IOSRoot" settings object made the manager's current one, where it stays after the
/// import. The one the previous import made is ended when it is still current: nobody else
/// made it, and the process-wide manager would otherwise keep one per import.
KPqxIOSettings *MakeImportSettingsCurrent(KPqxSdkManager &cManager)
{
    static KPqxIOSettings *s_pLastMade = nullptr;
    KPqxIOSettings *pSettings = KPqxIOSettings::Create(&cManager, "IOSRoot");
    if (!pSettings)
        return nullptr;
    KPqxIOSettings *pPrevious = cManager.GetIOSettings();
    cManager.SetIOSettings(pSettings);
    if (pPrevious && pPrevious == s_pLastMade)
        pPrevious->Destroy();
    s_pLastMade = pSettings;
    return pSettings;
}

void ShowImportProblems()
{
    Kernel()->HUDMessageShow(QCoreApplication::translate("PqxImporter",
                                                         "Problems were encountered during PQX import. <p>For more "
                                                         "information, select <b>Log</b> under the <b>Windows</b> menu."),
                             Kernel::hmMessage);
}

QString VersionLine(const QString &sName, int iMajor, int iMinor, int iRevision)
{
    return QStringLiteral("PQX version number for file %1 is %2.%3.%4\n").arg(sName).arg(iMajor).arg(iMinor).arg(iRevision);
}

QString ErrorReturnedLine(const KPqxImporter &cImporter)
{
    return QStringLiteral("Error returned: %1\n\n").arg(QString::fromUtf8(cImporter.GetLastErrorString()));
}

/// The importer's own "Password error" of an enciphered file. A reader's code 9 (a failed
/// check, a media folder that cannot be made) comes with the reader's shorter table and is a
/// read failure like any other.
bool IsImporterPasswordError(KPqxImporter &cImporter)
{
    return cImporter.GetLastErrorID() == eIOPasswordError && cImporter.GetError().GetMessageCount() == eIOErrorCount;
}

/// Sets the options of a native file: what the file holds is read in full, materials and
/// textures as the user's setting says.
void SetNativeReadOptions(KPqxIOSettings &cSettings)
{
    cSettings.SetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Material", PqxImportPreferences::ImportMaterials());
    for (const char *pOption : {"Import|AdvOptGrp|FileFormat|Pqx|Texture", "Import|AdvOptGrp|FileFormat|Pqx|Link",
                                "Import|AdvOptGrp|FileFormat|Pqx|Shape", "Import|AdvOptGrp|FileFormat|Pqx|Gobo",
                                "Import|AdvOptGrp|FileFormat|Pqx|Animation",
                                "Import|AdvOptGrp|FileFormat|Pqx|Global_Settings"})
        cSettings.SetBoolProp(pOption, true);
}

/// Keeps the password in the process-wide settings only for the reading: on every way out
/// of it the options go back to empty and off.
class PasswordOptionsScope
{
public:
    explicit PasswordOptionsScope(KPqxIOSettings &cSettings) : m_cSettings(cSettings) {}
    ~PasswordOptionsScope()
    {
        m_cSettings.SetStringProp(KPqxFileSummary::cPasswordKey, KString());
        m_cSettings.SetBoolProp(KPqxFileSummary::cPasswordEnableKey, false);
    }
    PasswordOptionsScope(const PasswordOptionsScope &) = delete;
    PasswordOptionsScope &operator=(const PasswordOptionsScope &) = delete;

    void Give(const QString &sPassword)
    {
        m_cSettings.SetStringProp(KPqxFileSummary::cPasswordKey, KString(sPassword.toUtf8().constData()));
        m_cSettings.SetBoolProp(KPqxFileSummary::cPasswordEnableKey, true);
    }

private:
    KPqxIOSettings &m_cSettings;
};

/// Reads the opened file into the scene, asking for the password when the file is protected.
/// False only when a password was needed and not given right: the user was told.
bool ReadWithPassword(KPqxImporter &cImporter, KPqxScene &cScene, KPqxIOSettings &cSettings, bool &outRead)
{
    PasswordOptionsScope cPassword(cSettings);
    outRead = cImporter.Import(&cScene, false);
    if (outRead || !IsImporterPasswordError(cImporter))
        return true;
    QString sPassword;
    const PqxPasswordPrompt &fPrompt = CurrentPasswordPrompt();
    if (fPrompt && fPrompt(QStringLiteral("Password"), QStringLiteral("Please enter password "), sPassword) &&
        !sPassword.isEmpty())
    {
        cPassword.Give(sPassword);
        outRead = cImporter.Import(&cScene, false);
    }
    if (outRead || !IsImporterPasswordError(cImporter))
        return true;
    Kernel()->MessageBox(Kernel::mtCritical, QCoreApplication::translate("PqxImporter", "Error"),
                         QCoreApplication::translate("PqxImporter", "A password is required."));
    return false;
}

void ShowIncompatibleVersion()
{
    const QString sText =
        QCoreApplication::translate("PqxImporter", "This file is incompatible with this version of Kalvex. To ensure "
                                                   "proper compatibility, re-export the original file or use the ") +
        QStringLiteral("<a href=\"%1\">%2</a>").arg(s_sConverterLink, QCoreApplication::translate("PqxImporter", "PQX Converter")) +
        QCoreApplication::translate("PqxImporter", " to convert your existing file to version PQX 2011.");
    Kernel()->MessageBox(Kernel::mtCritical, QCoreApplication::translate("PqxImporter", "Failed to import file"), sText);
}

} // namespace

PqxPasswordPrompt PqxImporter::SetPasswordPrompt(PqxPasswordPrompt fPrompt)
{
    PqxPasswordPrompt &fCurrent = CurrentPasswordPrompt();
    PqxPasswordPrompt fPrevious = std::move(fCurrent);
    fCurrent = fPrompt ? std::move(fPrompt) : PqxPasswordPrompt(&AskPqxPasswordInDialog);
    return fPrevious;
}

void PqxImporter::Import(const QString &sFileName, Scene::LoadData &cData)
{
    cData.AddDiagnosticMessage(s_sImportStarted);
    KPqxSdkManager *pManager = PqxSdkManager();
    KPqxIOPluginRegistry *pRegistry = pManager ? pManager->GetIOPluginRegistry() : nullptr;
    PqxSceneHolder pScene(pManager ? KPqxScene::Create(pManager, "") : nullptr);
    KPqxIOSettings *pSettings = pManager ? MakeImportSettingsCurrent(*pManager) : nullptr;
    int iMajor = 0, iMinor = 0, iRevision = 0;
    PqxObjectHolder<KPqxImporter> pImporter(pManager ? KPqxImporter::Create(pManager, "") : nullptr);
    const QString sName = PqxWorkingFileName(sFileName);
    const QByteArray aName = sName.toUtf8();
    if (!pScene || !pSettings || !pImporter || !pRegistry)
    {
        // Without the SDK's objects nothing can be opened: told as a failed opening.
        cData.AddDiagnosticMessage(QStringLiteral("Call to KPqxImporter::Initialize() failed.\n"));
        ShowImportProblems();
        return;
    }

    int iFormat = -1;
    if (!pRegistry->ReaderIdForFileName(aName.constData(), iFormat) || iFormat < 0)
        iFormat = pRegistry->DefaultReader();
    // The settings go to the opening so that the reader sees the options set below.
    const bool bOpened = pImporter->Initialize(aName.constData(), iFormat, pSettings);
    pImporter->GetFileVersion(iMajor, iMinor, iRevision);
    if (!bOpened)
    {
        cData.AddDiagnosticMessage(QStringLiteral("Call to KPqxImporter::Initialize() failed.\n"));
        cData.AddDiagnosticMessage(ErrorReturnedLine(*pImporter));
        const int iError = pImporter->GetLastErrorID();
        if (iError == eIOFileVersionNotSupportedYet || iError == eIOFileVersionNotSupportedAnymore)
            cData.AddDiagnosticMessage(VersionLine(sName, iMajor, iMinor, iRevision));
        // A newer native file than this program reads is told as such, like one that opened.
        if (iError == eIOFileVersionNotSupportedYet && iMajor > s_iNewestMajor)
            ShowIncompatibleVersion();
        else
            ShowImportProblems();
        return;
    }

    if (pImporter->IsNativeFormat())
    {
        cData.AddDiagnosticMessage(VersionLine(sName, iMajor, iMinor, iRevision));
        SetNativeReadOptions(*pSettings);
    }
    if (iMajor > s_iNewestMajor)
    {
        ShowIncompatibleVersion();
        return;
    }
    bool bRead = false;
    if (!ReadWithPassword(*pImporter, *pScene, *pSettings, bRead))
        return;

    PqxImportData cImport;
    cImport.m_pPqxScene = pScene.get();
    cImport.m_pLoadData = &cData;
    cImport.m_pScene = SceneCreatedByImporter();
    const KPqxGlobalSettings *pGlobal = pScene->GetGlobalSettings();
    cImport.m_bSourceZUp = pGlobal && pGlobal->GetOriginalUpAxis() == 2;
    if (!bRead)
        cImport.Report(ErrorReturnedLine(*pImporter));
    ConvertScene(cImport);
    cData.AddDiagnosticMessage(s_sImportComplete);
    if (cImport.m_bProblems)
        ShowImportProblems();
}

} // namespace kalvex
