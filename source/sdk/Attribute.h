#pragma once
/// \file Attribute.h
/// The base of every node property: identity, presentation, connections and events.

#include "NodeEventType.h"
#include "Store.h"

#include <QtCore/QString>

class QWidget;

namespace kalvex {

class AttributeWidget;
class ClassDesc;
class Node;
class Stream;

/// A named, typed property of a node. An attribute belongs to at most one node (its owner)
/// and can be connected: a source keeps an ordered list of targets, each target knows its
/// single source. Values, node references and events travel along connections; every event
/// reaches the watching targets first, then the owner's `Node::OnNodeEvent`.
/// Events are synchronous and recursive: a listener that sets the attribute it is told
/// about again recurses without bound, so listeners must not do that.
/// Thread-safety: GUI thread only.
struct Attribute
{
    /// Type codes returned by `Type`.
    enum AttributeType
    {
        atNone = 0,
        atInteger = 1,
        atFloat = 2,
        atBool = 3,
        atString = 4,
        atPointer = 5,
        atColor = 6,
        atVector = 7,
        atEnumeration = 8, ///< accepted only by Node::AddAttribute
        atWatch = 9
    };

    /// Whether a protected constructor puts the attribute on its owner's list.
    enum class Installation
    {
        Install,
        DoNotInstall
    };

    /// Text flags of AsString/SetFromString, tested bit by bit.
    enum TextFlags : unsigned
    {
        tfSilent = 1,   ///< no etValueChanged for the change
        tfLocalized = 2 ///< the editors' localised text form
    };

    virtual AttributeType Type() const;                                  // slot 0
    virtual void Serialize(Stream &cStream);                              // slot 1
    virtual QString AsString(unsigned iFlags = 0) const;                  // slot 2
    virtual void SetFromString(const QString &sText, unsigned iFlags = 0); // slot 3
    virtual void AddTarget(Attribute &cTarget);                          // slot 4
    virtual void UpdateTargets();                                         // slot 5
    virtual const ClassDesc *TargetType() const;                          // slot 6
    virtual void SetPointerValue(Node *pNode, bool bThroughSetValue);     // slot 7
    virtual Node *PointerValue() const;                                   // slot 8
    virtual bool ValidatePointerValue(const Node *pNode) const;           // slot 9
    virtual ~Attribute();                                                 // slot 10
    virtual void StartEvent(NodeEventType eType);                         // slot 11
    virtual AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth); // slot 12
    virtual unsigned ParameterCount() const;                              // slot 13
    virtual QString ParameterName(unsigned iIndex) const;                 // slot 14
    virtual QString ParameterValue(unsigned iIndex) const;                // slot 15
    virtual void SetParameterValue(const QString &sName, const QString &sValue); // slot 16

    Node *Owner() const { return m_pOwner; }
    /// Moves the attribute to the head of another node's list (or to no node); the index stays.
    void SetOwner(Node *pOwner);

    const QString &Name() const { return m_sName; }
    void SetName(const QString &sName) { m_sName = sName; }
    /// The stable key of files, templates and scripts; never changes.
    const QString &ID() const { return m_sID; }
    const QString &Category() const { return m_sCategory; }
    void SetCategory(const QString &sCategory, bool bSeparator)
    {
        m_sCategory = sCategory;
        m_bSeparator = bSeparator;
    }
    bool Separator() const { return m_bSeparator; }
    void SetSeparator(bool bSeparator) { m_bSeparator = bSeparator; }
    bool Visible() const { return m_bVisible; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool Const() const { return m_bConst; }
    /// Stores the flag and raises etConstChanged, on every call.
    void SetConst(bool bConst);
    const QString &ToolTip() const { return m_sToolTip; }
    void SetToolTip(const QString &sToolTip) { m_sToolTip = sToolTip; }
    float LabelWidth() const { return m_fLabelWidth; }
    void SetLabelWidth(float fWidth) { m_fLabelWidth = fWidth; }
    int Index() const { return m_iIndex; }
    void SetIndex(int iIndex) { m_iIndex = iIndex; }
    unsigned Size() const { return m_iSize; }

    Attribute *Source() const { return m_pSource; }
    unsigned TargetCount() const { return m_aTargets.ItemCount(); }
    /// The target at the index, or null at or past the count.
    Attribute *Target(unsigned iIndex) const { return iIndex < m_aTargets.ItemCount() ? m_aTargets[iIndex] : nullptr; }
    /// The next attribute on the owner's list.
    Attribute *Next() const { return m_pNext; }

    /// Makes this attribute a target of the source (through the source's AddTarget).
    void Connect(Attribute &cSource) { cSource.AddTarget(*this); }
    void ClearSource();
    void ClearTargets();

    void LogSource() const;
    void LogTargets() const;

    bool operator==(const Attribute &cOther) const { return this == &cOther; }
    bool operator!=(const Attribute &cOther) const { return this != &cOther; }

protected:
    Attribute(Node *pOwner, const QString &sID);
    Attribute(Node *pOwner, Installation eInstallation);
    Attribute(const Attribute &) = delete;
    Attribute &operator=(const Attribute &) = delete;

    void Uninstall();
    /// Appends an event to the owner's THIS attribute, as parameter changes do.
    void AnnounceParametersChanged();

    friend class Node;

public:
    uint32_t m_iSize = 0;
    Attribute *m_pSource = nullptr;
    Attribute *m_pNext = nullptr;
    Store<Attribute *> m_aTargets{"attributetargets"};
    Node *m_pOwner = nullptr;
    QString m_sName;
    bool m_bSeparator = false;
    QString m_sCategory;
    QString m_sToolTip;
    float m_fLabelWidth = 0.5f;
    bool m_bConst = false;
    bool m_bVisible = true;
    int m_iIndex = 0;
    QString m_sID;
};

extern template class Array<Attribute *>;
extern template class Store<Attribute *>;

} // namespace kalvex
