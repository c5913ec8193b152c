/*
 * Draws one cell of a thumbnail grid and turns mouse events into signals. The constructor fixes
 * the cell's size and shows a first pixmap; SetImage later replaces it with the loaded picture on
 * a slightly larger canvas that has room for the shadow. QLabel paints that pixmap, and paintEvent
 * then lays the selection frame and the caption band over it. Selecting goes through setSelected,
 * whose signal lets a listener deselect another item.
 */
#include "gui/widgets/ThumbnailItem.h"

#include "gui/widgets/ImgInfo.h"

#include <QtCore/QFileInfo>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace GUI {

namespace {

/// The shadow polygon filled with its gradient, without outline.
void DrawShadow(QPainter &cPainter, const QPolygon &cShape, QLinearGradient cGradient)
{
    // The gradient comes by value, so callers give only its line and the stops are set on the
    // copy.
    cGradient.setColorAt(0, QColor(51, 51, 51, 192));
    cGradient.setColorAt(1, QColor(192, 192, 192, 128));
    cPainter.setPen(Qt::NoPen);
    cPainter.setBrush(cGradient);
    cPainter.drawPolygon(cShape, Qt::OddEvenFill);
}

} // namespace

ThumbnailItem::ThumbnailItem(int iThumbWidth, int iThumbHeight, const QString &sPath, bool bIsFolder,
                             const QPixmap &cPixmap, QWidget *pParent)
    : QLabel(pParent), m_iThumbWidth(iThumbWidth), m_iThumbHeight(iThumbHeight), m_sPath(sPath),
      m_bIsFolder(bIsFolder), m_sCaption(QFileInfo(sPath).fileName())
{
    setPixmap(cPixmap);
    setToolTip(m_sCaption);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    // The font's height makes room for the caption: a 100 by 80 thumbnail with a 16 pixel font
    // gives a cell of 125 by 117.
    const QSize cSize(m_iThumbWidth + 25, m_iThumbHeight + fontMetrics().height() + 21);
    setMinimumSize(cSize);
    setMaximumSize(cSize);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setMargin(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ThumbnailItem::~ThumbnailItem() = default;

// Smaller than the cell; the minimum size set in the constructor wins in a layout.
QSize ThumbnailItem::sizeHint() const
{
    return {m_iThumbWidth, m_iThumbHeight};
}

QSize ThumbnailItem::minimumSizeHint() const
{
    return {m_iThumbWidth, m_iThumbHeight};
}

void ThumbnailItem::setSelected(bool bSelected)
{
    m_bSelected = bSelected;
    // Emitted on every selection, even of an item already selected. Deselecting emits nothing, so
    // a listener can deselect another item without being called again.
    if (bSelected)
        emit select();
    repaint();
}

void ThumbnailItem::SetImage(ImgInfo *pInfo)
{
    if (pInfo == nullptr || pInfo->thumbnail == nullptr)
        return;
    const QImage &cThumb = *pInfo->thumbnail;
    const int pw = cThumb.width();
    const int ph = cThumb.height();
    // Four extra pixels at the right and the bottom hold the shadow.
    QPixmap cPixmap(pw + 4, ph + 4);
    cPixmap.fill(palette().color(backgroundRole()));
    {
        // The scope ends the painter before the pixmap is handed to the label.
        QPainter cPainter(&cPixmap);
        cPainter.drawImage(0, 0, cThumb);
        const int y = (ph + 11) / 2;
        // For a 100 by 80 picture this strip has the corners (100,4), (104,4), (104,84) and
        // (100,80); it meets the bottom strip along the slant from (100,80) to (104,84).
        DrawShadow(cPainter, QPolygon({QPoint(pw, 4), QPoint(pw + 4, 4), QPoint(pw + 4, ph + 4), QPoint(pw, ph)}),
                   QLinearGradient(pw, y, pw + 3, y));
        const int x = (pw + 11) / 2;
        DrawShadow(cPainter, QPolygon({QPoint(4, ph), QPoint(4, ph + 4), QPoint(pw + 4, ph + 4), QPoint(pw, ph)}),
                   QLinearGradient(x, ph, x, ph + 3));
    }
    setPixmap(cPixmap);
    // cThumb refers into the record, so the record goes only after the drawing, and the caller
    // must not use it afterwards.
    delete pInfo; // the record's destructor frees the thumbnail
    repaint();
}

QString ThumbnailItem::InfoText(const ImgInfo &cInfo) const
{
    const double fSize = double(QFileInfo(m_sPath).size());
    QString sSize = QString::number(fSize, 'g', 6);
    // 1572864 bytes read "  1.50M"; a missing file has size 0 and reads "  0.00K".
    if (fSize < 1048576.0)
        sSize = QStringLiteral("%1K").arg(fSize / 1024.0, 6, 'f', 2);
    else if (fSize < 1073741824.0)
        sSize = QStringLiteral("%1M").arg(fSize / 1048576.0, 6, 'f', 2);
    // One multi-argument fill, so that a "%2" in a file name stays text.
    return QStringLiteral("<b>%1</b><br>%2x%3\t%4bit\t%5")
        .arg(m_sCaption, QString::number(cInfo.width), QString::number(cInfo.height), QString::number(cInfo.depth),
             sSize);
}

void ThumbnailItem::mousePressEvent(QMouseEvent *)
{
    setSelected(true);
}

void ThumbnailItem::mouseDoubleClickEvent(QMouseEvent *)
{
    // Qt sends a press before the double click, so the item is already selected here.
    emit doubleClick();
}

void ThumbnailItem::paintEvent(QPaintEvent *pEvent)
{
    QLabel::paintEvent(pEvent);
    QPainter cPainter(this);
    const int w = width();
    const int h = height();
    if (m_bSelected)
    {
        cPainter.setPen(QPen(m_cFrameColor, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        cPainter.setBrush(Qt::NoBrush);
        cPainter.drawRect(QRect(QPoint(1, 1), QPoint(w - 4, h - 4)));
    }
    if (m_sCaption.isNull())
        return;
    const int fh = fontMetrics().height();
    const QRect cBand(QPoint(2, h - fh - 4), QPoint(w - 3, h - 3));
    const int iMiddle = (2 + w - 3) / 2;
    QLinearGradient cGradient(iMiddle, cBand.top(), iMiddle, cBand.bottom());
    cGradient.setColorAt(0, QColor(255, 255, 255));
    cGradient.setColorAt(1, QColor(192, 192, 192));
    cPainter.fillRect(cBand, cGradient);
    cPainter.setPen(Qt::black);
    // A caption that does not fit starts at the left, so its beginning stays readable and the clip
    // cuts its end. In a cell 125 wide the band is 121 wide: 120 pixels of text are centred, 121
    // are not.
    const bool bFits = fontMetrics().horizontalAdvance(m_sCaption) < cBand.width();
    cPainter.setClipRect(cBand);
    cPainter.drawText(cBand, Qt::AlignVCenter | (bFits ? Qt::AlignHCenter : Qt::AlignLeft), m_sCaption);
}

} // namespace GUI
