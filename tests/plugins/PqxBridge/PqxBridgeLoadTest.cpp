// The built interchange plug-in loaded by the plug-in loader as the program loads it: the
// record it registers.
#include "Plugin.h"
#include "app/PluginLoader.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

TEST(PqxBridgeLoad, TheLoadedPluginRegistersItsRecord)
{
    QTemporaryDir lFolder;
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/PqxBridge.kvp"), lFolder.filePath("PqxBridge.kvp")));
    detail::LoadPluginsFrom({lFolder.path() + QLatin1Char('/')});
    const Plugin *pRecord = nullptr;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("PQX Importer"))
            pRecord = &cPlugin;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("PQX file import/export plugin"));
    EXPECT_EQ(pRecord->m_sAuthor, QStringLiteral("Orvantis"));
    EXPECT_FALSE(pRecord->m_sBuildTime.isEmpty());
    EXPECT_EQ(pRecord->m_pInitialize, nullptr);
    EXPECT_FALSE(pRecord->m_sFolder.isEmpty());
}

} // namespace
