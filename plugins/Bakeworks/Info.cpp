/*
 * Holds the settings of an extraction operation: it fills the target list, drops entries whose
 * level is destroyed, and owns a tangent generator from construction to destruction.
 */
#include "Info.h"
#include "FreeNodeName.h"

#include "Error.h"
#include "Kernel.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

Info::Info()
{
    Node *pGenerator = Kernel()->CreateClassInstance(TangentGenerator::StaticClass());
    auto *pTyped = dynamic_cast<TangentGenerator *>(pGenerator);
    // An instance of the wrong class is deleted, and the attribute then holds null.
    if (!pTyped)
        delete pGenerator;
    m_pTangentGenerator.SetValue(pTyped, Attribute::tfSilent);
    SetName(NextFreeName());
}

Info::~Info()
{
    TangentGenerator *pGenerator = m_pTangentGenerator.Value();
    // Cleared before the delete, so the attribute never points at a destroyed generator.
    m_pTangentGenerator.SetValue(nullptr, Attribute::tfSilent);
    delete pGenerator;
}

QString Info::NextFreeName()
{
    return detail::FreeNodeName(QCoreApplication::translate("Info", "My Extraction Operation %1"), Info::StaticClass());
}

void Info::SetTargetCount(int iCount)
{
    // A negative count empties the list; cast directly, −1 would ask for 4294967295 entries.
    m_aTargets.Resize(uint32_t(qMax(iCount, 0)));
}

void Info::SetTarget(int iIndex, SubdivisionLevel *pLevel)
{
    if (iIndex >= 0)
        m_aTargets.Set(uint32_t(iIndex), pLevel);
}

void Info::SetTargetMode(TargetMode eMode)
{
    m_iTargetMode.SetValue(int(eMode), 0);
}

void Info::Init()
{
    if (m_aTargets.Count() == 0)
        throw new Error(QCoreApplication::translate("Info", "No target models were specified."), Error::ecGeneral,
                        "Info::Init", "plugins/Bakeworks/Info", __LINE__);
}

void Info::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType == etNodeDestroyed)
    {
        // The event's attribute is looked up among the list entries themselves, targets first,
        // then sources.
        if (const int i = m_aTargets.IndexOf(cAttribute); i >= 0)
            m_aTargets.Remove(uint32_t(i));
        else if (const int k = m_aSources.IndexOf(cAttribute); k >= 0)
            m_aSources.Remove(uint32_t(k));
    }
    Bakeworks::OnNodeEvent(cAttribute, eType);
}

} // namespace kalvex
