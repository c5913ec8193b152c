#pragma once
// The palette widget's selector row: the palettes by name with "New..." last, and the buttons
// "Load..." and "Save...". Choosing an item, even the current one, reports its index.
// Thread-safety: GUI thread only.

#include <QtWidgets/QWidget>

class QComboBox;
class QPushButton;

class QorvtLoadSaveWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtLoadSaveWidget(QWidget *pParent = nullptr);

    /// Inserts a palette's item before "New..." and makes it current.
    void addPalette(const QString &sName, const QString &sPath);
    int currentIndex() const;
    void setCurrentIndex(int iIndex);
    /// The current item's path; empty for "New...".
    QString currentPath() const;
    /// The item of exactly that path, or −1.
    int indexOfPath(const QString &sPath) const;

    QComboBox *selector() const { return m_pSelector; }
    QPushButton *loadButton() const { return m_pLoad; }
    QPushButton *saveButton() const { return m_pSave; }

signals:
    void load(bool bChecked);
    void save(bool bChecked);
    void changePaletteTo(int iIndex);

private:
    QComboBox *m_pSelector;
    QPushButton *m_pLoad;
    QPushButton *m_pSave;
};
