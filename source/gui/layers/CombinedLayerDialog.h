#pragma once
// The layer panel of the "Layers" tab: the sculpt or paint layers of the active geometry.

#include "gui/dialogs/DialogFactory.h"

#include <QtWidgets/QWidget>

class QKvLayerList;

namespace GUI {

/// Lists the layers of the current layer system (0 sculpt, 1 paint) in a tree.
/// Thread-safety: GUI thread only.
class CombinedLayerDialog : public QWidget
{
    Q_OBJECT

public:
    CombinedLayerDialog(QWidget *pParent = nullptr, const QString &sName = QString());
    ~CombinedLayerDialog() override;

    /// The open panel, null when none.
    static CombinedLayerDialog *Current();
    /// Refreshes every open layer panel of the system (0 sculpt, 1 paint).
    static void RefreshAll(int iLayerSystem);

    void SetLayerSystem(int iLayerSystem);
    int LayerSystem() const { return m_iLayerSystem; }
    /// Rebuilds the list.
    void Refresh();
    QKvLayerList *LayerList() const { return m_pLayerList; }

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

private:
    QKvLayerList *m_pLayerList = nullptr;
    int m_iLayerSystem = 0;
};

} // namespace GUI
