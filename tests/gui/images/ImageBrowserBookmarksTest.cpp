// The image browser's bookmarks, the bookmark file in the settings folder and the folder
// history, on temporary folders; the "Invalid path" warning is answered by a test presenter.
#include "ImageBrowserFixture.h"

#include "app/Interactivity.h"

#include <QtCore/QFile>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <sys/stat.h>

using namespace GUI;

namespace {

/// Answers every box with Ok and keeps what it showed.
class RecordingPresenter : public kalvex::detail::MessageBoxPresenter
{
public:
    // No box appears on the screen, so a test does not wait for a person. Title and text are
    // joined, as in "Warning / Invalid path", and added to the list, while the two flags describe
    // the latest box.
    int Present(QMessageBox &cBox) override
    {
        m_aShown << cBox.windowTitle() + QStringLiteral(" / ") + cBox.text();
        m_bOkOnly = cBox.standardButtons() == QMessageBox::Ok;
        m_bNoDefault = cBox.defaultButton() == nullptr;
        return QMessageBox::Ok;
    }
    QStringList m_aShown;
    bool m_bOkOnly = false;
    bool m_bNoDefault = false;
};

// Adds to the base fixture a recording presenter and the folders one, two and three. The helpers
// that look at menus, buttons or the folder box use m_pBrowser, so Browser() has to be called
// before them.
class ImageBrowserBookmarks : public kalvex::test::ImageBrowserFixture
{
protected:
    void SetUp() override
    {
        ImageBrowserFixture::SetUp();
        // The presenter in use before is kept, so that TearDown can put it back for the tests that
        // follow.
        m_pPrevious = kalvex::detail::InstallMessageBoxPresenter(&m_cPresenter);
        for (const char *pName : {"one", "two", "three"})
            QDir(m_cDir.path()).mkdir(QLatin1String(pName));
    }
    void TearDown() override
    {
        // The base class destroys the browser here, while the recording presenter is still
        // installed; a box shown during that would still be answered.
        ImageBrowserFixture::TearDown();
        kalvex::detail::InstallMessageBoxPresenter(m_pPrevious);
    }
    // Builds the path without looking at the disk, so it also serves for folders that do not
    // exist, such as "missing" and "gone".
    QString Sub(const char *pName) const { return Folder() + QLatin1Char('/') + QLatin1String(pName); }
    /// The texts of the bookmarks, in menu order; a greyed one in brackets.
    QStringList Bookmarks() const
    {
        QStringList aTexts;
        for (QAction *pAction : m_pBrowser->bookmarksMenu()->actions())
            if (!pAction->isSeparator() && pAction != m_pBrowser->addBookmarkAction() &&
                pAction != m_pBrowser->removeBookmarkAction())
                aTexts << (pAction->isEnabled() ? pAction->text() : QStringLiteral("[%1]").arg(pAction->text()));
        return aTexts;
    }
    // Finds a bookmark by its exact text, which is the folder's full path. The result is null when
    // there is none, and callers that use it at once must have added the bookmark first.
    QAction *Bookmark(const QString &sText) const
    {
        for (QAction *pAction : m_pBrowser->bookmarkGroup()->actions())
            if (pAction->text() == sText)
                return pAction;
        return nullptr;
    }
    /// Puts the text into the folder box as its current entry without showing it.
    void SetFolderText(const QString &sText)
    {
        // Entries from earlier calls stay in the box and move down by one; the newest is at index
        // 0.
        m_pBrowser->folderBox()->insertItem(0, sText);
        // Naming QComboBox calls the base version directly, so an override in the box's own class
        // does not run and show the folder.
        m_pBrowser->folderBox()->QComboBox::setCurrentIndex(0);
    }
    // The base fixture sets this temporary folder as the settings path, so the browser and the
    // test mean the same file.
    QString BookmarkFile() const { return m_cSettings.filePath(QStringLiteral("ImageBrowser.txt")); }
    void WriteBookmarkFile(const QByteArray &aText) const
    {
        // An existing file is cut to nothing on opening. The file is closed when cFile goes out of
        // scope, so its text is on disk before a browser reads it.
        QFile cFile(BookmarkFile());
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(aText);
    }
    QByteArray ReadBookmarkFile() const
    {
        QFile cFile(BookmarkFile());
        // The marker tells a file that could not be opened from one that is empty.
        return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray("(none)");
    }
    QToolButton *Button(const char *pName) const { return m_pBrowser->findChild<QToolButton *>(QLatin1String(pName)); }

    RecordingPresenter m_cPresenter;
    kalvex::detail::MessageBoxPresenter *m_pPrevious = nullptr;
};

TEST_F(ImageBrowserBookmarks, MenuAndGroupHoldTheActionsInOrder)
{
    ImageBrowser &cBrowser = Browser();
    Type(Sub("one"));
    cBrowser.slotAddBookmark(true);
    Type(Sub("two"));
    cBrowser.slotAddBookmark(true);
    const QList<QAction *> aMenu = cBrowser.bookmarksMenu()->actions();
    ASSERT_EQ(aMenu.size(), 5);
    EXPECT_EQ(aMenu[0], cBrowser.addBookmarkAction());
    EXPECT_EQ(aMenu[1], cBrowser.removeBookmarkAction());
    EXPECT_TRUE(aMenu[2]->isSeparator());
    EXPECT_EQ(Bookmarks(), QStringList({Sub("one"), Sub("two")}));
    const QList<QAction *> aGroup = cBrowser.bookmarkGroup()->actions();
    // The group holds the same actions without the separator, so the bookmarks are at 3 and 4 in
    // the menu but at 2 and 3 in the group.
    EXPECT_EQ(aGroup, (QList<QAction *>{aMenu[0], aMenu[1], aMenu[3], aMenu[4]}));
    EXPECT_TRUE(cBrowser.bookmarkGroup()->isExclusive());
    EXPECT_EQ(aMenu[0]->toolTip(), QLatin1String("Add Bookmark"));
    EXPECT_EQ(aMenu[1]->toolTip(), QLatin1String("Remove Bookmark"));
    EXPECT_EQ(aMenu[3]->toolTip(), Sub("one"));
    EXPECT_EQ(cBrowser.findChild<QPushButton *>(QStringLiteral("BookmarksButton"))->menu(), cBrowser.bookmarksMenu());
}

TEST_F(ImageBrowserBookmarks, AddingAndRemovingBookmarks)
{
    ImageBrowser &cBrowser = Browser();
    QAction *pRemove = cBrowser.removeBookmarkAction();
    EXPECT_TRUE(cBrowser.addBookmarkAction()->isEnabled());
    EXPECT_TRUE(pRemove->isEnabled());

    cBrowser.slotAddBookmark(true); // an empty folder box
    EXPECT_TRUE(Bookmarks().isEmpty());
    SetFolderText(Sub("missing"));
    cBrowser.slotAddBookmark(true);
    // One warning in the list shows two things: the missing folder raised it, and the empty box
    // before it raised none.
    EXPECT_EQ(m_cPresenter.m_aShown, QStringList({"Warning / Invalid path"}));
    EXPECT_TRUE(m_cPresenter.m_bOkOnly && m_cPresenter.m_bNoDefault);
    EXPECT_TRUE(Bookmarks().isEmpty());

    SetFolderText(Sub("one"));
    // There is nothing to delete yet, but the call with the flag still brings the remove action up
    // to date.
    cBrowser.slotDeleteBookmark(true);
    EXPECT_FALSE(pRemove->isEnabled()) << "no bookmark left";
    // This call does add the bookmark. The next one, with the flag, enables the remove action and
    // adds no second entry for the folder.
    cBrowser.slotAddBookmark();
    EXPECT_FALSE(pRemove->isEnabled()) << "the form without a flag leaves it";
    cBrowser.slotAddBookmark(true);
    EXPECT_TRUE(pRemove->isEnabled());
    EXPECT_EQ(Bookmarks(), QStringList({Sub("one")})) << "the same folder once";
    SetFolderText(Sub("two"));
    cBrowser.slotAddBookmark(true);
    cBrowser.slotDeleteBookmark(true); // the shown folder's bookmark
    EXPECT_EQ(Bookmarks(), QStringList({Sub("one")}));
    EXPECT_TRUE(pRemove->isEnabled());
    SetFolderText(Sub("three"));
    cBrowser.slotDeleteBookmark(true); // not bookmarked: nothing goes
    EXPECT_EQ(Bookmarks(), QStringList({Sub("one")}));

    // The slot is called directly to test the rule by itself: empty text greys the add action, and
    // a single character is enough to enable it.
    cBrowser.slotBookmarksTextChanged(QString());
    EXPECT_FALSE(cBrowser.addBookmarkAction()->isEnabled());
    cBrowser.slotBookmarksTextChanged(QStringLiteral("x"));
    EXPECT_TRUE(cBrowser.addBookmarkAction()->isEnabled());
}

TEST_F(ImageBrowserBookmarks, ChoosingABookmarkShowsItsFolder)
{
    ImageBrowser &cBrowser = Browser();
    Type(Sub("one"));
    cBrowser.slotAddBookmark(true);
    Image(QStringLiteral("two/a.png"));
    Type(Sub("two"));
    cBrowser.slotAddBookmark(true);
    // The browser keeps the thumbnail in a folder inside the shown one, written on its own
    // thread: the folder can go only once that is done.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The item is looked up again at each poll, since it may not be in the list yet when
            // the wait begins.
            const GUI::ThumbnailItem *p = Item(QStringLiteral("a.png"));
            return p && !p->pixmap().isNull();
        },
        10000));
    // The bookmark for two now points to a folder that is gone, which is what the first trigger
    // below needs.
    ASSERT_TRUE(QDir(Sub("two")).removeRecursively());
    Type(Sub("three"));
    // Taken after moving to three, so that the counts below cover the bookmarks alone.
    const size_t iVisits = cBrowser.history().size();

    Bookmark(Sub("two"))->trigger();
    EXPECT_EQ(m_cPresenter.m_aShown, QStringList({"Warning / Invalid path"}));
    EXPECT_EQ(cBrowser.folderBox()->currentText(), Sub("three"));

    Bookmark(Sub("one"))->trigger();
    EXPECT_EQ(cBrowser.folderBox()->currentIndex(), 0);
    EXPECT_EQ(cBrowser.folderBox()->currentText(), Sub("one"));
    // One more than before both triggers: the failed choice of two left no entry in the history.
    // With three folders typed, the count goes from 3 to 4 here and to 5 after the repeat.
    EXPECT_EQ(cBrowser.history().size(), iVisits + 1);
    Bookmark(Sub("one"))->trigger(); // the shown folder: shown again
    EXPECT_EQ(cBrowser.history().size(), iVisits + 2);
    EXPECT_EQ(cBrowser.history().back(), Sub("one"));
}

TEST_F(ImageBrowserBookmarks, TheFileKeepsTheLastFolderAndTheBookmarks)
{
    // Letters outside ASCII show that the path survives the way to the file and back as UTF-8.
    const QString sUnicode = Folder() + QStringLiteral("/Bilder ü 素材");
    ASSERT_TRUE(QDir().mkpath(sUnicode));
    {
        // The reference is kept inside this block because the reset at its end destroys the
        // browser it refers to.
        ImageBrowser &cBrowser = Browser();
        Type(sUnicode);
        cBrowser.slotAddBookmark(true);
        Type(Sub("one"));
        cBrowser.slotAddBookmark(true);
        Type(Sub("two"));
        m_pBrowser.reset();
    }
    // The first line is the folder shown last, here two, which was not bookmarked. The bookmarks
    // follow in the order they were added, one per line.
    EXPECT_EQ(QString::fromUtf8(ReadBookmarkFile()), Sub("two") + "\n" + sUnicode + "\n" + Sub("one") + "\n");
    ImageBrowser &cNext = Browser();
    EXPECT_EQ(cNext.folderBox()->currentText(), Sub("two"));
    EXPECT_EQ(cNext.history(), std::vector<QString>{Sub("two")}) << "the start folder is shown";
    EXPECT_EQ(Bookmarks(), QStringList({sUnicode, Sub("one")}));
}

TEST_F(ImageBrowserBookmarks, ReadingHandWrittenFiles)
{
    const QByteArray aOne = Sub("one").toUtf8(), aTwo = Sub("two").toUtf8(), aGone = Sub("gone").toUtf8();
    // Each case gives a file, what the browser should make of it and what the file should hold
    // after the browser is gone. Take "x\n" and then one: the single character is not accepted as
    // a start folder, one becomes a bookmark, and the file comes back with an empty first line.
    // That line stays in place even when empty, because otherwise the first bookmark would be read
    // as the start folder.
    struct Case
    {
        const char *pWhat;
        QByteArray aFile;
        QString sStart;
        // Written the way Bookmarks() reports them, so a folder that no longer exists stands in
        // brackets.
        QStringList aBookmarks;
        QByteArray aWrittenBack; // empty: the same as the file read
    } aCases[] = {
        {"plain", aTwo + "\n" + aOne + "\n", Sub("two"), {Sub("one")}, {}},
        {"empty first line", "\n" + aOne + "\n" + aTwo + "\n", QString(), {Sub("one"), Sub("two")}, {}},
        {"one-character first line", "x\n" + aOne + "\n", QString(), {Sub("one")}, "\n" + aOne + "\n"},
        {"blank line between", aTwo + "\n" + aOne + "\n\n" + aTwo + "\n", Sub("two"), {Sub("one"), Sub("two")},
         aTwo + "\n" + aOne + "\n" + aTwo + "\n"},
        {"missing folder kept", aTwo + "\n" + aGone + "\n" + aOne + "\n", Sub("two"),
         {QStringLiteral("[%1]").arg(Sub("gone")), Sub("one")}, {}},
        {"no end of line", aTwo + "\n" + aOne, Sub("two"), {Sub("one")}, aTwo + "\n" + aOne + "\n"},
    };
    for (const Case &c : aCases)
    {
        // The file has to be in place before the browser is made, which reads it at its start.
        WriteBookmarkFile(c.aFile);
        ImageBrowser &cBrowser = Browser();
        EXPECT_EQ(cBrowser.folderBox()->currentText(), c.sStart) << c.pWhat;
        EXPECT_EQ(Bookmarks(), c.aBookmarks) << c.pWhat;
        // The browser goes before the file is compared, and before the next case puts a new file
        // in its place.
        m_pBrowser.reset();
        EXPECT_EQ(ReadBookmarkFile(), c.aWrittenBack.isEmpty() ? c.aFile : c.aWrittenBack) << c.pWhat;
    }

    // A file that cannot be read: no bookmarks, no folder.
    QFile::remove(BookmarkFile());
    // A folder with the file's name cannot be opened as a file, whatever rights the user running
    // the test has. The real file has to be removed first for this to work.
    ASSERT_TRUE(QDir().mkpath(BookmarkFile()));
    ImageBrowser &cBrowser = Browser();
    EXPECT_TRUE(Bookmarks().isEmpty());
    EXPECT_EQ(cBrowser.folderBox()->count(), 0);

    // A FIFO in the file's place is not opened: the start would wait for a writer.
    m_pBrowser.reset();
    // rmdir removes empty folders only, so this also shows that the last browser left nothing
    // inside.
    ASSERT_TRUE(QDir().rmdir(BookmarkFile()));
    // mkfifo fails when the name is already taken, so the folder above must be gone by now.
    ASSERT_EQ(::mkfifo(QFile::encodeName(BookmarkFile()).constData(), 0600), 0);
    Browser();
    EXPECT_TRUE(Bookmarks().isEmpty());
}

TEST_F(ImageBrowserBookmarks, NoSettingsFolderWritesNoFile)
{
    // This file lies in the folder that was the settings path until now. It must be neither read,
    // which the empty folder box shows, nor changed, which the last line checks.
    WriteBookmarkFile(Sub("two").toUtf8() + "\n");
    m_pPreferences.reset(); // a run without preferences has no settings folder
    ImageBrowser &cBrowser = Browser();
    EXPECT_EQ(cBrowser.folderBox()->count(), 0);
    Type(Sub("one"));
    m_pBrowser.reset();
    // An empty settings path joined with the file name would point to the root folder, so the test
    // looks there too.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/ImageBrowser.txt")));
    EXPECT_EQ(ReadBookmarkFile(), Sub("two").toUtf8() + "\n");
}

TEST_F(ImageBrowserBookmarks, HistoryStepsBackAndForward)
{
    ImageBrowser &cBrowser = Browser();
    QToolButton *pBack = Button("PrevBookmark");
    QToolButton *pForward = Button("NextBookmark");
    // Puts the folder's name, the two buttons and the index into one string: "two BF 1" means that
    // two is shown, both buttons are enabled and the history stands at index 1.
    auto state = [&] {
        return QStringLiteral("%1 %2%3 %4")
            .arg(QFileInfo(cBrowser.folderBox()->currentText()).fileName())
            .arg(pBack->isEnabled() ? "B" : "-")
            .arg(pForward->isEnabled() ? "F" : "-")
            .arg(cBrowser.historyIndex());
    };
    // The steps build on each other, so their order matters. After one, two, three the index is 2,
    // and the moves back, back, forward, back lead to 0. Showing two from there drops the entries
    // after one and adds a new one at index 1. Rereading the folder adds two once more at index 2,
    // and the last step back gives index 1 with the forward button enabled.
    struct Step
    {
        const char *pAction; // a folder to show, or "back", "forward", "reread"
        const char *pState;
    } aSteps[] = {
        {"one", "one -- 0"},   {"two", "two B- 1"},     {"three", "three B- 2"}, {"back", "two BF 1"},
        {"back", "one -F 0"},  {"forward", "two BF 1"}, {"back", "one -F 0"},    {"two", "two B- 1"},
        {"reread", "two B- 2"}, {"back", "two BF 1"},
    };
    for (const Step &s : aSteps)
    {
        const QString sAction = QLatin1String(s.pAction);
        if (sAction == QLatin1String("back"))
            pBack->click();
        else if (sAction == QLatin1String("forward"))
            pForward->click();
        else if (sAction == QLatin1String("reread"))
            Button("RereadFolder")->click();
        else
            Type(Sub(s.pAction));
        EXPECT_EQ(state(), QLatin1String(s.pState)) << s.pAction;
    }
    // Going back twice and then to a new folder dropped the forward entries.
    EXPECT_EQ(cBrowser.history(), (std::vector<QString>{Sub("one"), Sub("two"), Sub("two")}));

    // A history entry without a folder box entry moves the index and leaves the folder.
    cBrowser.folderBox()->removeItem(cBrowser.folderBox()->findText(Sub("one")));
    // The index goes from 1 to 0, which greys the back button, while the box still shows two.
    pBack->click();
    EXPECT_EQ(state(), QLatin1String("two -F 0"));
}

} // namespace
