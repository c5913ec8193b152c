#pragma once
/// \file KPqxReferencesSection.h
/// The "References" section that the version-6 and version-7 readers read alike: the
/// references of the file to objects of this or other documents, into the reference map, and
/// the file locations of referenced documents, each announced to the listeners of the
/// document being read. Also the document paths those records hold.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxDocumentReferenceMap;
class KPqxFile;

/// A document path as names from the outermost document down.
struct KPqxDocumentPath
{
    /// The first name.
    KString rootDocumentName;
    /// Every name, joined by "::".
    KString documentPath;
    /// The path without its last name; empty for a path of one name.
    KString parentDocumentPath;
    KString lastName;
    int nameCount = 0;

    /// Adds the next name at the end of the path.
    void Append(const KString &pName);
};

namespace KPqxReferencesSection {

/// The document path of the current block: the values of "DocumentPath" when the field is
/// allowed and present, else the nested form, a "Document" field whose block holds the next
/// one. A nested "Document" without a block that can be read adds nothing, and the search
/// goes on at its level. The file is left at the current block.
KPqxDocumentPath ReadDocumentPath(KPqxFile &pFile, bool pAllowPathField);

/// Reads the "References" section of the current block into the map. Version 7 reads the
/// "Reference" records first, an "Object" with an id and a name (only a name for an external
/// one), both forms of document paths, and announces a file location only when an external
/// entry names its document; version 6 reads the file locations first and announces each,
/// its objects have only a name and its paths only the nested form. Records without a block
/// are skipped. The events go to the document's listeners (none for a null document).
void Read(KPqxFile &pFile, KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences, bool pVersion7);

/// Whether an entry read as external has no object: after the references were resolved, the
/// read then sets code 8 and goes on.
bool HasUnresolvedExternal(const KPqxDocumentReferenceMap &pReferences);

} // namespace KPqxReferencesSection

} // namespace pqxsdk_2012_0
