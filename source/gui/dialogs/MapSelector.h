#pragma once
// A map field: a line edit with a "..." button, laid out like the folder field.

#include <QtWidgets/QWidget>

class QLineEdit;
class QPushButton;

namespace GUI {

/// A "..." button 30 pixels wide (never a default button) and a line edit, placed as the
/// folder field places them; the owner connects the button.
/// Thread-safety: GUI thread only.
class MapSelector : public QWidget
{
    Q_OBJECT

public:
    MapSelector();
    ~MapSelector() override;

    QLineEdit *LineEdit() const { return m_pEdit; }
    QPushButton *Button() const { return m_pButton; }

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    QPushButton *m_pButton;
    QLineEdit *m_pEdit;
};

} // namespace GUI
