#pragma once
/// \file KPqxEventReferencedDocument.h
/// The event a native read raises to the listeners of the document being read for each file
/// location of a document that its references name, so that a listener can load that document
/// before the references are resolved.

#include "core/string/KString.h"
#include "system/KPqxEvents.h"

namespace pqxsdk_2012_0 {

class KPqxEventReferencedDocument : public KPqxEvent<KPqxEventReferencedDocument>
{
public:
    KPqxEventReferencedDocument() = default;
    KPqxEventReferencedDocument(const KString &pDocumentName, const KString &pObjectType,
                                const KString &pParentDocumentPath, const KString &pFilePathUrl)
        : documentName(pDocumentName)
        , objectType(pObjectType)
        , parentDocumentPath(pParentDocumentPath)
        , filePathUrl(pFilePathUrl)
    {
    }
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "KPqxEventReferencedDocument"; }

    /// The last name of the document's path.
    KString documentName;
    KString objectType;
    /// The path without its last name; empty for a path of one name.
    KString parentDocumentPath;
    /// Where the document's file lies, as the file names it.
    KString filePathUrl;
};

template <>
KPqxCriticalSection &KPqxEvent<KPqxEventReferencedDocument>::EventTypeLock();

} // namespace pqxsdk_2012_0
