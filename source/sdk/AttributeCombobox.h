#pragma once
/// \file AttributeCombobox.h
/// The combo-box editor of an enumeration.

#include "AttributeWidget.h"

class QComboBox;

namespace kalvex {

class AttributeEnumeration;

/// Lists the enumeration's items and shows the chosen one. Only a choice the user makes
/// writes: it sets the value with a change event, so that the owner hears it; values and item
/// lists set from code are shown without writing back.
class AttributeCombobox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used.
    AttributeCombobox(QWidget *pParent, int iWidth, AttributeEnumeration &cAttribute);

    QComboBox *ComboBox() const { return m_pCombo; }

public slots:
    void OnActivate(int iIndex);

protected:
    /// Takes over the items when they changed, then the chosen index.
    void Refresh() override;

private:
    bool m_bUpdating = false;
    QComboBox *m_pCombo = nullptr;
};

} // namespace kalvex
