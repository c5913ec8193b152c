// The "References" section of the version-6 and version-7 readers and the document paths of
// its records.
#include "readers/KPqxReferencesSection.h"

#include "core/documents/KPqxDocument.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxEventReferencedDocument.h"
#include "readers/KPqxModelFields.h"

namespace pqxsdk_2012_0 {

// Keeps all the fields in step. Adding "A", "B" and "C" leaves the root "A", the path "A::B::C",
// the parent "A::B", the last name "C" and a count of 3.
void KPqxDocumentPath::Append(const KString &pName)
{
    // Must come before the path grows: it saves the path as it was, which for the first name is
    // empty.
    parentDocumentPath = documentPath;
    // The count decides which name is first, not an empty path, so an empty first name still
    // counts as the root: "" and then "B" give "::B".
    if (nameCount++ == 0) {
        rootDocumentName = pName;
        documentPath = pName;
    } else {
        documentPath += "::";
        documentPath += pName;
    }
    lastName = pName;
}

namespace KPqxReferencesSection {

namespace {

/// The references of one read, in the order of one record kind after the other.
class ReferenceReader
{
public:
    // Keeps references to the file and the map without owning them, so both must outlive the
    // reader; Read below makes it on the stack for one section.
    ReferenceReader(KPqxFile &pFile, KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences,
                    bool pVersion7)
        : mFile(pFile)
        , mDocument(pDocument)
        , mReferences(pReferences)
        , mVersion7(pVersion7)
    {
    }

    void ReadReferenceRecords()
    {
        while (mFile.FieldReadBegin("Reference")) {
            const KString lName = mFile.FieldReadString();
            // Any kind other than "External" is taken as internal. The two texts are consecutive
            // values of the field, so the name has to be read before the kind.
            const bool lExternal = KString(mFile.FieldReadString()) == "External";
            if (KPqxModelFields::EnterFieldBlock(mFile)) {
                KString lObjectName;
                // Stays -1 when the record gives no id: for version 6, for an external reference,
                // or without an "Object" field.
                int64_t lObjectId = -1;
                if (mFile.FieldReadBegin("Object")) {
                    // The id stands before the name in the same field. Trying to read it where the
                    // file stores only a name would take the name's place.
                    if (mVersion7 && !lExternal)
                        lObjectId = mFile.FieldReadLong();
                    lObjectName = mFile.FieldReadString();
                    mFile.FieldReadEnd();
                }
                // Read while still inside the record's block, since the path's fields are children
                // of it.
                const KPqxDocumentPath lPath = ReadDocumentPath(mFile, mVersion7);
                mReferences.AddReference(lExternal, lName.BufferConst(), lObjectName.BufferConst(),
                                         lPath.rootDocumentName.BufferConst(), lPath.documentPath.BufferConst(),
                                         lObjectId);
                mFile.FieldReadBlockEnd();
            }
            // Runs whether or not the block could be entered, so that the search for the next
            // "Reference" goes on from a closed field.
            mFile.FieldReadEnd();
        }
    }

    void ReadFileLocations()
    {
        while (mFile.FieldReadBegin("FilePathUrl")) {
            const KString lUrl = mFile.FieldReadString();
            if (KPqxModelFields::EnterFieldBlock(mFile)) {
                // Stays empty, and is announced so, when the block has no "ObjectType".
                KString lObjectType;
                if (mFile.FieldReadBegin("ObjectType")) {
                    lObjectType = mFile.FieldReadString();
                    mFile.FieldReadEnd();
                }
                const KPqxDocumentPath lPath = ReadDocumentPath(mFile, mVersion7);
                mFile.FieldReadBlockEnd();
                // Version 7 checks against the map, so ReadReferenceRecords must have filled it
                // before. The short-circuit spares version 6 that check, because its map has no
                // entries of this section yet.
                if (!mVersion7 || NamesExternalEntry(lPath.documentPath))
                    Announce(KPqxEventReferencedDocument(lPath.lastName, lObjectType, lPath.parentDocumentPath, lUrl));
            }
            mFile.FieldReadEnd();
        }
    }

private:
    bool NamesExternalEntry(const KString &pDocumentPath) const
    {
        // Compares whole joined paths: an external entry for "A::B" does not let a location for
        // "A" or "B" through.
        for (int i = 0; i < mReferences.GetCount(); ++i) {
            const KPqxDocumentReference &lEntry = mReferences.GetAt(i);
            if (lEntry.isExternal && lEntry.documentPath == pDocumentPath)
                return true;
        }
        return false;
    }

    void Announce(const KPqxEventReferencedDocument &pEvent) const
    {
        if (mDocument)
            mDocument->Emitter.Emit(pEvent);
    }

    KPqxFile &mFile;
    // May be null; the records are then still read into the map, but no event is sent.
    KPqxDocument *mDocument;
    KPqxDocumentReferenceMap &mReferences;
    bool mVersion7;
};

} // namespace

KPqxDocumentPath ReadDocumentPath(KPqxFile &pFile, bool pAllowPathField)
{
    KPqxDocumentPath lPath;
    // A "DocumentPath" field settles the path even when it holds no values: the result is then
    // empty and the nested form is not tried.
    if (pAllowPathField && pFile.FieldReadBegin("DocumentPath")) {
        for (int i = pFile.FieldReadGetCount(); i > 0; --i)
            lPath.Append(pFile.FieldReadString());
        pFile.FieldReadEnd();
        return lPath;
    }
    // One level per name taken; the container bounds how deep blocks nest.
    int lEntered = 0;
    // Each block entered makes the next search look one level deeper. "Document" "A" holding
    // "Document" "B" gives the path "A::B" with two levels entered.
    while (pFile.FieldReadBegin("Document")) {
        const KString lName = pFile.FieldReadString();
        if (KPqxModelFields::EnterFieldBlock(pFile)) {
            lPath.Append(lName);
            ++lEntered;
        } else {
            // Closes only the field, as no block was entered; the loop then looks for another
            // "Document" at the same level.
            pFile.FieldReadEnd();
        }
    }
    // Leaves the levels from the innermost out, block before field, once for each one entered. A
    // missed pair would leave the caller inside a nested block.
    for (; lEntered > 0; --lEntered) {
        pFile.FieldReadBlockEnd();
        pFile.FieldReadEnd();
    }
    return lPath;
}

void Read(KPqxFile &pFile, KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences, bool pVersion7)
{
    // A file without the section is no error: the map is left as it was.
    if (!pFile.FieldReadBegin("References"))
        return;
    if (KPqxModelFields::EnterFieldBlock(pFile)) {
        ReferenceReader lReader(pFile, pDocument, pReferences, pVersion7);
        // The order matters for version 7, whose file locations are checked against the entries
        // that the reference records put into the map.
        if (pVersion7) {
            lReader.ReadReferenceRecords();
            lReader.ReadFileLocations();
        } else {
            lReader.ReadFileLocations();
            lReader.ReadReferenceRecords();
        }
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
}

bool HasUnresolvedExternal(const KPqxDocumentReferenceMap &pReferences)
{
    // Meaningful only once references have been resolved, since until then an external entry may
    // have no object simply because none was looked for.
    for (int i = 0; i < pReferences.GetCount(); ++i)
        if (pReferences.GetAt(i).isExternal && !pReferences.GetAt(i).object)
            return true;
    return false;
}

} // namespace KPqxReferencesSection

} // namespace pqxsdk_2012_0
