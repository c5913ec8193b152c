#pragma once
// The widget of one entry of a `QKvMenu`: the entry as the style draws a menu item, and at
// its right end a 20-pixel strip with the option box when the action has one.

#include <QtWidgets/QFrame>

class QKvAction;
class QKvMenu;
class QTimer;
class QToolButton;

/// Pressing and releasing the item triggers its action (which hides the menu); hovering an
/// entry with a submenu opens it after the style's submenu delay. The option box is an
/// auto-raised 20 × 18 tool button with the icon "Icons/star.png" whose click calls the
/// action's `activateOptionBox()`.
/// Thread-safety: GUI thread only.
class QKvMenuItem : public QFrame
{
    Q_OBJECT

public:
    /// Style-state bits of `state`, drawn as the selected and the sunken state.
    static constexpr int s_iHovered = 0x8000;
    static constexpr int s_iPressed = 0x4;

    QKvMenuItem(QKvAction *pAction, QKvMenu *pMenu);
    ~QKvMenuItem() override;

    QKvAction *action() const { return m_pAction; }
    QToolButton *optionBox() const { return m_pOptionBox; }
    QTimer *hoverTimer() const { return m_pHoverTimer; }
    int state() const { return m_iState; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Shows the item as the menu's current entry (the hovered look), or not.
    void setCurrent(bool bCurrent);
    /// Opens the entry's submenu beside the item; false when it has none.
    bool openSubmenu();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void enterEvent(QEnterEvent *pEvent) override;
    void leaveEvent(QEvent *pEvent) override;
    void hideEvent(QHideEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void resizeEvent(QResizeEvent *pEvent) override;

private slots:
    void slotHoverAlert();
    void slotActionChanged();

private:
    void SetState(int iState);

    int m_iState = 0;
    QToolButton *m_pOptionBox = nullptr;
    QKvAction *m_pAction = nullptr;
    QTimer *m_pHoverTimer = nullptr;
    QKvMenu *m_pMenu = nullptr;
};
