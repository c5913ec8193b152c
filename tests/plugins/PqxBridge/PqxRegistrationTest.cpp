// What the interchange plug-in registers: its twelve settings with their texts, order and
// defaults, the clamped smoothing amount, its class descriptors, and the file types its
// exporter and importer offer in and out of test mode.
#include "Exporters/PqxExportFixture.h"

#include "PqxBridge/Exporters/PqxExportOptions.h"
#include "PqxBridge/Exporters/PqxExportPreferences.h"
#include "PqxBridge/Exporters/PqxExporter.h"
#include "PqxBridge/Importers/PqxImportPreferences.h"
#include "PqxBridge/Importers/PqxImporter.h"
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Exporter.h"
#include "Importer.h"
#include "Preferences.h"
#include "TreeNode.h"
#include "foundation/StartupOptions.h"

#include "fileio/KPqxIOPluginRegistry.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kalvex::test {

namespace {

/// Test mode on for the object's life.
class PqxTestModeScope
{
public:
    // The complete options are saved, not just the one flag, so the destructor puts back exactly
    // what was in force before.
    PqxTestModeScope() : m_cSaved(detail::CurrentStartupOptions())
    {
        detail::StartupOptions cOptions = m_cSaved;
        cOptions.testMode = true;
        detail::SetStartupOptions(cOptions);
    }
    // Running in the destructor, this also restores the options when a failed assertion leaves the
    // test early.
    ~PqxTestModeScope() { detail::SetStartupOptions(m_cSaved); }

private:
    detail::StartupOptions m_cSaved;
};

/// Readers and writers of extensions that the lists must leave out ("PQX", "Obj", "pqx") or
/// offer ("dae", "3ds"), registered once on the process's registry.
void RegisterFakePqxFormats(pqxsdk_2012_0::KPqxIOPluginRegistry &cRegistry)
{
    // The registry belongs to the process, so a second registration, for instance when the tests
    // are repeated in one run, would list the formats twice.
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return;
    s_bRegistered = true;
    // The arrays are static because the callback hands out pointers to them, which must stay valid
    // after this function returns. They run in parallel, the description at an index belonging to
    // the extension at the same index, and both end with a null pointer.
    static const char *const s_aExtensions[] = {"PQX", "Obj", "dae", "3ds", "pqx", nullptr};
    static const char *const s_aDescriptions[] = {"Fake upper (*.PQX)", "Fake mixed (*.Obj)", "Fake dae (*.dae)",
                                                  "Fake 3ds (*.3ds)", "Fake lower (*.pqx)", nullptr};
    // Two kinds of request are answered, and others get null. The arrays need no capture because
    // they are static.
    const auto pInfo = [](int iRequest, int) -> const void * {
        if (iRequest == pqxsdk_2012_0::eInfoExtensions)
            return s_aExtensions;
        return iRequest == pqxsdk_2012_0::eInfoDescriptions ? s_aDescriptions : nullptr;
    };
    int iFirst = -1, iCount = 0;
    // Readers and writers share one callback, so the importer and the exporter can be tested
    // against the same formats.
    cRegistry.AddReaders(&pqxsdk_2012_0::test::ScriptedFormats::CreateReader, pInfo, iFirst, iCount);
    cRegistry.AddWriters(&pqxsdk_2012_0::test::ScriptedFormats::CreateWriter, pInfo, iFirst, iCount);
}

QStringList PqxOfferedTypes(const QList<FileExtension> &aTypes)
{
    // Turning a file type into one line of text lets whole lists be compared at once and printed
    // readably on failure. The PQX type, for example, reads "pqx Orvantis PQX (*.pqx) 8".
    QStringList aOffered;
    for (const FileExtension &cType : aTypes)
        aOffered << QStringLiteral("%1 %2 %3").arg(cType.Extension(), cType.Description()).arg(int(cType.ImageFormat()));
    return aOffered;
}

} // namespace

class PqxRegistration : public PqxExportFixture
{
protected:
    void SetUp() override
    {
        // The base set-up must come first. The import settings are registered after it and
        // therefore stand at the end of the list, as the last three rows of the settings table
        // expect.
        PqxExportFixture::SetUp();
        PqxImportPreferences::Register();
    }
};

TEST_F(PqxRegistration, TwelveSettingsListInLoadOrderWithTheirTextsAndDefaults)
{
    struct SettingRow
    {
        const char *m_pKey;
        const char *m_pDefault; ///< as its text; null for the search path
        const char *m_pDisplayName;
    };
    // The table serves twice: its rows give the expected texts and defaults, and their sequence
    // gives the expected order of registration.
    const SettingRow aRows[] = {
        {"Process Sendlink Data", "0", "Process Sendlink Data"},
        {"PqxPluginSearchPath", nullptr, "Plugin search path"},
        {"Export ASCII PQX", "0", "Export ASCII PQX"},
        {"Export Layers as Blendshapes", "0", "Export Layers as Blendshapes"},
        {"Export Cameras", "1", "Export Cameras"},
        {"Reference Textures From .kvx File", "0", "Reference Textures From .kvx File"},
        {"Flatten Paint Layers On Export", "1", "Flatten Paint Layers On Export"},
        {"Send Paint Layers On Export", "1", "Send Paint Layers On Export"},
        {"Embed Textures On Export", "0", "Embed Textures On Export"},
        {"Import Materials And Textures", "1", "Import Materials And Textures"},
        {"Import Joints", "1", "Import Joints"},
        {"Smooth Joint Weights", "10", "Smooth Joint Weights"},
    };
    QStringList aListed;
    for (const Attribute *pVariable : m_pPreferences->RegisteredVariables())
        if (const auto *pRegistered = dynamic_cast<const RegisteredAttribute *>(pVariable);
            pRegistered && pRegistered->VariableCategory() == QLatin1String("PQX"))
            aListed << pVariable->ID();
    QStringList aExpected;
    for (const SettingRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pKey);
        aExpected << QString::fromLatin1(cRow.m_pKey);
        const Attribute *pAttribute = m_pPreferences->AttributeByID(QString::fromLatin1(cRow.m_pKey));
        ASSERT_NE(pAttribute, nullptr);
        EXPECT_EQ(pAttribute->Name(), QString::fromLatin1(cRow.m_pDisplayName));
        EXPECT_EQ(pAttribute->Category(), QStringLiteral("PQX"));
        // The kind of attribute decides how the default is compared. A row without one checks only
        // that the setting holds a text, since the search path depends on the data folder and has
        // its own test. A switch is compared as "0" or "1".
        if (!cRow.m_pDefault)
            EXPECT_NE(dynamic_cast<const AttributeInstance<QString> *>(pAttribute), nullptr);
        else if (const auto *pBool = dynamic_cast<const AttributeInstance<bool> *>(pAttribute))
            EXPECT_EQ(pBool->Value() ? "1" : "0", std::string(cRow.m_pDefault));
        else
        {
            // What is neither the search path nor a switch must be a whole number; "Smooth Joint
            // Weights" with its 10 is the row that gets here.
            const auto *pInteger = dynamic_cast<const AttributeInstance<int> *>(pAttribute);
            ASSERT_NE(pInteger, nullptr);
            EXPECT_EQ(QString::number(pInteger->Value()), QString::fromLatin1(cRow.m_pDefault));
        }
    }
    EXPECT_EQ(aListed, aExpected);
}

TEST_F(PqxRegistration, SearchPathDefaultsToThePluginsFolderOfTheDataFolderOrElseTheDataFolder)
{
    // The attribute is looked up again on each call rather than kept, because the preferences are
    // made anew between the two readings.
    const auto SearchPathDefault = [this] {
        return dynamic_cast<const AttributeInstance<QString> *>(
                   m_pPreferences->AttributeByID(QStringLiteral("PqxPluginSearchPath")))
            ->Value();
    };
    EXPECT_EQ(SearchPathDefault(), QDir(m_cData.path()).absolutePath());
    // Until here the default is the data folder itself; after this call it is the "Plugins" folder
    // inside it.
    MakePreferences(true);
    EXPECT_EQ(SearchPathDefault(), QDir(m_cData.filePath(QStringLiteral("Plugins"))).absolutePath());
}

TEST_F(PqxRegistration, TheSmoothingAmountIsClampedToZeroToHundred)
{
    auto *pAmount = dynamic_cast<AttributeInstance<int> *>(m_pPreferences->AttributeByID(QStringLiteral("Smooth Joint Weights")));
    ASSERT_NE(pAmount, nullptr);
    struct ClampRow
    {
        int m_iStored;
        int m_iRead;
    };
    // The rows cover a value below the range, one above it, one inside and both limits: -5 reads
    // as 0 and 150 as 100, while 0, 10 and 100 come back unchanged.
    for (const ClampRow &cRow : {ClampRow{-5, 0}, ClampRow{150, 100}, ClampRow{10, 10}, ClampRow{0, 0}, ClampRow{100, 100}})
    {
        // The value is stored through the plain attribute but read through SmoothJointWeights(),
        // the function whose result has to be within the range.
        pAmount->SetValue(cRow.m_iStored, Attribute::tfSilent);
        EXPECT_EQ(PqxImportPreferences::SmoothJointWeights(), cRow.m_iRead) << cRow.m_iStored;
    }
}

TEST_F(PqxRegistration, FourDescriptorsWithTheirNamesParentsAndVersions)
{
    struct DescriptorRow
    {
        const ClassDesc *m_pClass;
        const char *m_pName;
        const char *m_pDisplayName;
        const ClassDesc *m_pParent;
        int m_iVersion;
        int m_iFileVersion;
    };
    // The importer ranks below the default importer (-1), so that asking for the preferred
    // importer keeps giving the plain one.
    for (const DescriptorRow &cRow :
         {DescriptorRow{PqxExportOptions::StaticClass(), "PqxExportOptions", "Pqx Exporter Options", Node::StaticClass(), 0, 0},
          DescriptorRow{PqxExporter::StaticClass(), "PqxExporter", "Pqx Exporter", Exporter::StaticClass(), 0, 0},
          DescriptorRow{PqxImporter::StaticClass(), "PqxImporter", "Pqx Importer", Importer::StaticClass(), -1, 0},
          DescriptorRow{PqxSendlinkData::StaticClass(), "PqxSendlinkData", "PqxSendlinkData", TreeNode::StaticClass(), 0, 1}})
    {
        SCOPED_TRACE(cRow.m_pName);
        // Comparing addresses shows that the name leads to the very descriptor that StaticClass()
        // returns, not to a second one of the same name.
        EXPECT_EQ(ClassDesc::ByName(QString::fromLatin1(cRow.m_pName)), cRow.m_pClass);
        EXPECT_EQ(cRow.m_pClass->DisplayName(), QString::fromLatin1(cRow.m_pDisplayName));
        EXPECT_EQ(cRow.m_pClass->Parent(0), cRow.m_pParent);
        EXPECT_EQ(cRow.m_pClass->Version(), cRow.m_iVersion);
        EXPECT_EQ(cRow.m_pClass->FileVersion(), cRow.m_iFileVersion);
    }
    EXPECT_EQ(PreferredDescendant(Importer::StaticClass()), Importer::StaticClass());
}

TEST_F(PqxRegistration, EachListOffersPqxAloneOutsideTestModeAndTheOtherFormatsButPqxAndObjInIt)
{
    pqxsdk_2012_0::KPqxIOPluginRegistry &cRegistry = *Manager()->GetIOPluginRegistry();
    RegisterFakePqxFormats(cRegistry);
    // Both objects are made before test mode is switched on, yet their lists change with it, so
    // SupportedExtensions() has to look at the mode when it is called, not at construction.
    PqxImporter cImporter;
    PqxExporter cExporter;
    const QString sPqx = QStringLiteral("pqx Orvantis PQX (*.pqx) 8");
    struct SideRow
    {
        const char *m_pSide;
        std::function<QList<FileExtension>()> m_fList;
        // The registry has separate functions for readers and writers. Holding them as member
        // pointers lets one loop body check both sides.
        int (pqxsdk_2012_0::KPqxIOPluginRegistry::*m_pCount)() const;
        const char *(pqxsdk_2012_0::KPqxIOPluginRegistry::*m_pExtension)(int) const;
        const char *(pqxsdk_2012_0::KPqxIOPluginRegistry::*m_pDescription)(int) const;
    };
    const SideRow aSides[] = {
        {"importer", [&] { return cImporter.SupportedExtensions(); }, &pqxsdk_2012_0::KPqxIOPluginRegistry::ReaderCount,
         &pqxsdk_2012_0::KPqxIOPluginRegistry::ReaderExtension, &pqxsdk_2012_0::KPqxIOPluginRegistry::ReaderDescription},
        {"exporter", [&] { return cExporter.SupportedExtensions(); }, &pqxsdk_2012_0::KPqxIOPluginRegistry::WriterCount,
         &pqxsdk_2012_0::KPqxIOPluginRegistry::WriterExtension, &pqxsdk_2012_0::KPqxIOPluginRegistry::WriterDescription},
    };
    for (const SideRow &cSide : aSides)
    {
        SCOPED_TRACE(cSide.m_pSide);
        // This has to stand before the scope object below, while test mode is still off. The fake
        // formats are already registered, so their absence is due to the mode.
        EXPECT_EQ(PqxOfferedTypes(cSide.m_fList()), QStringList{sPqx});
        // The scope ends with the loop body, so the exporter's turn starts outside test mode
        // again.
        const PqxTestModeScope cTestMode;
        // The expected list is built from what the registry really holds, so formats registered
        // besides the fake ones do not break the comparison.
        QStringList aExpected = {sPqx};
        for (int i = 0; i < (cRegistry.*cSide.m_pCount)(); ++i)
        {
            const QString sExtension = QString::fromUtf8((cRegistry.*cSide.m_pExtension)(i));
            // Case is ignored, which drops the fakes "PQX", "Obj" and "pqx" and keeps "dae" and
            // "3ds".
            if (sExtension.compare(QLatin1String("pqx"), Qt::CaseInsensitive) != 0 &&
                sExtension.compare(QLatin1String("obj"), Qt::CaseInsensitive) != 0)
                aExpected << QStringLiteral("%1 %2 8").arg(sExtension, QString::fromUtf8((cRegistry.*cSide.m_pDescription)(i)));
        }
        const QStringList aOffered = PqxOfferedTypes(cSide.m_fList());
        EXPECT_EQ(aOffered, aExpected);
        // These checks use fixed texts, so they would catch an error that the computed list shares
        // with the code. indexOf gives -1 for a missing entry, so a result above 0 means that
        // "dae" is present and stands behind the PQX entry.
        const qsizetype iDae = aOffered.indexOf(QStringLiteral("dae Fake dae (*.dae) 8"));
        EXPECT_GT(iDae, 0);
        // The two fakes were registered one after the other, and the list has to keep that order
        // with nothing between them.
        EXPECT_EQ(aOffered.indexOf(QStringLiteral("3ds Fake 3ds (*.3ds) 8")), iDae + 1);
        // The space in the pattern ends the extension, so only types called exactly "pqx" or "obj"
        // match, in any case. The plug-in's own entry must be the single one left.
        EXPECT_EQ(aOffered.filter(QRegularExpression(QStringLiteral("^(pqx|obj) "), QRegularExpression::CaseInsensitiveOption)),
                  QStringList{sPqx});
    }
}

} // namespace kalvex::test
