// The version-6 reader's root "Document" block and its "References" section.
#include "readers/KPqxReaderNative6.h"

#include "core/documents/KPqxDocument.h"
#include "readers/KPqxNativeReadSteps.h"
#include "readers/KPqxReferencesSection.h"

namespace pqxsdk_2012_0 {

// The name is written in every case: without a file it is empty, and a given document is then
// renamed to that empty name. Initial and current name are set together so that they agree.
bool KPqxReaderNative6::ReadDocumentName(KPqxDocument *pDocument, KString &outName)
{
    outName = mFile ? KPqxNativeReadSteps::ReadDocumentName(*mFile) : KString();
    if (pDocument) {
        pDocument->SetInitialName(outName.BufferConst());
        pDocument->SetName(outName.BufferConst());
    }
    return true;
}

// Without a file pReferences stays unchanged, and the result is still true.
bool KPqxReaderNative6::ReadReferences(KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences)
{
    if (mFile)
        KPqxReferencesSection::Read(*mFile, pDocument, pReferences, false);
    return true;
}

} // namespace pqxsdk_2012_0
