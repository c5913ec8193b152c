// The image browser's thumbnail grid: the chain of items and its searches, removal, selection,
// the drop shadow of a thumbnail and the container's size.
#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/ImgInfo.h"
#include "gui/widgets/ThumbnailItem.h"
#include "gui/widgets/ThumbnailList.h"

#include "../GuiApplication.h"

#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <new>

using namespace GUI;

namespace {

/// The application comes before the list of the fixture.
struct WithApplication
{
    WithApplication() { kalvex::test::GuiApplication(); }
};

struct ListFixture : WithApplication
{

    /// Adds items named by the letters; upper case ones are folders.
    void Add(const char *pNames)
    {
        for (const char *p = pNames; *p; ++p)
        {
            const bool bFolder = QChar(QLatin1Char(*p)).isUpper();
            auto *pItem = new ThumbnailItem(100, 100, QStringLiteral("/f/%1").arg(QLatin1Char(*p)), bFolder, QPixmap());
            m_cList.addItem(pItem);
        }
    }
    ThumbnailItem *Item(char c) const { return m_cList.itemByPath(QStringLiteral("/f/%1").arg(QLatin1Char(c))); }
    static QString Name(const ThumbnailItem *pItem) { return pItem ? pItem->caption() : QStringLiteral("none"); }

    ThumbnailList m_cList;
};

TEST(ThumbnailList, SearchesFollowTheChainByKind)
{
    ListFixture cEmpty;
    for (int iKind : {0, 1, 2})
    {
        EXPECT_EQ(cEmpty.m_cList.firstItem(iKind), nullptr);
        EXPECT_EQ(cEmpty.m_cList.lastItem(iKind), nullptr);
    }
    EXPECT_EQ(cEmpty.m_cList.itemByPath(QStringLiteral("/f/a")), nullptr);
    EXPECT_EQ(cEmpty.m_cList.nextItem(nullptr, 2), nullptr);

    ListFixture cFolders;
    cFolders.Add("AB");
    EXPECT_EQ(cFolders.m_cList.firstItem(0), nullptr);
    EXPECT_EQ(cFolders.m_cList.lastItem(0), nullptr);

    ListFixture c;
    c.Add("AbCde");
    struct Case
    {
        const char *pWhat;
        ThumbnailItem *pFound;
        const char *pExpected;
    } aCases[] = {
        {"first image", c.m_cList.firstItem(0), "b"},
        {"first folder", c.m_cList.firstItem(1), "A"},
        {"first any", c.m_cList.firstItem(2), "A"},
        {"last image", c.m_cList.lastItem(0), "e"},
        {"last folder", c.m_cList.lastItem(1), "C"},
        {"next image after b", c.m_cList.nextItem(c.Item('b'), 0), "d"},
        {"next any after b", c.m_cList.nextItem(c.Item('b'), 2), "C"},
        {"next folder after b", c.m_cList.nextItem(c.Item('b'), 1), "C"},
        {"next any after last", c.m_cList.nextItem(c.m_cList.last(), 2), "none"},
        {"previous image before d", c.m_cList.previousItem(c.Item('d'), 0), "b"},
        {"previous before first", c.m_cList.previousItem(c.Item('A'), 2), "none"},
        {"unknown path", c.m_cList.itemByPath(QStringLiteral("/f/z")), "none"},
    };
    for (const Case &cCase : aCases)
        EXPECT_EQ(ListFixture::Name(cCase.pFound), QLatin1String(cCase.pExpected)) << cCase.pWhat;
}

TEST(ThumbnailList, RemovingRelinksTheChain)
{
    ListFixture c;
    c.Add("abc");
    c.m_cList.removeItem(c.Item('c'));
    EXPECT_EQ(ListFixture::Name(c.m_cList.last()), QLatin1String("b"));
    EXPECT_EQ(c.Item('b')->next(), nullptr);
    c.m_cList.removeItem(c.Item('a'));
    EXPECT_EQ(c.Item('b')->previous(), nullptr);
    EXPECT_EQ(c.m_cList.firstItem(2), c.Item('b'));
    c.m_cList.removeItem(c.Item('b'));
    EXPECT_EQ(c.m_cList.last(), nullptr);
    c.m_cList.removeItem(nullptr);
    EXPECT_THROW(c.m_cList.addItem(nullptr), std::bad_alloc);
}

TEST(ThumbnailList, ClickingSelectsOneItemAtATime)
{
    ListFixture c;
    c.Add("ab");
    ThumbnailItem *pA = c.Item('a');
    ThumbnailItem *pB = c.Item('b');
    QSignalSpy cSelectB(pB, &ThumbnailItem::select);
    QTest::mouseClick(pA, Qt::LeftButton);
    EXPECT_EQ(c.m_cList.current(), pA);
    QTest::mouseClick(pB, Qt::LeftButton);
    EXPECT_EQ(c.m_cList.current(), pB);
    EXPECT_FALSE(pA->isSelected());
    QTest::mouseClick(pB, Qt::LeftButton);
    EXPECT_EQ(cSelectB.count(), 2);
    EXPECT_EQ(c.m_cList.current(), pB);
    EXPECT_TRUE(pB->isSelected());
    c.m_cList.clear();
    EXPECT_EQ(c.m_cList.current(), nullptr);
    EXPECT_EQ(c.m_cList.last(), nullptr);
}

TEST(ThumbnailList, ContainerTakesTheListWidthAndTheLayoutHeight)
{
    ListFixture c;
    c.m_cList.resize(300, 200);
    c.Add("abcdefg");
    c.m_cList.fitContainer();
    EXPECT_EQ(c.m_cList.container()->width(), 300);
    EXPECT_EQ(c.m_cList.container()->height(), c.m_cList.flowLayout()->heightForWidth(300));
    EXPECT_GT(c.m_cList.container()->height(), 2 * 100); // seven items of 125 do not fit in two rows

    // A deferred fit happens once, when the deferral ends.
    const int iHeight = c.m_cList.container()->height();
    c.m_cList.setFitDeferred(true);
    c.Add("hijklmnopq");
    EXPECT_EQ(c.m_cList.container()->height(), iHeight);
    c.m_cList.setFitDeferred(false);
    EXPECT_EQ(c.m_cList.container()->height(), c.m_cList.flowLayout()->heightForWidth(300));
    EXPECT_GT(c.m_cList.container()->height(), iHeight);
}

TEST(ThumbnailList, AShownListShowsItemsAddedWhileDeferredWhenTheDeferralEnds)
{
    ListFixture c;
    c.m_cList.resize(300, 200);
    c.m_cList.show();
    c.Add("ab");
    c.m_cList.setFitDeferred(true);
    c.m_cList.clear();
    c.Add("cdef");
    c.m_cList.setFitDeferred(false);
    c.m_cList.setFitDeferred(false); // ending twice shows nothing twice and keeps the list shown
    ASSERT_TRUE(c.m_cList.container()->isVisible());
    for (char ch : {'c', 'd', 'e', 'f'})
        EXPECT_TRUE(c.Item(ch)->isVisible()) << ch;
    EXPECT_EQ(c.Item('a'), nullptr);

    // A list not shown stays hidden after a deferral.
    ListFixture cHidden;
    cHidden.m_cList.setFitDeferred(true);
    cHidden.Add("g");
    cHidden.m_cList.setFitDeferred(false);
    EXPECT_FALSE(cHidden.m_cList.container()->isVisible());
    cHidden.m_cList.show();
    EXPECT_TRUE(cHidden.Item('g')->isVisible());
}

TEST(ThumbnailItem, ThumbnailGetsShadowsInItsRightAndBottomMargins)
{
    kalvex::test::GuiApplication();
    ThumbnailItem cItem(100, 100, QStringLiteral("/f/a.png"), false, QPixmap());
    const QColor cBackground = cItem.palette().color(cItem.backgroundRole());
    auto *pInfo = new ImgInfo();
    pInfo->thumbnail = new QImage(100, 80, QImage::Format_RGB32);
    pInfo->thumbnail->fill(qRgb(0, 0, 255));
    cItem.SetImage(pInfo); // consumed: ASan reports a leak or a double free otherwise
    const QImage cShown = cItem.pixmap().toImage();
    ASSERT_EQ(cShown.size(), QSize(104, 84));
    EXPECT_EQ(cShown.pixelColor(50, 40), QColor(0, 0, 255));
    for (QPoint cShadow : {QPoint(101, 40), QPoint(50, 81)})
    {
        const QColor cPixel = cShown.pixelColor(cShadow);
        EXPECT_NE(cPixel, cBackground) << cShadow.x() << "," << cShadow.y();
        EXPECT_EQ(cPixel.red(), cPixel.blue()) << "grey shadow";
    }
    // Above the right shadow and left of the bottom one the background stays.
    EXPECT_EQ(cShown.pixelColor(102, 1), cBackground);
    EXPECT_EQ(cShown.pixelColor(1, 82), cBackground);

    ImgInfo cWithout;
    cItem.SetImage(&cWithout); // left with the caller
    cItem.SetImage(nullptr);
    EXPECT_EQ(cItem.pixmap().size(), QSize(104, 84));
}

TEST(ThumbnailItem, SizesCaptionAndSelectionFrame)
{
    kalvex::test::GuiApplication();
    ThumbnailItem cItem(100, 100, QStringLiteral("/some/folder/picture.png"), false, QPixmap());
    EXPECT_EQ(cItem.caption(), QLatin1String("picture.png"));
    EXPECT_EQ(cItem.toolTip(), QLatin1String("picture.png"));
    EXPECT_EQ(cItem.sizeHint(), QSize(100, 100));
    EXPECT_EQ(cItem.minimumSize(), QSize(125, 100 + cItem.fontMetrics().height() + 21));
    cItem.setFrameColor(QColor(255, 0, 0));
    cItem.resize(cItem.minimumSize());
    cItem.setSelected(true);
    const QImage cPicture = cItem.grab().toImage();
    EXPECT_EQ(cPicture.pixelColor(1, 30), QColor(255, 0, 0)) << "the frame's left side";
    cItem.setSelected(false);
    EXPECT_NE(cItem.grab().toImage().pixelColor(1, 30), QColor(255, 0, 0));
}

} // namespace
