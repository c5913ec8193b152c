/*
 * Finds the files that references name by trying folders in a fixed order. The named folders are
 * kept as two parallel string lists, in which one index stands for a name and its folder. FindFile
 * and GetResolvedUrl let StaysInside judge a name before FindIn joins it to a folder and tests for
 * a regular file, while ResolvePath accepts folders as well. GetUrl splits a property's value into
 * references, and GetUrlCount and GetResolvedUrl both build on it.
 */
#include "system/KPqxXRefManager.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/properties/KPqxProperty.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"

#include <system_error>
#include <filesystem>

namespace pqxsdk_2012_0 {

namespace {

/// A relative name that stays below the folder it is joined to: no root, no drive, no ".."
/// component (either separator counts, as names written elsewhere may use "\").
bool StaysInside(const char *pName)
{
    if (!pName || !*pName || *pName == '/' || *pName == '\\')
        return false;
    // Setting bit 0x20 turns "C" (0x43) into "c" (0x63), so one range covers both cases. "C:x" is
    // refused too, although no separator follows the drive.
    if (((pName[0] | 0x20) >= 'a' && (pName[0] | 0x20) <= 'z') && pName[1] == ':')
        return false;
    const char *lPart = pName;
    for (const char *c = pName;; ++c) {
        // The terminator ends a component just as a separator does, so the ".." in "a/.." is
        // caught. Only a component of exactly two dots counts: "..." and "a..b" pass.
        if (*c == '/' || *c == '\\' || *c == '\0') {
            if (c - lPart == 2 && lPart[0] == '.' && lPart[1] == '.')
                return false;
            if (*c == '\0')
                return true;
            lPart = c + 1;
        }
    }
}

/// From a root, a drive ("C:") or a network server.
bool IsAbsolute(const char *pName)
{
    if (*pName == '/' || *pName == '\\')
        return true;
    const char *lEnd = pName;
    while (*lEnd && *lEnd != '/' && *lEnd != '\\')
        ++lEnd;
    return lEnd > pName && lEnd[-1] == ':';
}

} // namespace

KPqxXRefManager::~KPqxXRefManager()
{
    ClearNamedFolders();
}

bool KPqxXRefManager::AddNamedFolder(const char *pName, const char *pFolder)
{
    if (!pName || !*pName || !pFolder || !*pFolder)
        return false;
    const int lIndex = mNames.Find(pName);
    // A known name keeps its index, and with it its place in the search order; only the folder
    // changes.
    if (lIndex >= 0)
        return mFolders.SetStringAt(lIndex, pFolder);
    if (mNames.Add(pName) < 0)
        return false;
    // The name just added is taken back, or the two lists would differ in length and later indexes
    // would pair names with the wrong folders.
    if (mFolders.Add(pFolder) < 0) {
        mNames.RemoveAt(mNames.GetCount() - 1);
        return false;
    }
    return true;
}

const char *KPqxXRefManager::GetNamedFolder(const char *pName) const
{
    const int lIndex = pName ? mNames.Find(pName) : -1;
    return lIndex >= 0 ? mFolders.GetStringAt(lIndex) : nullptr;
}

void KPqxXRefManager::ClearNamedFolders()
{
    mNames.Clear();
    mFolders.Clear();
}

bool KPqxXRefManager::AddDocumentFolder(const KPqxDocument *pDocument)
{
    if (!pDocument)
        return false;
    KString lUrl;
    if (const KPqxDocumentInfo *lInfo = pDocument->GetDocumentInfo()) {
        lUrl = lInfo->SrcDocumentUrl.Get();
        if (lUrl.IsEmpty())
            lUrl = lInfo->DocumentUrl.Get();
    }
    if (lUrl.IsEmpty())
        lUrl = pDocument->GetUrl();
    const KString lFolder = KPqxGetFullPath(KPqxGetFolderName(lUrl.BufferConst()).BufferConst());
    if (lFolder.IsEmpty())
        return false;
    const char *lName = pDocument->GetName();
    // Documents of the same name, or several without one, share a single entry, so the last one
    // added decides the folder.
    return AddNamedFolder(lName && *lName ? lName : "Document", lFolder.BufferConst());
}

bool KPqxXRefManager::ResolvePath(const char *pPath, KString &pResult) const
{
    if (!pPath || !*pPath)
        return false;
    std::error_code lError;
    if (IsAbsolute(pPath)) {
        pResult = pPath;
        return std::filesystem::exists(pPath, lError);
    }
    // The outer loop runs over the names: "tex/a.png" is tried in every folder before "a.png" is
    // tried in any. When both names are equal, one round is enough.
    const KString lNames[] = {KString(pPath), KPqxGetFileName(pPath)};
    const int lNameCount = lNames[1] != lNames[0] ? 2 : 1;
    for (int n = 0; n < lNameCount; ++n)
        for (int i = 0; i < mFolders.GetCount(); ++i) {
            pResult = KPqxJoinPath(mFolders.GetStringAt(i), lNames[n].BufferConst());
            if (std::filesystem::exists(pResult.BufferConst(), lError))
                return true;
        }
    return false;
}

bool KPqxXRefManager::FindIn(const KString &pFolder, const KString &pFile, KString &pPath)
{
    // Joined to an empty folder, the name would be looked up in the working directory.
    if (pFolder.IsEmpty())
        return false;
    std::error_code lError;
    const std::filesystem::path lPath = std::filesystem::path(pFolder.BufferConst()) / pFile.BufferConst();
    // The overload with an error code returns false instead of throwing, so a folder that cannot
    // be read counts as one without the file. pPath is written only on success.
    if (!std::filesystem::is_regular_file(lPath, lError))
        return false;
    pPath = lPath.c_str();
    return true;
}

bool KPqxXRefManager::FindFile(const char *pName, const char *pExtension, const KPqxDocument *pDocument,
                               KString &pPath) const
{
    if (!StaysInside(pName))
        return false;
    KString lFile(pName);
    if (pExtension && *pExtension)
        lFile += KString(".") + (*pExtension == '.' ? pExtension + 1 : pExtension);
    if (pDocument) {
        const KPqxDocument *lRoot = pDocument->GetRootDocument();
        for (const KPqxDocument *lDocument : {pDocument, lRoot}) {
            if (lDocument && FindIn(KPqxGetFolderName(lDocument->GetUrl().BufferConst()), lFile, pPath))
                return true;
            // For a document that is its own root the loop stops here, so its folder is not
            // searched twice.
            if (lRoot == pDocument)
                break;
        }
    }
    for (int i = 0; i < mFolders.GetCount(); ++i)
        if (FindIn(KString(mFolders.GetStringAt(i)), lFile, pPath))
            return true;
    return false;
}

KString KPqxXRefManager::GetUrl(const KPqxProperty &pProperty, int pIndex)
{
    if (!pProperty.IsValid() || pIndex < 0 || pProperty.GetPropertyDataType().GetType() != ePqxString)
        return KString();
    const std::string lValue = pProperty.Get<KString>(ePqxString).BufferConst();
    int lPart = 0;
    size_t lStart = 0;
    // The index runs one past the last character so that the final part is closed without a "|".
    // In "a||b", "a" is reference 0, the empty part does not raise lPart, and "b" is reference 1.
    for (size_t i = 0; i <= lValue.size(); ++i) {
        if (i < lValue.size() && lValue[i] != '|')
            continue;
        if (i > lStart && lPart++ == pIndex)
            return KString(lValue.substr(lStart, i - lStart).c_str());
        lStart = i + 1;
    }
    return KString();
}

int KPqxXRefManager::GetUrlCount(const KPqxProperty &pProperty)
{
    int lCount = 0;
    // GetUrl skips empty parts, so an empty result can only mean that the index is past the last
    // reference.
    while (!GetUrl(pProperty, lCount).IsEmpty())
        ++lCount;
    return lCount;
}

bool KPqxXRefManager::GetResolvedUrl(const KPqxProperty &pProperty, int pIndex, KString &outPath) const
{
    const KString lUrl = GetUrl(pProperty, pIndex);
    if (lUrl.IsEmpty())
        return false;
    // An absolute reference whose file is gone falls through: "/x/a.png" is not inside, but its
    // last component "a.png" can still turn up in a media folder.
    if (IsAbsolute(lUrl.BufferConst()) && KPqxFileExist(lUrl.BufferConst())) {
        outPath = lUrl;
        return true;
    }
    // Only a name that stays inside is joined to the folders; the media folders also hold a
    // file by its last component, as extraction writes it.
    const bool lInside = StaysInside(lUrl.BufferConst());
    const KString lLast = KPqxGetFileName(lUrl.BufferConst());
    const KPqxObject *lOwner = pProperty.GetPqxObject();
    // A document's own property belongs to that document.
    const KPqxDocument *lDocument = KPqxCast<KPqxDocument>(const_cast<KPqxObject *>(lOwner));
    if (!lDocument && lOwner)
        lDocument = lOwner->GetDocument();
    if (lDocument) {
        const KString lDocumentUrl = lDocument->GetUrl();
        if (lInside && !lDocumentUrl.IsEmpty() && FindIn(KPqxGetFolderName(lDocumentUrl.BufferConst()), lUrl, outPath))
            return true;
        KStringList lMedia;
        if (const KPqxDocumentInfo *lInfo = lDocument->GetDocumentInfo())
            if (!lInfo->DocumentEmbeddedUrl.Get().IsEmpty())
                lMedia.Add(lInfo->DocumentEmbeddedUrl.Get().BufferConst());
        if (!lDocumentUrl.IsEmpty())
            lMedia.Add(KPqxChangeFileExtension(lDocumentUrl.BufferConst(), ".pqm").BufferConst());
        // The embedded folder was added first and so is searched first; within a folder the whole
        // reference goes before its last component. That component needs its own check because it
        // can itself be "..".
        for (int i = 0; i < lMedia.GetCount(); ++i) {
            const KString lFolder(lMedia.GetStringAt(i));
            if ((lInside && FindIn(lFolder, lUrl, outPath)) || (StaysInside(lLast.BufferConst()) && FindIn(lFolder, lLast, outPath)))
                return true;
        }
    }
    // Here only the whole reference is tried, not its last component, and one that does not stay
    // inside skips the loop altogether.
    for (int i = 0; lInside && i < mFolders.GetCount(); ++i)
        if (FindIn(KString(mFolders.GetStringAt(i)), lUrl, outPath))
            return true;
    return false;
}

} // namespace pqxsdk_2012_0
