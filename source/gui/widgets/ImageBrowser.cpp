/*
 * Builds the browser's widgets, connects them and takes them down again. The constructor starts
 * the scanning thread, makes the tool panel, the image area and the thumbnail list, and then
 * restores the bookmarks and the last folder. The thread, the image widget and the buttons report
 * through signals to slots of the browser. The destructor saves the bookmarks while the folder box
 * still holds its text, then ends the thread, then deletes the widgets.
 */
#include "gui/widgets/ImageBrowser.h"

#include "gui/widgets/ComboBoxModify.h"
#include "gui/widgets/ImageArea.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ImgDirThread.h"
#include "gui/widgets/ThumbnailList.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QIcon>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

// The order of the steps matters: buildPanel makes the button that buildBookmarkActions hangs its
// menu on, and buildBookmarkActions makes the menu and group that loadBookmarks fills. applyMode
// needs the stamp and stencil buttons, so it cannot come before buildPanel either.
ImageBrowser::ImageBrowser(bool bSaveThumbnails, QWidget *pParent, int iMode, const QColor &cItemColor)
    : QWidget(pParent), m_bSaveThumbnails(bSaveThumbnails), m_cItemColor(cItemColor), m_iMode(iMode)
{
    // BookmarkFilePath takes the file name from the object name, so this must precede
    // loadBookmarks. saveBookmarks asks for the name again in the destructor, and a rename in
    // between would write to another file.
    setObjectName(QStringLiteral("ImageBrowser"));
    m_pSplitter = new QSplitter(Qt::Horizontal, this);

    m_pThread = new ImgDirThread(this);
    connect(m_pThread, qOverload<ImgInfo *>(&ImgDirThread::itemAdded), this, &ImageBrowser::slotGetThumbnail);
    connect(m_pThread, qOverload<QString>(&ImgDirThread::itemAdded), this, &ImageBrowser::slotAddFolder);
    connect(m_pThread, &ImgDirThread::itemChanged, this, &ImageBrowser::slotGetThumbnail);
    connect(m_pThread, &ImgDirThread::itemDeleted, this, &ImageBrowser::slotItemDeleted);
    if (!m_pThread->isRunning())
        m_pThread->start();

    buildPanel();

    m_pImageArea = new ImageArea(nullptr);
    m_pImageArea->setWidgetResizable(true);
    m_pImageWidget = m_pImageArea->imageWidget();
    connect(m_pImageWidget, &ImageWidget::scaled, this, &ImageBrowser::slotImageViewScaled);
    connect(m_pImageWidget, qOverload<int, int, float, float, float, float>(&ImageWidget::pixelInfo), this,
            qOverload<int, int, float, float, float, float>(&ImageBrowser::slotPixelInfo));
    connect(m_pImageWidget, qOverload<int, int, int, int, int, int>(&ImageWidget::pixelInfo), this,
            qOverload<int, int, int, int, int, int>(&ImageBrowser::slotPixelInfo));
    connect(m_pImageWidget, qOverload<double>(&ImageWidget::exposure), this, &ImageBrowser::slotExposure);
    connect(m_pImageWidget, qOverload<double>(&ImageWidget::exposure), this, &ImageBrowser::exposure);
    connect(m_pImageWidget, &ImageWidget::showPlans, this, &ImageBrowser::slotShowPlans);
    m_pImageWidget->installEventFilter(this);

    m_pThumbnails = new ThumbnailList(nullptr);

    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->addWidget(m_pToolPanel);
    m_pMainLayout->addWidget(m_pSplitter);
    m_pSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pSplitter->addWidget(m_pThumbnails);
    m_pSplitter->addWidget(m_pImageArea);

    buildBookmarkActions();
    loadBookmarks();

    m_pImageArea->resize(850, m_pImageArea->height());
    slotShowAdditionalBar();
    applyMode(iMode);
    m_pImageArea->viewport()->setFocus(Qt::OtherFocusReason);
}

// Children go before the panel that owns them: deleting a child takes it out of its parent's list,
// while the reverse order would leave these pointers dangling. saveBookmarks comes first because
// it reads the folder box and the actions.
ImageBrowser::~ImageBrowser()
{
    saveBookmarks();
    stopThread();
    m_pImageWidget->removeEventFilter(this);
    delete m_pHideShow;
    delete m_pFileName;
    delete m_pParam;
    delete m_pSetStamp;
    delete m_pSetStencil;
    delete m_pSetPlane;
    delete m_pBookmarksButton;
    delete m_pBookmarks;
    delete m_pThumbnails;
    delete m_pImageArea;
    delete m_pToolPanel;
    // The menu was made without a parent, and QPushButton::setMenu does not take ownership, so it
    // has to be deleted here.
    delete m_pBookmarksMenu;
}

void ImageBrowser::stopThread()
{
    if (m_pThread == nullptr)
        return;
    if (m_pThread->isRunning())
    {
        m_pThread->stopAndWait();
        m_pThread->wait(10000);
    }
    delete m_pThread;
    m_pThread = nullptr;
}

// The button is appended to m_pHboxLayoutGray, so the order of the calls in buildPanel is the
// order on screen, and that layout must exist before the first call.
QToolButton *ImageBrowser::toolButton(const char *pName, const QString &sIcon, const QString &sToolTip)
{
    auto *pButton = new QToolButton(m_pToolPanel);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setIcon(QIcon(sIcon));
    pButton->setToolTip(sToolTip);
    pButton->setAutoRaise(true);
    m_pHboxLayoutGray->addWidget(pButton);
    return pButton;
}

QFrame *ImageBrowser::verticalLine(const char *pName)
{
    auto *pLine = new QFrame(m_pToolPanel);
    pLine->setObjectName(QLatin1String(pName));
    pLine->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    pLine->setLineWidth(1);
    m_pHboxLayoutGray->addWidget(pLine);
    return pLine;
}

// Stacks the info frame above the row of buttons and boxes. The stamp and stencil buttons stay
// unconnected until applyMode, and the bookmarks button gets its menu in buildBookmarkActions.
void ImageBrowser::buildPanel()
{
    m_pToolPanel = new QFrame(this);
    m_pToolPanel->setFrameShape(QFrame::StyledPanel);
    m_pToolPanel->setFrameShadow(QFrame::Raised);
    m_pVboxLayout1 = new QVBoxLayout(m_pToolPanel);
    m_pVboxLayout1->setObjectName(QStringLiteral("m_pVboxLayout1"));
    m_pVboxLayout1->setSpacing(6);
    m_pVboxLayout1->setContentsMargins(9, 9, 9, 9);

    m_pInfoFrame = new QFrame(m_pToolPanel);
    m_pInfoFrame->setObjectName(QStringLiteral("InfoFrame"));
    m_pInfoFrame->setFrameShadow(QFrame::Sunken);
    m_pInfoFrame->setFrameShape(QFrame::Panel);
    m_pInfoFrame->setLineWidth(1);
    m_pInfoFrame->setFixedHeight(20);
    auto *pInfoLayout = new QHBoxLayout(m_pInfoFrame);
    pInfoLayout->setObjectName(QStringLiteral("hboxLayoutAddon"));
    pInfoLayout->setSpacing(0);
    pInfoLayout->setContentsMargins(0, 0, 0, 0);
    auto label = [&](const char *pName) {
        auto *pLabel = new QLabel(m_pInfoFrame);
        pLabel->setObjectName(QLatin1String(pName));
        pLabel->setFrameShape(QFrame::Box);
        pLabel->setAutoFillBackground(true);
        pInfoLayout->addWidget(pLabel);
        return pLabel;
    };
    // The name takes 250 pixels and the exposure 72, without spacing or margins, so the two
    // read-outs between them share the rest: 900 pixels inside the frame leave them 578.
    m_pFileName = label("FileName");
    m_pFileName->setAlignment(Qt::AlignCenter);
    m_pFileName->setFixedWidth(250);
    QFont cBold = m_pFileName->font();
    cBold.setWeight(QFont::Bold);
    m_pFileName->setFont(cBold);
    m_pParam = label("Param");
    m_pParam->setAlignment(Qt::AlignCenter);
    m_pPixelInfo = label("PixelInfo");
    // Long read-outs are cut at the line's end rather than widening the browser.
    for (QLabel *pReadOut : {m_pParam, m_pPixelInfo})
        pReadOut->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pExposureInfo = label("ExposureInfo");
    m_pExposureInfo->setFixedWidth(72);
    m_pExposureInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pVboxLayout1->addWidget(m_pInfoFrame);
    m_pInfoFrame->setVisible(false); // the constructor's slotShowAdditionalBar shows it

    m_pHboxLayoutGray = new QHBoxLayout();
    m_pHboxLayoutGray->setObjectName(QStringLiteral("m_pHboxLayoutGray"));
    m_pHboxLayoutGray->setSpacing(6);
    m_pHboxLayoutGray->setContentsMargins(0, 0, 0, 0);
    m_pVboxLayout1->addLayout(m_pHboxLayoutGray);

    m_pHideShow = toolButton("HideShow", QStringLiteral("Icons/left.png"), tr("Hide List of Thumbnails"));
    connect(m_pHideShow, &QToolButton::clicked, this, &ImageBrowser::slotHideThumbnailList);

    m_pBookmarks = new ComboBoxModify(m_pToolPanel);
    m_pBookmarks->setObjectName(QStringLiteral("Bookmarks"));
    m_pBookmarks->setToolTip(tr("Bookmarks"));
    m_pBookmarks->setEditable(true);
    m_pBookmarks->setMinimumWidth(250);
    // An editable box completes typed folders from its entries by itself.
    m_pHboxLayoutGray->addWidget(m_pBookmarks);
    connect(m_pBookmarks, &QComboBox::activated, this, &ImageBrowser::slotBookmarksIndexChanged);
    // editTextChanged also fires when code changes the text, and slotBookmarksTextChanged uses
    // m_pAddBookmark, which does not exist until buildBookmarkActions has run. Nothing may put
    // text into the box before that.
    connect(m_pBookmarks, &QComboBox::editTextChanged, this, &ImageBrowser::slotBookmarksTextChanged);

    m_pOpenDirectory = toolButton("OpenDirectory", QStringLiteral("Icons/diropen.png"), tr("Open Directory"));
    connect(m_pOpenDirectory, &QToolButton::clicked, this, &ImageBrowser::slotGetNewBookmark);
    m_pParentDirectory = toolButton("ParentDirectory", QStringLiteral("Icons/parentdir.png"), tr("Parent Directory"));
    connect(m_pParentDirectory, &QToolButton::clicked, this, &ImageBrowser::slotFolderUp);
    m_pPrevBookmark = toolButton("PrevBookmark", QStringLiteral("Icons/historyBack.png"), tr("Back"));
    m_pPrevBookmark->setEnabled(false);
    connect(m_pPrevBookmark, &QToolButton::clicked, this, &ImageBrowser::slotHistoryBack);
    m_pNextBookmark = toolButton("NextBookmark", QStringLiteral("Icons/historyForward.png"), tr("Forward"));
    m_pNextBookmark->setEnabled(false);
    connect(m_pNextBookmark, &QToolButton::clicked, this, &ImageBrowser::slotHistoryForward);
    m_pRereadFolder = toolButton("RereadFolder", QStringLiteral("Icons/reloadThumbnails.png"), tr("Refresh thumbnails"));
    connect(m_pRereadFolder, &QToolButton::clicked, this, qOverload<>(&ImageBrowser::slotRereadFolder));
    verticalLine("vline_0");

    m_pBookmarksButton = new QPushButton(tr("Bookmarks"), m_pToolPanel);
    m_pBookmarksButton->setObjectName(QStringLiteral("BookmarksButton"));
    m_pBookmarksButton->setToolTip(tr("Bookmarks"));
    m_pBookmarksButton->setFixedWidth(96);
    m_pBookmarksButton->setFlat(true);
    m_pHboxLayoutGray->addWidget(m_pBookmarksButton);
    verticalLine("vline_1");

    m_pSetStamp = toolButton("SetStamp", QStringLiteral("Icons/setStamp.png"), tr("Set Stamp"));
    m_pSetStencil = toolButton("SetStencil", QStringLiteral("Icons/setStencil.png"), tr("Set Stencil"));
    m_pSetPlane = toolButton("SetPlane", QStringLiteral("Icons/setPlane.png"), tr("Set Image Plane"));
    connect(m_pSetPlane, &QToolButton::clicked, this, &ImageBrowser::slotSetPlane);
    m_pSetFlatColor =
        toolButton("SetFlatColor", QStringLiteral("Icons/setNegativePlane.png"), tr("See Negative as Flat Color"));
    m_pSetFlatColor->setCheckable(true);
    connect(m_pSetFlatColor, &QToolButton::toggled, this, &ImageBrowser::slotSetFlatColor);
    m_pRefreshImage = toolButton("RefreshImage", QStringLiteral("Icons/updateImage.png"), tr("Refresh image"));
    connect(m_pRefreshImage, &QToolButton::clicked, this, &ImageBrowser::slotRefresh);
    verticalLine("vline_2");

    m_pScaleToFit = toolButton("ScaleToFit", QStringLiteral("Icons/adjustsize.png"), tr("Scale To Fit"));
    m_pScaleToFit->setCheckable(true);
    connect(m_pScaleToFit, &QToolButton::toggled, this, &ImageBrowser::slotScaleToFit);
    buildZoomBox();
    m_pRotateLeft = toolButton("RotateLeft", QStringLiteral("Icons/rotateLeft.png"), tr("Rotate Left"));
    connect(m_pRotateLeft, &QToolButton::clicked, this, &ImageBrowser::slotRotateLeft);
    m_pRotateRight = toolButton("RotateRight", QStringLiteral("Icons/rotateRight.png"), tr("Rotate Right"));
    connect(m_pRotateRight, &QToolButton::clicked, this, &ImageBrowser::slotRotateRight);
}

void ImageBrowser::buildZoomBox()
{
    m_pZoom = new ComboBoxModify(m_pToolPanel);
    for (const char *pEntry : {"500.00", "400.00", "300.00", "200.00", "100.00", " 66.66", " 50.00", " 33.33", " 25.00",
                               " 16.66", " 12.50", "  8.33"})
        m_pZoom->addItem(QLatin1String(pEntry));
    m_pZoom->setEditable(true);
    m_pZoom->setToolTip(tr("Image Zoom Ratio"));
    auto *pEdit = new QLineEdit(this);
    // Accepts one to three digits, a point and one or two decimals; three digits may not start
    // with 0. So "8.5" and "100.00" pass, "012.5" and "1000.0" are refused, and "100" stays
    // incomplete until its decimals are typed.
    pEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d{1,2}\\.\\d{1,2}$|^[1-9]\\d{1,2}\\.\\d{1,2}$")), pEdit));
    m_pZoom->setLineEdit(pEdit);
    // Index 4 is "100.00", so an entry added above it would shift the start value. The call comes
    // before the connection below, so it does not run slotScaleSelect.
    m_pZoom->QComboBox::setCurrentIndex(4);
    m_pZoom->setFixedWidth(80);
    m_pHboxLayoutGray->addWidget(m_pZoom);
    connect(m_pZoom, &QComboBox::activated, this, &ImageBrowser::slotScaleSelect, Qt::UniqueConnection);
}

// Any value other than ToggleMode is handled as ClickMode. The old connections are dropped first,
// so setting a mode again does not connect a slot twice and a switch does not leave the other
// mode's slots attached.
void ImageBrowser::applyMode(int iMode)
{
    m_iMode = iMode;
    disconnect(m_pSetStamp, nullptr, this, nullptr);
    disconnect(m_pSetStencil, nullptr, this, nullptr);
    if (iMode == ToggleMode)
    {
        m_pSetStamp->setCheckable(true);
        m_pSetStencil->setCheckable(true);
        connect(m_pSetStamp, &QToolButton::toggled, this, &ImageBrowser::slotToolButtonSetStampToggled);
        connect(m_pSetStencil, &QToolButton::toggled, this, &ImageBrowser::slotToolButtonSetStencilToggled);
        return;
    }
    // With the toggled slots already disconnected, unchecking a button here does not reach the
    // browser. It has to come before setCheckable(false), because setChecked has no effect on a
    // button that is not checkable.
    m_pSetStamp->setChecked(false);
    m_pSetStencil->setChecked(false);
    m_pSetStamp->setCheckable(false);
    m_pSetStencil->setCheckable(false);
    connect(m_pSetStamp, &QToolButton::clicked, this, &ImageBrowser::slotSetStamp);
    connect(m_pSetStencil, &QToolButton::clicked, this, &ImageBrowser::slotSetStencil);
}

void ImageBrowser::slotHideThumbnailList()
{
    // isHidden tells whether the list itself was hidden, whatever the state of its parents;
    // isVisible would be false for as long as the browser's window is not shown.
    if (m_pThumbnails->isHidden())
    {
        m_pThumbnails->show();
        m_pHideShow->setIcon(QIcon(QStringLiteral("Icons/left.png")));
        m_pHideShow->setToolTip(tr("Hide List of Thumbnails"));
        return;
    }
    m_pHideShow->setIcon(QIcon(QStringLiteral("Icons/right.png")));
    m_pHideShow->setToolTip(tr("Show List of Thumbnails"));
    m_pThumbnails->hide();
}

// A toggle, not a plain show. The constructor's call finds the frame hidden, shows it and sets the
// panel to 80 pixels; the next call hides it and sets 50.
void ImageBrowser::slotShowAdditionalBar()
{
    const bool bShown = !m_pInfoFrame->isHidden();
    m_pInfoFrame->setVisible(!bShown);
    m_pToolPanel->setFixedHeight(bShown ? 50 : 80);
}

// Swaps the two rows by moving the upper one to the end of the layout: panel, splitter becomes
// splitter, panel, and the next call moves the splitter down in turn. This depends on the layout
// holding just these two widgets and on m_bToolPanelOnTop matching their order.
void ImageBrowser::slotUpDownInfoLine()
{
    QWidget *pMoved = m_bToolPanelOnTop ? static_cast<QWidget *>(m_pToolPanel) : m_pSplitter;
    m_pMainLayout->removeWidget(pMoved);
    m_pMainLayout->addWidget(pMoved);
    m_bToolPanelOnTop = !m_bToolPanelOnTop;
}

} // namespace GUI
