#pragma once
/// \file AttributeBoolCollection.h
/// Up to 32 named booleans packed into the bits of one integer attribute.

#include "AttributeInstance.h"

namespace kalvex {

/// Boolean i is bit i of the integer value, whose text form and stored data are an
/// integer's. Templates replace the names through "item0", "item1", … ("item0" clears first).
class AttributeBoolCollection : public AttributeInstance<int>
{
public:
    static constexpr unsigned s_iCapacity = 32;

    AttributeBoolCollection(Node *pOwner, const QString &sID) : AttributeInstance<int>(pOwner, sID) {}

    unsigned BoolCount() const { return m_iCount; }
    /// The name, or the empty string at or past the count.
    QString BoolName(unsigned iIndex) const { return iIndex < m_iCount ? m_aNames[iIndex] : QString(); }
    /// Appends a boolean (its bit set silently) and returns its index; a 33rd throws.
    int AddBool(const QString &sName, bool bValue);
    void SetBoolName(unsigned iIndex, const QString &sName);
    /// The boolean at the index; throws at or past the count.
    bool Value(unsigned iIndex) const;
    /// Sets one boolean, passes the integer to the targets, announces unless flags hold 1.
    void SetValue(unsigned iIndex, bool bValue, unsigned iFlags);
    /// Sets the count to 0; names and bits are overwritten by later AddBool calls.
    void Clear() { m_iCount = 0; }

    using AttributeInstance<int>::Value;
    using AttributeInstance<int>::SetValue;

    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;
    unsigned ParameterCount() const override;
    QString ParameterName(unsigned iIndex) const override;
    QString ParameterValue(unsigned iIndex) const override;
    void SetParameterValue(const QString &sName, const QString &sValue) override;

    using AttributeInstance<int>::operator=;
    AttributeBoolCollection &operator=(const AttributeBoolCollection &cOther);

private:
    QString m_aNames[s_iCapacity];
    unsigned m_iCount = 0;
};

} // namespace kalvex
