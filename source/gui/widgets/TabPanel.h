#pragma once
// The tab panels of the main window: its centre and the panel inside each dock frame.

#include <QtCore/QString>
#include <QtWidgets/QTabWidget>

#include <functional>

class QDrag;
class QDropEvent;
class QMenu;
class QMimeData;

namespace GUI {

class Frame;

/// What a menu entry of the panel opens: a registered window kind (or window plug-in) and the
/// sub-name it is made with.
struct TabViewRequest
{
    QString m_sClassName;
    QString m_sSubName;
};

/// Reads an entry's data: "Class/Sub[/...]" names both, a plain "Class" takes the entry's
/// text as sub-name.
TabViewRequest TabViewRequestOf(const QString &sData, const QString &sText);

/// A tab widget whose tabs the user drags to another panel with the middle button, and
/// closes, renames and opens from its context menu. Pages added by kind are scroll areas
/// around their content (`AddScrolledTab`); the 3D view and the UV view are pages of their own
/// and cannot be closed here.
/// Thread-safety: GUI thread only.
class TabPanel : public QTabWidget
{
    Q_OBJECT

public:
    /// Runs a tab drag to its end and answers the action it ended with.
    using DragRunner = std::function<Qt::DropAction(QDrag &)>;

    explicit TabPanel(QWidget *pParent = nullptr, const QString &sName = QStringLiteral("tab"));
    ~TabPanel() override;

    /// The dock frame that holds the panel; null for the central panel.
    Frame *OwningFrame() const { return m_pFrame; }
    void SetOwningFrame(Frame *pFrame) { m_pFrame = pFrame; }

    /// Opens a window of the registered kind, or of the available window plug-in of that
    /// name, made with the sub-name, as a new scrolled tab titled with the title (the sub-name
    /// when it is empty). A properties window is bound to the target its sub-name names and
    /// locked to it. Nothing for any other name, or when no window is made.
    void AddView(const QString &sClassName, const QString &sSubName, bool bMakeCurrent, const QString &sTitle);
    /// Takes the dragged page (the drag's source) in at the index, or appends it for −1, titled
    /// with the payload's text; false without a page or a payload that decodes. Inserting
    /// before the current tab keeps the current page.
    bool InsertDroppedTab(int iIndex, const QMimeData *pData, QObject *pSource);
    /// The context menu, owned by the panel and not yet shown.
    QMenu *CreateContextMenu();

    /// Replaces how tab drags run (empty: `QDrag::exec` with the move action) and answers the
    /// runner installed before.
    static DragRunner SetDragRunner(DragRunner fRunner);

protected slots:
    virtual void receivedDropEvent(int iIndex, QDropEvent *pEvent);
    void CloseTab();
    void NewTab();
    void RenameTab();
    void ChipOffTab();
    void ChipOffFrame();
    void CloseFrame();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dragMoveEvent(QDragMoveEvent *pEvent) override;
    void dragLeaveEvent(QDragLeaveEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;

private:
    /// Drags the tab under the position away; false when no tab is there.
    bool DragTab(const QPoint &cPosition);
    /// Opens what the chosen entry names.
    void OnMenuEntry(const QAction *pEntry);

    Frame *m_pFrame = nullptr;
};

} // namespace GUI
