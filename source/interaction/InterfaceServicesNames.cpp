// Names of new nodes that no node of their class carries yet.
#include "objectmodel/InterfaceServices.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Node.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>

namespace kalvex::detail {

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
    constexpr int s_iLastNumber = 9999998;
    for (int i = 1; i <= s_iLastNumber; ++i)
    {
        const QString sCandidate = QStringLiteral("%1_%2").arg(sName).arg(i);
        if (!aTaken.contains(sCandidate))
            return sCandidate;
    }
    throw new Error(QCoreApplication::translate("GUI::Interface", "Cannot create material"), Error::ecGeneral,
                    "GUI::Interface::UniqueName", __FILE__, __LINE__);
}

} // namespace kalvex::detail
