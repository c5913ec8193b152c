// The image browser's bookmarks of folders, the bookmark file that keeps them and the folder
// shown last from one run to the next, and the back and forward history of folders.
#include "gui/widgets/ImageBrowser.h"

#include "app/Interactivity.h"
#include "foundation/RegularFile.h"
#include "gui/widgets/ComboBoxModify.h"
#include "gui/widgets/ImageArea.h"

#include "Kernel.h"
#include "Preferences.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtGui/QActionGroup>
#include <QtGui/QIcon>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace GUI {

namespace {

/// The settings folder the bookmark file was read from; the file is written back there.
QString &BookmarkSettingsFolder()
{
    // One value for all browsers of the process. loadBookmarks assigns it through this reference;
    // until then it is empty and BookmarkFilePath gives no path.
    static QString s_sFolder;
    return s_sFolder;
}

// Drops the end of line that readLine keeps, so "/a/b\n" becomes "/a/b". Spaces stay, as they may
// belong to a folder's name.
QString LocalLine(const QByteArray &aLine)
{
    QString sLine = QString::fromLocal8Bit(aLine);
    sLine.remove(QLatin1Char('\n'));
    sLine.remove(QLatin1Char('\r'));
    return sLine;
}

} // namespace

QString ImageBrowser::BookmarkFilePath(const QString &sObjectName)
{
    if (BookmarkSettingsFolder().isEmpty())
        return QString();
    // The two-argument arg replaces both places in one pass, so a "%2" inside the folder's own
    // name is not replaced.
    return QStringLiteral("%1/%2.txt").arg(BookmarkSettingsFolder(), sObjectName);
}

// The two commands share the group with the bookmarks, so code that walks the group for bookmarks
// has to leave them out. A bookmark is an action whose text is its path.
void ImageBrowser::buildBookmarkActions()
{
    m_pBookmarksMenu = new QMenu();
    m_pBookmarkGroup = new QActionGroup(this);
    m_pBookmarkGroup->setExclusive(true);
    m_pAddBookmark = new QAction(tr("Add Bookmark"), this);
    m_pAddBookmark->setToolTip(m_pAddBookmark->text());
    m_pAddBookmark->setIcon(QIcon(QStringLiteral("Icons/newdirectory.png")));
    connect(m_pAddBookmark, &QAction::triggered, this, qOverload<bool>(&ImageBrowser::slotAddBookmark));
    m_pBookmarksMenu->addAction(m_pAddBookmark);
    m_pBookmarkGroup->addAction(m_pAddBookmark);
    m_pRemoveBookmark = new QAction(tr("Remove Bookmark"), this);
    m_pRemoveBookmark->setToolTip(m_pRemoveBookmark->text());
    m_pRemoveBookmark->setIcon(QIcon(QStringLiteral("Icons/deldirectory.png")));
    connect(m_pRemoveBookmark, &QAction::triggered, this, &ImageBrowser::slotDeleteBookmark);
    m_pBookmarksMenu->addAction(m_pRemoveBookmark);
    m_pBookmarkGroup->addAction(m_pRemoveBookmark);
    m_pBookmarksMenu->addSeparator();
    m_pBookmarksButton->setMenu(m_pBookmarksMenu);
}

void ImageBrowser::showInvalidPath()
{
    if (!kalvex::detail::CanPresentMessageBox())
    {
        kalvex::Kernel()->Log(tr("Invalid path", "Message") + QLatin1Char('\n'));
        return;
    }
    QMessageBox cBox(QMessageBox::Warning, tr("Warning", "Window Caption"), tr("Invalid path", "Message"),
                     QMessageBox::Ok, this);
    cBox.setDefaultButton(QMessageBox::NoButton);
    kalvex::detail::PresentMessageBox(cBox);
}

// Takes the path as it is given, without CleanFolder. An empty path or an existing folder already
// in the group is ignored, and a folder that does not exist is reported.
void ImageBrowser::addBookmark(const QString &sPath)
{
    if (sPath.isEmpty())
        return;
    if (!QDir(sPath).exists())
    {
        showInvalidPath();
        return;
    }
    for (QAction *pAction : m_pBookmarkGroup->actions())
        if (pAction->text().localeAwareCompare(sPath) == 0)
            return;
    auto *pBookmark = new QAction(QIcon(QStringLiteral("Icons/star.png")), sPath, this);
    pBookmark->setToolTip(sPath);
    connect(pBookmark, &QAction::triggered, this, &ImageBrowser::slotBookmarkSelect);
    m_pBookmarksMenu->addAction(pBookmark);
    m_pBookmarkGroup->addAction(pBookmark);
    if (m_pBookmarksButton->menu() == nullptr)
        m_pBookmarksButton->setMenu(m_pBookmarksMenu);
}

void ImageBrowser::removeBookmark(const QString &sPath)
{
    if (sPath.isEmpty())
        return;
    // actions() returns a copy of the list and the loop ends after the deletion, so changing the
    // group does not disturb the walk.
    for (QAction *pAction : m_pBookmarkGroup->actions())
        if (pAction != m_pAddBookmark && pAction != m_pRemoveBookmark && pAction->text().localeAwareCompare(sPath) == 0)
        {
            m_pBookmarksMenu->removeAction(pAction);
            m_pBookmarkGroup->removeAction(pAction);
            delete pAction;
            return;
        }
}

void ImageBrowser::slotAddBookmark(bool)
{
    if (m_pBookmarks->count() == 0)
        return;
    addBookmark(m_pBookmarks->currentText());
    m_pRemoveBookmark->setEnabled(true);
}

void ImageBrowser::slotAddBookmark()
{
    if (m_pBookmarks->count() != 0)
        addBookmark(m_pBookmarks->currentText());
}

void ImageBrowser::slotDeleteBookmark(bool)
{
    if (m_pBookmarks->count() != 0)
        removeBookmark(m_pBookmarks->currentText());
    // Two actions are the commands themselves, so fewer than three means no bookmark is left to
    // remove.
    if (m_pBookmarkGroup->actions().size() < 3)
        m_pRemoveBookmark->setEnabled(false);
}

void ImageBrowser::slotBookmarksTextChanged(const QString &text)
{
    m_pAddBookmark->setEnabled(!text.isEmpty());
}

// The path comes from the action that sent the signal, so a call without such a sender does no
// more than move the focus.
void ImageBrowser::slotBookmarkSelect(bool)
{
    if (auto *pAction = qobject_cast<QAction *>(sender()))
    {
        const QString sPath = pAction->text();
        if (!QDir(sPath).exists())
        {
            showInvalidPath();
            return;
        }
        const QString sFolder = CleanFolder(sPath);
        if (sPath.localeAwareCompare(m_pBookmarks->currentText()) != 0)
        {
            m_pBookmarks->insertItem(0, sFolder);
            m_pBookmarks->setCurrentIndex(0);
        }
        else if (const int iIndex = m_pBookmarks->findText(sFolder, Qt::MatchExactly | Qt::MatchCaseSensitive);
                 iIndex >= 0)
            m_pBookmarks->setCurrentIndex(iIndex);
    }
    m_pImageArea->setFocus(Qt::OtherFocusReason);
}

// The first line of the file is the folder shown last and the lines after it are bookmarks, the
// layout saveBookmarks writes. The settings folder has to be stored before BookmarkFilePath is
// asked, which builds the path from it.
void ImageBrowser::loadBookmarks()
{
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    BookmarkSettingsFolder() = pPreferences != nullptr ? pPreferences->settingspath.Value() : QString();
    const QString sFile = BookmarkFilePath(objectName());
    if (sFile.isEmpty())
        return;
    // A FIFO in the file's place would hold the start up waiting for a writer.
    QFile cFile(sFile);
    if (!kalvex::detail::OpenRegularFile(cFile, QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString sStart = LocalLine(cFile.readLine());
    // Every bookmark is read, also after blank lines and after an empty first line, so that
    // the next save writes them all back.
    while (!cFile.atEnd())
    {
        const QString sLine = LocalLine(cFile.readLine());
        if (sLine.isEmpty())
            continue;
        // Tested here first, because addBookmark would report a missing folder with a message and
        // not add it.
        if (QDir(sLine).exists())
        {
            addBookmark(sLine);
            continue;
        }
        // A folder missing now (an unmounted disk) keeps its bookmark, greyed until it returns.
        auto *pBookmark = new QAction(QIcon(QStringLiteral("Icons/star.png")), sLine, this);
        pBookmark->setToolTip(sLine);
        pBookmark->setEnabled(false);
        connect(pBookmark, &QAction::triggered, this, &ImageBrowser::slotBookmarkSelect);
        m_pBookmarksMenu->addAction(pBookmark);
        m_pBookmarkGroup->addAction(pBookmark);
    }
    // The line is empty when the box was empty at saving. A single character, such as "/", is not
    // taken as a start folder either.
    if (sStart.size() < 2)
        return;
    m_pBookmarks->insertItem(0, CleanFolder(sStart));
    m_pBookmarks->setCurrentIndex(0);
}

// With "/a" in the box and the bookmarks "/b" and "/c" the text is "/a", "/b", "/c", one to a
// line. Greyed bookmarks are written too, so a folder missing for one run does not lose its place.
void ImageBrowser::saveBookmarks()
{
    const QString sFile = BookmarkFilePath(objectName());
    if (sFile.isEmpty() || m_pBookmarkGroup == nullptr)
        return;
    QByteArray aText = QStringLiteral("%1\n").arg(m_pBookmarks->currentText()).toLocal8Bit();
    for (QAction *pAction : m_pBookmarkGroup->actions())
        if (pAction != m_pAddBookmark && pAction != m_pRemoveBookmark && !pAction->isSeparator())
            aText += QStringLiteral("%1\n").arg(pAction->text()).toLocal8Bit();
    // The previous file stays whole when the new one cannot be written.
    QSaveFile cSave(sFile);
    // The tests run left to right, so commit, which puts the new file in place of the old, is not
    // reached after a failed or short write.
    if (!cSave.open(QIODevice::WriteOnly | QIODevice::Text) || cSave.write(aText) != aText.size() || !cSave.commit())
        kalvex::Kernel()->Log(QStringLiteral("Unable to write the bookmark file %1\n").arg(sFile));
}

// A step back or forward moves m_iHistoryIndex itself and sets m_bHistoryStep, so the visit it
// causes is not recorded again. Any other visit cuts off the entries after the current one: with
// A, B, C and index 0, going to D leaves A, D and index 1.
void ImageBrowser::addHistory(const QString &sPath)
{
    if (m_bHistoryStep)
        m_bHistoryStep = false;
    else
    {
        if (m_iHistoryIndex != -1 && m_iHistoryIndex < int32_t(m_aHistory.size()) - 1)
        {
            m_aHistory.resize(size_t(m_iHistoryIndex) + 1);
            m_pNextBookmark->setEnabled(false);
        }
        m_aHistory.push_back(sPath);
        ++m_iHistoryIndex;
    }
    if (m_aHistory.size() > 1)
        m_pPrevBookmark->setEnabled(true);
}

void ImageBrowser::slotHistoryBack()
{
    if (m_aHistory.empty() || m_iHistoryIndex <= 0)
        return;
    --m_iHistoryIndex;
    const int iIndex = m_pBookmarks->findText(m_aHistory[size_t(m_iHistoryIndex)], Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The flag is set just when an entry is found; without a folder change it would stay set and
    // keep the next real visit out of the history.
    if (iIndex >= 0)
    {
        m_bHistoryStep = true;
        m_pBookmarks->setCurrentIndex(iIndex);
    }
    // Has to follow setCurrentIndex: if that leads to addHistory, Back is enabled again for a
    // history of two or more.
    if (m_iHistoryIndex == 0)
        m_pPrevBookmark->setEnabled(false);
    m_pNextBookmark->setEnabled(true);
}

void ImageBrowser::slotHistoryForward()
{
    if (m_aHistory.empty() || m_iHistoryIndex >= int32_t(m_aHistory.size()) - 1)
        return;
    ++m_iHistoryIndex;
    // The last index is the size minus one: with three entries, a step from 1 to 2 leaves nothing
    // ahead.
    if (m_iHistoryIndex == int32_t(m_aHistory.size()) - 1)
        m_pNextBookmark->setEnabled(false);
    const int iIndex = m_pBookmarks->findText(m_aHistory[size_t(m_iHistoryIndex)], Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (iIndex >= 0)
    {
        m_bHistoryStep = true;
        m_pBookmarks->setCurrentIndex(iIndex);
    }
    m_pPrevBookmark->setEnabled(true);
}

} // namespace GUI
