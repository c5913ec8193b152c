#pragma once
// The image browser: the sub-folders and image files of one folder as thumbnails on the left,
// the selected image large on the right, and a tool panel to move between folders and to use
// the image as stamp, stencil or image plane.

#include <QtCore/QMap>
#include <QtCore/QPoint>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <vector>

class QAction;
class QActionGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace GUI {

class ComboBoxModify;
class ImageArea;
class ImageWidget;
class ImgDirThread;
class ThumbnailItem;
class ThumbnailList;
struct ImgInfo;

/// The folder box's current text is the shown folder, always one clean absolute path with "/"
/// separators; an image file's full path is that folder and its file name. A worker thread
/// makes the thumbnails and watches the shown folder; its records arrive on the GUI thread.
/// Thread-safety: GUI thread only.
class ImageBrowser : public QWidget
{
    Q_OBJECT

public:
    enum Mode : int
    {
        ClickMode = 0,  ///< Set Stamp and Set Stencil apply the selected image when clicked
        ToggleMode = 1, ///< the checked one of them applies every image shown afterwards
    };

    ImageBrowser(bool bSaveThumbnails, QWidget *pParent, int iMode, const QColor &cItemColor);
    ~ImageBrowser() override;

    /// The folder text as the browser keeps it: line feeds removed, absolute, cleaned.
    static QString CleanFolder(const QString &sText);
    /// The size text of a file of the given byte count ("  0.49K", "  5.00M" or the count).
    static QString SizeText(double dBytes);
    /// The words of an image's pixel format.
    static QString FormatText(int iFormat);

    ComboBoxModify *folderBox() const { return m_pBookmarks; }
    ComboBoxModify *zoomBox() const { return m_pZoom; }
    ThumbnailList *thumbnailList() const { return m_pThumbnails; }
    ImageArea *imageArea() const { return m_pImageArea; }
    ImageWidget *imageWidget() const { return m_pImageWidget; }
    ImgDirThread *scanThread() const { return m_pThread; }
    QMenu *bookmarksMenu() const { return m_pBookmarksMenu; }
    QActionGroup *bookmarkGroup() const { return m_pBookmarkGroup; }
    QAction *addBookmarkAction() const { return m_pAddBookmark; }
    QAction *removeBookmarkAction() const { return m_pRemoveBookmark; }
    const std::vector<QString> &history() const { return m_aHistory; }
    int32_t historyIndex() const { return m_iHistoryIndex; }
    bool isDragMode() const { return m_bDragMode; }
    double dragScale() const { return m_dDragScale; }
    bool isToolPanelOnTop() const { return m_bToolPanelOnTop; }
    /// The item of each image file of the shown folder by full path.
    const QMap<QString, ThumbnailItem *> &pathMap() const { return m_aPathMap; }
    /// The bookmark file of the settings folder; empty without a settings folder.
    static QString BookmarkFilePath(const QString &sObjectName);

signals:
    void progress(int currentProgress, int maximumProgress);
    void exposure(double e);
    void showPlans(bool r, bool g, bool b);

public slots:
    void slotGetNewBookmark();
    void slotHideThumbnailList();
    void slotUpDownInfoLine();
    void slotBookmarksIndexChanged(int index);
    void slotBookmarksTextChanged(const QString &text);
    void slotThumbnailSelect();
    void slotGetThumbnail(GUI::ImgInfo *ii);
    void slotSetStamp(bool checked = false);
    void slotSetStencil(bool checked = false);
    void slotSetPlane(bool checked = false);
    void slotSetTexture(bool checked = false);
    void slotSetFlatColor(bool checked);
    void slotBookmarkSelect(bool checked = false);
    void slotFolderSelect();
    void slotFolderUp();
    void slotAddBookmark();
    void slotHistoryBack();
    void slotHistoryForward();
    void slotAddBookmark(bool checked);
    void slotDeleteBookmark(bool checked = false);
    void slotScaleToFit(bool checked);
    void slotRotateRight(bool checked = false);
    void slotRotateLeft(bool checked = false);
    void slotScaleSelect(int index);
    /// The panel has no rotation box, so there is nothing to read.
    void slotRotateSelect(int index);
    void slotShowAdditionalBar();
    void slotToolButtonSetStampToggled(bool checked);
    void slotToolButtonSetStencilToggled(bool checked);
    void slotPixelInfo(int x, int y, float r, float g, float b, float a);
    void slotPixelInfo(int x, int y, int r, int g, int b, int a);
    void slotExposure(double e);
    void slotImageViewScaled(double s);
    void slotShowPlans(bool r, bool g, bool b);
    void slotRefresh();
    void slotRereadFolder();
    void slotRereadFolder(const QString &);
    void slotAddFolder(const QString &name);
    void slotItemDeleted(const QString &path);

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;
    void customEvent(QEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void keyReleaseEvent(QKeyEvent *pEvent) override;

private:
    void buildPanel();
    QToolButton *toolButton(const char *pName, const QString &sIcon, const QString &sToolTip);
    QFrame *verticalLine(const char *pName);
    void buildZoomBox();
    void buildBookmarkActions();
    void applyMode(int iMode);

    /// Selects the folder box entry of exactly this text, or inserts it at index 0.
    void goToFolder(const QString &sPath);
    void showFolder(const QString &sText);
    /// The full path of an entry of the shown folder.
    QString fullPath(const QString &sName) const;
    ThumbnailItem *addFileItem(const QString &sPath);
    void selectItem(ThumbnailItem *pItem);
    void moveSelectionOff(ThumbnailItem *pItem);
    void showImage(const QString &sName);
    void zoomReadOut(double dScale);
    /// The full path of the current item; empty without one.
    QString currentItemPath() const;
    /// Runs a view operation under the busy cursor and repaints.
    template <typename F> void viewKey(F fOperation);
    void dragZoom(const QPoint &cCursor, bool bGrow);
    void imageDifference();

    void addBookmark(const QString &sPath);
    void removeBookmark(const QString &sPath);
    void loadBookmarks();
    void saveBookmarks();
    void addHistory(const QString &sPath);
    void showInvalidPath();
    void stopThread();

    QSplitter *m_pSplitter = nullptr;
    bool m_bSaveThumbnails;
    std::vector<QString> m_aHistory;
    int32_t m_iHistoryIndex = -1;
    bool m_bHistoryStep = false;
    bool m_bDragMode = false;
    double m_dDragScale = 1.0;
    QPoint m_cLastDragPosition{0, 0};
    int32_t m_iArrived = 0;
    int32_t m_iExpected = 100;
    int32_t m_iThumbWidth = 100;
    int32_t m_iThumbHeight = 100;
    bool m_bToolPanelOnTop = true;
    QColor m_cItemColor;

    QFrame *m_pToolPanel = nullptr;
    QVBoxLayout *m_pVboxLayout1 = nullptr;
    QHBoxLayout *m_pHboxLayoutGray = nullptr;
    QVBoxLayout *m_pMainLayout = nullptr;
    QFrame *m_pInfoFrame = nullptr;
    QLabel *m_pFileName = nullptr;
    QLabel *m_pParam = nullptr;
    QLabel *m_pPixelInfo = nullptr;
    QLabel *m_pExposureInfo = nullptr;
    QToolButton *m_pHideShow = nullptr;
    ComboBoxModify *m_pBookmarks = nullptr;
    QToolButton *m_pOpenDirectory = nullptr;
    QToolButton *m_pParentDirectory = nullptr;
    QToolButton *m_pPrevBookmark = nullptr;
    QToolButton *m_pNextBookmark = nullptr;
    QToolButton *m_pRereadFolder = nullptr;
    QPushButton *m_pBookmarksButton = nullptr;
    QToolButton *m_pSetStamp = nullptr;
    QToolButton *m_pSetStencil = nullptr;
    QToolButton *m_pSetPlane = nullptr;
    QToolButton *m_pSetFlatColor = nullptr;
    QToolButton *m_pRefreshImage = nullptr;
    QToolButton *m_pScaleToFit = nullptr;
    ComboBoxModify *m_pZoom = nullptr;
    QToolButton *m_pRotateLeft = nullptr;
    QToolButton *m_pRotateRight = nullptr;
    ImageArea *m_pImageArea = nullptr;
    ImageWidget *m_pImageWidget = nullptr;
    ThumbnailList *m_pThumbnails = nullptr;
    QMenu *m_pBookmarksMenu = nullptr;
    QActionGroup *m_pBookmarkGroup = nullptr;
    QAction *m_pAddBookmark = nullptr;
    QAction *m_pRemoveBookmark = nullptr;

    QMap<QString, ThumbnailItem *> m_aPathMap;
    ImgDirThread *m_pThread = nullptr;
    QString m_sLastDialogFolder;
    int32_t m_iMode;
};

} // namespace GUI
