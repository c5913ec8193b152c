#include "support/ServiceFixture.h"

#include "Stream.h"
#include "foundation/Interactivity.h"
#include "objectmodel/InternalOperation.h"
#include "support/LogCapture.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// An undo record with a type code and four bytes of its own.
class ProbeOperation : public Operations::Operation
{
public:
    int TypeCode() const override { return 42; }
    bool ExecuteAndInvert() override
    {
        ++m_iExecutions;
        return m_bChanges;
    }
    void Serialize(Stream &cStream) override { cStream == m_iPayload; }

    int32_t m_iPayload = 0x0A0B0C0D;
    int m_iExecutions = 0;
    bool m_bChanges = true;
};

} // namespace

TEST(ServiceFixture, ApplicationDoubleRecordsBoxesStatusProgressAndModes)
{
    ServiceFixture cServices;
    LogCapture cLog;
    detail::ApplicationServices &cApplication = detail::ApplicationServices::Current();
    ASSERT_EQ(&cApplication, &cServices.m_cApplication);

    // The box goes on to the kernel, which only logs it in a non-interactive run.
    EXPECT_EQ(cApplication.MessageBox(Kernel::mtCritical, QStringLiteral("Kalvex"), QStringLiteral("Out of memory"), 0x400, 0x400), 0x400);
    cApplication.OneTimeMessageBox(Kernel::mtWarning, QStringLiteral("Note"), QStringLiteral("Once"));
    ASSERT_EQ(cServices.m_cApplication.m_aMessageBoxes.size(), 2u);
    const auto &cBox = cServices.m_cApplication.m_aMessageBoxes[0];
    EXPECT_EQ(cBox.m_eType, Kernel::mtCritical);
    EXPECT_EQ(cBox.m_sTitle, QStringLiteral("Kalvex"));
    EXPECT_EQ(cBox.m_sText, QStringLiteral("Out of memory"));
    EXPECT_FALSE(cBox.m_bOneTime);
    EXPECT_TRUE(cServices.m_cApplication.m_aMessageBoxes[1].m_bOneTime);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Kalvex: Out of memory")));

    cApplication.SetStatus(QStringLiteral("ERROR: not full"), 2);
    cApplication.ProgressStart(QStringLiteral("calculating adjacency..."), 100, 5);
    cApplication.ProgressAdd();
    cApplication.ProgressAdd();
    cApplication.ProgressEnd();
    cApplication.Log(QStringLiteral("line\n"));
    ASSERT_EQ(cServices.m_cApplication.m_aStatus.size(), 1u);
    EXPECT_EQ(cServices.m_cApplication.m_aStatus[0].m_iType, 2);
    EXPECT_EQ(cServices.m_cApplication.m_sProgressText, QStringLiteral("calculating adjacency..."));
    EXPECT_EQ(cServices.m_cApplication.m_iProgressTotal, 100);
    EXPECT_EQ(cServices.m_cApplication.m_iProgressValue, 2);
    EXPECT_EQ(cServices.m_cApplication.m_iProgressEnds, 1);
    EXPECT_EQ(cServices.m_cApplication.m_aLog, QStringList{QStringLiteral("line\n")});

    EXPECT_FALSE(cApplication.IsModeOn(detail::RunMode::Benchmark));
    cServices.m_cApplication.SetModeOn(detail::RunMode::Benchmark, true);
    EXPECT_TRUE(cApplication.IsModeOn(detail::RunMode::Benchmark));
    EXPECT_FALSE(cApplication.IsModeOn(detail::RunMode::MapExtraction));
    // Without a list of its own the double answers the built-in one.
    EXPECT_EQ(cApplication.LanguageList(0, true).value(QStringLiteral("English (United States)")), QStringLiteral("en_US"));
    cServices.m_cApplication.SetLanguageList(1, {{QStringLiteral("Deutsch (Deutschland)"), QStringLiteral("de_DE")}});
    EXPECT_EQ(cApplication.LanguageList(1, false).size(), 1);
}

TEST(ServiceFixture, BuiltInServicesComeBackAndNeverBlockWithoutAnApplication)
{
    {
        ServiceFixture cServices;
    }
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // Even with the switch off, no QApplication means no modal box: the built-in box is a log line.
    detail::SetNonInteractive(false);
    LogCapture cLog;
    detail::ApplicationServices &cBuiltIn = detail::ApplicationServices::Current();
    EXPECT_EQ(cBuiltIn.MessageBox(Kernel::mtInformation, QStringLiteral("Kalvex"), QStringLiteral("polygons"), 0x400 | 0x4000, 0x4000), 0x4000);
    cBuiltIn.OneTimeMessageBox(Kernel::mtWarning, QStringLiteral("Hint"), QStringLiteral("shown"));
    detail::SetNonInteractive(true);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Kalvex: polygons")));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Hint: shown")));

    // The other built-in services answer "nothing there" and keep the two flags.
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    ProbeOperation cOperation;
    EXPECT_FALSE(cInterface.StoreOperation(&cOperation, true, false, true));
    EXPECT_EQ(cOperation.m_iExecutions, 1);
    EXPECT_EQ(cInterface.ActiveGeometry(), nullptr);
    cInterface.SetMouseButtonHeld(true);
    EXPECT_TRUE(cInterface.IsMouseButtonHeld());
    cInterface.SetMouseButtonHeld(false);
    EXPECT_FALSE(detail::SceneServices::Current().HasScene());
    EXPECT_EQ(detail::SceneServices::Current().LevelID(nullptr), -1);
    EXPECT_EQ(detail::SceneServices::Current().Material(0), nullptr);
    detail::SceneServices::Current().RedrawActiveCamera(0);
    detail::LayerPanelServices::Current().RebuildLayerLists();
    detail::DialogServices::Current().ShowBadGeometry(QStringLiteral("t"), QStringLiteral("x"));
}

TEST(ServiceFixture, InterfaceDoubleRecordsTheUndoRecordAndTheCalls)
{
    ServiceFixture cServices;
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();

    // Stored without executing, chained: [tag 1][type 42][payload][length 13].
    ProbeOperation cOperation;
    EXPECT_TRUE(cInterface.StoreOperation(&cOperation, true, true, false));
    EXPECT_EQ(cOperation.m_iExecutions, 0);
    // Executed without a change: nothing is stored.
    ProbeOperation cNoChange;
    cNoChange.m_bChanges = false;
    EXPECT_FALSE(cInterface.StoreOperation(&cNoChange, false, false, true));
    EXPECT_EQ(cNoChange.m_iExecutions, 1);
    ASSERT_EQ(cServices.m_cInterface.m_aStores.size(), 2u);
    const auto &cStore = cServices.m_cInterface.m_aStores[0];
    EXPECT_EQ(cStore.m_aRecord.toHex(), QByteArray("01" "2a000000" "0d0c0b0a" "0d000000"));
    EXPECT_TRUE(cStore.m_bClearOther);
    EXPECT_TRUE(cStore.m_bChained);
    EXPECT_FALSE(cStore.m_bExecute);
    EXPECT_TRUE(cServices.m_cInterface.m_aStores[1].m_aRecord.isEmpty());

    auto *pGeometry = reinterpret_cast<Geometry *>(0x1000);
    cInterface.SelectGeometry(pGeometry, true, true);
    cInterface.SelectGeometry(nullptr, false, false);
    ASSERT_EQ(cServices.m_cInterface.m_aSelects.size(), 2u);
    EXPECT_EQ(cServices.m_cInterface.m_aSelects[0].m_pGeometry, pGeometry);
    EXPECT_TRUE(cServices.m_cInterface.m_aSelects[0].m_bMakeActive);
    EXPECT_FALSE(cServices.m_cInterface.m_aSelects[1].m_bSelect);
    cInterface.SetActiveGeometry(pGeometry);
    EXPECT_EQ(cInterface.ActiveGeometry(), pGeometry);
    cInterface.ShowHUDMessage(detail::InterfaceServices::s_iHUDLockedLayer, QStringLiteral("1"), QStringLiteral("3"), QString());
    ASSERT_EQ(cServices.m_cInterface.m_aHUDMessages.size(), 1u);
    EXPECT_EQ(cServices.m_cInterface.m_aHUDMessages[0].m_iKind, 11);
    EXPECT_EQ(cServices.m_cInterface.m_aHUDMessages[0].m_aTexts[1], QStringLiteral("3"));
    cInterface.SetSceneChanged(true);
    EXPECT_TRUE(cServices.m_cInterface.IsSceneChanged());
}

TEST(ServiceFixture, SceneDoubleAnswersWhatTheTestRegisteredAndRecordsTheRest)
{
    ServiceFixture cServices;
    auto *pLevel = reinterpret_cast<SubdivisionLevel *>(0x2000);
    auto *pMaterial = reinterpret_cast<Material *>(0x3000);
    cServices.m_cScene.AddLevel(pLevel, 2 + 5 * 256);
    cServices.m_cScene.m_aMaterials.insert(0, pMaterial);
    detail::SceneServices &cScene = detail::SceneServices::Current();
    EXPECT_TRUE(cScene.HasScene());
    EXPECT_EQ(cScene.LevelID(pLevel), 1282);
    EXPECT_EQ(cScene.LevelByID(1282), pLevel);
    EXPECT_EQ(cScene.LevelID(nullptr), -1);
    EXPECT_EQ(cScene.LevelByID(7), nullptr);
    EXPECT_EQ(cScene.Material(0), pMaterial);
    EXPECT_EQ(cScene.GeometryByID(5), nullptr);
    cScene.ExportLevels(QStringLiteral("levels.obj"), 0, 0, false, {pLevel});
    cScene.RedrawActiveCamera(0);
    Node *pNode = reinterpret_cast<Node *>(0x4000);
    cScene.RemoveFromSelectionSets(pNode);
    ASSERT_EQ(cServices.m_cScene.m_aExports.size(), 1u);
    EXPECT_EQ(cServices.m_cScene.m_aExports[0].m_aLevels, QList<SubdivisionLevel *>{pLevel});
    EXPECT_EQ(cServices.m_cScene.m_aRedrawModes, std::vector<int>{0});
    EXPECT_EQ(cServices.m_cScene.m_aRemovedFromSelectionSets, std::vector<Node *>{pNode});
}

TEST(ServiceFixture, PanelAndDialogDoublesCountAndRecord)
{
    ServiceFixture cServices;
    detail::LayerPanelServices::Current().RebuildLayerLists();
    detail::LayerPanelServices::Current().RefreshCombinedLayerDialog(1);
    detail::LayerPanelServices::Current().RefreshCombinedLayerDialog(0);
    EXPECT_EQ(cServices.m_cLayerPanels.m_iRebuilds, 1);
    EXPECT_EQ(cServices.m_cLayerPanels.m_aRefreshModes, (std::vector<int>{1, 0}));

    Node *pNode = reinterpret_cast<Node *>(0x4000);
    detail::DialogServices::Current().RemovePropertiesTarget(pNode);
    detail::DialogServices::Current().RefreshSceneInfo();
    detail::DialogServices::Current().ShowBadGeometry(QStringLiteral("Subdivision error"), QStringLiteral("<h4>Two or more</h4>"));
    EXPECT_EQ(cServices.m_cDialogs.m_aRemovedTargets, std::vector<Node *>{pNode});
    EXPECT_EQ(cServices.m_cDialogs.m_iSceneInfoRefreshes, 1);
    EXPECT_EQ(cServices.m_cDialogs.m_sBadGeometryTitle, QStringLiteral("Subdivision error"));
    EXPECT_EQ(cServices.m_cDialogs.m_sBadGeometryText, QStringLiteral("<h4>Two or more</h4>"));
}
