// The image browser offscreen on temporary folders with the real scan thread: the panel, the
// zoom box, showing folders and images, the keys, the drag pan and zoom, stamp, stencil and
// image plane, the refresh, the read-outs and the image difference.
#include "ImageBrowserFixture.h"

#include "gui/widgets/ImageArea.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ImgDirThread.h"
#include "image/QKvImage.h"
#include "objectmodel/KernelFileDialogs.h"

#include "support/LogCapture.h"

#include <QtCore/QFile>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtGui/QValidator>

using namespace GUI;
using kalvex::test::ImageBrowserFixture;

namespace {

using ImageBrowserTest = ImageBrowserFixture;

// Finds a label anywhere below the browser by its object name. The result is null when no label
// has that name, and several callers dereference it at once, so renaming a label in the browser
// means renaming it here too.
QLabel *Label(const ImageBrowser &cBrowser, const char *pName)
{
    return cBrowser.findChild<QLabel *>(QLatin1String(pName));
}

// The same lookup for tool buttons. A match needs both the name and the type: "BookmarksButton" is
// a QPushButton, so it would give null here and is looked up with findChild directly.
QToolButton *Button(const ImageBrowser &cBrowser, const char *pName)
{
    return cBrowser.findChild<QToolButton *>(QLatin1String(pName));
}

// Walks the tool row by layout position and compares it with a table, so adding, removing or
// moving a control in the browser needs the same change in the table. The later parts check the
// info line, the two panel heights, the thumbnail toggle and the panel's place in the main layout.
TEST_F(ImageBrowserTest, PanelHoldsTheToolRowInOrder)
{
    ImageBrowser &cBrowser = Browser();
    EXPECT_EQ(cBrowser.objectName(), QLatin1String("ImageBrowser"));
    auto *pRow = cBrowser.findChild<QHBoxLayout *>(QStringLiteral("m_pHboxLayoutGray"));
    auto *pPanelLayout = cBrowser.findChild<QVBoxLayout *>(QStringLiteral("m_pVboxLayout1"));
    // Both pointers are dereferenced next, so a null one has to end the test here.
    ASSERT_TRUE(pRow && pPanelLayout);
    EXPECT_EQ(pRow->spacing(), 6);
    EXPECT_EQ(pRow->contentsMargins().left(), 0);
    EXPECT_EQ(pPanelLayout->spacing(), 6);
    EXPECT_EQ(pPanelLayout->contentsMargins().top(), 9);
    // What one place in the row must hold. The zoom box has an empty object name, so its row is
    // told apart by class and tool tip.
    struct Control
    {
        const char *pName, *pClass, *pToolTip;
        bool bCheckable, bEnabled;
        int iWidth; // 0: not fixed
    } aRow[] = {
        {"HideShow", "QToolButton", "Hide List of Thumbnails", false, true, 0},
        {"Bookmarks", "GUI::ComboBoxModify", "Bookmarks", false, true, 0},
        {"OpenDirectory", "QToolButton", "Open Directory", false, true, 0},
        {"ParentDirectory", "QToolButton", "Parent Directory", false, true, 0},
        {"PrevBookmark", "QToolButton", "Back", false, false, 0},
        {"NextBookmark", "QToolButton", "Forward", false, false, 0},
        {"RereadFolder", "QToolButton", "Refresh thumbnails", false, true, 0},
        {"vline_0", "QFrame", "", false, true, 0},
        {"BookmarksButton", "QPushButton", "Bookmarks", false, true, 96},
        {"vline_1", "QFrame", "", false, true, 0},
        {"SetStamp", "QToolButton", "Set Stamp", false, true, 0},
        {"SetStencil", "QToolButton", "Set Stencil", false, true, 0},
        {"SetPlane", "QToolButton", "Set Image Plane", false, true, 0},
        {"SetFlatColor", "QToolButton", "See Negative as Flat Color", true, true, 0},
        {"RefreshImage", "QToolButton", "Refresh image", false, true, 0},
        {"vline_2", "QFrame", "", false, true, 0},
        {"ScaleToFit", "QToolButton", "Scale To Fit", true, true, 0},
        {"", "GUI::ComboBoxModify", "Image Zoom Ratio", false, true, 80},
        {"RotateLeft", "QToolButton", "Rotate Left", false, true, 0},
        {"RotateRight", "QToolButton", "Rotate Right", false, true, 0},
    };
    // The loop indexes the table by layout position. A row with more items than the table would
    // read past its end, so a wrong count stops the test first.
    ASSERT_EQ(pRow->count(), int(std::size(aRow)));
    for (int i = 0; i < pRow->count(); ++i)
    {
        const Control &c = aRow[i];
        QWidget *pWidget = pRow->itemAt(i)->widget();
        // A spacer or a nested layout has no widget and gives null, so this also requires that the
        // row is made of widgets alone, separators included.
        ASSERT_NE(pWidget, nullptr) << i;
        EXPECT_EQ(pWidget->objectName(), QLatin1String(c.pName)) << i;
        // The meta object names the actual class, namespace included, so a plain QComboBox in
        // place of a ComboBoxModify fails here.
        EXPECT_STREQ(pWidget->metaObject()->className(), c.pClass) << c.pName;
        EXPECT_EQ(pWidget->toolTip(), QLatin1String(c.pToolTip)) << c.pName;
        // In a new browser Back and Forward are the two disabled controls.
        EXPECT_EQ(pWidget->isEnabled(), c.bEnabled) << c.pName;
        // Matches tool buttons and push buttons alike. Combo boxes and separator frames skip the
        // check, so their checkable flag in the table has no effect.
        if (auto *pButton = qobject_cast<QAbstractButton *>(pWidget))
        {
            EXPECT_EQ(pButton->isCheckable(), c.bCheckable) << c.pName;
        }
        if (auto *pTool = qobject_cast<QToolButton *>(pWidget))
        {
            EXPECT_TRUE(pTool->autoRaise()) << c.pName;
        }
        // Two rows carry a width: 96 for the flat Bookmarks button and 80 for the zoom box. For
        // the rest, 0 skips the check.
        if (c.iWidth)
        {
            EXPECT_EQ(pWidget->maximumWidth(), c.iWidth) << c.pName;
        }
    }
    EXPECT_TRUE(cBrowser.folderBox()->isEditable());
    EXPECT_EQ(cBrowser.folderBox()->minimumWidth(), 250);
    EXPECT_TRUE(cBrowser.findChild<QPushButton *>(QStringLiteral("BookmarksButton"))->isFlat());

    auto *pInfo = cBrowser.findChild<QFrame *>(QStringLiteral("InfoFrame"));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->maximumHeight(), 20);
    EXPECT_EQ(Label(cBrowser, "FileName")->maximumWidth(), 250);
    EXPECT_TRUE(Label(cBrowser, "FileName")->font().bold());
    EXPECT_EQ(Label(cBrowser, "ExposureInfo")->maximumWidth(), 72);
    ASSERT_TRUE(Label(cBrowser, "Param") && Label(cBrowser, "PixelInfo"));
    EXPECT_EQ(cBrowser.imageArea()->width(), 850);

    // The layout's parent widget is the panel around both lines. Its height limit follows the info
    // line: 80 with the line shown, 50 with it hidden, and 80 again after the second call.
    QWidget *pPanel = pRow->parentWidget();
    EXPECT_EQ(pPanel->maximumHeight(), 80);
    cBrowser.slotShowAdditionalBar();
    // isHidden() reports the widget's own hide state. isVisible() would also depend on the parents
    // being shown.
    EXPECT_TRUE(pInfo->isHidden());
    EXPECT_EQ(pPanel->maximumHeight(), 50);
    cBrowser.slotShowAdditionalBar();
    EXPECT_EQ(pPanel->maximumHeight(), 80);

    // One button does both jobs, and its tool tip names what the next click will do, so the text
    // has to change together with the list's state.
    QToolButton *pHide = Button(cBrowser, "HideShow");
    pHide->click();
    EXPECT_TRUE(cBrowser.thumbnailList()->isHidden());
    EXPECT_EQ(pHide->toolTip(), QLatin1String("Show List of Thumbnails"));
    pHide->click();
    EXPECT_FALSE(cBrowser.thumbnailList()->isHidden());
    EXPECT_EQ(pHide->toolTip(), QLatin1String("Hide List of Thumbnails"));

    // The slot swaps the panel between the first and second place of the main layout. Two calls
    // bring back the starting order, which the last check confirms.
    auto *pMain = qobject_cast<QBoxLayout *>(cBrowser.layout());
    EXPECT_EQ(pMain->itemAt(0)->widget(), pPanel);
    cBrowser.slotUpDownInfoLine();
    EXPECT_EQ(pMain->itemAt(1)->widget(), pPanel);
    cBrowser.slotUpDownInfoLine();
    EXPECT_EQ(pMain->itemAt(0)->widget(), pPanel);
}

// Covers both directions between the zoom box and the view: a chosen or typed percentage sets the
// scale, and a scale reported by the view sets the text. An image is shown first so that there is
// something to scale.
TEST_F(ImageBrowserTest, ZoomBoxEntriesValidatorAndReadOut)
{
    Image(QStringLiteral("a.png"));
    ImageBrowser &cBrowser = Browser();
    Type(Folder());
    QTest::mouseClick(Item(QStringLiteral("a.png")), Qt::LeftButton);
    ComboBoxModify *pZoom = cBrowser.zoomBox();
    QStringList aEntries;
    for (int i = 0; i < pZoom->count(); ++i)
        aEntries << pZoom->itemText(i);
    // Entries are padded on the left to six characters, as in "  8.33". Comparisons with the box's
    // text therefore need the leading spaces. The order runs from largest to smallest, which the
    // zoom keys rely on.
    EXPECT_EQ(aEntries, QStringList({"500.00", "400.00", "300.00", "200.00", "100.00", " 66.66", " 50.00", " 33.33",
                                     " 25.00", " 16.66", " 12.50", "  8.33"}));
    EXPECT_EQ(pZoom->currentText(), QLatin1String("100.00"));
    const QValidator *pValidator = pZoom->lineEdit()->validator();
    // Accepted input may omit the padding or the second decimal. Rejected are a leading zero
    // (050.0), four digits before the point (1000.00) and letters.
    for (auto [pText, bAccepted] : {std::pair{"66.66", true}, {"150.5", true}, {"8.33", true}, {"050.0", false},
                                    {"1000.00", false}, {"abc", false}})
    {
        QString sText = QLatin1String(pText);
        int iPos = 0;
        // validate() takes its text and position by non-const reference, hence the local copies.
        // An Intermediate result counts as not accepted.
        EXPECT_EQ(pValidator->validate(sText, iPos) == QValidator::Acceptable, bAccepted) << pText;
    }
    // A plain QComboBox emits activated for a user's choice but not for setCurrentIndex(). The
    // browser's box has to emit it here as well, because the view's scale follows from it: index 6
    // is " 50.00", which gives 0.5.
    QSignalSpy cActivated(pZoom, &QComboBox::activated);
    pZoom->setCurrentIndex(6);
    EXPECT_EQ(cActivated.count(), 1);
    EXPECT_DOUBLE_EQ(cBrowser.imageWidget()->scale(), 0.5);
    // The opposite direction: a scale of 0.5 coming from the view is written to the box as the
    // padded percentage.
    cBrowser.slotImageViewScaled(0.5);
    EXPECT_EQ(pZoom->currentText(), QLatin1String(" 50.00"));

    // A typed value that is not in the list is added when Return is pressed, so 12 entries become
    // 13, and 150.5 percent becomes a scale of 1.505.
    pZoom->lineEdit()->setText(QStringLiteral("150.5"));
    QTest::keyClick(pZoom, Qt::Key_Return);
    EXPECT_EQ(pZoom->count(), 13);
    EXPECT_NEAR(cBrowser.imageWidget()->scale(), 1.505, 1e-12);
}

// Follows one folder through its life: the first listing, the thumbnails from the scan thread, the
// same folder typed in other spellings, a file added on disk, and moves to an empty and a
// nonexistent folder. The images are created out of order so that the sorting shows.
TEST_F(ImageBrowserTest, ShowingAFolderListsFoldersThenPlaceholdersThatGetThumbnails)
{
    QDir(m_cDir.path()).mkdir(QStringLiteral("zeta"));
    QDir(m_cDir.path()).mkdir(QStringLiteral("alpha"));
    for (const char *pName : {"c.png", "a.png", "b.jpg"})
        Image(QLatin1String(pName));
    QFile cText(m_cDir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(cText.open(QIODevice::WriteOnly));
    cText.close();

    ImageBrowser &cBrowser = Browser();
    // The spy has to exist before the folder is typed, or the first progress signals of the scan
    // would be lost.
    QSignalSpy cProgress(&cBrowser, &ImageBrowser::progress);
    Type(Folder());
    // Checked before the wait for thumbnails: the items are already there and in order, folders in
    // brackets first, then images by name. The text file is left out.
    EXPECT_EQ(Captions(), QStringList({"[alpha]", "[zeta]", "a.png", "b.jpg", "c.png"}));
    // The map is keyed by full path and holds the images; the two subfolders have no entry.
    EXPECT_EQ(cBrowser.pathMap().keys(),
              QStringList({Folder() + "/a.png", Folder() + "/b.jpg", Folder() + "/c.png"}));
    WaitForThumbnails();
    // qWaitFor() runs the event loop while it waits, so what the scan thread sends can be
    // delivered. Four signals are expected for three images.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cProgress.count() == 4; }, 5000));
    QList<QPair<int, int>> aProgress;
    for (const QList<QVariant> &aArgs : cProgress)
        aProgress << qMakePair(aArgs[0].toInt(), aArgs[1].toInt());
    // The count starts at 0 of 3, rises to 2 of 3 and ends with a return to 0 of 3. The total
    // covers the images and not the two folders.
    EXPECT_EQ(aProgress, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {0, 3}}));
    EXPECT_EQ(cBrowser.history(), std::vector<QString>{Folder()});

    // Variants of the same folder: one entry, the same keys, no duplicate items.
    const int iEntries = cBrowser.folderBox()->count();
    // A trailing slash, a detour through a subfolder and a trailing newline must reduce to the
    // same path before it is compared or stored. Otherwise the box would gain an entry for each
    // spelling.
    for (const QString &sVariant : {Folder() + "/", Folder() + "/alpha/..", Folder() + "\n"})
    {
        Type(sVariant);
        EXPECT_EQ(cBrowser.folderBox()->currentText(), Folder()) << sVariant.toStdString();
        EXPECT_EQ(cBrowser.folderBox()->count(), iEntries) << sVariant.toStdString();
        WaitForThumbnails();
        // Leaves late results of the repeated scan time to arrive, so a duplicate item would show
        // up in the captions below.
        QTest::qWait(50);
        EXPECT_EQ(Captions(), QStringList({"[alpha]", "[zeta]", "a.png", "b.jpg", "c.png"})) << sVariant.toStdString();
    }

    // A file that appears while the folder is watched joins at the end.
    Image(QStringLiteral("added.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Item(QStringLiteral("added.png")) != nullptr; }, 10000));
    // Sorting would put this name between a.png and b.jpg. Finding it last shows that the watcher
    // appends the new item and leaves the others where they are.
    EXPECT_EQ(Captions().last(), QLatin1String("added.png"));

    // A double click on a folder item goes to it.
    QTest::mouseDClick(Item(QStringLiteral("zeta")), Qt::LeftButton);
    EXPECT_EQ(cBrowser.folderBox()->currentText(), Folder() + "/zeta");
    EXPECT_TRUE(Captions().isEmpty());

    // A folder that does not exist lists nothing and is still recorded.
    Type(Folder() + "/missing");
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_EQ(cBrowser.history().back(), Folder() + "/missing");
}

// Checks the step to the parent folder on plain strings, then the directory dialog through a
// replaced function, so no real dialog opens.
TEST_F(ImageBrowserTest, ParentAndOpenDirectory)
{
    ImageBrowser &cBrowser = Browser();
    ComboBoxModify *pBox = cBrowser.folderBox();
    // "/a/b/" loses just its trailing slash, and a further step gives "/a". A folder directly
    // under the root stays as it is, and so does an empty box. The paths need not exist.
    struct Case
    {
        const char *pShown, *pAfter;
    } aCases[] = {{"/a/b/", "/a/b"}, {"/a/b", "/a"}, {"/a", "/a"}, {"", ""}};
    for (const Case &c : aCases)
    {
        pBox->clear();
        // For the empty case the box is left without entries, which is not the same as holding one
        // empty entry.
        if (*c.pShown)
            pBox->addItem(QLatin1String(c.pShown));
        cBrowser.slotFolderUp();
        EXPECT_EQ(pBox->currentText(), QLatin1String(c.pAfter)) << c.pShown;
    }

    // The table of dialog functions is global, so a changed one would reach later tests. The
    // checks up to the restoring line are EXPECTs, which go on after a failure; an ASSERT among
    // them could return before the table is put back.
    auto cSaved = kalvex::detail::s_cFileDialogShows;
    // The replacement lambda captures nothing, so the answer it returns and the arguments it
    // records live in static variables.
    static QString s_sAnswer, s_sCaption, s_sStart;
    kalvex::detail::s_cFileDialogShows.m_pExistingDirectory = [](QWidget *, const QString &sCaption,
                                                                 const QString &sFolder, QFileDialog::Options) {
        s_sCaption = sCaption;
        s_sStart = sFolder;
        return s_sAnswer;
    };
    pBox->clear();
    // An empty answer is what the directory dialog gives when it is cancelled. The box must stay
    // empty then. With no folder in the box, the dialog starts in the current directory.
    s_sAnswer.clear();
    cBrowser.slotGetNewBookmark();
    EXPECT_EQ(s_sCaption, QLatin1String("Select a directory"));
    EXPECT_EQ(s_sStart, QDir::currentPath());
    EXPECT_EQ(pBox->count(), 0);
    // A chosen folder goes in at index 0 and becomes current. The next call then starts the dialog
    // from that folder.
    s_sAnswer = Folder();
    cBrowser.slotGetNewBookmark();
    EXPECT_EQ(pBox->currentIndex(), 0);
    EXPECT_EQ(pBox->currentText(), Folder());
    cBrowser.slotGetNewBookmark();
    EXPECT_EQ(s_sStart, Folder());
    kalvex::detail::s_cFileDialogShows = cSaved;
}

// The two files share a name but differ in size and folder, so the size in the label and the path
// in the view tell which one is shown.
TEST_F(ImageBrowserTest, ShowingAnImageFillsTheInfoLine)
{
    Image(QStringLiteral("one.png"), qRgb(10, 20, 30), QSize(40, 30));
    Image(QStringLiteral("other/one.png"), qRgb(90, 20, 30), QSize(20, 10));
    ImageBrowser &cBrowser = Browser();
    Type(Folder());
    QTest::mouseClick(Item(QStringLiteral("one.png")), Qt::LeftButton);
    EXPECT_EQ(Label(cBrowser, "FileName")->text(), QLatin1String("one.png"));
    const QString sParam = Label(cBrowser, "Param")->text();
    // The size starts the text and the bit depth follows the channel count. The count itself is
    // not compared.
    EXPECT_TRUE(sParam.startsWith(QStringLiteral("40x30,\t"))) << sParam.toStdString();
    EXPECT_TRUE(sParam.contains(QStringLiteral(" Channels,\t8 bit,\t"))) << sParam.toStdString();
    EXPECT_EQ(cBrowser.imageWidget()->imagePath(), Folder() + "/one.png");

    // A file of the same name in another folder is shown too.
    Type(Folder() + "/other");
    QTest::mouseClick(Item(QStringLiteral("one.png")), Qt::LeftButton);
    EXPECT_EQ(cBrowser.imageWidget()->imagePath(), Folder() + "/other/one.png");
    EXPECT_TRUE(Label(cBrowser, "Param")->text().startsWith(QStringLiteral("20x10,")));

    // 500 bytes are 500 / 1024 = 0.488, shown as "  0.49K". From megabytes the unit is M, and
    // 1073741824 bytes come out as a bare number with six significant digits.
    for (auto [dBytes, pText] : {std::pair{500.0, "  0.49K"}, {5.0 * 1048576, "  5.00M"}, {1073741824.0, "1.07374e+09"}})
        EXPECT_EQ(ImageBrowser::SizeText(dBytes), QLatin1String(pText));
    // The position in the table is the format number passed to FormatText. Numbers 0 to 7 have
    // names, and 8 gives the fallback text.
    const char *aFormats[] = {"8 bit",        "16 bit int",   "32 bit int",   "16 bit float",          "32 bit float",
                              "16 bit depth", "24 bit depth", "32 bit depth", "Unknown channel format"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ImageBrowser::FormatText(i), QLatin1String(aFormats[i]));
}

TEST_F(ImageBrowserTest, DeletedShownFileMovesTheSelection)
{
    for (const char *pName : {"a.png", "b.png", "c.png"})
        Image(QLatin1String(pName));
    ImageBrowser &cBrowser = Browser();
    Type(Folder());
    WaitForThumbnails();
    QTest::mouseClick(Item(QStringLiteral("b.png")), Qt::LeftButton);
    ASSERT_TRUE(QFile::remove(Folder() + "/b.png"));
    // The deletion reaches the browser through its watch on the folder, so the test waits for the
    // item to go. Items are looked up by name again after each removal, because a pointer kept
    // from before could refer to a deleted one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Item(QStringLiteral("b.png")) == nullptr; }, 10000));
    EXPECT_EQ(cBrowser.thumbnailList()->current(), Item(QStringLiteral("c.png")));
    EXPECT_EQ(cBrowser.imageWidget()->imagePath(), Folder() + "/c.png");
    ASSERT_TRUE(QFile::remove(Folder() + "/c.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Item(QStringLiteral("c.png")) == nullptr; }, 10000));
    EXPECT_EQ(cBrowser.thumbnailList()->current(), Item(QStringLiteral("a.png")));
    ASSERT_TRUE(QFile::remove(Folder() + "/a.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Captions().isEmpty(); }, 10000));
    EXPECT_EQ(cBrowser.thumbnailList()->current(), nullptr);
    EXPECT_EQ(cBrowser.imageWidget()->imagePath(), Folder() + "/a.png"); // the view keeps it
}

// Sends keys straight to the browser and checks stepping, zoom, exposure, the colour plane key and
// drag mode. The parts build on each other: the zoom checks start from the entry that showing an
// image has selected.
TEST_F(ImageBrowserTest, KeysStepZoomAndExpose)
{
    QDir(m_cDir.path()).mkdir(QStringLiteral("sub"));
    for (const char *pName : {"a.png", "b.png", "c.png"})
        Image(QLatin1String(pName));
    ImageBrowser &cBrowser = Browser();
    Type(Folder());
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack and the result can be checked at once. Neither focus nor a visible window is
    // involved.
    auto press = [&](int iKey, Qt::KeyboardModifiers eModifiers = Qt::NoModifier, const QString &sText = QString()) {
        QKeyEvent cEvent(QEvent::KeyPress, iKey, eModifiers, sText);
        QCoreApplication::sendEvent(&cBrowser, &cEvent);
    };
    auto current = [&] {
        ThumbnailItem *p = cBrowser.thumbnailList()->current();
        return p ? p->caption() : QStringLiteral("none");
    };
    // With nothing current, Space starts at the first image. It wraps from c.png to a.png, and
    // Backspace wraps the other way. The folder item "sub" is passed over.
    const std::pair<int, const char *> aSteps[] = {{Qt::Key_Space, "a.png"},     {Qt::Key_Space, "b.png"},
                                                   {Qt::Key_Space, "c.png"},     {Qt::Key_Space, "a.png"},
                                                   {Qt::Key_Backspace, "c.png"}, {Qt::Key_Backspace, "b.png"}};
    for (auto [iKey, pExpected] : aSteps)
    {
        press(iKey);
        EXPECT_EQ(current(), QLatin1String(pExpected));
    }
    EXPECT_EQ(cBrowser.imageWidget()->imagePath(), Folder() + "/b.png");

    // The entries run from large to small, so zooming in lowers the index: from 4 (100.00) to 3,
    // then to 2. The keypad's plus must work like the equals key.
    ComboBoxModify *pZoom = cBrowser.zoomBox();
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(pZoom->currentIndex(), 3);
    press(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(pZoom->currentIndex(), 2);
    // Index 0 is the largest entry, so zooming in further leaves it there.
    pZoom->setCurrentIndex(0);
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(pZoom->currentIndex(), 0);
    // Index 11, the smallest of the built-in entries, can still be reached from 10.
    pZoom->setCurrentIndex(10);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(pZoom->currentIndex(), 11);
    // An added percentage lands at index 12, behind the 12 built-in entries. It has no smaller
    // neighbour in the list, so zooming out from it changes nothing.
    pZoom->addItem(QStringLiteral("150.50"));
    pZoom->setCurrentIndex(12);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(pZoom->currentIndex(), 12);

    // Without Ctrl the same keys change the exposure. The rows depend on their order: two steps of
    // 0.125 up give 0.25, one down gives 0.125, and 0 resets it.
    const struct
    {
        int iKey;
        double dExposure;
    } aExposure[] = {{Qt::Key_Plus, 0.125}, {Qt::Key_Equal, 0.25}, {Qt::Key_Minus, 0.125}, {Qt::Key_0, 0}};
    for (auto c : aExposure)
    {
        press(c.iKey);
        EXPECT_NEAR(cBrowser.imageWidget()->exposure(), c.dExposure, 1e-6) << c.iKey;
    }
    // Key 1 switches off the first of the three plane flags, and the browser passes the change on
    // in one signal.
    QSignalSpy cPlanes(&cBrowser, &ImageBrowser::showPlans);
    press(Qt::Key_1);
    ASSERT_EQ(cPlanes.count(), 1);
    EXPECT_FALSE(cPlanes[0][0].toBool());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "every key restores the cursor";

    // Pressing Alt turns drag mode on and gives the view a hand cursor. The release event carries
    // no modifier, and that ends the mode.
    press(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(cBrowser.isDragMode());
    EXPECT_EQ(cBrowser.imageWidget()->cursor().shape(), Qt::PointingHandCursor);
    QKeyEvent cRelease(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&cBrowser, &cRelease);
    EXPECT_FALSE(cBrowser.isDragMode());

    // Without file items both keys do nothing.
    Type(Folder() + "/sub");
    press(Qt::Key_Space);
    press(Qt::Key_Backspace);
    EXPECT_EQ(current(), QLatin1String("none"));
}

// Feeds mouse events to the browser's event filter as if they came from the view, while the real
// pointer is moved with QCursor. Positions build on each other: a move is measured from the last
// position the browser kept, so the steps cannot be reordered.
TEST_F(ImageBrowserTest, DragPansAndZoomsWithAltHeld)
{
    // The picture is larger than the window in both directions. A smaller one would leave the
    // scroll bars without a range, and setting them to 100 would have no effect.
    Image(QStringLiteral("big.png"), qRgb(1, 2, 3), QSize(2000, 2000));
    ImageBrowser &cBrowser = Browser();
    cBrowser.resize(900, 700);
    cBrowser.show();
    Type(Folder());
    QTest::mouseClick(Item(QStringLiteral("big.png")), Qt::LeftButton);
    ImageWidget *pView = cBrowser.imageWidget();
    QKeyEvent cAlt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&cBrowser, &cAlt);
    ASSERT_TRUE(cBrowser.isDragMode());

    // The local position stays at (5, 5) while the global one follows the pointer, so a drag shows
    // in the global position. Calling through QObject uses its public eventFilter, and the virtual
    // call still reaches the browser. The result tells whether the event was consumed.
    auto send = [&](QEvent::Type eType, Qt::MouseButtons eButtons) {
        QMouseEvent cEvent(eType, QPointF(5, 5), QPointF(QCursor::pos()), Qt::NoButton, eButtons, Qt::AltModifier);
        return static_cast<QObject &>(cBrowser).eventFilter(pView, &cEvent); // as the filter is called
    };
    QCursor::setPos(400, 400);
    // The view keeps the press, so its moves and release come back here, and no menu opens.
    EXPECT_TRUE(send(QEvent::MouseButtonPress, Qt::LeftButton));
    QContextMenuEvent cMenu(QContextMenuEvent::Mouse, QPoint(5, 5), QCursor::pos());
    EXPECT_TRUE(static_cast<QObject &>(cBrowser).eventFilter(pView, &cMenu));
    QScrollBar *pH = cBrowser.imageArea()->horizontalScrollBar();
    QScrollBar *pV = cBrowser.imageArea()->verticalScrollBar();
    pH->setValue(100);
    pV->setValue(100);
    // The pointer goes 10 left and 20 up, so the bars rise from 100 to 110 and 120: the picture
    // follows the pointer.
    QCursor::setPos(390, 380);
    // The remaining checks need real pointer movement. Where the platform ignores setPos(), the
    // rest of the test is skipped and does not count as failed.
    if (QCursor::pos() != QPoint(390, 380))
        GTEST_SKIP() << "the platform does not move the pointer";
    EXPECT_FALSE(send(QEvent::MouseMove, Qt::LeftButton));
    EXPECT_EQ(pH->value(), 110);
    EXPECT_EQ(pV->value(), 120);

    // Zoom down-right by the step of the scale, up-left only above 0.02. Scale To Fit goes off
    // without its slot, which would fit the picture again.
    Button(cBrowser, "ScaleToFit")->setChecked(true);
    pView->setScale(0.025);
    QKeyEvent cRelease(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    // Releasing and pressing Alt again starts a new drag mode, which takes its starting scale from
    // the view. That picks up the 0.025 set above.
    QCoreApplication::sendEvent(&cBrowser, &cRelease);
    QCoreApplication::sendEvent(&cBrowser, &cAlt);
    EXPECT_DOUBLE_EQ(cBrowser.dragScale(), 0.025);
    // From (390, 380) this is up and left, which zooms out. 0.025 is above the 0.02 limit, so one
    // step of 0.011 is taken and 0.014 is left.
    QCursor::setPos(380, 370);
    EXPECT_FALSE(send(QEvent::MouseMove, Qt::RightButton));
    EXPECT_NEAR(cBrowser.dragScale(), 0.014, 1e-12);
    // Up and left again, but 0.014 is already below 0.02, so the scale stays. The position is
    // still kept as the start of the next move.
    QCursor::setPos(370, 360);
    send(QEvent::MouseMove, Qt::LeftButton | Qt::RightButton);
    EXPECT_NEAR(cBrowser.dragScale(), 0.014, 1e-12);
    QCursor::setPos(375, 350); // up-right: consumed, nothing else
    EXPECT_TRUE(send(QEvent::MouseMove, Qt::RightButton));
    EXPECT_NEAR(cBrowser.dragScale(), 0.014, 1e-12);
    QCursor::setPos(390, 380); // down-right from the kept position (370, 360)
    // Right together with the middle button zooms too, as do right alone and right with left. The
    // step at 0.014 is again 0.011, which brings back 0.025, and the view's own scale must agree.
    send(QEvent::MouseMove, Qt::MiddleButton | Qt::RightButton);
    EXPECT_NEAR(cBrowser.dragScale(), 0.014 + 0.011, 1e-12);
    EXPECT_NEAR(pView->scale(), 0.025, 1e-12);
    EXPECT_FALSE(Button(cBrowser, "ScaleToFit")->isChecked());
}

// Compares the two modes. In ClickMode a button applies the current item at once; in ToggleMode a
// checked button applies the item that is clicked next. The fixture's call list records what
// reached the application, in order.
TEST_F(ImageBrowserTest, StampStencilAndPlaneUseTheCurrentItem)
{
    QDir(m_cDir.path()).mkdir(QStringLiteral("sub"));
    Image(QStringLiteral("a.png"));
    Image(QStringLiteral("b.png"));
    {
        ImageBrowser &cBrowser = Browser(ImageBrowser::ClickMode);
        Type(Folder());
        for (const char *pName : {"SetStamp", "SetStencil", "SetPlane"})
            Button(cBrowser, pName)->click();
        cBrowser.slotSetTexture(false);
        // Showing a folder does not make an item current, so neither the buttons nor the slot has
        // anything to apply.
        EXPECT_TRUE(m_aCalls.isEmpty()) << "nothing without a current item";
        QTest::mouseClick(Item(QStringLiteral("a.png")), Qt::LeftButton);
        for (const char *pName : {"SetStamp", "SetStencil", "SetPlane"})
            Button(cBrowser, pName)->click();
        cBrowser.slotSetTexture(false);
        const QString sA = Folder() + "/a.png";
        // The whole list is compared, so the order and the number of calls count as well: one per
        // button, and a single redraw at the end.
        EXPECT_EQ(m_aCalls, QStringList({"stamp " + sA, "stencil " + sA, "plane " + sA, "redraw"}));
        m_aCalls.clear();
        // A folder item can be current too, and the stamp button passes its path on without
        // checking for an image.
        QTest::mouseClick(Item(QStringLiteral("sub")), Qt::LeftButton);
        Button(cBrowser, "SetStamp")->click();
        EXPECT_EQ(m_aCalls, QStringList({"stamp " + Folder() + "/sub"}));
        EXPECT_FALSE(Button(cBrowser, "SetStamp")->isCheckable());
    }
    // The call list belongs to the fixture and outlives the first browser, so it is emptied before
    // the second one is used.
    m_aCalls.clear();
    ImageBrowser &cToggle = Browser(ImageBrowser::ToggleMode);
    Type(Folder());
    QToolButton *pStamp = Button(cToggle, "SetStamp");
    QToolButton *pStencil = Button(cToggle, "SetStencil");
    ASSERT_TRUE(pStamp->isCheckable() && pStencil->isCheckable());
    // Checking one button unchecks the other, so at most one of the two kinds is applied by a
    // click on an item.
    pStencil->setChecked(true);
    pStamp->setChecked(true);
    EXPECT_FALSE(pStencil->isChecked());
    EXPECT_TRUE(m_aCalls.isEmpty()) << "checking applies nothing at once";
    QTest::mouseClick(Item(QStringLiteral("b.png")), Qt::LeftButton);
    pStencil->setChecked(true);
    EXPECT_FALSE(pStamp->isChecked());
    QTest::mouseClick(Item(QStringLiteral("a.png")), Qt::LeftButton);
    // b.png was clicked with the stamp button checked and a.png with the stencil button checked.
    // One entry for each shows that a click applies the checked kind alone.
    EXPECT_EQ(m_aCalls, QStringList({"stamp " + Folder() + "/b.png", "stencil " + Folder() + "/a.png"}));
}

// The file is rewritten in another colour after its thumbnail was made. A red result can then come
// from a new read of the file and not from the old green thumbnail.
TEST_F(ImageBrowserTest, RefreshWritesAFreshThumbnailToTheCache)
{
    Image(QStringLiteral("wide.png"), qRgb(0, 200, 0), QSize(300, 150));
    ImageBrowser &cBrowser = Browser();
    Type(Folder());
    WaitForThumbnails();
    ThumbnailItem *pItem = Item(QStringLiteral("wide.png"));
    QTest::mouseClick(pItem, Qt::LeftButton);
    Image(QStringLiteral("wide.png"), qRgb(200, 0, 0), QSize(300, 150));
    const QString sCache = ImgDirThread::thumbnailPath(Folder() + "/wide.png");
    // With the cached file gone, the one read below must have been written by the refresh.
    QFile::remove(sCache);
    cBrowser.slotRefresh();
    // Read straight after the slot with no wait, so the cache file has to be complete when the
    // slot returns.
    const QImage cCached(sCache);
    ASSERT_FALSE(cCached.isNull());
    // 300x150 is reduced to fit 100 pixels with its proportions kept, which gives 100x50.
    EXPECT_EQ(cCached.size(), QSize(100, 50));
    EXPECT_EQ(QColor(cCached.pixel(50, 25)).red(), 200);
    // The item's pixmap is 4 pixels larger than the thumbnail in both directions. The pointer from
    // before the refresh is still used, so the refresh must update the item in place and not
    // replace it.
    EXPECT_EQ(pItem->pixmap().size(), QSize(104, 54));
    EXPECT_EQ(QColor(pItem->pixmap().toImage().pixel(50, 25)).red(), 200);
}

// Pins the exact label texts, padding and markup included. Fixed widths keep the read-out from
// shifting as the values change.
TEST_F(ImageBrowserTest, ReadOutTexts)
{
    ImageBrowser &cBrowser = Browser();
    cBrowser.slotExposure(0);
    EXPECT_EQ(Label(cBrowser, "ExposureInfo")->text(), QLatin1String("<b> 0.00</b> stops"));
    // The argument types choose the overload: float values are shown with six decimals, integers
    // as they are. Both fill ten characters, and the coordinates fill four after the colon. The
    // float text has an additional space after its tab.
    cBrowser.slotPixelInfo(3, 12, 0.5f, 0.25f, 1.0f, 0.0f);
    EXPECT_EQ(Label(cBrowser, "PixelInfo")->text(),
              QLatin1String("\t Pos x:   3 y:  12 Color R:<b>  0.500000</b> G:<b>  0.250000</b> B:<b>  1.000000</b> "
                            "A:<b>  0.000000</b>"));
    cBrowser.slotPixelInfo(3, 12, 255, 0, 17, 255);
    EXPECT_EQ(Label(cBrowser, "PixelInfo")->text(),
              QLatin1String("\tPos x:   3 y:  12 Color R:<b>       255</b> G:<b>         0</b> B:<b>        17</b> "
                            "A:<b>       255</b>"));
}

// Key 9 combines the shown image with two files named after it: the stem plus _Orig and _Mod. The
// result goes to the stem plus _New. The first run lacks the _Mod file, the next two have it.
TEST_F(ImageBrowserTest, ImageDifferenceWritesTheNewFile)
{
    Image(QStringLiteral("B.png"), qRgb(100, 100, 100));
    Image(QStringLiteral("B_Orig.png"), qRgb(50, 50, 50));
    ImageBrowser &cBrowser = Browser();
    Type(Folder());
    QTest::mouseClick(Item(QStringLiteral("B.png")), Qt::LeftButton);
    auto nine = [&] {
        QKeyEvent cEvent(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
        QCoreApplication::sendEvent(&cBrowser, &cEvent);
    };
    const QString sStem = Folder() + "/B";
    {
        // The capture is limited to this block so that the text compared belongs to this one key
        // press.
        kalvex::test::LogCapture cLog;
        nine();
        EXPECT_EQ(cLog.Text(), "Image Difference and Application Prototype hotkey hit!!\nOriginal Name = " + sStem +
                                   "_Orig.png\nModified Name = " + sStem + "_Mod.png\nFile " + sStem +
                                   "_Mod.png not found\n");
        // With an input absent the run stops after its message and writes nothing.
        EXPECT_FALSE(QFileInfo::exists(sStem + "_New.png"));
    }
    Image(QStringLiteral("B_Mod.png"), qRgb(80, 50, 50));
    // The second round finds the file from the first and reports that it replaces it.
    for (bool bReplacing : {false, true})
    {
        kalvex::test::LogCapture cLog;
        nine();
        const QString sText = cLog.Text();
        EXPECT_TRUE(sText.contains("Saving Name = " + sStem + "_New.png\n")) << sText.toStdString();
        EXPECT_EQ(sText.contains("Replacing " + sStem + "_New.png\n"), bReplacing);
        // The result is shown minus _Orig plus _Mod. Red is 100 - 50 + 80 = 130 the first time.
        // The view then holds that result, so the second round gives 130 - 50 + 80 = 160.
        EXPECT_EQ(QColor(QImage(sStem + "_New.png").pixel(1, 1)).red(), bReplacing ? 160 : 130);
    }
}

// Has no checks of its own: it passes when the browser can be destroyed while its scan thread is
// still at work.
TEST_F(ImageBrowserTest, DestructionWhileThumbnailsArriveIsClean)
{
    // Names are padded to two digits, i00 to i39. Forty images give the scan enough work to be
    // interrupted.
    for (int i = 0; i < 40; ++i)
        Image(QStringLiteral("i%1.png").arg(i, 2, 10, QLatin1Char('0')));
    for (int iRound = 0; iRound < 3; ++iRound)
    {
        ImageBrowser &cBrowser = Browser();
        Type(Folder());
        // Waits of 0, 20 and 40 ms make the destruction fall at different stages of the scan. The
        // first round gives it no additional time at all.
        QTest::qWait(iRound * 20);
        Q_UNUSED(cBrowser);
        // The reference above dangles from here on, so nothing may use it after the reset.
        m_pBrowser.reset(); // ASan reports any use of a deleted item or record
    }
}

} // namespace
