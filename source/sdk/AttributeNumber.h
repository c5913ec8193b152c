#pragma once
/// \file AttributeNumber.h
/// An integer attribute with spin-box settings.

#include "AttributeInstance.h"

namespace kalvex {

/// An integer whose two extra numbers are handed to its spin-box editor unchanged.
class AttributeNumber : public AttributeInstance<int>
{
public:
    AttributeNumber(Node *pOwner, const QString &sID, int iA, int iB) : AttributeInstance<int>(pOwner, sID), m_iB(iB), m_iA(iA) {}

    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;

    int A() const { return m_iA; }
    int B() const { return m_iB; }

    using AttributeInstance<int>::operator=;
    AttributeNumber &operator=(const AttributeNumber &cOther)
    {
        SetValue(cOther.m_tValue, tfSilent);
        m_iB = cOther.m_iB;
        m_iA = cOther.m_iA;
        return *this;
    }

private:
    int m_iB;
    int m_iA;
};

} // namespace kalvex
