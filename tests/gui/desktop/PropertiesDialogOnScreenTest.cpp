// A properties window on the X server, used as a user would with the real mouse and keyboard
// (xdotool): a named section opened with a click on its triangle, a value typed into one of its
// text rows and left with Tab, the window closed with Escape and opened again. Pictures before
// and after the click stay in the build folder for a person to look at.
#include "AttributeInstance.h"
#include "AttributeWidget.h"
#include "CollapsableContainer.h"
#include "gui/dialogs/CollapsableFrame.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/DisclosureTriangleWidget.h"

#include "GuiApplication.h"
#include "desktop/OnScreen.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// A camera-like node: one uncategorised value and a named section of two.
class ViewNode : public virtual Node
{
public:
    ViewNode() : Node(QStringLiteral("Camera 1"), QString())
    {
        m_fNear.SetCategory(QStringLiteral("Clipping"), false);
        m_fFar.SetCategory(QStringLiteral("Clipping"), false);
    }
    AttributeInstance<float> m_fFov{this, QStringLiteral("fov"), 0.5f};
    AttributeInstance<float> m_fNear{this, QStringLiteral("near"), 1.0f};
    AttributeInstance<float> m_fFar{this, QStringLiteral("far"), 100.0f};
};

using test::RunXdotool;

bool ClickAt(const QWidget &cWidget, int iRepeat = 1)
{
    const QPoint cAt = cWidget.mapToGlobal(cWidget.rect().center());
    return RunXdotool({QStringLiteral("mousemove"), QString::number(cAt.x()), QString::number(cAt.y()),
                       QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(iRepeat), QStringLiteral("1")});
}

QLineEdit *FieldOf(const GUI::PropertiesDialog &cDialog, const Attribute &cAttribute)
{
    for (AttributeWidget *pRow : cDialog.findChildren<AttributeWidget *>())
        if (pRow->GetAttribute() == &cAttribute)
            return pRow->findChild<QLineEdit *>();
    return nullptr;
}

} // namespace

TEST(PropertiesDialogOnScreen, ASectionOpensByItsTriangleAndATypedValueStays)
{
    test::GuiApplication();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);
    ViewNode cNode;

    QPointer<GUI::PropertiesDialog> pDialog = test::ShowPropertiesOnScreen(cNode);
    ASSERT_FALSE(pDialog.isNull());
    EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("Properties: Camera 1"));
    ASSERT_NE(pDialog->Editor(), nullptr);
    const kalvex::Store<GUI::CollapsableFrame *> &aFrames = pDialog->Editor()->Frames();
    ASSERT_EQ(aFrames.ItemCount(), 2u) << "the uncategorised rows, then \"Clipping\"";
    GUI::CollapsableFrame *pClipping = aFrames[1];
    EXPECT_FALSE(pClipping->IsOpen()) << "a named section starts closed";
    EXPECT_TRUE(pDialog->grab().save(sFolder + QStringLiteral("/properties-before.png")));

    auto *pTriangle = pClipping->findChild<GUI::DisclosureTriangleWidget *>(QStringLiteral("button"));
    ASSERT_NE(pTriangle, nullptr);
    ASSERT_TRUE(ClickAt(*pTriangle));
    QTRY_VERIFY(pClipping->IsOpen());
    QTest::qWait(200);
    EXPECT_TRUE(pDialog->grab().save(sFolder + QStringLiteral("/properties-after.png")));

    QLineEdit *pNear = FieldOf(*pDialog, cNode.m_fNear);
    ASSERT_NE(pNear, nullptr);
    QTRY_VERIFY(pNear->isVisible());
    ASSERT_TRUE(ClickAt(*pNear, 3));
    QTRY_VERIFY(pNear->hasFocus());
    ASSERT_TRUE(RunXdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(RunXdotool({QStringLiteral("type"), QStringLiteral("2.5")}));
    ASSERT_TRUE(RunXdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    QTRY_COMPARE(cNode.m_fNear.Value(), 2.5f);

    ASSERT_TRUE(RunXdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_VERIFY(pDialog.isNull());

    GUI::PropertiesDialog cAgain;
    cAgain.SetTarget(&cNode);
    QLineEdit *pShown = FieldOf(cAgain, cNode.m_fNear);
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(pShown->text().toFloat(), 2.5f);
    EXPECT_FALSE(cAgain.Editor()->Frames()[1]->IsOpen()) << "a new window starts closed again";
}
