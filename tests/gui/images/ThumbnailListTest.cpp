// The image browser's thumbnail grid: the chain of items and its searches, removal, selection,
// the drop shadow of a thumbnail and the container's size.
#include "gui/widgets/FlowLayout.h"
#include "gui/widgets/ImgInfo.h"
#include "gui/widgets/ThumbnailItem.h"
#include "gui/widgets/ThumbnailList.h"

#include "../GuiApplication.h"
#include "../StyleTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace GUI;

namespace {

/// The application comes before the list of the fixture.
struct WithApplication
{
    // Base classes are constructed before members, and Qt aborts when a widget is created without
    // an application object.
    WithApplication() { kalvex::test::GuiApplication(); }
};

// A plain struct that tests create as a local variable, not a GoogleTest fixture, so one test can
// work with several independent lists.
struct ListFixture : WithApplication
{

    /// Adds items named by the letters; upper case ones are folders.
    void Add(const char *pNames)
    {
        for (const char *p = pNames; *p; ++p)
        {
            // The case of the letter decides the kind: "AbC" gives a folder, an image and a
            // folder, in that order of the chain.
            const bool bFolder = QChar(QLatin1Char(*p)).isUpper();
            auto *pItem = new ThumbnailItem(100, 100, QStringLiteral("/f/%1").arg(QLatin1Char(*p)), bFolder, QPixmap());
            m_cList.addItem(pItem);
        }
    }
    // Builds the same path as Add does. Returns null for a letter that was not added or whose item
    // has been removed.
    ThumbnailItem *Item(char c) const { return m_cList.itemByPath(QStringLiteral("/f/%1").arg(QLatin1Char(c))); }
    // Turns a missing item into a word, so a table can state "no result" like any other expected
    // name.
    static QString Name(const ThumbnailItem *pItem) { return pItem ? pItem->caption() : QStringLiteral("none"); }

    ThumbnailList m_cList;
};

TEST(ThumbnailList, SearchesFollowTheChainByKind)
{
    ListFixture cEmpty;
    // The kinds as the cases below use them: 0 asks for images, 1 for folders and 2 for either.
    for (int iKind : {0, 1, 2})
    {
        EXPECT_EQ(cEmpty.m_cList.firstItem(iKind), nullptr);
        EXPECT_EQ(cEmpty.m_cList.lastItem(iKind), nullptr);
    }
    EXPECT_EQ(cEmpty.m_cList.itemByPath(QStringLiteral("/f/a")), nullptr);
    EXPECT_EQ(cEmpty.m_cList.nextItem(nullptr, 2), nullptr);

    ListFixture cFolders;
    cFolders.Add("AB");
    // A chain without a single image makes the search run off its end, which has to give null and
    // not the last folder.
    EXPECT_EQ(cFolders.m_cList.firstItem(0), nullptr);
    EXPECT_EQ(cFolders.m_cList.lastItem(0), nullptr);

    ListFixture c;
    // Folders and images alternate at first and two images follow each other at the end, so a
    // search by kind has to step over items: from b the next image is d, past the folder C.
    c.Add("AbCde");
    struct Case
    {
        // The searches run while the table is being filled, before the first comparison, and none
        // of them changes the list.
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
        {"previous folder before e", c.m_cList.previousItem(c.Item('e'), 1), "C"},
        {"previous image before b", c.m_cList.previousItem(c.Item('b'), 0), "none"},
        {"next folder after C", c.m_cList.nextItem(c.Item('C'), 1), "none"},
        {"previous from none", c.m_cList.previousItem(nullptr, 2), "none"},
        {"next image from none", c.m_cList.nextItem(nullptr, 0), "none"},
        {"unknown path", c.m_cList.itemByPath(QStringLiteral("/f/z")), "none"},
    };
    for (const Case &cCase : aCases)
        EXPECT_EQ(ListFixture::Name(cCase.pFound), QLatin1String(cCase.pExpected)) << cCase.pWhat;
}

TEST(ThumbnailList, RemovingRelinksTheChain)
{
    ListFixture c;
    c.Add("abc");
    // Removes the tail, then the head and then the sole item left, the three places where an end
    // of the chain has to move.
    c.m_cList.removeItem(c.Item('c'));
    EXPECT_EQ(ListFixture::Name(c.m_cList.last()), QLatin1String("b"));
    EXPECT_EQ(c.Item('b')->next(), nullptr);
    c.m_cList.removeItem(c.Item('a'));
    EXPECT_EQ(c.Item('b')->previous(), nullptr);
    EXPECT_EQ(c.m_cList.firstItem(2), c.Item('b'));
    c.m_cList.removeItem(c.Item('b'));
    EXPECT_EQ(c.m_cList.last(), nullptr);
    // By now the list is empty as well, so this covers a null item and an empty chain together.
    c.m_cList.removeItem(nullptr);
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
    // The second click on b counts too: an item that is already current emits select again and
    // stays selected.
    EXPECT_EQ(cSelectB.count(), 2);
    EXPECT_EQ(c.m_cList.current(), pB);
    EXPECT_TRUE(pB->isSelected());
    // Clearing has to reset the current item along with the chain, or current() would point to an
    // item that is gone.
    c.m_cList.clear();
    EXPECT_EQ(c.m_cList.current(), nullptr);
    EXPECT_EQ(c.m_cList.last(), nullptr);
}

TEST(ThumbnailList, ContainerTakesTheListWidthAndTheLayoutHeight)
{
    ListFixture c;
    // The width is set before any item is added, as the number of items in a row and hence the
    // height depend on it.
    c.m_cList.resize(300, 200);
    c.Add("abcdefg");
    c.m_cList.fitContainer();
    EXPECT_EQ(c.m_cList.container()->width(), 300);
    EXPECT_EQ(c.m_cList.container()->height(), c.m_cList.flowLayout()->heightForWidth(300));
    // Two items of 125 fit into 300, so seven items need four rows, each higher than 100.
    EXPECT_GT(c.m_cList.container()->height(), 2 * 100); // seven items of 125 do not fit in two rows

    // A deferred fit happens once, when the deferral ends.
    const int iHeight = c.m_cList.container()->height();
    // While the fit is deferred, the ten further items leave the container's height as it was.
    // Ending the deferral makes up for all of them at once.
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
    // The list is emptied and filled again within one deferral, as happens on a change of folder,
    // so the items shown afterwards must be the new ones.
    c.m_cList.clear();
    c.Add("cdef");
    c.m_cList.setFitDeferred(false);
    c.m_cList.setFitDeferred(false); // ending twice shows nothing twice and keeps the list shown
    ASSERT_TRUE(c.m_cList.container()->isVisible());
    // isVisible() is true only if the item and all its ancestors are shown, so this covers the
    // item, the container and the list.
    for (char ch : {'c', 'd', 'e', 'f'})
        EXPECT_TRUE(c.Item(ch)->isVisible()) << ch;
    EXPECT_EQ(c.Item('a'), nullptr);

    // A list not shown stays hidden after a deferral.
    ListFixture cHidden;
    cHidden.m_cList.setFitDeferred(true);
    cHidden.Add("g");
    // Ending the deferral shows the new items but must not open a list that its owner has not
    // shown. The later show() then brings the item up too.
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
    // Both the record and its image are on the heap, because SetImage takes over a record that has
    // a thumbnail.
    auto *pInfo = new ImgInfo();
    pInfo->thumbnail = new QImage(100, 80, QImage::Format_RGB32);
    pInfo->thumbnail->fill(qRgb(0, 0, 255));
    cItem.SetImage(pInfo); // consumed: ASan reports a leak or a double free otherwise
    const QImage cShown = cItem.pixmap().toImage();
    // The 100x80 thumbnail gains four pixels on the right and at the bottom, which hold the
    // shadows.
    ASSERT_EQ(cShown.size(), QSize(104, 84));
    EXPECT_EQ(cShown.pixelColor(50, 40), QColor(0, 0, 255));
    // One point in each margin, columns 100 to 103 and rows 80 to 83, about halfway along the
    // side.
    for (QPoint cShadow : {QPoint(101, 40), QPoint(50, 81)})
    {
        const QColor cPixel = cShown.pixelColor(cShadow);
        EXPECT_NE(cPixel, cBackground) << cShadow.x() << "," << cShadow.y();
        // The thumbnail is pure blue, so equal red and blue values show that the pixel belongs to
        // the shadow and not to the picture.
        EXPECT_EQ(cPixel.red(), cPixel.blue()) << "grey shadow";
    }
    // Above the right shadow and left of the bottom one the background stays.
    EXPECT_EQ(cShown.pixelColor(102, 1), cBackground);
    EXPECT_EQ(cShown.pixelColor(1, 82), cBackground);

    // This record lives on the stack and has no thumbnail. If SetImage deleted it, the test would
    // crash, so a record is taken over only together with a thumbnail.
    ImgInfo cWithout;
    cItem.SetImage(&cWithout); // left with the caller
    cItem.SetImage(nullptr);
    // Neither call brought a picture, so the one shown before has to stay.
    EXPECT_EQ(cItem.pixmap().size(), QSize(104, 84));
}

TEST(ThumbnailItem, SizesCaptionAndSelectionFrame)
{
    kalvex::test::GuiApplication();
    ThumbnailItem cItem(100, 100, QStringLiteral("/some/folder/picture.png"), false, QPixmap());
    EXPECT_EQ(cItem.caption(), QLatin1String("picture.png"));
    EXPECT_EQ(cItem.toolTip(), QLatin1String("picture.png"));
    EXPECT_EQ(cItem.sizeHint(), QSize(100, 100));
    // The item is 25 pixels wider than the thumbnail box, and its height adds one line of caption
    // and 21 pixels. The font's height is asked for, as it differs between systems.
    EXPECT_EQ(cItem.minimumSize(), QSize(125, 100 + cItem.fontMetrics().height() + 21));
    cItem.setFrameColor(QColor(255, 0, 0));
    // A widget that was never shown still has a default size. The resize makes grab() paint it at
    // the size the checked pixel refers to.
    cItem.resize(cItem.minimumSize());
    cItem.setSelected(true);
    const QImage cPicture = cItem.grab().toImage();
    EXPECT_EQ(cPicture.pixelColor(1, 30), QColor(255, 0, 0)) << "the frame's left side";
    cItem.setSelected(false);
    EXPECT_NE(cItem.grab().toImage().pixelColor(1, 30), QColor(255, 0, 0));
}

/// The leftmost column of the band's rows that holds caption ink (dark pixels), or -1.
int LeftmostInk(const QImage &cPicture, int iTop, int iBottom)
{
    // Goes column by column from the left, so the first dark pixel found is also the leftmost. The
    // band itself runs from white to a grey of 192, well above the limit of 100, so its background
    // does not count as ink.
    for (int x = 0; x < cPicture.width(); ++x)
        for (int y = iTop; y <= iBottom; ++y)
            if (cPicture.pixelColor(x, y).red() < 100)
                return x;
    return -1;
}

TEST(ThumbnailListMends, RemovingTheCurrentItemLeavesNoCurrentAndANullItemIsIgnored)
{
    ListFixture c;
    c.Add("abc");
    QTest::mouseClick(c.Item('b'), Qt::LeftButton);
    ASSERT_EQ(c.m_cList.current(), c.Item('b'));
    // Removes an item from the middle that is also the current one, so both the links of its
    // neighbours and the current item have to be mended.
    c.m_cList.removeItem(c.Item('b'));
    EXPECT_EQ(c.m_cList.current(), nullptr);
    EXPECT_EQ(c.Item('a')->next(), c.Item('c'));
    EXPECT_EQ(c.Item('c')->previous(), c.Item('a'));
    // Selecting again starts from no current item, so nothing deselects a deleted one.
    QTest::mouseClick(c.Item('c'), Qt::LeftButton);
    EXPECT_EQ(c.m_cList.current(), c.Item('c'));

    EXPECT_NO_THROW(c.m_cList.addItem(nullptr));
    EXPECT_EQ(c.m_cList.last(), c.Item('c'));
    // The container's child widgets and the layout's entries are counted separately. Both must be
    // two, so the removed item left no trace in either, and adding null inserted nothing.
    EXPECT_EQ(c.m_cList.container()->findChildren<ThumbnailItem *>().size(), 2);
    EXPECT_EQ(c.m_cList.flowLayout()->count(), 2);
}

TEST(ThumbnailListMends, ClickRepaintsTheOldSelectionAndADoubleClickIsReported)
{
    ListFixture c;
    c.Add("ab");
    ThumbnailItem *pA = c.Item('a');
    ThumbnailItem *pB = c.Item('b');
    // The default frame colour, the same value that frameColor() gives for a new item.
    const QColor cFrame(131, 163, 176);
    QTest::mouseClick(pA, Qt::LeftButton);
    EXPECT_EQ(pA->grab().toImage().pixelColor(1, 30), cFrame);
    QSignalSpy cSelect(pB, &ThumbnailItem::select);
    QSignalSpy cDouble(pB, &ThumbnailItem::doubleClick);
    QTest::mouseClick(pB, Qt::LeftButton);
    EXPECT_EQ(cSelect.count(), 1);
    // Clicking b has to deselect a as well. Its picture is taken anew here, so a frame that is
    // still painted would show.
    EXPECT_NE(pA->grab().toImage().pixelColor(1, 30), cFrame) << "the old current item lost its frame";
    EXPECT_EQ(pB->grab().toImage().pixelColor(1, 30), cFrame);
    QTest::mouseDClick(pB, Qt::LeftButton);
    EXPECT_EQ(cDouble.count(), 1);
    EXPECT_EQ(c.m_cList.current(), pB);
}

TEST(ThumbnailListMends, ItemGeometryAndTheContainerAtFirst)
{
    ListFixture c;
    // A container without items starts at a height of 200, before any fit has been asked for.
    EXPECT_EQ(c.m_cList.container()->height(), 200);
    ThumbnailItem cItem(100, 80, QStringLiteral("/pictures/cat.png"), false, QPixmap());
    const QSize cSize(125, 80 + cItem.fontMetrics().height() + 21);
    // Minimum and maximum are equal, so the layout can neither stretch nor squeeze an item. The
    // size hint remains the bare thumbnail box.
    EXPECT_EQ(cItem.minimumSize(), cSize);
    EXPECT_EQ(cItem.maximumSize(), cSize);
    EXPECT_EQ(cItem.sizeHint(), QSize(100, 80));
    EXPECT_EQ(cItem.margin(), 6);
    EXPECT_EQ(cItem.alignment(), Qt::AlignTop | Qt::AlignHCenter);
    EXPECT_EQ(cItem.toolTip(), QLatin1String("cat.png"));
    EXPECT_EQ(cItem.frameColor(), QColor(131, 163, 176));
    EXPECT_FALSE(cItem.isFolder());
}

TEST(ThumbnailListMends, CaptionBandRunsFromWhiteToGreyWithTheCaptionCentredOrAtTheLeft)
{
    kalvex::test::GuiApplication();
    // The item exists just for the length of the call. The picture is returned by value and stays
    // valid after the item is gone.
    auto Picture = [](const QString &sPath) {
        ThumbnailItem cItem(100, 80, sPath, false, QPixmap());
        cItem.resize(cItem.minimumSize());
        return cItem.grab().toImage();
    };
    const QImage cShort = Picture(QStringLiteral("/p/a.png"));
    const int w = cShort.width();
    const int h = cShort.height();
    const int fh = ThumbnailItem(100, 80, QString(), false, QPixmap()).fontMetrics().height();
    // The band's rows, counted from the bottom. With a font height of 15 the item is 116 high and
    // the band runs from row 97 to row 113.
    const int iTop = h - fh - 4;
    const int iBottom = h - 3;
    // Column 3 lies left of a centred short caption, so these two pixels show the bare gradient at
    // its top and at its bottom.
    EXPECT_TRUE(kalvex::test::ColorNear(cShort.pixelColor(3, iTop), QColor(255, 255, 255), 4));
    EXPECT_TRUE(kalvex::test::ColorNear(cShort.pixelColor(3, iBottom), QColor(192, 192, 192), 4));
    const int iShortInk = LeftmostInk(cShort, iTop, iBottom);
    // A centred caption of five characters begins a little left of the middle: at a width of 125
    // its first ink has to lie between 41 and 62.
    EXPECT_GT(iShortInk, w / 3) << "a short caption is centred";
    EXPECT_LT(iShortInk, w / 2);

    const QImage cLong = Picture(QStringLiteral("/p/a-caption-far-wider-than-the-band-of-the-item.png"));
    const int iLongInk = LeftmostInk(cLong, iTop, iBottom);
    EXPECT_GE(iLongInk, 2);
    EXPECT_LE(iLongInk, 4) << "a wide caption starts at the band's left edge";
    // Column w - 2 is compared with the picture of the short caption. Equal pixels mean the long
    // caption was cut off at the band's edge and did not run into the border.
    for (int y = iTop; y <= iBottom; ++y) // right of the band the long caption left no ink
        EXPECT_EQ(cLong.pixelColor(w - 2, y), cShort.pixelColor(w - 2, y)) << y;
}

TEST(ThumbnailListMends, InfoTextNamesTheFileItsImageAndItsSize)
{
    kalvex::test::GuiApplication();
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    // Sizes count in units of 1024, so 512 bytes are 0.50K. The number is padded to six
    // characters, hence the two leading spaces. An empty file gives zero and is no error.
    const struct
    {
        const char *pName;
        qint64 iBytes;
        const char *pSize;
    } aRows[] = {
        {"small.png", 512, "  0.50K"},
        {"empty.png", 0, "  0.00K"},
        {"big.tif", 3 * 1048576, "  3.00M"},
        {"huge.psd", 1073741824, "1.07374e+09"}, // beyond the units: the plain number
    };
    // The image's dimensions come from this record, while the size in bytes is that of the file on
    // disk. The files hold no picture at all, so the text cannot depend on decoding them.
    ImgInfo cInfo;
    cInfo.width = 640;
    cInfo.height = 480;
    cInfo.depth = 24;
    for (const auto &cRow : aRows)
    {
        const QString sPath = cFolder.filePath(QLatin1String(cRow.pName));
        QFile cFile(sPath);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        ASSERT_TRUE(cFile.resize(cRow.iBytes)); // sparse: no gigabyte is written
        // Closed before the item is created, so the file has its final size when the text is made.
        cFile.close();
        const ThumbnailItem cItem(100, 80, sPath, false, QPixmap());
        EXPECT_EQ(cItem.InfoText(cInfo), QStringLiteral("<b>%1</b><br>640x480\t24bit\t%2").arg(QLatin1String(cRow.pName),
                                                                                             QLatin1String(cRow.pSize)));
    }
}

} // namespace
