#include "Rayforest/BTPicker.h"
#include "Rayforest/Tree.h"

#include "ClassDesc.h"
#include "Plugin.h"
#include "SurfacePoint.h"
#include "app/MainWindowParts.h"
#include "app/PluginLoader.h"
#include "gui/GuiApplication.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

/// Every text shown in the status line, where a progress run shows its title.
QStringList &RayforestStatusTexts()
{
    static QStringList s_aTexts;
    return s_aTexts;
}

/// A progress bar and a status line for the kernel's progress runs while it lives.
struct RecordedProgress
{
    RecordedProgress()
    {
        test::GuiApplication();
        m_pBar = std::make_unique<GUI::ProgressBar>(nullptr);
        detail::CurrentMainWindowParts().m_pProgressBar = m_pBar.get();
        detail::CurrentMainWindowParts().m_pSetStatus = [](int, const QString &sText) { RayforestStatusTexts() << sText; };
        RayforestStatusTexts().clear();
    }
    ~RecordedProgress()
    {
        detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
        detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
    }
    RecordedProgress(const RecordedProgress &) = delete;
    RecordedProgress &operator=(const RecordedProgress &) = delete;

    std::unique_ptr<GUI::ProgressBar> m_pBar;
};

} // namespace

TEST(RayforestPlugin, LoadingRegistersThePickerAndItsRecord)
{
    // The plug-in loader on a folder that holds only this plug-in (a link to the built one):
    // the library the test links is the same object, so its record and class stay single.
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Rayforest.kvp"), cFolder.filePath(QStringLiteral("Rayforest.kvp"))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("BTPicker"));
    ASSERT_EQ(pClass, BTPicker::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Balanced Tree Picker"));
    EXPECT_EQ(pClass->Parent(0), Picker::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);
    EXPECT_EQ(PreferredDescendant(Picker::StaticClass()), pClass);

    int iRecords = 0;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("BTPicker"))
        {
            ++iRecords;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("Balanced Tree Picker"));
            EXPECT_EQ(cPlugin.m_sAuthor, QStringLiteral("Orvantis"));
            EXPECT_FALSE(cPlugin.m_sURL.isEmpty());
            EXPECT_FALSE(cPlugin.m_sBuildTime.isEmpty());
            EXPECT_EQ(cPlugin.m_pInitialize, nullptr);
        }
    EXPECT_EQ(iRecords, 1);
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        EXPECT_NE(cPlugin.m_sName, QStringLiteral("Rayforest.kvp")) << "the loader made a record of its own";
}

TEST(RayforestPlugin, AMeshLevelMakesAndBuildsItsPicker)
{
    test::ServiceFixture cServices;
    test::LogCapture cLog;
    RecordedProgress cProgress;
    auto *pGeometry = new XGeometry();
    pGeometry->SetName(QStringLiteral("Statue"));
    // 4 × 3 unit quads in z = 0: the root sphere is centred at (2, 1.5, 0), radius square 6.25.
    XSubdivisionLevel *pLevel = test::MakeLevel(test::Grid(4, 3)).release();
    pGeometry->AddLevel(pLevel, false);

    auto *pPicker = dynamic_cast<BTPicker *>(pLevel->ChildByClass(Picker::StaticClass(), true));
    ASSERT_NE(pPicker, nullptr);
    EXPECT_EQ(pPicker->Parent(), pLevel);
    EXPECT_EQ(pPicker->CurrentMesh(), pLevel);
    ASSERT_NE(pPicker->CurrentTree(), nullptr);
    EXPECT_EQ(pPicker->CurrentTree()->LeafFaceCount(), 12u);
    EXPECT_EQ(pLevel->ChildByClass(Picker::StaticClass(), true), pPicker);

    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Balanced tree ready for Statue\n\troot: (2, 1.5, 0)-6.25\n")))
        << cLog.Text().toStdString();
    EXPECT_TRUE(RayforestStatusTexts().contains(QStringLiteral("preparing meshes...")));
    EXPECT_EQ(cProgress.m_pBar->maximum(), 12);
    EXPECT_TRUE(cProgress.m_pBar->IsFinished());

    // Picks as its users make them, through the base class.
    Picker *pBase = pPicker;
    SurfacePoint cPoint;
    ASSERT_TRUE(pBase->Pick(Vector(2.5f, 1.5f, 1), Vector(2.5f, 1.5f, -1), false, cPoint, 0.0f));
    EXPECT_EQ(cPoint.m_iFace, 6u); // y·4 + x
    EXPECT_EQ(cPoint.m_pMesh, pLevel);
    EXPECT_FLOAT_EQ(cPoint.m_fSegmentFraction, 0.5f);

    // Unlinked, the picker lets its mesh go.
    pLevel->RemoveChild(pPicker);
    EXPECT_EQ(pPicker->CurrentTree(), nullptr);
    delete pPicker;
    delete pGeometry;
}
