// Names of new nodes that no node of their class carries yet.
#include "objectmodel/InterfaceServices.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Node.h"
#include "interaction/MaterialAssignment.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>

#include <utility>

namespace kalvex::detail {

namespace {

/// Suffix numbers run from 1 up to below this limit.
int s_iUniqueNameLimit = 9999999;

} // namespace

int SetUniqueNameLimit(int iLimit)
{
    return std::exchange(s_iUniqueNameLimit, iLimit);
}

QString InterfaceServices::UniqueName(const ClassDesc *pClass, const QString &sBase) const
{
    const ClassDesc *pKind = pClass ? pClass : Node::StaticClass();
    const QString sName = sBase.isEmpty() ? pKind->Name() : sBase;
    QSet<QString> aTaken;
    for (const Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (pNode->IsKindOf(pKind))
            aTaken.insert(pNode->Name());
    if (!aTaken.contains(sName))
        return sName;
    for (int i = 1; i < s_iUniqueNameLimit; ++i)
    {
        const QString sCandidate = QStringLiteral("%1_%2").arg(sName).arg(i);
        if (!aTaken.contains(sCandidate))
            return sCandidate;
    }
    throw new Error(QCoreApplication::translate("GUI::Interface", "Cannot create material"), Error::ecGeneral,
                    "GUI::Interface::UniqueName", __FILE__, __LINE__);
}

} // namespace kalvex::detail
