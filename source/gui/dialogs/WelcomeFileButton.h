#pragma once
// A file button of the welcome dialog: a base mesh or a recent file, with a context menu.

#include <QtWidgets/QPushButton>

#include <functional>

class QMenu;

namespace GUI {

/// A base mesh's button offers "Delete" (emits `deleteBaseMesh`); a recent file's button
/// offers "Remove from list" (emits `removeFromList`), which leaves the file on disk.
/// Thread-safety: GUI thread only.
class WelcomeFileButton : public QPushButton
{
    Q_OBJECT

public:
    /// Runs a context menu at a global position and answers the chosen entry (null: none).
    using MenuRunner = std::function<QAction *(QMenu &cMenu, const QPoint &cGlobal)>;

    explicit WelcomeFileButton(bool bBaseMesh, QWidget *pParent = nullptr);

    bool IsBaseMesh() const { return m_bBaseMesh; }

    /// Installs the menu runner (empty: `QMenu::exec`) and returns the previous one.
    static MenuRunner SetMenuRunner(MenuRunner fRunner);

signals:
    void deleteBaseMesh();
    void removeFromList();

protected:
    void contextMenuEvent(QContextMenuEvent *pEvent) override;

private:
    bool m_bBaseMesh;
};

} // namespace GUI
