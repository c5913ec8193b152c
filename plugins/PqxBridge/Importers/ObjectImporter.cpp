/*
 * Hands out the node made from one SDK object: Get returns the kept node, or else runs the virtual
 * Create and turns a null into a problem line.
 */
#include "ObjectImporter.h"

#include "PqxImportData.h"

#include "NullOnThrow.h"

#include "core/objects/KPqxClassId.h"
#include "core/string/KString.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

ObjectImporter::~ObjectImporter() = default;

Node *ObjectImporter::Get(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    if (m_pResult)
        return m_pResult;
    // Nothing is kept until Create returns, so a request for the same object from inside Create
    // runs Create again unless it has set m_pResult itself.
    m_pResult = NullOnThrow([&] { return Create(pSource, cData); });
    if (m_pResult)
        return m_pResult;
    QString sClass, sName;
    // A null source is still reported, with class and name left empty.
    if (pSource)
    {
        const pqxsdk_2012_0::KString sClassName = pSource->GetRuntimeClassId().GetName();
        sClass = QString::fromUtf8(static_cast<const char *>(sClassName));
        sName = QString::fromUtf8(pSource->GetName());
    }
    cData.Report(QCoreApplication::translate("PqxImporter", "Fatal error importing: %1 - %2\n").arg(sClass, sName));
    return nullptr;
}

Node *ObjectImporter::Create(pqxsdk_2012_0::KPqxObject *, PqxImportData &)
{
    return nullptr;
}

} // namespace kalvex
