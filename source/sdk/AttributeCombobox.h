#pragma once
/// \file AttributeCombobox.h
/// The editor of an enumeration: a combo box, or a strip of icon tabs.

#include "AttributeWidget.h"

#include <QtWidgets/QComboBox>

class QTabBar;

namespace kalvex {

class AttributeEnumeration;

/// Lists the enumeration's items and shows the chosen one. In icon mode the items are icon
/// files: a tab bar of one 60-pixel icon tab per item replaces the combo box and the name
/// label, and is rebuilt when the item count changes. Only a choice the user makes writes
/// (`SetValue(index, 0)`); values and item lists set from code are shown under the update guard.
/// Thread-safety: GUI thread only.
class AttributeCombobox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used.
    AttributeCombobox(QWidget *pParent, int iWidth, AttributeEnumeration *pAttribute);

    QComboBox *ComboBox() const { return const_cast<QComboBox *>(&m_cCombo); }
    /// The icon tabs; null outside icon mode.
    QTabBar *TabBar() const { return m_pTabBar; }

    void Update() override;

public slots:
    void OnActivate(int iIndex);

private:
    void BuildTabBar(const AttributeEnumeration &cEnumeration);

    bool m_bUpdating = false;
    QComboBox m_cCombo;
    QTabBar *m_pTabBar = nullptr;
    QWidget *m_pTabContainer = nullptr;
};

} // namespace kalvex
