// The built interchange plug-in loaded by the plug-in loader as the program loads it: the
// record, the classes and the settings it registers.
#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Exporter.h"
#include "Importer.h"
#include "Plugin.h"
#include "Preferences.h"
#include "TreeNode.h"
#include "app/PluginLoader.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

TEST(PqxBridgeLoad, TheLoadedPluginRegistersItsRecordClassesAndSettings)
{
    // The program makes its preferences before it loads plug-ins.
    auto pPreferences = std::make_unique<Preferences>();
    // The folder holds nothing but the two links made below, so no other plug-in from the build
    // folder is loaded along with them.
    QTemporaryDir lFolder;
    // With the plug-in it is linked against, as they lie side by side in the program's folder.
    for (const char *pLibrary : {"Shadercoat.kvp", "PqxBridge.kvp"})
        ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/%1").arg(QLatin1String(pLibrary)),
                                lFolder.filePath(QLatin1String(pLibrary))));
    detail::LoadPluginsFrom({lFolder.path() + QLatin1Char('/')});
    // The pointer refers to an element of Plugin::s_aPlugins and is used until the end of the
    // test, so nothing in between may add or remove plug-ins. The search does not stop at the
    // first match; the count further down shows that there is just one.
    const Plugin *pRecord = nullptr;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("PQX Importer"))
            pRecord = &cPlugin;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("PQX file import/export plugin"));
    EXPECT_EQ(pRecord->m_sAuthor, QStringLiteral("Orvantis"));
    EXPECT_FALSE(pRecord->m_sBuildTime.isEmpty());
    EXPECT_FALSE(pRecord->m_sFolder.isEmpty());

    struct ClassRow
    {
        const char *m_pName;
        const char *m_pDisplayName;
        const ClassDesc *m_pBase;
        int m_iFileVersion;
    };
    for (const ClassRow &cRow : {ClassRow{"PqxExporter", "Pqx Exporter", Exporter::StaticClass(), 0},
                                 ClassRow{"PqxExportOptions", "Pqx Exporter Options", Node::StaticClass(), 0},
                                 ClassRow{"PqxSendlinkData", "PqxSendlinkData", TreeNode::StaticClass(), 1},
                                 ClassRow{"PqxImporter", "Pqx Importer", Importer::StaticClass(), 0}})
    {
        // The plug-in's classes are looked up by name because the test includes none of its
        // headers. Their parents are compared by address with the program's own descriptors, so
        // the loaded library has to share these rather than bring copies.
        const ClassDesc *pClass = ClassDesc::ByName(QString::fromLatin1(cRow.m_pName));
        ASSERT_NE(pClass, nullptr) << cRow.m_pName;
        EXPECT_EQ(pClass->DisplayName(), QString::fromLatin1(cRow.m_pDisplayName));
        EXPECT_EQ(pClass->Parent(0), cRow.m_pBase);
        EXPECT_EQ(pClass->FileVersion(), cRow.m_iFileVersion) << cRow.m_pName;
    }
    // The program's own mesh import keeps the plain importer as the preferred one.
    EXPECT_EQ(PreferredDescendant(Importer::StaticClass()), Importer::StaticClass());
    // The settings in the order the plug-in's one registration file gives them.
    const QStringList aKeys = {QStringLiteral("Process Sendlink Data"), QStringLiteral("PqxPluginSearchPath"),
                               QStringLiteral("Export ASCII PQX"), QStringLiteral("Export Layers as Blendshapes"),
                               QStringLiteral("Export Cameras"), QStringLiteral("Reference Textures From .kvx File"),
                               QStringLiteral("Flatten Paint Layers On Export"), QStringLiteral("Send Paint Layers On Export"),
                               QStringLiteral("Embed Textures On Export"), QStringLiteral("Import Materials And Textures"),
                               QStringLiteral("Import Joints"), QStringLiteral("Smooth Joint Weights")};
    // This proves that the settings exist under their keys; the list built next proves their order
    // and that the plug-in adds no others to its category.
    for (const QString &sKey : aKeys)
        ASSERT_NE(pPreferences->AttributeByID(sKey), nullptr) << sKey.toStdString();
    QStringList aRegistered;
    // Settings of other categories are skipped, so the program's own do not disturb the
    // comparison. The pRecord declared here is a setting and hides the plug-in's record inside the
    // loop only.
    for (const Attribute *pVariable : pPreferences->RegisteredVariables())
        if (const auto *pRecord = dynamic_cast<const RegisteredAttribute *>(pVariable);
            pRecord && pRecord->VariableCategory() == QLatin1String("PQX"))
            aRegistered << pVariable->ID();
    EXPECT_EQ(aRegistered, aKeys);
    // A plug-in that registered itself twice would pass all the checks above, so the records of
    // that name are counted.
    int iRecords = 0;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        iRecords += cPlugin.m_sName == QLatin1String("PQX Importer") ? 1 : 0;
    EXPECT_EQ(iRecords, 1);
    const auto *pSendlink =
        dynamic_cast<const AttributeInstance<bool> *>(pPreferences->AttributeByID(QStringLiteral("Process Sendlink Data")));
    ASSERT_NE(pSendlink, nullptr);
    EXPECT_FALSE(pSendlink->Value());
    ASSERT_NE(pRecord->m_pInitialize, nullptr);
    // Loading alone leaves the setting visible. This has to be checked before the initialise
    // function runs, or the change it makes could not be told from the state at registration.
    EXPECT_TRUE(pPreferences->AttributeByID(QStringLiteral("Process Sendlink Data"))->Visible());
    // The record's function is called by hand here. Afterwards "Process Sendlink Data" is hidden,
    // while the other eleven settings stay visible.
    pRecord->m_pInitialize();
    for (const QString &sKey : aKeys)
        EXPECT_EQ(pPreferences->AttributeByID(sKey)->Visible(), sKey != QLatin1String("Process Sendlink Data"))
            << sKey.toStdString();
}

} // namespace
