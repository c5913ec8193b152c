#pragma once
// The list of the 3D view's viewport filters in the "Viewport Filters" tab.

#include "gui/dialogs/DialogFactory.h"

#include <QtWidgets/QWidget>

class QListWidget;

namespace GUI {

/// One check-box row per filter of the 3D view, checked while the filter is visible.
/// Thread-safety: GUI thread only.
class LayerFilterList : public QWidget
{
    Q_OBJECT

public:
    LayerFilterList(QWidget *pParent = nullptr, const QString &sName = QString());
    ~LayerFilterList() override;

    /// Lists the filters of the 3D view again.
    void Refresh();
    QListWidget *Filters() const { return m_pFilters; }

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

private:
    QListWidget *m_pFilters = nullptr;
};

} // namespace GUI
