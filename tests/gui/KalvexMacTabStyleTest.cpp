// The tab-bar style: tabs as push-button bevels joined into one strip.
#include "gui/styles/KalvexMacTabStyle.h"

#include "RecordingStyle.h"
#include "StyleTestSupport.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace kalvex::test;

namespace {

class KalvexMacTabStyleTest : public StyleTest
{
protected:
    // The style takes ownership of its base style, so the recorder is never deleted here and
    // m_pRecorder stays valid as long as m_cStyle.
    KalvexMacTabStyleTest() : m_pRecorder(new RecordingStyle) { m_cStyle.setBaseStyle(m_pRecorder); }

    /// Draws one tab of the given position into a transparent canvas.
    QImage DrawTab(QStyleOptionTab::TabPosition ePosition, QStyle::State iState = QStyle::State_Enabled)
    {
        // Known button and shadow colours let the tests calculate the expected shades. The canvas
        // leaves room around the tab, so a widened bevel from x = 8 to 41 still fits.
        QStyleOptionTab cTab;
        cTab.rect = s_rTab;
        cTab.position = ePosition;
        cTab.state = iState;
        cTab.palette.setColor(QPalette::Button, Grey(100));
        cTab.palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
        QImage cImage = TransparentCanvas(60, 30);
        QPainter cPainter(&cImage);
        m_cStyle.drawControl(QStyle::CE_TabBarTab, &cTab, &cPainter);
        return cImage;
    }
    // The most recent bevel, so it has to be read before the next DrawTab() if it is the earlier
    // tab that matters.
    const RecordedStyleCall &Bevel() const
    {
        const RecordedStyleCall *pCall = m_pRecorder->LastControl(QStyle::CE_PushButtonBevel);
        EXPECT_NE(pCall, nullptr);
        return *pCall;
    }

    // QRect's right and bottom are inclusive: the tab covers x 10 to 39 and y 2 to 25.
    static inline const QRect s_rTab{10, 2, 30, 24};
    GUI::KalvexMacTabStyle m_cStyle;
    RecordingStyle *m_pRecorder;
};

TEST_F(KalvexMacTabStyleTest, TabsDoNotShift)
{
    EXPECT_EQ(m_cStyle.pixelMetric(QStyle::PM_TabBarTabShiftHorizontal), 0);
    EXPECT_EQ(m_cStyle.pixelMetric(QStyle::PM_TabBarTabShiftVertical), 0);
    // A metric the style does not change has to come from the base unaltered.
    EXPECT_EQ(m_cStyle.pixelMetric(QStyle::PM_TabBarTabHSpace), m_pRecorder->pixelMetric(QStyle::PM_TabBarTabHSpace));
}

TEST_F(KalvexMacTabStyleTest, InnerEdgesAreWidenedAndSeparated)
{
    struct Row
    {
        QStyleOptionTab::TabPosition ePosition;
        bool bLeftInner;   // widened and separated on the left
        bool bRightInner;  // and on the right
    };
    const Row aTable[] = {
        {QStyleOptionTab::Beginning, false, true},
        {QStyleOptionTab::Middle, true, true},
        {QStyleOptionTab::End, true, false},
        {QStyleOptionTab::OnlyOneTab, true, true},
    };
    const int iMiddle = s_rTab.center().y();
    for (const Row &cRow : aTable)
    {
        SCOPED_TRACE(cRow.ePosition);
        const QImage cImage = DrawTab(cRow.ePosition);
        // For a middle tab the bevel grows by 2 on both sides, to x 8 to 41, so that neighbouring
        // bevels overlap; top and bottom stay.
        EXPECT_EQ(Bevel().m_rRect, s_rTab.adjusted(cRow.bLeftInner ? -2 : 0, 0, cRow.bRightInner ? 2 : 0, 0));
        // The canvas starts transparent, so any alpha in the edge column means that a separator
        // was drawn there. The middle row, y = 13, lies within the separator's span.
        EXPECT_EQ(cImage.pixelColor(s_rTab.left(), iMiddle).alpha() > 0, cRow.bLeftInner);
        EXPECT_EQ(cImage.pixelColor(s_rTab.right(), iMiddle).alpha() > 0, cRow.bRightInner);
        // Shadow at 40 percent alpha, from top + 6 to bottom - 6 only.
        if (cRow.bLeftInner)
        {
            // 40 percent of 255 is 102, with 1 allowed for rounding. The line starts at y = 2 + 6
            // = 8, so y = 7 is empty, and so is y = 25 - 5 = 20 below its end.
            EXPECT_NEAR(cImage.pixelColor(s_rTab.left(), iMiddle).alpha(), 102, 1);
            EXPECT_GT(cImage.pixelColor(s_rTab.left(), s_rTab.top() + 6).alpha(), 0);
            EXPECT_EQ(cImage.pixelColor(s_rTab.left(), s_rTab.top() + 5).alpha(), 0);
            EXPECT_EQ(cImage.pixelColor(s_rTab.left(), s_rTab.bottom() - 5).alpha(), 0);
        }
    }
}

TEST_F(KalvexMacTabStyleTest, SelectedTabIsSunkenAndLighterOthersDarker)
{
    DrawTab(QStyleOptionTab::Middle, QStyle::State_Enabled | QStyle::State_Selected);
    // A copy, because the second DrawTab() below records another bevel.
    const RecordedStyleCall cSelected = Bevel();
    EXPECT_TRUE(cSelected.m_iState & QStyle::State_Sunken);
    EXPECT_TRUE(cSelected.m_iState & QStyle::State_Selected);
    // The shade must be set in every colour group, as the base picks the group by the state of the
    // tab.
    for (QPalette::ColorGroup eGroup : {QPalette::Disabled, QPalette::Active, QPalette::Inactive})
        EXPECT_EQ(cSelected.m_cPalette.color(eGroup, QPalette::Button), Grey(100).lighter(110)) << eGroup;
    const RecordedStyleCall *pLabel = m_pRecorder->LastControl(QStyle::CE_TabBarTabLabel);
    ASSERT_NE(pLabel, nullptr);
    // The label keeps the tab's own rectangle; the widening applies to the bevel alone.
    EXPECT_EQ(pLabel->m_rRect, s_rTab);

    DrawTab(QStyleOptionTab::Middle);
    EXPECT_FALSE(Bevel().m_iState & QStyle::State_Sunken);
    EXPECT_EQ(Bevel().m_cPalette.color(QPalette::Active, QPalette::Button), Grey(100).darker(120));
}

TEST_F(KalvexMacTabStyleTest, AnotherOptionKindGoesToTheBase)
{
    // A plain QStyleOption has no tab position to work with, so the whole element goes to the base
    // and no bevel is drawn.
    QStyleOption cPlain;
    QImage cImage = TransparentCanvas(4, 4);
    QPainter cPainter(&cImage);
    m_cStyle.drawControl(QStyle::CE_TabBarTab, &cPlain, &cPainter);
    EXPECT_NE(m_pRecorder->LastControl(QStyle::CE_TabBarTab), nullptr);
    EXPECT_EQ(m_pRecorder->LastControl(QStyle::CE_PushButtonBevel), nullptr);
}

} // namespace
