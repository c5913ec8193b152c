// The read-out of one geometry and its active-level field.
#include "MeshUnlocker.h"
#include "gui/dialogs/ObjectInfo.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/SceneInfoDialog.h"
#include "gui/dialogs/Outliner.h"

#include "../GuiApplication.h"
#include "PanelScene.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace kalvex;
using kalvex::test::SceneFixture;

namespace {

/// A level of six faces that reports a memory size of its own.
class SizedLevel : public XSubdivisionLevel
{
public:
    explicit SizedLevel(uint64_t iBytes)
        : Mesh(typeQuad), SubdivisionLevel(typeQuad), XSubdivisionLevel(6, 8, 0, 0, true), m_iBytes(iBytes)
    {
    }
    uint64_t MemoryEstimate() const override { return m_iBytes; }
    uint64_t m_iBytes;
};

/// Text of the child of that name (a label or the active-level field).
QString TextOf(const QWidget &cPanel, const char *pName)
{
    if (const auto *pLabel = cPanel.findChild<QLabel *>(QLatin1String(pName)))
        return pLabel->text();
    if (const auto *pField = cPanel.findChild<QLineEdit *>(QLatin1String(pName)))
        return pField->text();
    return QStringLiteral("<none>");
}

bool Enabled(const QWidget &cPanel, const char *pName)
{
    const auto *pWidget = cPanel.findChild<QWidget *>(QLatin1String(pName));
    return pWidget && pWidget->isEnabled();
}

} // namespace

TEST(ObjectInfo, ReadsOutTheLevelsOfTheGeometry)
{
    test::GuiApplication();
    test::PanelScene s;
    GUI::ObjectInfo cInfo(nullptr, QStringLiteral("info"), true);
    EXPECT_EQ(cInfo.sizeHint(), QSize(200, 50));
    EXPECT_EQ(cInfo.parentWidget(), nullptr);
    for (const char *pCaption : {"ActiveLevel_label", "FaceCount_label", "HighestLevel_label", "MemoryUsage_label"})
        EXPECT_NE(cInfo.findChild<QLabel *>(QLatin1String(pCaption)), nullptr) << pCaption;
    EXPECT_EQ(TextOf(cInfo, "ActiveLevel_label"), "Active Level");
    EXPECT_EQ(TextOf(cInfo, "MemoryUsage_label"), "Memory Used");
    // No geometry: "-", "-", "0", "0", the active level disabled.
    const struct
    {
        const char *m_pName;
        const char *m_pText;
    } aEmpty[] = {{"FaceCount", "-"}, {"MemoryUsage", "-"}, {"HighestLevel", "0"}, {"ActiveLevel", "0"}};
    for (const auto &c : aEmpty)
        EXPECT_EQ(TextOf(cInfo, c.m_pName), c.m_pText) << c.m_pName;
    EXPECT_FALSE(Enabled(cInfo, "ActiveLevel"));
    EXPECT_FALSE(Enabled(cInfo, "ActiveLevel_label"));

    // Levels of 6 and 24 faces, 2 hidden on the first: 4 + 24 = 28 shown.
    XGeometry *pGeometry = s.AddGeometry(test::Cube(), 2);
    XSubdivisionLevel *pLow = SceneFixture::Level(*pGeometry, 0);
    XSubdivisionLevel *pHigh = SceneFixture::Level(*pGeometry, 1);
    ASSERT_EQ(pHigh->FaceCount(), 24u);
    pLow->m_iHiddenFaceCount = 2;
    cInfo.SetGeometry(pGeometry);
    EXPECT_EQ(TextOf(cInfo, "FaceCount"), "28");
    EXPECT_EQ(TextOf(cInfo, "HighestLevel"), "1");
    EXPECT_EQ(TextOf(cInfo, "ActiveLevel"), "0");
    const float fMegabytes = float(pLow->MemoryEstimate()) / float(1 << 20) + float(pHigh->MemoryEstimate()) / float(1 << 20);
    EXPECT_EQ(TextOf(cInfo, "MemoryUsage"), QString::number(fMegabytes, 'f', 2));
    EXPECT_TRUE(Enabled(cInfo, "ActiveLevel"));
    EXPECT_TRUE(Enabled(cInfo, "ActiveLevel_label"));

    // 1.5 megabytes read "1.50".
    auto *pSized = new XGeometry();
    pSized->AddLevel(new SizedLevel(3u << 19), false);
    cInfo.SetGeometry(pSized);
    EXPECT_EQ(TextOf(cInfo, "MemoryUsage"), "1.50");
    EXPECT_EQ(TextOf(cInfo, "FaceCount"), "6");

    // The geometry going away leaves the panel showing none.
    delete pSized;
    EXPECT_EQ(cInfo.Geometry(), nullptr);
    EXPECT_EQ(TextOf(cInfo, "FaceCount"), "-");
    EXPECT_FALSE(Enabled(cInfo, "ActiveLevel"));
}

TEST(ObjectInfo, UpdateShowsTheGeometryAndRedrawsButNotWhileSettingIt)
{
    test::GuiApplication();
    test::PanelScene s;
    XGeometry *pGeometry = s.AddGeometry(test::Cube(), 1);
    GUI::ObjectInfo cInfo(nullptr, QString(), false);
    GUI::PropertiesDialog cProperties;
    s.TakeRedraw();

    // An update asked for while the geometry is being set does nothing.
    auto *pField = cInfo.findChild<QLineEdit *>(QStringLiteral("ActiveLevel"));
    ASSERT_NE(pField, nullptr);
    const QMetaObject::Connection cDuring = QObject::connect(pField, &QLineEdit::textChanged, &cInfo, &GUI::ObjectInfo::Update);
    pField->setText(QStringLiteral("5"));
    cInfo.SetGeometry(pGeometry);
    QObject::disconnect(cDuring);
    EXPECT_EQ(cProperties.Target(), nullptr);

    cInfo.Update();
    EXPECT_EQ(cProperties.Kind(), QStringLiteral("Geometry"));
    EXPECT_EQ(cProperties.Target(), pGeometry);
    EXPECT_TRUE(s.TakeRedraw());

    cInfo.SetGeometry(nullptr);
    cInfo.Update();
    EXPECT_TRUE(s.TakeRedraw()) << "without a geometry it still redraws";
}

TEST(ObjectInfo, TheActiveLevelFieldChangesTheLevelAndKeepsHistoryWhenItCannot)
{
    test::GuiApplication();
    test::PanelScene s;
    XGeometry *pGeometry = s.AddGeometry(test::Cube(), 3);
    pGeometry->SetActiveLevel(SceneFixture::Level(*pGeometry, 2));
    GUI::SceneInfoDialog cObjects;
    GUI::ObjectInfo cInfo(nullptr, QString(), true);
    cInfo.SetGeometry(pGeometry);
    auto *pField = cInfo.findChild<QLineEdit *>(QStringLiteral("ActiveLevel"));
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(pField->text(), "2");
    int &iClears = s.m_cServices.m_cInterface.m_iUndoHistoryClears;
    s.TakeRedraw();

    // Not an integer, a level the geometry lacks, or the active level itself: nothing.
    for (const char *pText : {"x", "", "7", "-1", "2"})
    {
        pField->setText(QLatin1String(pText));
        cInfo.OnSetActiveLevel();
        EXPECT_EQ(pGeometry->GetActiveLevel(), SceneFixture::Level(*pGeometry, 2)) << pText;
        EXPECT_EQ(pGeometry->LevelCount(), 3u) << pText;
        EXPECT_EQ(iClears, 0) << pText;
        EXPECT_FALSE(s.TakeRedraw()) << pText;
    }

    // A level change the geometry refuses (its active level is locked elsewhere) keeps both
    // histories; the view and the field still show what is.
    struct Refusing : MeshUnlocker
    {
        bool Unlock(Mesh *) override { return !m_bRefuse; }
        bool m_bRefuse = true;
    } cRefusing;
    XSubdivisionLevel *pTop = SceneFixture::Level(*pGeometry, 2);
    ASSERT_TRUE(pTop->Lock(&cRefusing));
    pField->setText(QStringLiteral("0"));
    cInfo.OnSetActiveLevel();
    EXPECT_EQ(pGeometry->GetActiveLevel(), pTop);
    EXPECT_EQ(iClears, 0);
    EXPECT_TRUE(s.TakeRedraw());
    EXPECT_EQ(pField->text(), "2");
    cRefusing.m_bRefuse = false;
    ASSERT_TRUE(pTop->Unlock());

    // The user types 0 and Return: level 0 becomes active, the histories are emptied, the
    // view redraws and the object list is filled again.
    cObjects.Tree()->clear();
    pField->clear();
    pField->setFocus();
    QTest::keyClicks(pField, QStringLiteral("0"));
    QTest::keyClick(pField, Qt::Key_Return);
    EXPECT_EQ(pGeometry->GetActiveLevel(), SceneFixture::Level(*pGeometry, 0));
    EXPECT_EQ(iClears, 1);
    EXPECT_TRUE(s.TakeRedraw());
    EXPECT_GT(cObjects.Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(pField->text(), "0");
    EXPECT_TRUE(pField->validator() != nullptr);
}
