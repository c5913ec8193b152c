#pragma once
// The attribute editor row of a mirror configuration.

#include "AttributeWidget.h"
#include "MirrorConfiguration.h"

class QComboBox;

namespace kalvex {

template <class T> class AttributeInstance;

/// A combo box of the eight mirror modes. Choosing an entry sets that mode, writes the value
/// back (announced), hides the mirror axis shown in the 3D view and redraws; highlighting an
/// entry, or leaving the open list, shows the axis of that entry and redraws.
class AttributeMirrorConfigurationWidget : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeMirrorConfigurationWidget(QWidget *pParent, int iIndex, AttributeInstance<MirrorConfiguration> *pAttribute);

    AttributeInstance<MirrorConfiguration> *MirrorAttribute() const { return m_pAttribute; }
    int Index() const { return m_iIndex; }
    QComboBox *ComboBox() const { return m_pCombo; }
    /// Shows the attribute's mode without writing back.
    void Update() override;

    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    void OnActivated(int iMode);
    void ShowAxis(int iMode);

    AttributeInstance<MirrorConfiguration> *m_pAttribute;
    int m_iIndex;
    int m_iHighlighted = -1;
    QComboBox *m_pCombo = nullptr;
};

} // namespace kalvex
