#pragma once
// What the tests of whole imports share: the export fixture's preferences, folders and
// process manager, the import settings registered beside the export ones, scripted readers in
// the process's registry, a password prompt that answers from a script, and files the
// exporter writes and the test breaks.
#include "../Exporters/PqxExportFixture.h"

#include "PqxBridge/Importers/PqxImportPreferences.h"
#include "PqxBridge/Importers/PqxImporter.h"

#include "Scene.h"

#include "plugins/PqxBridge/pqxfilesdk/components/fileio/ScriptedFormats.h"

#include "fileio/KPqxIOSettings.h"

#include <QtCore/QFile>

#include <optional>

namespace kalvex::test {

class PqxImportDriverFixture : public PqxExportFixture
{
protected:
    void SetUp() override
    {
        PqxExportFixture::SetUp();
        PqxImportPreferences::Register();
        static int s_iNative = -1;
        if (s_iNative < 0)
        {
            int iOther = -1, iWriter = -1;
            pqxsdk_2012_0::test::ScriptedFormats::Register(*Manager()->GetIOPluginRegistry(), s_iNative, iOther, iWriter);
        }
        pqxsdk_2012_0::test::ScriptedFormats::sReader = &m_cReaderScript;
        m_fPreviousPrompt = PqxImporter::SetPasswordPrompt([this](const QString &sTitle, const QString &sLabel, QString &outText) {
            m_aPromptQuestions << sTitle + QLatin1Char('|') + sLabel;
            if (!m_oPromptAnswer)
                return false;
            outText = *m_oPromptAnswer;
            return true;
        });
        m_cLog.Clear();
    }
    void TearDown() override
    {
        PqxImporter::SetPasswordPrompt(m_fPreviousPrompt);
        pqxsdk_2012_0::test::ScriptedFormats::sReader = nullptr;
    }

    /// Writes the scene the exporter is given (no meshes: an empty scene) to the name in the
    /// temporary folder; with a password it is enciphered.
    QString WriteExportedFile(const QString &sName, const QString &sPassword = QString())
    {
        pqxsdk_2012_0::KPqxIOSettings *pSettings = Manager()->GetIOSettings();
        pSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", pqxsdk_2012_0::KString(sPassword.toUtf8().constData()));
        pSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Password_Enable", !sPassword.isEmpty());
        const QString sFile = m_cTemp.filePath(sName);
        PqxExporter cExporter;
        cExporter.Export(sFile, QString());
        pSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", pqxsdk_2012_0::KString());
        m_cLog.Clear();
        m_cServices.m_cInterface.m_aHUDMessages.clear();
        return sFile;
    }

    /// Replaces the bytes of the file from the position on.
    static void PatchFile(const QString &sFile, qint64 iAt, const QByteArray &aBytes)
    {
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cFile.seek(iAt));
        ASSERT_EQ(cFile.write(aBytes), aBytes.size());
    }

    /// Imports the file; the diagnostics in m_cLoad, what it logged alone in m_cLog.
    void ImportFile(PqxImporter &cImporter, const QString &sFile)
    {
        m_cLoad = Scene::LoadData();
        m_cLog.Clear();
        cImporter.Import(sFile, m_cLoad);
    }

    /// The texts of the heads-up messages shown so far.
    QStringList HUDTexts() const
    {
        QStringList aTexts;
        for (const auto &cCall : m_cServices.m_cInterface.m_aHUDMessages)
            aTexts << cCall.m_aTexts[0];
        return aTexts;
    }

    pqxsdk_2012_0::test::ReaderScript m_cReaderScript;
    std::optional<QString> m_oPromptAnswer;
    QStringList m_aPromptQuestions;
    Scene::LoadData m_cLoad;
    PqxPasswordPrompt m_fPreviousPrompt;
};

inline const QString s_sPqxImportProblems = QStringLiteral("Problems were encountered during PQX import. <p>For more "
                                                           "information, select <b>Log</b> under the <b>Windows</b> menu.");
inline const QString s_sPqxImportStarted = QStringLiteral("=================== PQX import started =================");
inline const QString s_sPqxImportComplete = QStringLiteral("=================== PQX import complete ===================");

} // namespace kalvex::test
