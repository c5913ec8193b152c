#pragma once
// The base of the importers that turn one SDK object of an imported scene into one
// application object.

#include "core/objects/KPqxObject.h"

namespace kalvex {

class Node;
class PqxImportData;

/// Converts its SDK object once and keeps the result. A failed conversion is not kept: it is
/// run, and reported, again each time the object is asked for. The result belongs to the
/// application scene once a caller links it there; the importer never frees it.
/// Thread-safety: used inside one import on the GUI thread.
class ObjectImporter
{
public:
    ObjectImporter() = default;
    virtual ~ObjectImporter();
    ObjectImporter(const ObjectImporter &) = delete;
    ObjectImporter &operator=(const ObjectImporter &) = delete;

    /// The kept result, or the result of `Create` when there is none yet. A null result or any
    /// exception of `Create` reports "Fatal error importing: <SDK class> - <name>" through the
    /// import state and gives null; nothing is thrown.
    virtual Node *Get(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData);
    /// Converts the SDK object; this base converts nothing.
    virtual Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData);

    Node *Result() const { return m_pResult; }

protected:
    Node *m_pResult = nullptr;
};

} // namespace kalvex
