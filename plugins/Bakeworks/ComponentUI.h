#pragma once
// The base of a map component's option panel in the extraction dialog: the common sections
// (target and source lists, locator, layout, output file) and the slots that edit them.

#include "AttributeWatch.h"
#include "Node.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TextureExtractionDialog;

namespace kalvex {
class Bakeworks;
class Component;
} // namespace kalvex

/// A derived panel builds its root widget in `Initialize` from the section builders and
/// returns it from `RootWidget`; the panel owns none of its widgets. Controls are found by
/// object name among the root widget's descendants, and every slot does nothing when a
/// control, the host dialog or the operation it needs is missing. "fnwatch" follows the
/// utilizer's "filemask" so the file-name edit shows names set elsewhere.
/// Thread-safety: GUI thread only.
class ComponentUI : public QObject, public kalvex::Node
{
    Q_OBJECT

public:
    ~ComponentUI() override;

    /// The panel's root widget; the base raises "Pure virtual function called".
    virtual QWidget *RootWidget();
    /// Refreshes the controls from the operation.
    virtual void UpdateValues();
    /// Has the host dialog re-evaluate its Extract button.
    virtual void ValidityChanged();

    /// Nothing here; the dialog calls it once it has set the host dialog and the operation.
    void Initialize() override;
    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

    /// A new parentless label showing the text.
    QLabel *SmallerLabel(const QString &sText);

    /// Set by the dialog that adds the panel.
    void SetHost(TextureExtractionDialog *pDialog, kalvex::Bakeworks *pOperation);
    TextureExtractionDialog *HostDialog() const { return m_pHostDialog; }
    kalvex::Bakeworks *Operation() const { return m_pOperation; }
    kalvex::Component *PanelComponent() const { return m_pComponent; }

    /// Runs a level menu and answers the chosen entry (null when closed without a choice);
    /// by default at the mouse cursor. Tests replace it.
    using LevelMenuRunner = QAction *(*)(QMenu &cMenu);
    static LevelMenuRunner s_pRunLevelMenu;

protected:
    explicit ComponentUI(kalvex::Component *pComponent);

    QWidget *CreateTargetWidget(bool bSmoothTarget, bool bSmoothUVs, bool bLowResolution, bool bLevelColumn);
    QWidget *CreateSourceWidget(bool bSmoothSource);
    QWidget *CreateOutputWidget();
    QWidget *CreateLocatorWidget();
    /// Null without an operation or a layout.
    QWidget *CreateLayoutWidget();

    /// The root widget's descendant of the name, or null (also when there is no root).
    template <class T>
    T *Control(const char *pName);

private slots:
    void OnAddSelectedAsTarget();
    void OnAddAllAsTarget();
    void OnRemoveTarget();
    void OnTargetItemClicked(int row, int column);
    void OnSourceItemClicked(int row, int column);
    void OnTargetModeChanged(int iIndex);
    void OnSmoothTargetChanged();
    void OnSmoothTargetUVChanged();
    void OnSmoothSourceChanged();
    void OnAddSelectedAsSource();
    void OnAddAllAsSource();
    void OnRemoveSource();
    void OnFileNameChanged();
    void OnFileNameChangeFinished();
    void OnBrowseFileI();
    void OnTargetReordered(int logicalIndex, int oldVisualIndex, int newVisualIndex);

private:
    /// Adds the selected (or all) geometries of the scene to the targets or the sources.
    void AddGeometries(bool bTargets, bool bSelectedOnly);
    void RemoveSelectedRows(bool bTargets);
    void OpenLevelMenu(bool bTargets, int iRow, int iColumn);
    void UpdateTargetTable();
    void UpdateSourceTable();
    /// The operation of the host dialog, or null without either.
    kalvex::Bakeworks *HostOperation() const;

    kalvex::AttributeWatch m_cFileWatch{this, QStringLiteral("fnwatch")};
    TextureExtractionDialog *m_pHostDialog = nullptr;
    kalvex::Bakeworks *m_pOperation = nullptr;
    bool m_bLowResolution = true;
    kalvex::Component *m_pComponent = nullptr;
    QLineEdit *m_pFileNameEdit = nullptr;
};

template <class T>
T *ComponentUI::Control(const char *pName)
{
    QWidget *pRoot = RootWidget();
    return pRoot ? pRoot->findChild<T *>(QString::fromLatin1(pName)) : nullptr;
}
