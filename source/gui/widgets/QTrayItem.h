#pragma once
// The button of one tray item: its thumbnail and label, a tool tip shown after a second, the
// community upload menu of stamps and stencils, and the middle-button drag that reorders a
// tray.

#include <QtCore/QPoint>
#include <QtWidgets/QToolButton>

#include <memory>

class QTimer;

namespace GUI {

class TrayItem;
struct TrayDragPayload;

/// A checkable auto-raise tool button named by the item's name. With a label, the text
/// stands under the icon; without, it shows the 40 × 40 icon alone. Tool buttons have no
/// margins, a 40 × 40 icon and a minimum of 50 × 65; every other kind is fixed at 40 × 40.
/// The item's icon widget (a falloff curve) lies over the icon at (4, 4). The platform's own
/// tool tips are swallowed: the tool tip appears 1000 ms after the pointer entered, where it
/// was last seen, once per entry. The item belongs to the tray, not to the button.
/// Thread-safety: GUI thread only.
class QTrayItem : public QToolButton
{
    Q_OBJECT

public:
    /// The tool tip is the one given, or the name when that is empty.
    QTrayItem(const QString &sName, const QIcon &cIcon, const QString &sLabel, TrayItem *pItem, QWidget *pParent,
              const QString &sToolTip);
    ~QTrayItem() override;

    TrayItem *Item() const { return m_pItem; }
    /// What a drag of the button carries.
    TrayDragPayload Payload() const;
    /// The end of a drag of the button: a drag that came to nothing puts the item back into
    /// its list's order and shows the button; a button whose item was made again elsewhere
    /// (it left its list) is deleted later, with the old item.
    void EndDrag(Qt::DropAction eAction);
    /// Whether the hover timer runs (the pointer is on the button and the tool tip not shown).
    bool IsTooltipPending() const;

signals:
    void itemDeleteSelf();
    void itemRenameSelf();

protected slots:
    /// Takes the item's expanded tool tip when it has one.
    void updateTooltips();
    /// Shows the tool tip at the last pointer position.
    void showTooltip();
    void deleteSelf();
    void renameSelf();
    /// Hands a stamp's or stencil's file to the community browser.
    void upload();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void enterEvent(QEnterEvent *pEvent) override;
    void leaveEvent(QEvent *pEvent) override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;
    bool event(QEvent *pEvent) override;

private:
    TrayItem *m_pItem;
    std::unique_ptr<QTimer> m_pHoverTimer;
    QPoint m_cCursorPosition;
};

/// Hands a stamp's or stencil's file to the community browser (which does nothing while it is
/// not available); other kinds hand nothing.
void UploadTrayItem(const TrayItem &cItem);

} // namespace GUI
