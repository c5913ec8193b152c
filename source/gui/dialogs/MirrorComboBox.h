#pragma once
// The choice of the mirror mode, which tells when the user leaves it.

#include <QtWidgets/QComboBox>

namespace kalvex {

/// A combo box that emits `departed(0)` when it loses the keyboard focus or its open list is
/// closed (an entry chosen, Escape, a click outside), so that a preview shown while rows are
/// highlighted is taken back.
/// Thread-safety: GUI thread only.
class MirrorComboBox : public QComboBox
{
    Q_OBJECT

public:
    MirrorComboBox(QWidget *pParent, const QString &sName);
    ~MirrorComboBox() override;

signals:
    void departed(int iValue);

protected:
    void focusOutEvent(QFocusEvent *pEvent) override;

public:
    void hidePopup() override;
};

} // namespace kalvex
