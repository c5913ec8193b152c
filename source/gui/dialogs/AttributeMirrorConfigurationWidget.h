#pragma once
// The attribute editor row of a mirror configuration.

#include "AttributeWidget.h"
#include "MirrorConfiguration.h"
#include "gui/dialogs/MirrorComboBox.h"

namespace kalvex {

template <class T> class AttributeInstance;

/// A list of the eight mirror modes. Highlighting an entry of the open list previews its
/// mirror plane in the 3D view; choosing one sets that mode in the stored configuration (its
/// planes kept), removes the preview and shows the mirroring state as a heads-up message;
/// closing the list or leaving it removes the preview.
/// Thread-safety: GUI thread only.
class AttributeMirrorConfigurationWidget : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeMirrorConfigurationWidget(QWidget *pParent, int iIndex, AttributeInstance<MirrorConfiguration> *pAttribute);

    AttributeInstance<MirrorConfiguration> *MirrorAttribute() const { return m_pAttribute; }
    int Index() const { return m_iIndex; }
    MirrorComboBox *ComboBox() { return &m_cList; }

    /// Refills the list and selects the stored mode without writing back.
    void Update() override;

public slots:
    /// Stores the list's mode.
    void OnChange(int iMode);
    /// Previews the mirror plane of the mode in the 3D view; 0 removes the preview.
    void ShowMirrorAxis(int iMode);

private:
    AttributeInstance<MirrorConfiguration> *m_pAttribute;
    int m_iIndex;
    bool m_bUpdating = false;
    MirrorComboBox m_cList;
};

} // namespace kalvex
