#pragma once
/// \file AttributePointer.h
/// The attribute that refers to another node and stays valid when that node goes away.

#include "AttributeInstance.h"
#include "AttributeWidgetFactories.h"

namespace kalvex {

class Node;

/// The choice of "no node" that every node reference offers its editor: the text shown for
/// it and whether the user may pick it. A non-template base, so that an editor given only
/// the `Attribute` can read it whatever node class the reference is for.
class AttributePointerNullEntry
{
public:
    const QString &NullText() const { return m_sNullText; }
    void SetNullText(const QString &sText) { m_sNullText = sText; }
    bool NullChoice() const { return m_bNullChoice; }
    void SetNullChoice(bool bNullChoice) { m_bNullChoice = bNullChoice; }

protected:
    QString m_sNullText = QStringLiteral("NULL");
    bool m_bNullChoice = true;
};

/// A reference to a node of class T. An attribute that refers to node N is a target of N's
/// THIS attribute, so N's content changes, parameter changes and destruction reach it; when
/// N is destroyed the reference becomes null by itself.
/// Thread-safety: GUI thread only.
template <class T>
class AttributePointer : public AttributeInstance<T *>, public AttributePointerNullEntry
{
    using Base = AttributeInstance<T *>;

public:
    using Validator = bool (*)(const T *);

    AttributePointer(Node *pOwner, const QString &sID) : Base(pOwner, sID) {}
    ~AttributePointer() override = default;

    Attribute::AttributeType Type() const override { return Attribute::atPointer; }

    /// Storing writes the node reference; loading re-points the attribute (SetValue with
    /// flags 0) to the node read, taken as T, so it is connected to that node and the owner
    /// hears etValueChanged.
    void Serialize(Stream &cStream) override
    {
        Node *pNode = detail::StreamPointer(cStream, PointerValue());
        if (!detail::StreamIsStoring(cStream))
            SetValue(dynamic_cast<T *>(pNode), 0);
    }

    /// The node's Name, or the null text when nothing is referenced.
    QString AsString(unsigned = 0) const override
    {
        return this->m_tValue ? this->PointerValue()->Name(nullptr) : m_sNullText;
    }
    /// Any text clears the reference.
    void SetFromString(const QString &, unsigned = 0) override { SetPointerValue(nullptr, true); }

    /// Connects the target; a pointer target then refers to this attribute's node (and so
    /// becomes a target of that node's THIS), a watch only listens.
    void AddTarget(Attribute &cTarget) override
    {
        Attribute::AddTarget(cTarget);
        if (cTarget.m_iSize == 0 || cTarget.PointerValue() == PointerValue())
            return;
        cTarget.SetPointerValue(PointerValue(), true);
    }

    void UpdateTargets() override
    {
        for (unsigned i = 0; i < this->TargetCount(); ++i)
            this->Target(i)->SetPointerValue(PointerValue(), false);
    }

    const ClassDesc *TargetType() const override { return T::StaticClass(); }

    void SetPointerValue(Node *pNode, bool bThroughSetValue) override
    {
        T *pTyped = dynamic_cast<T *>(pNode);
        if (pNode && m_pValidator && !m_pValidator(pTyped))
            return;
        if (bThroughSetValue)
        {
            SetValue(pTyped, 0);
            return;
        }
        this->m_tValue = pTyped;
        UpdateTargets();
        this->StartEvent(etValueChanged);
    }

    Node *PointerValue() const override { return this->m_tValue; }

    bool ValidatePointerValue(const Node *pNode) const override
    {
        return !m_pValidator || m_pValidator(dynamic_cast<const T *>(pNode));
    }

    /// Passes the referenced node's content, parameter and destruction events on down.
    void StartEvent(NodeEventType eType) override
    {
        Attribute::StartEvent(eType);
        if (eType == etContentChanged || eType == etNodeDestroyed || eType == etParametersChanged)
            for (unsigned i = 0; i < this->TargetCount(); ++i)
                this->Target(i)->StartEvent(eType);
    }

    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override
    {
        return CreateNewPtrWidget(pParent, iWidth, this, TargetType());
    }

    /// Re-points the reference: nothing at all when it is the same node; otherwise stores,
    /// propagates, announces (unless silent) and moves the connection to the node's THIS.
    void SetValue(T *pNode, unsigned iFlags) override
    {
        if (pNode == this->m_tValue)
            return;
        this->m_tValue = pNode;
        UpdateTargets();
        if (!(iFlags & Attribute::tfSilent))
            this->StartEvent(etValueChanged);
        if (pNode)
            ThisOf(pNode).AddTarget(*this);
        else
            this->ClearSource();
    }

    void SetValidator(Validator pValidator) { m_pValidator = pValidator; }

    /// Deletes the referenced node; its destruction then clears this reference.
    void DeleteTarget()
    {
        if (this->m_tValue)
            delete this->PointerValue();
    }

    T *operator=(T *pNode)
    {
        SetValue(pNode, Attribute::tfSilent);
        return this->m_tValue;
    }
    /// Clears the reference when given 0.
    T *operator=(int iAddress)
    {
        SetValue(reinterpret_cast<T *>(intptr_t(iAddress)), Attribute::tfSilent);
        return this->m_tValue;
    }
    T *operator=(const Base &cOther)
    {
        SetValue(cOther.Value(), Attribute::tfSilent);
        return this->m_tValue;
    }
    AttributePointer &operator=(const AttributePointer &cOther)
    {
        SetValue(cOther.m_tValue, Attribute::tfSilent);
        m_pValidator = cOther.m_pValidator;
        m_sNullText = cOther.m_sNullText;
        m_bNullChoice = cOther.m_bNullChoice;
        return *this;
    }

    operator const T *() const { return this->m_tValue; }
    T *operator->() { return this->m_tValue; }
    const T *operator->() const { return this->m_tValue; }
    T *const &operator~() const { return this->m_tValue; }
    explicit operator bool() const { return this->m_tValue != nullptr; }
    bool operator!() const { return this->m_tValue == nullptr; }
    bool operator==(const T *pNode) const { return this->m_tValue == pNode; }
    bool operator!=(const T *pNode) const { return this->m_tValue != pNode; }
    bool operator==(int iAddress) const { return this->m_tValue == reinterpret_cast<T *>(intptr_t(iAddress)); }
    bool operator!=(int iAddress) const { return !(*this == iAddress); }
    const QString &operator<<=(const QString &sCategory)
    {
        this->SetCategory(sCategory, false);
        return this->m_sCategory;
    }

protected:
    AttributePointer(Node *pOwner, const QString &sName, Attribute::Installation eInstallation) : Base(pOwner, sName, eInstallation) {}

    /// The THIS attribute of a node (defined with Node).
    static Attribute &ThisOf(Node *pNode);

    Validator m_pValidator = nullptr;
};

/// Every node's reference to itself, named "THIS"; only Node constructs it, and code outside
/// the node cannot re-point it.
class AttributeThisPointer : public AttributePointer<Node>
{
public:
    const ClassDesc *TargetType() const override;
    AttributeThisPointer &operator=(const AttributeThisPointer &cOther)
    {
        AttributePointer<Node>::operator=(cOther);
        return *this;
    }

private:
    friend class Node;
    AttributeThisPointer();
    /// Holds the owner without connecting anywhere.
    void Hold(Node *pNode) { m_tValue = pNode; }
    using AttributePointer<Node>::operator=;
    using AttributePointer<Node>::operator==;
    using AttributePointer<Node>::operator!=;
};

} // namespace kalvex
