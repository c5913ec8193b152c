#pragma once
// A combo box whose entries chosen from code act like entries chosen with the mouse.

#include <QtWidgets/QComboBox>

namespace GUI {

/// `setCurrentIndex` sets the index and then emits `activated` with it, so whoever listens to
/// the user's choice also hears choices made by the program.
/// Thread-safety: GUI thread only.
class ComboBoxModify : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBoxModify(QWidget *pParent = nullptr) : QComboBox(pParent) {}

public slots:
    void setCurrentIndex(int index);
};

} // namespace GUI
