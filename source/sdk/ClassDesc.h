#pragma once
/// \file ClassDesc.h
/// The run-time class descriptor and the process-wide class registry.

#include <QtCore/QString>

namespace kalvex {

class Node;
class Template;

/// Describes one class of the object model: parents, registered name, factory, priority
/// among implementations of a base, and the file version of its stored data. Descriptors are
/// static objects that link themselves at the front of the registry when constructed, so the
/// registry runs from the newest registration to the oldest, and plug-ins' classes come
/// before the framework's. Nothing ever leaves the registry.
/// Thread-safety: registration happens while libraries load; lookups on the GUI thread.
class ClassDesc
{
public:
    /// Creates `count` objects (one for a count below 2) and initialises each.
    using Factory = Node *(*)(unsigned iCount);

    ClassDesc(const ClassDesc *pParent, const ClassDesc *pSecondParent, const QString &sName, const QString &sDisplayName,
              Factory pFactory, int iPriority, int iFileVersion);
    /// A copy carries every field but is not itself on the registry.
    ClassDesc(const ClassDesc &cOther);
    ClassDesc &operator=(const ClassDesc &cOther);
    ~ClassDesc();

    static const ClassDesc *First();
    const ClassDesc *Next() const { return m_pNext; }
    /// The newest descriptor with exactly this name; "KalvexScaler" is looked up as "KalvexLatticer".
    static const ClassDesc *ByName(const QString &sName);
    /// True for this descriptor and for every ancestor through either parent; false for null.
    bool IsDerivedFrom(const ClassDesc *pOther) const;
    /// The factory's result, or null for a class without factory. For a count of 2 or more
    /// the result is the first element of an array that must be released as an array of
    /// that class; every caller asks for one.
    Node *CreateInstances(int iCount) const;
    /// The first (0) or second (1) parent.
    const ClassDesc *Parent(unsigned iIndex) const { return iIndex == 0 ? m_pParent : m_pSecondParent; }
    const QString &Name() const { return m_sName; }
    const QString &DisplayName() const { return m_sDisplayName; }
    /// The priority among implementations of a common base.
    int Version() const { return m_iPriority; }
    int FileVersion() const { return m_iFileVersion; }
    /// The class's attribute layout template.
    Template *ClassTemplate() const { return m_pTemplate; }

    static const ClassDesc *s_pFirst;

private:
    const ClassDesc *m_pParent;
    const ClassDesc *m_pSecondParent;
    const ClassDesc *m_pNext;
    QString m_sName;
    QString m_sDisplayName;
    Factory m_pFactory;
    Template *m_pTemplate;
    int m_iPriority;
    int m_iFileVersion;
};

/// The standard factory of a node class.
template <class T>
Node *CreateInstancesOf(unsigned iCount)
{
    if (iCount < 2)
    {
        T *pObject = new T();
        pObject->Initialize();
        return pObject;
    }
    T *pObjects = new T[iCount];
    for (unsigned i = 0; i < iCount; ++i)
        pObjects[i].Initialize();
    return pObjects;
}

/// The registered class deriving from the base (the base included) with the highest
/// priority; among equal priorities the newest; never one of priority INT_MIN; null if none.
const ClassDesc *PreferredDescendant(const ClassDesc *pBase);
/// One instance of the preferred descendant; throws "No preferred descendant class found for %1".
Node *CreateClassInstance(const ClassDesc *pBase);

} // namespace kalvex

/// Declares the registry members of a node class; the descriptor is defined with the
/// framework's registrations (or in the plug-in that owns the class).
#define KALVEX_DECLARE_CLASS(Class)                                                                                    \
public:                                                                                                                \
    static kalvex::ClassDesc s_cMyClass;                                                                               \
    static const kalvex::ClassDesc *StaticClass() { return &s_cMyClass; }                                              \
    const kalvex::ClassDesc *RuntimeClass() const override { return &s_cMyClass; }                                     \
    static kalvex::Node *CreateInstances(unsigned iCount) { return kalvex::CreateInstancesOf<Class>(iCount); }
