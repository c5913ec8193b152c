#pragma once
/// \file AttributeEnumeration.h
/// An integer attribute that chooses one of named items.

#include "AttributeInstance.h"

namespace kalvex {

/// The value is the index of the chosen item; the items are presentation only (neither part
/// of the text form nor stored). Templates replace the item list through the parameters
/// "item0", "item1", … ("item0" clears first) and "displaymode".
class AttributeEnumeration : public AttributeInstance<int>
{
public:
    AttributeEnumeration(Node *pOwner, const QString &sID) : AttributeInstance<int>(pOwner, sID) {}

    unsigned ItemCount() const { return m_aItems.ItemCount(); }
    /// The item text; the index must be below ItemCount.
    const QString &Item(unsigned iIndex) const { return m_aItems[iIndex]; }
    unsigned AddItem(const QString &sItem) { return m_aItems.Add(sItem); }
    AttributeEnumeration &operator<<(const char *pItem)
    {
        AddItem(QString::fromUtf8(pItem));
        return *this;
    }
    /// Replaces an item; throws "kalvex::AttributeEnumeration::SetItem: wrong index" past the end.
    void SetItem(unsigned iIndex, const QString &sItem);
    void Clear() { m_aItems.Clear(); }
    bool IconMode() const { return m_bIconMode; }
    void SetIconMode(bool bIconMode) { m_bIconMode = bIconMode; }

    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;
    unsigned ParameterCount() const override;
    QString ParameterName(unsigned iIndex) const override;
    QString ParameterValue(unsigned iIndex) const override;
    void SetParameterValue(const QString &sName, const QString &sValue) override;

    using AttributeInstance<int>::operator=;
    AttributeEnumeration &operator=(const AttributeEnumeration &cOther);

private:
    Store<QString> m_aItems{"attributeenumerationvalues"};
    bool m_bIconMode = false;
};

} // namespace kalvex
