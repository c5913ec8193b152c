#pragma once
// The object importers that each take one kind of SDK object.

#include "ObjectImporter.h"

namespace kalvex {

/// The source is an object of the SDK class (or of a class derived from it).
template <class SdkClass>
bool IsPqxSource(const pqxsdk_2012_0::KPqxObject *pSource)
{
    return pSource && pSource->Is(SdkClass::ClassId);
}

/// An object importer of the objects of the SDK classes given: a source of any other class
/// converts to null.
template <class... SdkClasses>
class SdkClassImporter : public ObjectImporter
{
public:
    static bool Accepts(const pqxsdk_2012_0::KPqxObject *pSource) { return (IsPqxSource<SdkClasses>(pSource) || ...); }

    /// The conversion itself comes with the import driver; until then nothing is made.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override
    {
        return Accepts(pSource) ? ObjectImporter::Create(pSource, cData) : nullptr;
    }
};

} // namespace kalvex
