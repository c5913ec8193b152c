// A checkable float in a properties window on the X server, used as a user would with the real
// mouse (xdotool): the group's check box unticked with a click, the slider dragged to the
// right, the window closed with Escape and opened again. Pictures before and after stay in the
// build folder for a person to look at.
#include "AttributeCheckableFloat.h"
#include "AttributeSliderWithCheckbox.h"
#include "gui/dialogs/PropertiesDialog.h"

#include "GuiApplication.h"
#include "desktop/OnScreen.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtTest/QTest>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionGroupBox>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// A brush-like node with a smoothing switch and its amount.
class StrokeNode : public virtual Node
{
public:
    StrokeNode() : Node(QStringLiteral("Stroke 1"), QString()) { m_cSmoothing.SetValue(CheckableFloat(true, 0.25f), Attribute::tfSilent); }
    AttributeCheckableFloat m_cSmoothing{this, QStringLiteral("Smoothing"), QStringLiteral("amount")};
};

using test::RunXdotool;

QStringList MoveTo(const QPoint &cAt)
{
    return {QStringLiteral("mousemove"), QString::number(cAt.x()), QString::number(cAt.y())};
}

AttributeSliderWithCheckbox *BoxOf(const GUI::PropertiesDialog &cDialog)
{
    return cDialog.findChild<AttributeSliderWithCheckbox *>();
}

// The centre of the group's check box, on the screen.
QPoint GroupCheckAt(const QGroupBox &cGroup)
{
    QStyleOptionGroupBox cOption;
    cOption.initFrom(&cGroup);
    cOption.text = cGroup.title();
    cOption.lineWidth = 1;
    cOption.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    cOption.state |= cGroup.isChecked() ? QStyle::State_On : QStyle::State_Off;
    const QRect cBox = cGroup.style()->subControlRect(QStyle::CC_GroupBox, &cOption, QStyle::SC_GroupBoxCheckBox, &cGroup);
    return cGroup.mapToGlobal(cBox.center());
}

// The centre of the slider's handle, on the screen.
QPoint HandleAt(const QSlider &cSlider)
{
    const int iHandle = cSlider.style()->pixelMetric(QStyle::PM_SliderLength, nullptr, &cSlider);
    const int iX = QStyle::sliderPositionFromValue(cSlider.minimum(), cSlider.maximum(), cSlider.value(), cSlider.width() - iHandle);
    return cSlider.mapToGlobal(QPoint(iX + iHandle / 2, cSlider.height() / 2));
}

} // namespace

TEST(AttributeSliderWithCheckboxOnScreen, UntickedAndDraggedTheValueStays)
{
    test::GuiApplication();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const QString sFolder = QStringLiteral(KALVEX_TEST_OUTPUT);
    QDir().mkpath(sFolder);
    StrokeNode cNode;

    QPointer<GUI::PropertiesDialog> pDialog = test::ShowPropertiesOnScreen(cNode);
    ASSERT_FALSE(pDialog.isNull());
    AttributeSliderWithCheckbox *pBox = BoxOf(*pDialog);
    ASSERT_NE(pBox, nullptr);
    QTRY_VERIFY(pBox->isVisible());
    EXPECT_TRUE(pBox->Group()->isChecked());
    EXPECT_EQ(pBox->Edit()->text(), QStringLiteral("25"));
    EXPECT_EQ(pBox->Slider()->value(), 25);
    EXPECT_TRUE(pDialog->grab().save(sFolder + QStringLiteral("/checkable-float-before.png")));

    // The slider first: an unticked group disables the controls inside it.
    QSlider &cSlider = *pBox->Slider();
    const QPoint cFrom = HandleAt(cSlider);
    const QPoint cTo = cFrom + QPoint(cSlider.width() / 3, 0);
    QStringList aDrag = MoveTo(cFrom);
    aDrag << QStringLiteral("mousedown") << QStringLiteral("1");
    ASSERT_TRUE(RunXdotool(aDrag));
    for (int iStep = 1; iStep <= 4; ++iStep)
        ASSERT_TRUE(RunXdotool(MoveTo(cFrom + (cTo - cFrom) * iStep / 4)));
    ASSERT_TRUE(RunXdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QTRY_VERIFY(cNode.m_cSmoothing.Value().Value() > 0.4f);
    const float fDragged = cNode.m_cSmoothing.Value().Value();
    const int iPosition = cSlider.value();
    EXPECT_FLOAT_EQ(fDragged, float(iPosition) * 0.01f);
    EXPECT_EQ(pBox->Edit()->text(), QString::number(iPosition));

    QStringList aClick = MoveTo(GroupCheckAt(*pBox->Group()));
    aClick << QStringLiteral("click") << QStringLiteral("1");
    ASSERT_TRUE(RunXdotool(aClick));
    QTRY_VERIFY(!cNode.m_cSmoothing.Value().State());
    EXPECT_FLOAT_EQ(cNode.m_cSmoothing.Value().Value(), fDragged) << "unticking keeps the amount";
    QTest::qWait(200);
    EXPECT_TRUE(pDialog->grab().save(sFolder + QStringLiteral("/checkable-float-after.png")));

    ASSERT_TRUE(RunXdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_VERIFY(pDialog.isNull());

    GUI::PropertiesDialog cAgain;
    cAgain.SetTarget(&cNode);
    AttributeSliderWithCheckbox *pShown = BoxOf(cAgain);
    ASSERT_NE(pShown, nullptr);
    EXPECT_FALSE(pShown->Group()->isChecked());
    EXPECT_EQ(pShown->Slider()->value(), iPosition);
    EXPECT_EQ(pShown->Edit()->text(), QString::number(iPosition));
}
