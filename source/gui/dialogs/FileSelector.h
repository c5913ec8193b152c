#pragma once
// A folder field: a line edit with a "..." button that chooses the folder.

#include <QtWidgets/QWidget>

class QLineEdit;
class QPushButton;

namespace GUI {

/// A line edit beside a "..." button 30 pixels wide, both as high as the selector; the edit
/// takes the width but for 35 pixels. The button asks for a folder; a chosen one replaces
/// the text. The number given at construction is kept for the owner.
/// Thread-safety: GUI thread only.
class FileSelector : public QWidget
{
    Q_OBJECT

public:
    explicit FileSelector(int iValue);
    ~FileSelector() override;

    /// The text, with "/" appended when it is not empty and ends with neither "/" nor "\".
    QString Path() const;
    int Value() const { return m_iValue; }
    QLineEdit *LineEdit() const { return m_pEdit; }
    QPushButton *Button() const { return m_pButton; }

protected:
    void resizeEvent(QResizeEvent *pEvent) override;

private slots:
    void OnBrowse();

private:
    QLineEdit *m_pEdit;
    QPushButton *m_pButton;
    int m_iValue;
};

/// Places a selector's line edit and "..." button for the selector's new size.
void PlaceSelectorParts(QLineEdit &cEdit, QPushButton &cButton, const QSize &cSize);

} // namespace GUI
