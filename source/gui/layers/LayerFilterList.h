#pragma once
// The "Viewport Filters" panel: the 3D view's post-process filters as an outliner layer list.

#include "gui/dialogs/DialogFactory.h"
#include "gui/layers/LayerList.h"

namespace GUI {

/// Lists the filters of the 3D view (its `ViewPort`, a layer container of filters) and adds a
/// filter of any registered filter class through "New Filter", deletes one through "Delete
/// Layer", and switches a filter on and shows its settings when its row is selected.
/// Thread-safety: GUI thread only.
class LayerFilterList : public LayerList
{
    Q_OBJECT

public:
    LayerFilterList(QWidget *pParent = nullptr, const QString &sName = QString());
    ~LayerFilterList() override;

    /// Makes the list for the class key "LayerFilterList".
    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    /// Adds a filter of the k-th registered filter class and records "addviewportfilter".
    void OnAdd(int iIndex) override;
    /// Takes the first selected filter out of the view and deletes it.
    void OnDelete() override;
    void OnSelect() override;

protected:
    /// The "New Filter" submenu: one entry per filter class, codes from 65535 on.
    void AddNewEntries(QMenu *pMenu) override;
};

} // namespace GUI
