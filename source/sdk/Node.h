#pragma once
/// \file Node.h
/// The root class of the object model.

#include "AttributePointer.h"
#include "ClassDesc.h"
#include "NodeEventType.h"

#include <QtCore/QList>
#include <QtCore/QString>

class QWidget;

namespace kalvex {

class EventGate;
class Stream;

/// The root of the object model: an identity (a process-unique ID, a string ID that is also
/// its name, a display name, a help ID), a list of attributes, the reception of attribute
/// events, and its part of the stored data. Every live node is on one process-wide list,
/// newest first. `Node` is a virtual base of every node class.
/// Thread-safety: GUI thread only; the node list, the ID counter and the deferred-event
/// queue take no locks.
class Node
{
public:
    enum DiagnosticLevel
    {
        dlNone = 0,
        dlErrors = 1,
        dlVerbose = 2
    };

    Node();
    Node(const QString &sStringID, const QString &sDisplayName);
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    virtual ~Node();                                                       // slot 0
    virtual void Initialize();                                             // slot 1
    virtual void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType); // slot 2
    virtual void OnEvent(const EventGate &cGate);                          // slot 3
    virtual QString Name(const ClassDesc *pClass = nullptr) const;         // slot 4
    virtual void SetName(const QString &sName);                            // slot 5
    virtual QString StringID(const ClassDesc *pClass = nullptr) const;     // slot 6
    virtual void SetStringID(const QString &sStringID);                    // slot 7
    virtual QString DisplayName() const;                                   // slot 8
    virtual void SetDisplayName(const QString &sDisplayName);              // slot 9
    virtual QString HelpID() const;                                        // slot 10
    virtual void SetHelpID(const QString &sHelpID);                        // slot 11
    virtual QWidget *CreatePropertiesWindow(QWidget *pParent);             // slot 12
    virtual void Serialize(Stream &cStream);                               // slot 13
    /// Throws on the first broken attribute link; the level is ignored.
    virtual void CheckValidity(DiagnosticLevel eLevel = dlErrors) const;   // slot 14
    virtual const ClassDesc *RuntimeClass() const;                         // slot 15

    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    bool IsKindOf(const ClassDesc *pClass) const { return RuntimeClass()->IsDerivedFrom(pClass); }

    int ID() const { return m_iID; }
    static Node *ByID(int iID);
    /// The newest node whose class derives from the class registered under the class name
    /// and whose Name (asked with that class) equals the name.
    static Node *ByName(const QString &sClassName, const QString &sName);
    static Node *First() { return s_pFirstNode; }
    Node *Next() const { return m_pNextNode; }

    unsigned Version() const { return m_iVersion; }
    void SetVersion(unsigned iVersion) { m_iVersion = iVersion; }
    /// Adds 1 to the version and tells every attribute that refers to the node.
    void ContentChanged();

    unsigned AttributeCount() const;
    /// Index 0 is the newest attribute; THIS is always the last.
    Attribute *AttributeByIndex(int iIndex) const;
    Attribute *AttributeByName(const QString &sName) const;
    Attribute *AttributeByID(const QString &sID) const;
    void SetAttributeValue(const QString &sID, const QString &sText);
    QString AttributeValue(const QString &sID) const;
    /// Creates an invisible attribute owned by the node for type codes 1–4 and 6–9; null otherwise.
    Attribute *AddAttribute(Attribute::AttributeType eType, const QString &sName);
    /// Moves every attribute of the other node here (they come first, in reverse order).
    void Annex(Node &cOther, const QString &sCategory);
    void LogAttributes() const;
    /// Queues OnNodeEvent(attribute, etDeferred) for after the current user-interface event.
    void RequestDeferredEvent(const Attribute &cAttribute);

    /// With an empty file name applies the class template of the node's runtime class
    /// (reading it once, or writing it from this node when it is missing); node classes call
    /// it so at the end of their constructors. With a file name applies that file without
    /// translation, raising etValueChanged for changed values when bNotify is set.
    /// Does nothing until the template folder is settled (Template::SetFolderSettled).
    void LoadTemplate(const QString &sFileName, bool bNotify);
    /// With an empty file name makes this node's parameters the class template and writes
    /// its file; otherwise writes the named file, invisible attributes only when asked.
    void SaveTemplate(const QString &sFileName, bool bIncludeHidden);

    /// The node's reference to itself, named "THIS".
    AttributeThisPointer &ThisAttribute() { return m_cThis; }
    const AttributeThisPointer &ThisAttribute() const { return m_cThis; }
    Attribute *FirstAttribute() const { return m_pFirstAttribute; }

    static ClassDesc s_cMyClass;
    static Node *s_pFirstNode;
    static int s_iNextID;

protected:
    /// Throws the error of an operation that the object's class had to supply.
    [[noreturn]] void ThrowNotOverridden(const char *pOperation) const;

private:
    friend struct Attribute;
    void Construct();

    Attribute *m_pFirstAttribute = nullptr;
    int m_iID = 0;
    Node *m_pNextNode = nullptr;
    Node *m_pPreviousNode = nullptr;
    AttributeThisPointer m_cThis;
    QString m_sStringID;
    QString m_sDisplayName;
    QString m_sHelpID;
    unsigned m_iVersion = 0;
    QList<Attribute *> m_aAddedAttributes;
};

template <class T>
Attribute &AttributePointer<T>::ThisOf(Node *pNode)
{
    return pNode->ThisAttribute();
}

extern template class AttributePointer<Node>;

} // namespace kalvex
