#pragma once
// The "Extract Texture Maps" window of one extraction operation: its name, the maps it
// generates, one option page per map, and Extract, Close and Delete.

#include "Mapper.h"

#include "AttributePointer.h"
#include "AttributeWatch.h"
#include "Store.h"
#include "TreeNode.h"

#include <QtCore/QVector>
#include <QtWidgets/QDialog>

class ComponentUI;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace kalvex {
class Component;
class HelpButton;
namespace bakeworks {
class WheelGuard;
}
} // namespace kalvex

// The node base is named without its namespace in the class head, so that the meta-object
// answers a cast request for "TreeNode" with it.
using kalvex::TreeNode;

/// Item i of the map list, component i and panel i (with its page) belong together. The
/// dialog is shown at once, not modal, and deletes itself when closed; it closes when its
/// operation is destroyed, and rebuilds every panel when the operation's locator or layout
/// is replaced (both panels show their widgets). Replaced panels and pages are released
/// later, so a rebuild that starts inside a panel's own slot leaves that slot running.
/// Thread-safety: GUI thread only.
class TextureExtractionDialog : public QDialog, public TreeNode
{
    Q_OBJECT

public:
    TextureExtractionDialog(QWidget *pParent, kalvex::Mapper *pOperation);
    ~TextureExtractionDialog() override;

    /// Enabled while at least one listed map is enabled and every enabled one is valid.
    void UpdateExtractButton();
    void ShowMapPage(int iIndex);
    /// Replaces every panel and page, and shows the page that was current again.
    void RebuildPages();
    /// Adds the panel and its page; a null panel is ignored.
    void AddPage(ComponentUI *pPanel);

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

    /// Ends the dialog; it is released once control returns to the event loop, and until
    /// then no longer counts as its operation's open dialog.
    void done(int iResult) override;
    bool IsClosing() const { return m_bClosing; }

    kalvex::Mapper *Operation() const { return m_pOperation.Value(); }
    int PanelCount() const { return int(m_aPanels.ItemCount()); }
    ComponentUI *Panel(int iIndex) const { return m_aPanels[unsigned(iIndex)]; }
    QStackedLayout *PageStack() const { return m_pPages; }
    QTreeWidget *MapList() const { return m_pMapList; }

private slots:
    void OnItemClicked(QTreeWidgetItem *pItem, int iColumn);
    void OnItemChanged(QTreeWidgetItem *pItem, int iColumn);
    void OnClose();
    void OnExtract();
    void OnDelete();
    void OnNameChanged();

private:
    void BuildContent();
    void ListMaps();
    void AddButtons();
    void FitFirstPage();

    kalvex::AttributePointer<kalvex::Mapper> m_pOperation{this, QString()};
    kalvex::AttributeWatch m_cLayoutWatch{this, QString()};
    kalvex::AttributeWatch m_cLocatorWatch{this, QString()};
    QVBoxLayout *m_pContentLayout = nullptr;
    QWidget *m_pContent = nullptr;
    QStackedLayout *m_pPages = nullptr;
    QLabel *m_pHint = nullptr;
    QFrame *m_pPageFrame = nullptr;
    QPushButton *m_pExtract = nullptr;
    QLineEdit *m_pNameEdit = nullptr;
    kalvex::HelpButton *m_pHelp = nullptr;
    QTreeWidget *m_pMapList = nullptr;
    kalvex::Store<ComponentUI *> m_aPanels{"Extraction Panels"};
    QVector<kalvex::Component *> m_aComponents;
    bool m_bFirstShow = true;
    bool m_bClosing = false;
    /// Keeps the wheel from changing values under the pointer; a child of the dialog.
    kalvex::bakeworks::WheelGuard *m_pWheelGuard = nullptr;
};
