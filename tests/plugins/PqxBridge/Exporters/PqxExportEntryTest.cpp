// The interchange exporter: its settings and classes, file types, mesh list, SDK manager and
// writer choice.
#include "PqxExportFixture.h"

#include "PqxBridge/Exporters/NodeExporter.h"
#include "PqxBridge/Exporters/PqxExportOptions.h"
#include "PqxBridge/Exporters/PqxExporter.h"

#include "Error.h"
#include "Kernel.h"
#include "foundation/StartupOptions.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kalvex::test {

using PqxExportEntry = PqxExportFixture;

TEST_F(PqxExportEntry, RegistersNineSettingsInPqxAndTheInitialisationHidesOnlySendlinkData)
{
    // A row pairs a setting's ID with its expected default. "0" and "1" stand for a boolean's
    // false and true, and nullptr marks the one string setting, whose default depends on the data
    // folder and is checked in the search path test. A nullptr row must never name a boolean
    // attribute, because the boolean branch below reads the first character of the default.
    struct SettingRow
    {
        const char *m_pKey;
        const char *m_pDefault;
    };
    const SettingRow aRows[] = {
        {"Export ASCII PQX", "0"},
        {"Export Layers as Blendshapes", "0"},
        {"Export Cameras", "1"},
        {"Reference Textures From .kvx File", "0"},
        {"Flatten Paint Layers On Export", "1"},
        {"Send Paint Layers On Export", "1"},
        {"Embed Textures On Export", "0"},
        {"Process Sendlink Data", "0"},
        {"PqxPluginSearchPath", nullptr},
    };
    // This has to run before the loop, which expects "Process Sendlink Data" to be hidden and the
    // other eight settings to be visible.
    PqxExportPreferences::HideSendlinkData();
    for (const SettingRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pKey);
        const Attribute *pAttribute = m_pPreferences->AttributeByID(QString::fromLatin1(cRow.m_pKey));
        ASSERT_NE(pAttribute, nullptr);
        const auto *pRegistered = dynamic_cast<const RegisteredAttribute *>(pAttribute);
        ASSERT_NE(pRegistered, nullptr);
        EXPECT_EQ(pRegistered->VariableCategory(), QStringLiteral("PQX"));
        // The comparison yields the expected visibility: false for "Process Sendlink Data", true
        // for every other row.
        EXPECT_EQ(pAttribute->Visible(), QLatin1String(cRow.m_pKey) != QLatin1String("Process Sendlink Data"));
        if (const auto *pBool = dynamic_cast<const AttributeInstance<bool> *>(pAttribute))
            EXPECT_EQ(pBool->Value(), cRow.m_pDefault[0] == '1');
        else
            EXPECT_NE(dynamic_cast<const AttributeInstance<QString> *>(pAttribute), nullptr);
    }
    // Once per node: registering again adds nothing.
    const uint32_t iCount = m_pPreferences->RegisteredVariables().ItemCount();
    PqxExportPreferences::Register();
    EXPECT_EQ(m_pPreferences->RegisteredVariables().ItemCount(), iCount);
}

TEST_F(PqxExportEntry, SearchPathDefaultsToTheDataFoldersPluginsFolderWhenItExistsElseTheDataFolder)
{
    // With the fixture's initial preferences the answer is the data folder itself. After
    // MakePreferences(true) the same call has to name the Plugins folder below it.
    EXPECT_EQ(PqxExportPreferences::PluginSearchPath(), m_cData.path());
    MakePreferences(true);
    EXPECT_EQ(PqxExportPreferences::PluginSearchPath(), QDir(m_cData.filePath(QStringLiteral("Plugins"))).absolutePath());
}

TEST_F(PqxExportEntry, FactoryMakesInitialisedExportersOneForCountsBelowTwo)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("PqxExporter"));
    ASSERT_EQ(pClass, PqxExporter::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Pqx Exporter"));
    EXPECT_EQ(pClass->Parent(0), Exporter::StaticClass());
    const ClassDesc *pOptions = ClassDesc::ByName(QStringLiteral("PqxExportOptions"));
    ASSERT_EQ(pOptions, PqxExportOptions::StaticClass());
    EXPECT_EQ(pOptions->DisplayName(), QStringLiteral("Pqx Exporter Options"));
    EXPECT_EQ(pOptions->Parent(0), Node::StaticClass());
    // Counts 0 and 1 both have to give a single object that plain delete can release, which is
    // what the unique_ptr does. Larger counts give an array and need delete[] instead.
    for (int iCount : {0, 1})
    {
        std::unique_ptr<PqxExporter> pOne(dynamic_cast<PqxExporter *>(pClass->CreateInstances(iCount)));
        ASSERT_NE(pOne, nullptr);
        EXPECT_TRUE(pOne->IsSupported(QStringLiteral("pqx")));
    }
    // The cast to PqxExporter comes before any indexing, since pThree[i] steps by the size of the
    // static type. Stepping through a base class pointer could land inside an object. The same
    // typed pointer is needed for the delete[] at the end.
    auto *pThree = dynamic_cast<PqxExporter *>(pClass->CreateInstances(3));
    ASSERT_NE(pThree, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pThree[i].IsSupported(QStringLiteral("pqx")));
    delete[] pThree;
}

TEST_F(PqxExportEntry, OffersPqxAloneOutsideTestModeAndOtherWriterFormatsButPqxAndObjInTestMode)
{
    PqxExporter cExporter;
    EXPECT_EQ(cExporter.Extension(), QStringLiteral("pqx"));
    EXPECT_EQ(cExporter.Description(), QStringLiteral("Orvantis Pqx"));
    const QList<FileExtension> aPlain = cExporter.SupportedExtensions();
    ASSERT_EQ(aPlain.size(), 1);
    EXPECT_EQ(aPlain[0].Extension(), QStringLiteral("pqx"));
    EXPECT_EQ(aPlain[0].Description(), QStringLiteral("Orvantis PQX (*.pqx)"));
    EXPECT_EQ(int(aPlain[0].ImageFormat()), 8);

    // Writers whose extension is "pqx" or "obj" in any letter case are left out.
    static const char *const s_aExtensions[] = {"PQX", "Obj", "tst", nullptr};
    // Entry i here describes entry i of the extensions, and a nullptr ends both arrays. They are
    // static so that the lambda below can name them without capturing anything.
    static const char *const s_aDescriptions[] = {"Upper (*.PQX)", "Mixed (*.Obj)", "Test (*.tst)", nullptr};
    const auto pInfo = [](int iRequest, int) -> const void * {
        if (iRequest == pqxsdk_2012_0::eInfoExtensions)
            return s_aExtensions;
        return iRequest == pqxsdk_2012_0::eInfoDescriptions ? s_aDescriptions : nullptr;
    };
    pqxsdk_2012_0::KPqxIOPluginRegistry *pRegistry = Manager()->GetIOPluginRegistry();
    int iFirst = -1, iCount = 0;
    // The call reports the added writers through iFirst and iCount. All three are accepted, so
    // leaving out "PQX" and "Obj" is the work of SupportedExtensions and not of the registry.
    pRegistry->AddWriters(&pqxsdk_2012_0::test::ScriptedFormats::CreateWriter, pInfo, iFirst, iCount);
    ASSERT_EQ(iCount, 3);
    // Outside test mode the added writers change nothing: the exporter still offers its single
    // type.
    EXPECT_EQ(cExporter.SupportedExtensions().size(), 1);

    // This is a copy of the current options, so only testMode changes, and the copy is used again
    // at the end to switch it off.
    detail::StartupOptions cOptions = detail::CurrentStartupOptions();
    cOptions.testMode = true;
    detail::SetStartupOptions(cOptions);
    // The exporter's own pqx type comes first, followed by the remaining writers in registry
    // order. The lists are compared as a whole, so the order counts too.
    QStringList aExpected = {QStringLiteral("pqx Orvantis PQX (*.pqx)")};
    for (int i = 0; i < pRegistry->WriterCount(); ++i)
    {
        // Of the three writers added above, "PQX" and "Obj" are skipped because the comparison
        // ignores case, while "tst" adds "tst Test (*.tst)".
        const QString sExtension = QString::fromUtf8(pRegistry->WriterExtension(i));
        if (sExtension.compare(QLatin1String("pqx"), Qt::CaseInsensitive) != 0 &&
            sExtension.compare(QLatin1String("obj"), Qt::CaseInsensitive) != 0)
            aExpected << sExtension + QLatin1Char(' ') + QString::fromUtf8(pRegistry->WriterDescription(i));
    }
    QStringList aOffered;
    for (const FileExtension &cType : cExporter.SupportedExtensions())
        aOffered << cType.Extension() + QLatin1Char(' ') + cType.Description();
    EXPECT_EQ(aOffered, aExpected);
    // These fixed strings back up the computed list: they would still fail if the loop above and
    // the exporter shared the same mistake.
    EXPECT_TRUE(aOffered.contains(QStringLiteral("tst Test (*.tst)")));
    EXPECT_TRUE(aOffered.contains(QStringLiteral("sout Scripted out (*.sout)")));
    EXPECT_FALSE(aOffered.join(QLatin1Char('|')).contains(QStringLiteral("Upper")));
    EXPECT_FALSE(aOffered.join(QLatin1Char('|')).contains(QStringLiteral("Mixed")));
    // Test mode is switched off again for whatever runs later in this process. Only EXPECT checks
    // lie between the two switches, so a failed check does not skip this step.
    cOptions.testMode = false;
    detail::SetStartupOptions(cOptions);
}

TEST_F(PqxExportEntry, MeshListReachesTheSceneAssemblyInIndexOrderAndIgnoresIndicesPastTheCount)
{
    Manager();
    RecordingPqxExporter cExporter;
    cExporter.m_iWriter = m_iScripted;
    // No mesh exists at these addresses. They are only stored and compared, so nothing on the path
    // this test takes may dereference them.
    const auto *pA = reinterpret_cast<const Mesh *>(0x10);
    const auto *pB = reinterpret_cast<const Mesh *>(0x20);
    const auto *pC = reinterpret_cast<const Mesh *>(0x30);
    const QString sFile = m_cTemp.filePath(QStringLiteral("meshes.pqx"));
    cExporter.SetMeshCount(3);
    cExporter.SetMesh(0, pA);
    cExporter.SetMesh(1, pB);
    cExporter.SetMesh(2, pC);
    cExporter.SetMesh(3, pA); // past the count: nothing changes
    cExporter.Export(sFile, QString());
    EXPECT_EQ(cExporter.m_aSeenMeshes, (std::vector<const Mesh *>{pA, pB, pC}));
    // Shrinking keeps the entries that still fit: A and B are seen again without being set a
    // second time. Index 2 was valid before, but now lies past the count and is ignored.
    cExporter.SetMeshCount(2);
    cExporter.SetMesh(2, pA);
    cExporter.Export(sFile, QString());
    EXPECT_EQ(cExporter.m_aSeenMeshes, (std::vector<const Mesh *>{pA, pB}));
    // Growing the list starts it afresh. Going from 2 to 3 gives three null entries, so A and B
    // are not carried over and a caller has to set every mesh again.
    cExporter.SetMeshCount(3);
    cExporter.Export(sFile, QString());
    EXPECT_EQ(cExporter.m_aSeenMeshes, (std::vector<const Mesh *>(3, nullptr)));
}

TEST_F(PqxExportEntry, ScriptedWriteGetsTheVersionBeforeCreationAndTheEmbeddingSetting)
{
    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    EXPECT_EQ(PqxSdkManager(), pManager);
    EXPECT_STREQ(pManager->GetIOSettings()->GetName(), "IOSRoot");
    RecordingPqxExporter cExporter;
    cExporter.m_iWriter = m_iScripted;
    const QString sFile = m_cTemp.filePath(QStringLiteral("scripted.pqx"));
    // One exporter and one manager serve both rounds, so the second round also shows that an
    // embedding value of true left by the first is overwritten with false.
    for (bool bEmbed : {true, false})
    {
        SCOPED_TRACE(bEmbed);
        m_cLog.Clear();
        m_cScript.mLog.clear();
        *PqxExportPreferences::s_cEmbedTextures->m_pAttribute = bEmbed;
        cExporter.Export(sFile, QString());
        EXPECT_EQ(m_cLog.Text(), PqxLogLines({QStringLiteral("Exporting PQX file %1\n").arg(sFile)}));
        EXPECT_NE(cExporter.m_pSeenScene, nullptr);
        EXPECT_EQ(cExporter.m_sSeenPath, QDir(sFile).absolutePath());
        // The second argument is the value returned when the property is missing. Passing the
        // opposite of the expected value makes a property that was never set fail the check in
        // both rounds.
        EXPECT_EQ(pManager->GetIOSettings()->GetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", !bEmbed), bEmbed);
        // Written before the call returned: the export blocks.
        EXPECT_EQ(m_cScript.mLog, (std::vector<std::string>{"create", "write"}));
        // The script notes the version at the moment the writer is created, so a version set only
        // after creation would not show up here.
        EXPECT_EQ(m_cScript.mVersionAtCreate, "PQX201200");
        EXPECT_EQ(m_cScript.mMode, 0);
        EXPECT_TRUE(m_cServices.m_cInterface.m_aHUDMessages.empty());
    }
}

TEST_F(PqxExportEntry, ANameBeginningWithTwoSlashesIsKeptAsGiven)
{
    Manager();
    RecordingPqxExporter cExporter;
    cExporter.m_iWriter = m_iScripted;
    // The temporary path is absolute and already begins with a slash, so a file in /tmp/x becomes
    // //tmp/x/slashes.pqx. The log has to show both slashes.
    const QString sFile = QLatin1Char('/') + m_cTemp.filePath(QStringLiteral("slashes.pqx"));
    cExporter.Export(sFile, QString());
    EXPECT_EQ(m_cLog.Text(), PqxLogLines({QStringLiteral("Exporting PQX file %1\n").arg(sFile)}));
    EXPECT_EQ(cExporter.m_sSeenPath, QDir(sFile).absolutePath());
    EXPECT_EQ(m_cScript.mLog, (std::vector<std::string>{"create", "write"}));
}

TEST_F(PqxExportEntry, ChoosesTheFirstPqxWriterOrTheNativeAsciiOne)
{
    pqxsdk_2012_0::KPqxIOPluginRegistry *pRegistry = Manager()->GetIOPluginRegistry();
    PqxExporter cExporter;
    EXPECT_EQ(cExporter.ExportWriter(*pRegistry), 0);
    EXPECT_STREQ(pRegistry->WriterDescription(0), "PQX binary (*.pqx)");
    *PqxExportPreferences::s_cExportAscii->m_pAttribute = true;
    // The exporter is the same object as before, so the setting is read on each call of
    // ExportWriter and not when the exporter is made.
    EXPECT_EQ(cExporter.ExportWriter(*pRegistry), 1);
    EXPECT_STREQ(pRegistry->WriterDescription(1), "PQX ascii (*.pqx)");
}

/// A writer list of the test's own, answering what the registry answers.
struct PqxWriterTable
{
    // A writer's position in m_aWriters is its ID. The accessors below do not check the range, so
    // callers have to stay between 0 and WriterCount() - 1.
    struct Writer
    {
        const char *m_pExtension;
        const char *m_pDescription;
        bool m_bNative;
    };
    std::vector<Writer> m_aWriters;

    int WriterCount() const { return int(m_aWriters.size()); }
    bool IsNativeWriter(int i) const { return m_aWriters[size_t(i)].m_bNative; }
    const char *WriterDescription(int i) const { return m_aWriters[size_t(i)].m_pDescription; }
    // The first match wins and letter case is ignored, so "PqX" answers a request for "pqx".
    // Without a match the result is -1.
    int WriterIdForExtension(const char *pExtension) const
    {
        for (size_t i = 0; i < m_aWriters.size(); ++i)
            if (QString::fromLatin1(m_aWriters[i].m_pExtension).compare(QLatin1String(pExtension), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
};

TEST_F(PqxExportEntry, AsciiWriterIsTheFirstNativeOneDescribedInLowerCaseAscii)
{
    // The real registry and the hand-made tables go through the same search; here the text writer
    // is at index 1, as in the test above.
    EXPECT_EQ(PqxExporter::FindAsciiWriter(*Manager()->GetIOPluginRegistry()), 1);
    struct AsciiRow
    {
        const char *m_pCase;
        PqxWriterTable m_cTable;
        int m_iExpected;
    };
    // Without a native writer described with "ascii", the result falls back to the first writer
    // for "pqx". In the fourth row, index 0 is not native, index 1 lacks the word and index 2
    // matches, so index 3 is never chosen. In the last row nothing says "ascii", and the fallback
    // passes "sfx" and takes "PqX" at index 1.
    const AsciiRow aRows[] = {
        {"no ascii writer", {{{"pqx", "PQX binary", true}, {"pqx", "PQX other", true}}}, 0},
        {"a foreign ascii writer is passed over", {{{"pqx", "PQX binary", true}, {"pqx", "PQX ascii", false}}}, 0},
        {"capitals do not match", {{{"pqx", "PQX binary", true}, {"pqx", "PQX ASCII", true}}}, 0},
        {"the first native ascii writer",
         {{{"sfx", "S ascii", false}, {"pqx", "PQX binary", true}, {"pqx", "PQX ascii", true}, {"pqx", "6 ascii", true}}},
         2},
        {"the fallback ignores the extension's case", {{{"sfx", "S", true}, {"PqX", "P", true}}}, 1},
    };
    for (const AsciiRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        EXPECT_EQ(PqxExporter::FindAsciiWriterIn(cRow.m_cTable), cRow.m_iExpected);
    }
}

} // namespace kalvex::test
