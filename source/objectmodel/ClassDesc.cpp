/*
 * Keeps a process-wide list of class descriptors, each linked in at the head by the main
 * constructor, so a walk goes from newest to oldest. Lookup by name and the choice of a descendant
 * both walk this list, while derivation follows the two parent links. Instance creation picks a
 * descendant first and then calls its factory.
 */
#include "ClassDesc.h"

#include "Error.h"
#include "Node.h"
#include "Template.h"

#include <QtCore/QCoreApplication>

#include <climits>

namespace kalvex {

// Constant initialisation sets this before any dynamic initialiser runs, so global descriptors can
// link themselves in whatever order their files start up.
constinit const ClassDesc *ClassDesc::s_pFirst = nullptr;

namespace {

// The class name without a namespace prefix: the part after the last ':' when there is one
// past the first character.
QString ShortName(const QString &sName)
{
    // For "kalvex::Node" the last colon is at 7, which leaves "Node".
    const qsizetype iColon = sName.lastIndexOf(QLatin1Char(':'));
    return iColon > 0 ? sName.mid(iColon + 1) : sName;
}

} // namespace

ClassDesc::ClassDesc(const ClassDesc *pParent, const ClassDesc *pSecondParent, const QString &sName,
                     const QString &sDisplayName, Factory pFactory, int iPriority, int iFileVersion)
    : m_pParent(pParent), m_pSecondParent(pSecondParent == pParent ? nullptr : pSecondParent), m_pNext(s_pFirst),
      m_sName(sName), m_sDisplayName(sDisplayName), m_pFactory(pFactory),
      m_pTemplate(new Template(QStringLiteral("Templates/") + ShortName(sName) + QStringLiteral(".xml"), false)),
      m_iPriority(iPriority), m_iFileVersion(iFileVersion)
{
    s_pFirst = this;
}

// A copy takes the link but does not become the list head, so walking the list does not reach it.
ClassDesc::ClassDesc(const ClassDesc &cOther) = default;
ClassDesc &ClassDesc::operator=(const ClassDesc &cOther) = default;
ClassDesc::~ClassDesc() = default;

const ClassDesc *ClassDesc::First()
{
    return s_pFirst;
}

const ClassDesc *ClassDesc::ByName(const QString &sName)
{
    // The first name is an alias for the second. If two descriptors share a name, the newer one is
    // found.
    const QString sLookedUp = sName == QLatin1String("KalvexScaler") ? QStringLiteral("KalvexLatticer") : sName;
    for (const ClassDesc *pClass = s_pFirst; pClass; pClass = pClass->m_pNext)
        if (pClass->m_sName == sLookedUp)
            return pClass;
    return nullptr;
}

bool ClassDesc::IsDerivedFrom(const ClassDesc *pOther) const
{
    if (!pOther)
        return false;
    // A class counts as derived from itself, so a base can be its own preferred descendant.
    if (this == pOther)
        return true;
    return (m_pParent && m_pParent->IsDerivedFrom(pOther)) || (m_pSecondParent && m_pSecondParent->IsDerivedFrom(pOther));
}

Node *ClassDesc::CreateInstances(int iCount) const
{
    return m_pFactory ? m_pFactory(unsigned(iCount)) : nullptr;
}

const ClassDesc *PreferredDescendant(const ClassDesc *pBase)
{
    const ClassDesc *pBest = nullptr;
    int iBestPriority = INT_MIN;
    // The strict comparison keeps the earlier entry on a tie: versions 2, 5, 5 in list order give
    // the middle one, the newer of the two fives. A null base matches nothing.
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass->IsDerivedFrom(pBase) && pClass->Version() > iBestPriority)
        {
            pBest = pClass;
            iBestPriority = pClass->Version();
        }
    return pBest;
}

Node *CreateClassInstance(const ClassDesc *pBase)
{
    const ClassDesc *pClass = PreferredDescendant(pBase);
    // A null base ends here too. The error is thrown as a pointer, so handlers must catch a
    // pointer.
    if (!pClass)
        throw new Error(QCoreApplication::translate("kalvex::Kernel", "No preferred descendant class found for %1")
                            .arg(pBase ? pBase->Name() : QString()),
                        Error::ecGeneral, "kalvex::Kernel::CreateClassInstance", __FILE__, __LINE__);
    return pClass->CreateInstances(1);
}

} // namespace kalvex
