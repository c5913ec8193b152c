// The collapsible frame layout on a layout widget: its parts, where added widgets land, the
// header's clicks, collapsing and expanding, border styles, the hidden title and the arrow.
#include "gui/brushes/colour/QorvtFrameLayout.h"
#include "gui/brushes/colour/QorvtFrameLayoutHeader.h"
#include "gui/brushes/colour/QorvtLayoutWidget.h"

#include "GuiApplication.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

/// A section on a layout widget with a 9-point header font and three labels added as children.
struct Section
{
    // The members are already built here in declaration order: application, host, then layout. The
    // labels come after the layout, so it is in place when they arrive.
    Section()
    {
        // Fixes the point size instead of relying on the platform's default font; the tests expect
        // a header 18 pixels high with it.
        QFont cFont = m_cHost.font();
        cFont.setPointSize(9);
        m_pLayout->setTitleFont(cFont);
        m_pLayout->setTitle(QStringLiteral("Color Palettes"));
        for (int i = 0; i < 3; ++i)
        {
            // The label is only given the host as parent and is not added to the layout by a call.
            // PartsAndAddedWidgets checks that it still ends up in the content frame.
            m_aLabels[i] = new QLabel(QStringLiteral("Label %1").arg(i), &m_cHost);
            m_aLabels[i]->setMinimumHeight(30);
        }
        m_cHost.resize(200, 150);
        m_cHost.show();
        // Geometry is checked later, so the host has to be on screen first. This is EXPECT because
        // a fatal ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cHost));
    }
    // Paints the header into an image of its current size. Two results can be equal only if the
    // header had the same size both times, so a test that resizes it must restore the height
    // before comparing.
    QImage Header()
    {
        QImage cImage(m_pLayout->header()->size(), QImage::Format_ARGB32);
        m_pLayout->header()->render(&cImage);
        return cImage;
    }

    // The comma expression calls GuiApplication() and yields true. The member exists for that call
    // and must stay first, because m_cHost is a widget and is initialised next.
    bool m_bApplication = (kalvex::test::GuiApplication(), true);
    QorvtLayoutWidget m_cHost;
    // Owned by the host through Qt's parent relation, so it is not deleted here.
    QorvtFrameLayout *m_pLayout = new QorvtFrameLayout(&m_cHost);
    QLabel *m_aLabels[3] = {};
};

} // namespace

TEST(QorvtFrameLayout, PartsAndAddedWidgets)
{
    Section c;
    QorvtFrameLayout &l = *c.m_pLayout;
    for (QObject *pPart : {static_cast<QObject *>(l.header()), static_cast<QObject *>(l.contentFrame()),
                           static_cast<QObject *>(l.contentFrame()->layout())})
        EXPECT_EQ(pPart->objectName(), QStringLiteral("tavrinLayoutInternalWidget"));
    EXPECT_TRUE(l.property("hasMarginsSet").toBool());
    EXPECT_EQ(c.m_cHost.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(c.m_cHost.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(l.contentFrame()->frameShape(), QFrame::Panel);
    EXPECT_EQ(l.contentFrame()->frameShadow(), QFrame::Sunken);

    QObjectList aChildren;
    // getChildren is called by name through the meta-object. If the call failed, aChildren would
    // stay empty, so the test stops at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(&l, "getChildren", Q_RETURN_ARG(QObjectList, aChildren)));
    // The list must hold just the three labels in order of creation, without the header or the
    // content frame.
    EXPECT_EQ(aChildren, (QObjectList{c.m_aLabels[0], c.m_aLabels[1], c.m_aLabels[2]}));
    for (QLabel *pLabel : c.m_aLabels)
        EXPECT_EQ(pLabel->parentWidget(), l.contentFrame());
    EXPECT_EQ(l.count(), 3);

    EXPECT_EQ(l.headerHeight(), 18);
    EXPECT_EQ(l.header()->geometry(), QRect(0, 0, 200, 18));
    // The frame takes what the header leaves: it starts at 18 and is 150 - 18 = 132 high.
    EXPECT_EQ(l.contentFrame()->geometry(), QRect(0, 18, 200, 150 - 18));
    l.hideTitle();
    // Runs the pending layout at once; otherwise the geometry would change only when the event
    // loop handles the request.
    c.m_cHost.layout()->activate();
    EXPECT_EQ(l.contentFrame()->geometry().top(), 0);
    const int iWithout = l.sizeHint().height();
    l.showTitle();
    // Hiding the title must take exactly the header's 18 pixels off the size hint, and showing it
    // must bring them back.
    EXPECT_EQ(l.sizeHint().height(), iWithout + 18);
}

TEST(QorvtFrameLayout, HeaderClicksCollapseAndExpand)
{
    Section c;
    QorvtFrameLayout &l = *c.m_pLayout;
    QorvtFrameLayoutHeader *pHeader = l.header();
    QSignalSpy cPreCollapse(pHeader, &QorvtFrameLayoutHeader::preCollapse);
    QSignalSpy cPostCollapse(pHeader, &QorvtFrameLayoutHeader::postCollapse);
    QSignalSpy cPreExpand(pHeader, &QorvtFrameLayoutHeader::preExpand);

    // Not collapsible: the signals come, nothing changes.
    QTest::mouseClick(pHeader, Qt::LeftButton, Qt::NoModifier, QPoint(50, 9));
    EXPECT_EQ(cPreCollapse.count(), 1);
    EXPECT_EQ(cPostCollapse.count(), 1);
    EXPECT_FALSE(l.isCollapsed());
    const QImage cNoArrow = c.Header();

    l.setCollapsible(true);
    const QImage cDown = c.Header();
    EXPECT_NE(cDown, cNoArrow) << "an arrow";
    // Below the header's height: nothing.
    pHeader->resize(pHeader->width(), 30);
    QTest::mouseClick(pHeader, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    EXPECT_EQ(cPreCollapse.count(), 1);
    QTest::mouseClick(pHeader, Qt::LeftButton, Qt::NoModifier, QPoint(50, 9));
    EXPECT_TRUE(l.isCollapsed());
    // The second signal, as the click made before setCollapsible(true) was counted too.
    EXPECT_EQ(cPostCollapse.count(), 2);
    // isHidden() reports the label's own state, whereas isVisible() would also be false because of
    // a hidden parent.
    for (QLabel *pLabel : c.m_aLabels)
        EXPECT_TRUE(pLabel->isHidden());
    // Collapsing also caps the host's height at the header's, so a surrounding layout cannot
    // stretch it.
    EXPECT_EQ(c.m_cHost.maximumHeight(), 18);
    EXPECT_EQ(l.sizeHint().height(), 18);
    // Back to 18, or the images would differ by size alone and the check would say nothing about
    // the arrow.
    pHeader->resize(pHeader->width(), 18);
    EXPECT_NE(c.Header(), cDown) << "the arrow turns right";
    auto *pLate = new QLabel(QStringLiteral("Late"), &c.m_cHost);
    EXPECT_TRUE(pLate->isHidden()) << "added while collapsed";

    QTest::mouseClick(pHeader, Qt::LeftButton, Qt::NoModifier, QPoint(50, 9));
    EXPECT_EQ(cPreExpand.count(), 1);
    EXPECT_FALSE(l.isCollapsed());
    for (QLabel *pLabel : c.m_aLabels)
        EXPECT_FALSE(pLabel->isHidden());
    // Qt's default maximum widget size, 2^24 - 1, meaning that the height cap is gone.
    EXPECT_EQ(c.m_cHost.maximumHeight(), 16777215);
    EXPECT_EQ(c.Header(), cDown);
}

TEST(QorvtFrameLayout, BorderStyles)
{
    Section c;
    QorvtFrameLayout &l = *c.m_pLayout;
    QFrame *pFrame = l.contentFrame();
    // The index is the style number: style 2, for example, is a sunken box.
    const std::pair<QFrame::Shape, QFrame::Shadow> aExpected[] = {{QFrame::Panel, QFrame::Sunken},
                                                                  {QFrame::Panel, QFrame::Raised},
                                                                  {QFrame::Box, QFrame::Sunken},
                                                                  {QFrame::Box, QFrame::Raised}};
    for (int i = 0; i < 4; ++i)
    {
        l.setBorderStyle(i);
        EXPECT_EQ(pFrame->frameShape(), aExpected[i].first) << i;
        EXPECT_EQ(pFrame->frameShadow(), aExpected[i].second) << i;
    }
    // A number outside 0 to 3 gives no frame.
    l.setBorderStyle(7);
    EXPECT_EQ(pFrame->frameShape(), QFrame::NoFrame);
    // Style 2 is set before the border is hidden. Hiding removes the frame but keeps the stored
    // number, from which showing it again restores the sunken box.
    l.setBorderStyle(2);
    l.setBorderVisible(false);
    EXPECT_EQ(pFrame->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(l.borderStyle(), 2);
    l.setBorderVisible(true);
    EXPECT_EQ(pFrame->frameShape(), QFrame::Box);
    EXPECT_EQ(pFrame->frameShadow(), QFrame::Sunken);
}
