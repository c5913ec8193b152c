#include "Gpuhit/Gpuhit.h"

#include "ClassDesc.h"
#include "Plugin.h"
#include "objectmodel/MeshRendererChoice.h"
#include "app/PluginLoader.h"
#include "support/LogCapture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

// The loader on a folder holding only the plug-in (a link to the built one, the same object
// the test links): one class and one record, and the start-up choice names it.
TEST(GpuhitPlugin, LoadingRegistersThePickerThatStartUpChooses)
{
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Gpuhit.kvp"), cFolder.filePath(QStringLiteral("Gpuhit.kvp"))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Gpuhit"));
    ASSERT_EQ(pClass, Gpuhit::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("gpuhit"));
    EXPECT_EQ(pClass->Parent(0), ScreenSpacePicker::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);
    int iRecords = 0;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Gpuhit"))
        {
            ++iRecords;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("Hardware accelerated mesh pick"));
            EXPECT_EQ(cPlugin.m_sAuthor, QStringLiteral("Orvantis"));
            EXPECT_FALSE(cPlugin.m_sBuildTime.isEmpty());
            EXPECT_EQ(cPlugin.m_pInitialize, nullptr);
        }
    EXPECT_EQ(iRecords, 1);

    const ClassDesc *pPrevious = detail::ScreenSpacePickerClass();
    test::LogCapture cLog;
    EXPECT_EQ(detail::ChooseScreenSpacePickerClass(), Gpuhit::StaticClass());
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Possible screen space picker: Gpuhit\n")));
    detail::SetScreenSpacePickerClass(pPrevious);

    // The factory makes one picker, initialised, that starts with no image.
    std::unique_ptr<Node> pNode(pClass->CreateInstances(1));
    auto *pPicker = dynamic_cast<Gpuhit *>(pNode.get());
    ASSERT_NE(pPicker, nullptr);
    EXPECT_EQ(pPicker->HandleCount(), 0u);
    EXPECT_EQ(pPicker->MapWordCount(), 0u);
}
