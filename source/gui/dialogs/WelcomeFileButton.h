#pragma once
// A file button of the welcome dialog: a base mesh or a recent file, with a context menu.

#include <QtWidgets/QPushButton>

namespace GUI {

/// A base mesh's button offers "Delete" (emits `deleteBaseMesh`); a recent file's button
/// offers "Remove from list" (emits `removeFromList`), which leaves the file on disk.
/// Thread-safety: GUI thread only.
class WelcomeFileButton : public QPushButton
{
    Q_OBJECT

public:
    explicit WelcomeFileButton(bool bBaseMesh, QWidget *pParent = nullptr);

    bool IsBaseMesh() const { return m_bBaseMesh; }

signals:
    void deleteBaseMesh();
    void removeFromList();

protected:
    void contextMenuEvent(QContextMenuEvent *pEvent) override;

private:
    bool m_bBaseMesh;
};

} // namespace GUI
