#pragma once
/// \file AttributeInstance.h
/// The attribute that holds one value of type T.

#include "Attribute.h"
#include "AttributeStreamForm.h"
#include "AttributeValueTraits.h"

namespace kalvex {

/// A typed attribute. `SetValue` is the one way a value changes: the value is stored
/// without comparison, pushed depth first into every target of the same width (targets'
/// owners hear before this owner), then announced unless the flags hold 1. Assignment is
/// the silent form. Thread-safety: GUI thread only.
template <class T>
class AttributeInstance : public Attribute
{
    using Traits = AttributeValueTraits<T>;

public:
    AttributeInstance(Node *pOwner, const QString &sID) : Attribute(pOwner, sID), m_tValue() { m_iSize = Traits::s_iSize; }
    AttributeInstance(Node *pOwner, const QString &sID, const T &tValue) : Attribute(pOwner, sID), m_tValue(tValue)
    {
        m_iSize = Traits::s_iSize;
    }
    ~AttributeInstance() override = default;

    AttributeType Type() const override { return Traits::s_eType; }
    void Serialize(Stream &cStream) override { AttributeStreamForm<T>::Serialize(cStream, m_tValue); }
    QString AsString(unsigned iFlags = 0) const override { return Traits::ToText(m_tValue, iFlags); }
    void SetFromString(const QString &sText, unsigned iFlags = 0) override
    {
        T tValue = m_tValue;
        switch (Traits::FromText(sText, iFlags, tValue))
        {
        case TextApply::ThroughSetValue:
            SetValue(tValue, iFlags);
            break;
        case TextApply::InPlace:
            m_tValue = tValue;
            break;
        case TextApply::Ignore:
            break;
        }
    }

    /// Connects the target, then brings it to this value when it differs and announces
    /// the connection on both sides.
    void AddTarget(Attribute &cTarget) override
    {
        Attribute::AddTarget(cTarget);
        if (cTarget.m_iSize != 0)
            if (auto *pTyped = dynamic_cast<AttributeInstance *>(&cTarget); !pTyped || Traits::Differs(pTyped->m_tValue, m_tValue))
                PushInto(cTarget);
        StartEvent(etTargetsChanged);
        cTarget.StartEvent(etSourceChanged);
    }

    /// Pushes the value into every target, re-reading the count at each step so that a
    /// listener may disconnect while the push runs.
    void UpdateTargets() override
    {
        for (unsigned i = 0; i < TargetCount(); ++i)
        {
            Attribute *pTarget = Target(i);
            if (pTarget->m_iSize == m_iSize)
                PushInto(*pTarget);
            else
                pTarget->StartEvent(etValueChanged);
        }
    }

    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override
    {
        if (AttributeWidget *pWidget = Traits::CreateEditor(pParent, iWidth, *this))
            return pWidget;
        return Attribute::CreateEditorWidget(pParent, iWidth);
    }

    virtual void SetValue(T tValue, unsigned iFlags) // slot 17
    {
        m_tValue = tValue;
        UpdateTargets();
        if (!(iFlags & tfSilent))
            StartEvent(etValueChanged);
    }

    const T &Value() const { return m_tValue; }
    operator T() const { return m_tValue; }
    const T &operator~() const { return m_tValue; }

    const T &operator=(const T &tValue)
    {
        SetValue(tValue, tfSilent);
        return m_tValue;
    }
    const T &operator=(const AttributeInstance &cOther)
    {
        SetValue(cOther.m_tValue, tfSilent);
        return m_tValue;
    }
    // Member templates, so that instantiating the class for a value type without these
    // operators leaves them out.
    template <class U = T>
        requires requires(const U &a) { a == a; }
    bool operator==(const U &tValue) const
    {
        return m_tValue == tValue;
    }
    template <class U = T>
        requires requires(const U &a) { a == a; }
    bool operator!=(const U &tValue) const
    {
        return !(m_tValue == tValue);
    }
    template <class U = T>
        requires(std::is_arithmetic_v<U> || std::is_pointer_v<U>)
    bool operator!() const
    {
        return !m_tValue;
    }
    const QString &operator<<=(const QString &sCategory)
    {
        SetCategory(sCategory, false);
        return m_sCategory;
    }

protected:
    AttributeInstance(Node *pOwner, const QString &sName, Installation eInstallation) : Attribute(pOwner, eInstallation), m_tValue()
    {
        m_iSize = Traits::s_iSize;
        m_sName = sName;
    }

    /// Gives a target of the same width this value, not silently.
    void PushInto(Attribute &cTarget)
    {
        if (auto *pTyped = dynamic_cast<AttributeInstance *>(&cTarget))
            pTyped->SetValue(m_tValue, 0);
        else
            cTarget.StartEvent(etValueChanged);
    }

    T m_tValue;
};

class Node;

extern template class AttributeInstance<int>;
extern template class AttributeInstance<float>;
extern template class AttributeInstance<bool>;
extern template class AttributeInstance<QString>;
extern template class AttributeInstance<Node *>;
extern template class AttributeInstance<Color>;
extern template class AttributeInstance<Vector>;
extern template class AttributeInstance<Vector4>;
extern template class AttributeInstance<CheckableFloat>;
extern template class AttributeInstance<CheckableFloatArray>;
extern template class AttributeInstance<StampConfiguration>;
extern template class AttributeInstance<MirrorConfiguration>;

} // namespace kalvex
