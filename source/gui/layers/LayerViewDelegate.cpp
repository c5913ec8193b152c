/*
 * Draws and edits single cells of the layer tree for the view. `paint` reads the row's kind and
 * visibility from the model, lays down the selection highlight and then hands over by column to a
 * picture, name or plain text routine. `NameBand` fixes the horizontal span from which a name
 * cell's panel, icon and text width are measured. Editing runs from `createEditor` over
 * `updateEditorGeometry` to `setModelData`, where results leave as signals and only an accepted
 * name reaches the model. Nothing is remembered between calls.
 */
#include "LayerViewDelegate.h"

#include "LayerItemKind.h"
#include "LayerModel.h"
#include "OpacityEditor.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

constexpr int s_iRowHeight = 30;
constexpr int s_iPictureSide = 12;
constexpr int s_iIconSide = 16;
constexpr int s_iPanelInset = 5;       ///< from the cell's left to the panel
constexpr int s_iPanelMargin = 4;      ///< between the cell's top or bottom and the panel
constexpr int s_iLayerPanelEnd = 200;  ///< the panel's last column, from the cell's left
constexpr int s_iMaskPanelEnd = 185;
constexpr int s_iIconInset = 2;        ///< from the band's left to the icon
constexpr int s_iIconGap = 4;          ///< between the icon and the text
constexpr int s_iNoIconOffset = 10;
constexpr int s_iTextEndGap = 3;       ///< kept free at the band's right end
constexpr int s_iPlainTextInset = 3;
constexpr int s_iSculptNameInset = 15;
constexpr int s_iPaintNameInset = 30;

// These are the model's logical columns, as `QModelIndex::column()` reports them. The view shows
// them in another order, so moving a header section changes nothing here.
constexpr int s_iNameColumn = 0;
constexpr int s_iLockedColumn = 1;
constexpr int s_iVisibleColumn = 2;
constexpr int s_iStrengthColumn = 3;

bool HasPanel(int iKind)
{
    return iKind == KindLayer || iKind == KindMask;
}

/// The pen of a hidden layer's text.
QPen HiddenPen(const QColor &cColor)
{
    return QPen(QBrush(cColor), 1, Qt::SolidLine);
}

} // namespace

LayerViewDelegate::LayerViewDelegate(QObject *pParent)
    : QItemDelegate(pParent)
{
}

QRect LayerViewDelegate::NameBand(const QRect &cCell, int iKind)
{
    if (!HasPanel(iKind))
        return QRect(cCell.left(), cCell.top(), cCell.width(), cCell.height());
    // The end is the cell's width less 5 pixels or the fixed limit, whichever is smaller. A layer
    // in a cell 300 wide at left 0 gets min(295, 200) = 200, so its band covers 5 to 200; in a
    // cell 120 wide it ends at 115.
    const int iEnd = std::min(cCell.width() - s_iPanelInset, iKind == KindMask ? s_iMaskPanelEnd : s_iLayerPanelEnd);
    return QRect(QPoint(cCell.left() + s_iPanelInset, cCell.top()), QPoint(cCell.left() + iEnd, cCell.bottom()));
}

void LayerViewDelegate::paint(QPainter *pPainter, const QStyleOptionViewItem &cOption,
                              const QModelIndex &cIndex) const
{
    const int iKind = cIndex.data(Qt::UserRole).toInt();
    // Visibility comes from the Visible column of the same row, whichever cell is being painted.
    // Data that does not convert to a number counts as 0, hence as hidden.
    const bool bHidden = cIndex.siblingAtColumn(s_iVisibleColumn).data(Qt::DisplayRole).toInt() == 0;
    // The highlight does not fade when the view loses focus: the selection is what commands use.
    if (cOption.state.testFlag(QStyle::State_Selected))
        pPainter->fillRect(cOption.rect, cOption.palette.brush(QPalette::Active, QPalette::Highlight));
    switch (cIndex.column())
    {
    case s_iLockedColumn:
        PaintPicture(*pPainter, cOption, cIndex);
        break;
    case s_iVisibleColumn:
        // Antialiasing is switched on for this column alone; without the save and restore it would
        // stay on for cells painted later with the same painter.
        pPainter->save();
        pPainter->setRenderHint(QPainter::Antialiasing, true);
        PaintPicture(*pPainter, cOption, cIndex);
        pPainter->restore();
        break;
    case s_iNameColumn:
        PaintName(*pPainter, cOption, cIndex, iKind, bHidden && iKind != KindChannel);
        break;
    default:
        PaintText(*pPainter, cOption, cIndex, bHidden && iKind != KindChannel);
        break;
    }
}

void LayerViewDelegate::PaintPicture(QPainter &cPainter, const QStyleOptionViewItem &cOption,
                                     const QModelIndex &cIndex) const
{
    const QPixmap cPixmap = qvariant_cast<QPixmap>(cIndex.data(Qt::DecorationRole));
    // The pixmap is scaled to this square whatever its own size. In a cell covering 0 to 29 the
    // centre is 14, so the picture covers 9 to 20.
    QRect cTarget(0, 0, s_iPictureSide, s_iPictureSide);
    cTarget.moveCenter(cOption.rect.center());
    cPainter.drawPixmap(cTarget, cPixmap, cPixmap.rect());
}

void LayerViewDelegate::PaintName(QPainter &cPainter, const QStyleOptionViewItem &cOption,
                                  const QModelIndex &cIndex, int iKind, bool bHidden) const
{
    const QRect &cCell = cOption.rect;
    const QRect cBand = NameBand(cCell, iKind);
    if (auto *pWidget = qobject_cast<QWidget *>(parent()); pWidget && HasPanel(iKind))
    {
        QStyleOptionButton cButton;
        cButton.rect = QRect(QPoint(cBand.left(), cCell.top() + s_iPanelMargin),
                             QPoint(cBand.right(), cCell.bottom() - s_iPanelMargin));
        cButton.palette = QPalette(cOption.palette.color(QPalette::Active, QPalette::Button));
        pWidget->style()->drawControl(QStyle::CE_PushButton, &cButton, &cPainter);
    }

    QIcon cIcon;
    if (iKind != KindChannel)
    {
        cIcon = qvariant_cast<QIcon>(cIndex.data(Qt::DecorationRole));
        const int iIconLeft = cBand.left() + s_iIconInset;
        // The icon is left out when the column is too narrow for it. With the cell at 0 and a
        // decoration width of 16, a layer's icon starts at 7 and needs a cell wider than 23.
        if (!cIcon.isNull() && cCell.left() + cCell.width() > iIconLeft + cOption.decorationSize.width())
        {
            const QPixmap cPixmap =
                cIcon.pixmap(s_iIconSide, s_iIconSide, bHidden ? QIcon::Disabled : QIcon::Normal, QIcon::Off);
            cPainter.drawPixmap(iIconLeft, (cCell.top() + cCell.bottom()) / 2 - cOption.decorationSize.height() / 2,
                                cPixmap);
        }
    }

    int iOffset = 0;
    if (iKind != KindChannel)
    {
        if (cIcon.isNull())
            iOffset = s_iNoIconOffset;
        else
            iOffset = cOption.decorationSize.width() + s_iIconGap + (HasPanel(iKind) ? s_iIconGap : 0);
    }
    QRect cText = cCell.translated(iOffset, 0);
    // The offset counts from the cell's left, while the width is measured on the band. For a layer
    // in a wide cell at 0 with a 16 pixel decoration, the offset is 16 + 4 + 4 = 24 and the width
    // 200 - 5 - 24 - 3 = 168, so the text covers 24 to 191 and stays inside the panel.
    cText.setWidth(std::min(cCell.width(), cBand.right() - cBand.left() - iOffset - s_iTextEndGap));

    QFont cFont = cOption.font;
    const bool bEnabled = cIndex.flags().testFlag(Qt::ItemIsEnabled);
    // The weight has to be settled before the text is elided, since bold glyphs are usually wider
    // and the metrics must match the font drawn with.
    if ((iKind == KindChannel || cOption.state.testFlag(QStyle::State_Selected)) && bEnabled)
        cFont.setWeight(QFont::Bold);
    const QString sText =
        QFontMetrics(cFont).elidedText(cIndex.data(Qt::DisplayRole).toString(), cOption.textElideMode, cText.width());

    cPainter.save();
    cPainter.setFont(cFont);
    if (bHidden)
        cPainter.setPen(HiddenPen(cOption.palette.color(QPalette::Disabled, QPalette::Text).darker(200)));
    cPainter.drawText(cText, Qt::AlignLeft | Qt::AlignVCenter, sText);
    cPainter.restore();
}

void LayerViewDelegate::PaintText(QPainter &cPainter, const QStyleOptionViewItem &cOption,
                                  const QModelIndex &cIndex, bool bHidden) const
{
    cPainter.save();
    if (bHidden)
        cPainter.setPen(QPen(cOption.palette.brush(QPalette::Disabled, QPalette::Text), 1, Qt::SolidLine));
    QFont cFont = cOption.font;
    cFont.setWeight(QFont::Normal);
    cPainter.setFont(cFont);
    const QString sText = QFontMetrics(cFont).elidedText(cIndex.data(Qt::DisplayRole).toString(),
                                                         cOption.textElideMode, cOption.rect.width());
    // The text is elided to the full cell width and then shifted right by 3 pixels, so without the
    // clip its end could run into the next column.
    cPainter.setClipRect(cOption.rect);
    cPainter.drawText(cOption.rect.translated(s_iPlainTextInset, 0), Qt::AlignLeft | Qt::AlignVCenter, sText);
    cPainter.restore();
}

QSize LayerViewDelegate::sizeHint(const QStyleOptionViewItem &cOption, const QModelIndex &cIndex) const
{
    return QSize(QItemDelegate::sizeHint(cOption, cIndex).width(), s_iRowHeight);
}

QWidget *LayerViewDelegate::createEditor(QWidget *pParent, const QStyleOptionViewItem &,
                                         const QModelIndex &cIndex) const
{
    switch (cIndex.column())
    {
    case s_iNameColumn:
    {
        auto *pEdit = new QLineEdit(pParent);
        QFont cFont = pEdit->font();
        cFont.setWeight(QFont::Bold);
        pEdit->setFont(cFont);
        return pEdit;
    }
    case s_iStrengthColumn:
    {
        auto *pEditor = new OpacityEditor(pParent);
        if (qobject_cast<const LayerModel *>(cIndex.model()))
            pEditor->setValue(cIndex.data(Qt::EditRole).toInt());
        // Connected only after the starting value is set, so that setting it is not passed on as a
        // change.
        connect(pEditor, &OpacityEditor::opacityChanged, this, &LayerViewDelegate::opacityChanged);
        return pEditor;
    }
    default:
        return nullptr;
    }
}

void LayerViewDelegate::setModelData(QWidget *pEditor, QAbstractItemModel *pModel, const QModelIndex &cIndex) const
{
    switch (cIndex.column())
    {
    case s_iNameColumn:
        if (auto *pEdit = qobject_cast<QLineEdit *>(pEditor))
        {
            const QString sProposed = pEdit->displayText().trimmed();
            bool bAccepted = false;
            // The answer comes back through the reference, so a listener has to run directly
            // within this call; a queued one would answer too late. With no listener the flag
            // stays false and the old name remains.
            emit updateItemName(cIndex, sProposed, bAccepted);
            // The accepted name is the one stored, so the row shows what the scene holds.
            if (bAccepted)
                pModel->setData(cIndex, sProposed, Qt::EditRole);
        }
        break;
    case s_iStrengthColumn:
        if (auto *pStrength = qobject_cast<OpacityEditor *>(pEditor))
            emit opacityChanged(pStrength->value());
        break;
    default:
        break;
    }
}

void LayerViewDelegate::updateEditorGeometry(QWidget *pEditor, const QStyleOptionViewItem &cOption,
                                             const QModelIndex &cIndex) const
{
    switch (cIndex.column())
    {
    case s_iNameColumn:
    {
        const auto *pModel = qobject_cast<const LayerModel *>(cIndex.model());
        const bool bSculpt = pModel && pModel->system() == LayerModel::SystemSculpt;
        // Only the left edge moves, so the editor narrows by the inset. A model that is not a
        // `LayerModel` gets the 30 pixel inset.
        pEditor->setGeometry(cOption.rect.adjusted(bSculpt ? s_iSculptNameInset : s_iPaintNameInset, 0, 0, 0));
        break;
    }
    case s_iStrengthColumn:
        pEditor->setGeometry(cOption.rect);
        break;
    default:
        break;
    }
}
