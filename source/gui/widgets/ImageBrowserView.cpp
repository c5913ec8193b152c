// The image browser's view side: the shown image and its info line, the view controls and
// read-outs, the keys, the drag pan and zoom, stamp, stencil and image plane, and the refresh.
#include "gui/widgets/ImageBrowser.h"

#include "gui/widgets/ComboBoxModify.h"
#include "gui/widgets/ImageArea.h"
#include "gui/widgets/ImageBrowserTargets.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ImgDirThread.h"
#include "gui/widgets/ImgInfo.h"
#include "gui/widgets/OverrideCursor.h"
#include "gui/widgets/ThumbnailItem.h"
#include "gui/widgets/ThumbnailList.h"
#include "image/QKvImage.h"

#include "Image.h"
#include "Kernel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace GUI {

namespace {

/// The drag zoom's step: finer at small scales.
double DragZoomStep(double dScale)
{
    // The bounds must rise, because the first one above the scale decides: 0.25 gives 0.013,
    // exactly 0.1 gives 0.012, and 0.6 or more falls through to 0.02.
    static constexpr std::pair<double, double> s_aSteps[] = {{0.1, 0.011}, {0.2, 0.012}, {0.3, 0.013},
                                                              {0.4, 0.014}, {0.5, 0.015}, {0.6, 0.017}};
    for (auto [dBelow, dStep] : s_aSteps)
        if (dScale < dBelow)
            return dStep;
    return 0.02;
}

} // namespace

// Uses steps of 1024, two decimals and a width of six: 1536 bytes read as 1.50K and 1048576 as
// 1.00M. From 1073741824 on, the plain number of bytes is given to six significant digits.
QString ImageBrowser::SizeText(double dBytes)
{
    if (dBytes < 1048576)
        return QStringLiteral("%1K").arg(dBytes / 1024, 6, 'f', 2);
    if (dBytes < 1073741824)
        return QStringLiteral("%1M").arg(dBytes / 1048576, 6, 'f', 2);
    return QString::number(dBytes, 'g', 6);
}

// The format's number is the index into the words, so their order must follow the image's format
// values. A number outside the table gives the unknown text, which showImage asks for with -1.
QString ImageBrowser::FormatText(int iFormat)
{
    static const char *const s_aWords[] = {"8 bit",       "16 bit int",  "32 bit int",  "16 bit float",
                                           "32 bit float", "16 bit depth", "24 bit depth", "32 bit depth"};
    if (iFormat < 0 || iFormat >= int(std::size(s_aWords)))
        return QStringLiteral("Unknown channel format");
    return QLatin1String(s_aWords[iFormat]);
}

// Loads and paints the picture first, since the scale and the image data read afterwards come from
// the widget. The name is taken relative to the folder in the box.
void ImageBrowser::showImage(const QString &sName)
{
    const QString sPath = fullPath(sName);
    m_pImageWidget->loadImage(sPath);
    m_pImageWidget->repaint();
    zoomReadOut(m_pImageWidget->scale());
    const QString sSize = SizeText(double(QFileInfo(sPath).size()));
    QString sFormat = FormatText(-1);
    int iWidth = 0;
    int iHeight = 0;
    int iChannels = 0;
    // The widget's image may have no source behind it; the info line then keeps the unknown format
    // and zeros set above.
    if (kalvex::QKvImage *pImage = m_pImageWidget->image(); pImage != nullptr && pImage->m_pSource != nullptr)
    {
        kalvex::Image *pSource = pImage->m_pSource;
        sFormat = FormatText(int(pSource->Format()));
        iWidth = int(pSource->Width());
        iHeight = int(pSource->Height());
        iChannels = int(pSource->ChannelCount());
    }
    m_pFileName->setText(QStringLiteral("%1").arg(sName));
    // The file size comes from the disk, while the dimensions and the channel count come from the
    // decoded source image.
    m_pParam->setText(QStringLiteral("%1x%2,\t%3 %4,\t%5,\t%6")
                          .arg(iWidth)
                          .arg(iHeight)
                          .arg(iChannels)
                          .arg(iChannels == 1 ? QStringLiteral("Channel") : QStringLiteral("Channels"), sFormat, sSize));
    // In toggle mode a chosen picture also goes to the tool whose button is down; in other modes
    // the choice only shows it.
    if (m_iMode != ToggleMode)
        return;
    if (m_pSetStamp->isChecked())
        slotSetStamp(true);
    else if (m_pSetStencil->isChecked())
        slotSetStencil(true);
}

// Writes the scale as a percentage into the edit field: 0.5 reads as 50.00.
void ImageBrowser::zoomReadOut(double dScale)
{
    m_pZoom->setEditText(QStringLiteral("%1").arg(dScale * 100, 6, 'f', 2));
}

// The path of the item current in the list, or an empty string without one, which the stamp,
// stencil and plane slots take as nothing to send.
QString ImageBrowser::currentItemPath() const
{
    ThumbnailItem *pItem = m_pThumbnails->current();
    return pItem != nullptr ? fullPath(pItem->caption()) : QString();
}

void ImageBrowser::slotSetStamp(bool)
{
    const QString sPath = currentItemPath();
    if (!sPath.isEmpty())
        ImageBrowserTargets::Current().m_fSetStamp(sPath);
}

void ImageBrowser::slotSetStencil(bool)
{
    const QString sPath = currentItemPath();
    if (!sPath.isEmpty())
        ImageBrowserTargets::Current().m_fSetStencil(sPath);
}

void ImageBrowser::slotSetPlane(bool)
{
    const QString sPath = currentItemPath();
    if (!sPath.isEmpty())
        ImageBrowserTargets::Current().m_fSetImagePlane(sPath);
}

// Hands over no path: it only asks for a redraw, and only while an item is current.
void ImageBrowser::slotSetTexture(bool)
{
    if (m_pThumbnails->current() != nullptr)
        ImageBrowserTargets::Current().m_fRedrawTextured();
}

// Keeps stamp and stencil from being down together, as the mirrored slot below does for the other
// button. Releasing a button leaves the other alone, so both may be up.
void ImageBrowser::slotToolButtonSetStampToggled(bool checked)
{
    if (!checked)
        return;
    // The stencil's slot is cut off while its button is raised from here, so this change does not
    // run it; the connection must be restored straight afterwards.
    disconnect(m_pSetStencil, &QToolButton::toggled, this, &ImageBrowser::slotToolButtonSetStencilToggled);
    m_pSetStencil->setChecked(false);
    connect(m_pSetStencil, &QToolButton::toggled, this, &ImageBrowser::slotToolButtonSetStencilToggled);
}

void ImageBrowser::slotToolButtonSetStencilToggled(bool checked)
{
    if (!checked)
        return;
    disconnect(m_pSetStamp, &QToolButton::toggled, this, &ImageBrowser::slotToolButtonSetStampToggled);
    m_pSetStamp->setChecked(false);
    connect(m_pSetStamp, &QToolButton::toggled, this, &ImageBrowser::slotToolButtonSetStampToggled);
}

// The space to fit is the inside of the scroll area's frame. The widget keeps this size and uses
// it again when a picture is loaded or turned while fitting is on.
void ImageBrowser::slotScaleToFit(bool checked)
{
    const QRect cContents = m_pImageArea->contentsRect();
    m_pImageWidget->scaleToFit(checked, QSize(cContents.width(), cContents.height()));
    zoomReadOut(m_pImageWidget->scale());
}

// Reads the entry's text as a percentage: "50%" gives a scale of 0.5. An entry that is not a
// number is left without effect, before the fit button is touched.
void ImageBrowser::slotScaleSelect(int index)
{
    QString sEntry = m_pZoom->itemText(index);
    sEntry.remove(QLatin1Char('%'));
    bool bNumber = false;
    const double dPercent = sEntry.trimmed().toDouble(&bNumber);
    if (!bNumber)
        return;
    // Must come before the scale is set: raising a pressed fit button runs slotScaleToFit, which
    // sets a scale of its own and would replace the chosen one.
    m_pScaleToFit->setChecked(false);
    OverrideCursor cWait(Qt::WaitCursor);
    m_pImageWidget->setScale(dPercent / 100);
    m_pImageWidget->repaint();
}

// With fitting on, a quarter turn exchanges width and height and so may change the scale; that is
// why the read-out is renewed here and in the turn to the left.
void ImageBrowser::slotRotateRight(bool)
{
    m_pImageWidget->rotate(90);
    zoomReadOut(m_pImageWidget->scale());
    m_pImageWidget->repaint();
}

void ImageBrowser::slotRotateLeft(bool)
{
    m_pImageWidget->rotate(-90);
    zoomReadOut(m_pImageWidget->scale());
    m_pImageWidget->repaint();
}

void ImageBrowser::slotRotateSelect(int) {}

void ImageBrowser::slotSetFlatColor(bool)
{
    OverrideCursor cBusy(Qt::BusyCursor);
    m_pImageWidget->toggleNegativeFlatColor();
    m_pImageWidget->repaint();
}

void ImageBrowser::slotImageViewScaled(double s)
{
    zoomReadOut(s);
}

void ImageBrowser::slotExposure(double e)
{
    m_pExposureInfo->setText(QStringLiteral("<b>%1</b> %2").arg(e, 5, 'f', 2).arg(tr("stops")));
}

// The overload for floating-point pictures, with values as stored and not limited to 0 to 1. The
// field widths keep the line from jumping as the cursor moves.
void ImageBrowser::slotPixelInfo(int x, int y, float r, float g, float b, float a)
{
    m_pPixelInfo->setText(QStringLiteral("\t Pos x:%1 y:%2 Color R:<b>%3</b> G:<b>%4</b> B:<b>%5</b> A:<b>%6</b>")
                              .arg(x, 4)
                              .arg(y, 4)
                              .arg(double(r), 10, 'f', 6)
                              .arg(double(g), 10, 'f', 6)
                              .arg(double(b), 10, 'f', 6)
                              .arg(double(a), 10, 'f', 6));
}

// The overload for the other pictures, whose channels are read from the display image as whole
// numbers from 0 to 255.
void ImageBrowser::slotPixelInfo(int x, int y, int r, int g, int b, int a)
{
    m_pPixelInfo->setText(QStringLiteral("\tPos x:%1 y:%2 Color R:<b>%3</b> G:<b>%4</b> B:<b>%5</b> A:<b>%6</b>")
                              .arg(x, 4)
                              .arg(y, 4)
                              .arg(r, 10)
                              .arg(g, 10)
                              .arg(b, 10)
                              .arg(a, 10));
}

void ImageBrowser::slotShowPlans(bool r, bool g, bool b)
{
    emit showPlans(r, g, b);
}

// Loads the current picture again and renews its thumbnail and cache file from the display image,
// without a scan of the folder.
void ImageBrowser::slotRefresh()
{
    OverrideCursor cWait(Qt::WaitCursor);
    ThumbnailItem *pItem = m_pThumbnails->current();
    if (pItem == nullptr)
        return;
    showImage(pItem->caption());
    kalvex::QKvImage *pImage = m_pImageWidget->image();
    // Without a display image there is nothing to make a thumbnail from, so the old one and its
    // cache file stay.
    if (pImage == nullptr || pImage->m_pDisplay == nullptr)
        return;
    const QImage &cDisplay = *pImage->m_pDisplay;
    const QFileInfo cFile(pItem->path());
    auto *pInfo = new ImgInfo();
    pInfo->path = cFile.absoluteFilePath();
    // Only a picture larger than the thumbnail in some direction is scaled: with a limit of
    // 100x100, 1000x500 becomes 100x50 and 80x60 stays. The copy gives the record pixels of its
    // own, apart from the display image.
    pInfo->thumbnail =
        new QImage(cDisplay.width() > m_iThumbWidth || cDisplay.height() > m_iThumbHeight
                       ? cDisplay.scaled(m_iThumbWidth, m_iThumbHeight, Qt::KeepAspectRatio, Qt::FastTransformation)
                       : cDisplay.copy());
    pInfo->depth = pImage->m_iBitsPerPixel;
    // The record carries the size of the display image, not that of the thumbnail.
    pInfo->width = cDisplay.width();
    pInfo->height = cDisplay.height();
    // The cache file the scan thread reads; a failure to write it only costs the next scan time.
    const QString sCache = ImgDirThread::thumbnailPath(pInfo->path);
    // Saving does not create folders, so the cache folder has to exist first.
    QDir().mkpath(QFileInfo(sCache).absolutePath());
    pInfo->thumbnail->save(sCache, "PNG");
    // This comes last because SetImage takes the record over; the path and the thumbnail may not
    // be used through it afterwards.
    pItem->SetImage(pInfo);
}

// Sees the picture's events before the picture does. True ends an event here; false lets it go on,
// so the pixel read-out still follows the cursor during a pan.
bool ImageBrowser::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pWatched != m_pImageWidget)
        return QWidget::eventFilter(pWatched, pEvent);
    switch (pEvent->type())
    {
    case QEvent::MouseButtonPress:
        // Positions are taken on the screen, because the picture itself moves under the cursor
        // while the scroll bars pan it.
        m_cLastDragPosition = QCursor::pos();
        // A drag takes the press, so that the moves and the release come back to the view
        // rather than to a parent that accepts the right button.
        if (m_bDragMode)
        {
            pEvent->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_pImageArea->update();
        break;
    case QEvent::ContextMenu:
        // The right button zooms while dragging; no panel's menu opens over it.
        if (m_bDragMode)
        {
            pEvent->accept();
            return true;
        }
        break;
    case QEvent::MouseMove:
    {
        if (!m_bDragMode)
            break;
        const Qt::MouseButtons eButtons = static_cast<QMouseEvent *>(pEvent)->buttons();
        const QPoint cCursor = QCursor::pos();
        // Equality means this button and no other: a second button held with it leads to the zoom
        // branch.
        if (eButtons == Qt::LeftButton || eButtons == Qt::MiddleButton)
        {
            QScrollBar *pH = m_pImageArea->horizontalScrollBar();
            QScrollBar *pV = m_pImageArea->verticalScrollBar();
            // The picture follows the cursor: from 100 to 110 the cursor goes right by 10, and the
            // scroll bar goes back by 10.
            pH->setValue(pH->value() + m_cLastDragPosition.x() - cCursor.x());
            pV->setValue(pV->value() + m_cLastDragPosition.y() - cCursor.y());
            m_cLastDragPosition = cCursor;
        }
        else if (eButtons == Qt::RightButton || (eButtons & (Qt::LeftButton | Qt::MiddleButton)))
        {
            // The right button alone, or left or middle together with another button.
            const QPoint cDelta = cCursor - m_cLastDragPosition;
            // Both directions must agree: down and to the right grows, up and to the left shrinks.
            // A move such as 3 and -2 does neither.
            const bool bGrow = cDelta.x() >= 1 && cDelta.y() >= 1;
            const bool bShrink = cDelta.x() < 0 && cDelta.y() < 0;
            // The last position is left as it was, so small moves add up until they count as a
            // zoom.
            if (!bGrow && !bShrink)
                return true;
            dragZoom(cCursor, bGrow);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// Makes one zoom step per call, however far the cursor went. The scale runs on from the value
// taken when Alt was pressed.
void ImageBrowser::dragZoom(const QPoint &cCursor, bool bGrow)
{
    // With its slot connected, raising the fit button would fit the picture to the area in the
    // middle of the drag.
    disconnect(m_pScaleToFit, &QToolButton::toggled, this, &ImageBrowser::slotScaleToFit);
    m_pScaleToFit->setChecked(false);
    connect(m_pScaleToFit, &QToolButton::toggled, this, &ImageBrowser::slotScaleToFit);
    // The step follows from the scale before the change. Shrinking stops at 0.02 or below, and as
    // the step there is 0.011, the scale stays above zero: 0.025 becomes 0.014 and then holds.
    const double dStep = DragZoomStep(m_dDragScale);
    if (bGrow)
        m_dDragScale += dStep;
    else if (m_dDragScale > 0.02)
        m_dDragScale -= dStep;
    // The next move is measured from here; otherwise the same distance would count again.
    m_cLastDragPosition = cCursor;
    m_pImageWidget->setScale(m_dDragScale);
    m_pImageWidget->repaint(m_pImageArea->viewport()->rect());
}

// Runs one view change under the busy cursor, which is gone again before the repaint. As a
// template defined here, it serves calls from this file.
template <typename F> void ImageBrowser::viewKey(F fOperation)
{
    {
        OverrideCursor cBusy(Qt::BusyCursor);
        fOperation();
    }
    m_pImageWidget->repaint();
}

// Zoom keys with Control are tried first, because the switch below looks at the key alone and
// would take the same plus and minus as exposure.
void ImageBrowser::keyPressEvent(QKeyEvent *pEvent)
{
    const Qt::KeyboardModifiers eModifiers = pEvent->modifiers();
    const int iKey = pEvent->key();
    // The modifiers must match exactly, so Control together with Shift is not a zoom key.
    const bool bControl = eModifiers == Qt::ControlModifier;
    const bool bControlKeypad = eModifiers == (Qt::ControlModifier | Qt::KeypadModifier);
    if ((bControl && iKey == Qt::Key_Equal) || (bControlKeypad && iKey == Qt::Key_Plus))
    {
        // Zooming in goes up the list of scales and stops at the first entry.
        if (m_pZoom->currentIndex() >= 1)
            m_pZoom->setCurrentIndex(m_pZoom->currentIndex() - 1);
        return;
    }
    if ((bControl || bControlKeypad) && iKey == Qt::Key_Minus)
    {
        // Zooming out goes down the list; the last index that can be set here is 11.
        if (m_pZoom->currentIndex() <= 10)
            m_pZoom->setCurrentIndex(m_pZoom->currentIndex() + 1);
        return;
    }
    switch (iKey)
    {
    // Space goes forward and Backspace back, over images only. Past either end, or with no current
    // item, the search starts again from the opposite end, so the keys go round; a list without
    // images is left alone.
    case Qt::Key_Space:
    case Qt::Key_Backspace:
    {
        const bool bForward = iKey == Qt::Key_Space;
        ThumbnailItem *pCurrent = m_pThumbnails->current();
        ThumbnailItem *pItem = nullptr;
        if (pCurrent != nullptr)
            pItem = bForward ? m_pThumbnails->nextItem(pCurrent, ThumbnailList::Image)
                             : m_pThumbnails->previousItem(pCurrent, ThumbnailList::Image);
        if (pItem == nullptr)
            pItem = bForward ? m_pThumbnails->firstItem(ThumbnailList::Image) : m_pThumbnails->lastItem(ThumbnailList::Image);
        if (pItem != nullptr)
            selectItem(pItem);
        return;
    }
    // One press is an eighth of a stop, so eight presses double or halve the exposure.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return viewKey([this] { m_pImageWidget->changeExposure(0.125); });
    case Qt::Key_Minus:
        return viewKey([this] { m_pImageWidget->changeExposure(-0.125); });
    case Qt::Key_0:
        return viewKey([this] { m_pImageWidget->setExposure(0); });
    // The keys 1, 2 and 3 each switch one colour plane on or off.
    case Qt::Key_1:
        return viewKey([this] { m_pImageWidget->toggleRedPlane(true); });
    case Qt::Key_2:
        return viewKey([this] { m_pImageWidget->toggleGreenPlane(true); });
    case Qt::Key_3:
        return viewKey([this] { m_pImageWidget->toggleBluePlane(true); });
    case Qt::Key_9:
        return viewKey([this] { imageDifference(); });
    // Drag mode lasts while Alt is held. Only the first press sets the cursor and the starting
    // scale; the repeats of a held key leave a running zoom alone.
    case Qt::Key_Alt:
        m_bDragMode = true;
        if (!pEvent->isAutoRepeat())
        {
            m_pImageWidget->setCursor(Qt::PointingHandCursor);
            m_dDragScale = m_pImageWidget->scale();
        }
        return;
    default:
        QWidget::keyPressEvent(pEvent);
    }
}

// The event is ignored so that it also reaches the parent. Releases made by key repeat do not end
// the drag mode.
void ImageBrowser::keyReleaseEvent(QKeyEvent *pEvent)
{
    pEvent->ignore();
    if (pEvent->key() == Qt::Key_Alt && !pEvent->isAutoRepeat())
    {
        m_bDragMode = false;
        m_pImageWidget->unsetCursor();
    }
}

// Works on files beside the shown one: for "/pics/wall.a.tif" it reads "wall.a_Orig.tif" and
// "wall.a_Mod.tif" and writes "wall.a_New.tif". The difference is applied to the display image in
// place, and that image is then saved.
void ImageBrowser::imageDifference()
{
    auto *pKernel = kalvex::Kernel();
    pKernel->Log(QStringLiteral("Image Difference and Application Prototype hotkey hit!!\n"));
    const QFileInfo cShown(m_pImageWidget->imagePath());
    const QString sStem = QStringLiteral("%1/%2").arg(cShown.absolutePath(), cShown.completeBaseName());
    const QString sUnedited = sStem + QStringLiteral("_Orig.") + cShown.suffix();
    const QString sEdited = sStem + QStringLiteral("_Mod.") + cShown.suffix();
    const QString sResult = sStem + QStringLiteral("_New.") + cShown.suffix();
    pKernel->Log(QStringLiteral("Original Name = %1\n").arg(sUnedited));
    pKernel->Log(QStringLiteral("Modified Name = %1\n").arg(sEdited));
    // Both files are checked before giving up, so the log names each one that is missing.
    bool bBoth = true;
    for (const QString &sFile : {sUnedited, sEdited})
        if (!QFileInfo::exists(sFile))
        {
            pKernel->Log(QStringLiteral("File %1 not found\n").arg(sFile));
            bBoth = false;
        }
    kalvex::QKvImage *pImage = m_pImageWidget->image();
    if (!bBoth || pImage == nullptr || pImage->m_pDisplay == nullptr)
        return;
    m_pImageWidget->applyImageDifference(QImage(sUnedited), QImage(sEdited));
    pKernel->Log(QStringLiteral("Saving Name = %1\n").arg(sResult));
    if (QFileInfo::exists(sResult))
        pKernel->Log(QStringLiteral("Replacing %1\n").arg(sResult));
    // Written whole or not at all, so an earlier result is never left half replaced.
    QSaveFile cFile(sResult);
    // The order matters: commit runs only after a successful save, and without it the target file
    // is left as it was. The suffix of the shown file chooses the format.
    if (!cFile.open(QIODevice::WriteOnly) ||
        !pImage->m_pDisplay->save(&cFile, cShown.suffix().toLatin1().constData()) || !cFile.commit())
        pKernel->Log(QStringLiteral("Unable to save %1\n").arg(sResult));
}

} // namespace GUI
