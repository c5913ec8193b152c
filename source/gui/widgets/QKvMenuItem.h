#pragma once
// The row of one `QKvAction` in a `QKvMenu`: its text, its shortcut and, when the action
// asks for one, an option box.

#include <QtWidgets/QWidget>

class QKvAction;
class QKvMenu;
class QLabel;
class QToolButton;

/// Clicking the row triggers the action (its `triggered()` then hides the menu); entering it
/// reports `hovered()`. The option box is an auto-raised 20 × 18 tool button with the icon
/// "Icons/star.png" whose click reports `optionBoxClicked()`.
/// Thread-safety: GUI thread only.
class QKvMenuItem : public QWidget
{
    Q_OBJECT

public:
    QKvMenuItem(QKvAction *pAction, QKvMenu *pMenu);
    ~QKvMenuItem() override;

    QKvAction *Action() const { return m_pAction; }
    QToolButton *OptionBox() const { return m_pOptionBox; }

signals:
    void triggered();
    void hovered();
    void optionBoxClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void enterEvent(QEnterEvent *pEvent) override;

private:
    void UpdateFromAction();

    QKvAction *m_pAction = nullptr;
    QLabel *m_pText = nullptr;
    QLabel *m_pShortcut = nullptr;
    QToolButton *m_pOptionBox = nullptr;
};
