#pragma once
// A menu entry that a `QKvMenu` shows as a row of its own, optionally with an option box.

#include <QtWidgets/QWidgetAction>

class QKvMenuItem;

/// An action whose row in a `QKvMenu` is a `QKvMenuItem`; the flag tells whether the row
/// shows an option box. Its shortcut and triggering are a plain action's.
/// Thread-safety: GUI thread only.
class QKvAction : public QWidgetAction
{
    Q_OBJECT

public:
    QKvAction(const QString &sText, QObject *pParent, bool bOptionBox = false);
    ~QKvAction() override;

    bool HasOptionBox() const { return m_bOptionBox; }
    /// The action's row in the menu, null when the menu shows none.
    QKvMenuItem *RowIn(const QWidget *pMenu) const;

protected:
    QWidget *createWidget(QWidget *pParent) override;

private:
    bool m_bOptionBox = false;
};
