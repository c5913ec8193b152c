#pragma once
// The base of the exporters that turn one application node into one SDK object.

namespace pqxsdk_2012_0 {
class KPqxObject;
}

namespace kalvex {

class Node;
class PqxExportOptions;

/// Makes the SDK object of its node once and keeps it. A failed make is tried again, and
/// reported again, each time the node is asked for. The SDK object belongs to the export's
/// scene, not to the exporter. Thread-safety: used inside one export on the GUI thread.
class NodeExporter
{
public:
    NodeExporter() = default;
    virtual ~NodeExporter();
    NodeExporter(const NodeExporter &) = delete;
    NodeExporter &operator=(const NodeExporter &) = delete;

    /// The held SDK object, made by `DoExport` when there is none yet. A null result or any
    /// exception of `DoExport` logs "Fatal error exporting: <class> - <name>", sets the
    /// context's problem flag and gives null; nothing is thrown.
    virtual pqxsdk_2012_0::KPqxObject *Export(Node *pNode, PqxExportOptions *pContext);
    /// Makes the SDK object for the node; this base makes nothing.
    virtual pqxsdk_2012_0::KPqxObject *DoExport(Node *pNode, PqxExportOptions *pContext);

    pqxsdk_2012_0::KPqxObject *ExportedObject() const { return m_pObject; }

protected:
    pqxsdk_2012_0::KPqxObject *m_pObject = nullptr;
};

} // namespace kalvex
