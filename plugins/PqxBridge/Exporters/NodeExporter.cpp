/*
 * Makes an SDK object on demand and caches it: Export runs the virtual DoExport only while nothing
 * is held, and turns a null result into a log line and a problem flag.
 */
#include "NodeExporter.h"

#include "PqxExportOptions.h"

#include "NullOnThrow.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Node.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

NodeExporter::~NodeExporter() = default;

pqxsdk_2012_0::KPqxObject *NodeExporter::Export(Node *pNode, PqxExportOptions *pContext)
{
    if (m_pObject)
        return m_pObject;
    m_pObject = NullOnThrow([&] { return DoExport(pNode, pContext); });
    if (m_pObject)
        return m_pObject;
    // The node may be null, in which case the message carries empty names.
    const QString sClass = pNode ? pNode->RuntimeClass()->DisplayName() : QString();
    const QString sName = pNode ? pNode->Name() : QString();
    Kernel()->Log(QCoreApplication::translate("NodeExporter", "Fatal error exporting: %1 - %2\n").arg(sClass, sName));
    if (pContext)
        pContext->m_bProblems = true;
    return nullptr;
}

pqxsdk_2012_0::KPqxObject *NodeExporter::DoExport(Node *, PqxExportOptions *)
{
    return nullptr;
}

} // namespace kalvex
