// The folders beside a native file: its data folder, the media folder its embedded files are
// extracted into (found beside the file, in folders of the file-reference manager or in this
// user's temporary folder), the templates inside it, and paths relative to the project folder.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFilePrivate.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxFolders.h"
#include "system/KPqxTempFileName.h"
#include "system/KPqxWriteFolder.h"
#include "system/KPqxXRefManager.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

/// The folder with a final separator.
std::string PqxWithSeparator(const char *pFolder)
{
    std::string lFolder = pFolder ? pFolder : "";
    if (lFolder.empty() || (lFolder.back() != '/' && lFolder.back() != '\\'))
        lFolder += '/';
    return lFolder;
}

/// The folder without its final separators.
std::string PqxWithoutSeparator(const char *pFolder)
{
    std::string lFolder = pFolder ? pFolder : "";
    while (lFolder.size() > 1 && (lFolder.back() == '/' || lFolder.back() == '\\'))
        lFolder.pop_back();
    return lFolder;
}

/// Error 5's text for the folder: "Unable to create directory " and the folder, and why.
std::string PqxFolderMessage(const std::string &pFolder, const KPqxWriteFolder &pHandle)
{
    std::string lMessage = "Unable to create directory " + pFolder;
    const std::string lReason = pHandle.GetReason();
    if (!lReason.empty())
        lMessage.append(": ").append(lReason);
    return lMessage;
}

/// Records error 5 for a folder that was refused (not for one that is only missing).
void PqxNoteRefusal(KPqxError &pError, const std::string &pFolder, const KPqxWriteFolder &pHandle)
{
    if (pHandle.GetState() == KPqxWriteFolder::eRefused)
        pError.SetLastErrorWithText(KPqxFile::eDirectoryNotCreated, PqxFolderMessage(pFolder, pHandle).c_str());
}

} // namespace

KString KPqxFile::CreateSideFolder(bool pCreate, const char *pExtension)
{
    KPqxWriteFolder lFolder;
    return CreateSideFolder(pCreate, pExtension, lFolder);
}

KString KPqxFile::CreateSideFolder(bool pCreate, const char *pExtension, KPqxWriteFolder &outFolder)
{
    // A file without a path (read from memory) has no side folders: its name would put them in
    // the current folder.
    if (mPrivate->mFilePath.IsEmpty())
        return KString();
    const std::string lFolder = PqxWithSeparator(KPqxChangeFileExtension(mPrivate->mFilePath, pExtension));
    if (!pCreate)
        return KPqxFolderExist(lFolder.c_str()) ? KString(lFolder.c_str()) : KString();
    // A folder to write into: a link, a file or another user's folder in its place is refused,
    // and its path is not given out.
    if (!outFolder.Open(lFolder.c_str(), true)) {
        mPrivate->mError.SetLastErrorWithText(eDirectoryNotCreated, PqxFolderMessage(lFolder, outFolder).c_str());
        if (outFolder.GetState() == KPqxWriteFolder::eRefused)
            return KString();
    }
    return KString(lFolder.c_str());
}

KString KPqxFile::GetDataFolder(bool pCreate)
{
    return CreateSideFolder(pCreate, ".pqd");
}

bool KPqxFile::OpenWriteFolder(const char *pFolder, bool pCreate, KPqxWriteFolder &outFolder)
{
    KPqxFilePrivate &p = *mPrivate;
    const std::string lFolder = PqxWithoutSeparator(pFolder);
    const std::string lMedia = PqxWithoutSeparator(p.mMediaFolder);
    const bool lBelowMedia = p.mMediaFolderHandle.IsOpen() && !lMedia.empty() &&
                             lFolder.compare(0, lMedia.size(), lMedia) == 0 &&
                             (lFolder.size() == lMedia.size() || lFolder[lMedia.size()] == '/' ||
                              lFolder[lMedia.size()] == '\\');
    bool lOpen = false;
    if (lBelowMedia) {
        // From the folder checked when it was set, one component at a time: no link on the way
        // is followed.
        lOpen = outFolder.Duplicate(p.mMediaFolderHandle);
        size_t lStart = lMedia.size();
        while (lOpen && lStart < lFolder.size()) {
            const size_t lEnd = std::min(lFolder.find_first_of("/\\", lStart + 1), lFolder.size());
            const std::string lName = lFolder.substr(lStart + 1, lEnd - lStart - 1);
            lStart = lEnd;
            if (lName.empty() || lName == ".")
                continue;
            KPqxWriteFolder lNext;
            lOpen = lNext.OpenBelow(outFolder, lName, pCreate);
            outFolder = std::move(lNext);
        }
    } else {
        lOpen = !lFolder.empty() && outFolder.Open(lFolder.c_str(), pCreate);
    }
    if (!lOpen)
        PqxNoteRefusal(p.mError, lFolder, outFolder);
    return lOpen;
}

bool KPqxFile::TakeMediaFolder(const std::string &pPath, KPqxWriteFolder &pFolder)
{
    if (!pFolder.IsOpen())
        return false;
    mPrivate->mMediaFolder = PqxWithSeparator(pPath.c_str()).c_str();
    mPrivate->mMediaFolderHandle = std::move(pFolder);
    return true;
}

bool KPqxFile::SetMediaFolder(const char *pPath)
{
    if (!pPath || !*pPath)
        return false;
    KPqxWriteFolder lFolder;
    if (!lFolder.Open(pPath, true)) {
        PqxNoteRefusal(mPrivate->mError, pPath, lFolder);
        return false;
    }
    return TakeMediaFolder(pPath, lFolder);
}

KString KPqxFile::GetMediaFolderName() const
{
    return KPqxChangeFileExtension(KPqxGetFileName(mPrivate->mFilePath), ".pqm");
}

bool KPqxFile::SetMediaFolderInParent(const char *pParentFolder)
{
    return pParentFolder && *pParentFolder &&
           SetMediaFolder(KPqxJoinPath(KPqxGetFullPath(pParentFolder), GetMediaFolderName()));
}

bool KPqxFile::FindMediaFolderNextToFile()
{
    if (mPrivate->mFilePath.IsEmpty())
        return false;
    return SetMediaFolder(KPqxChangeFileExtension(mPrivate->mFilePath, ".pqm"));
}

bool KPqxFile::FindMediaFolder(const char *pFolder)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!pFolder || !*pFolder)
        return false;
    KPqxWriteFolder lFolder;
    if (!lFolder.Open(pFolder, true)) {
        PqxNoteRefusal(p.mError, pFolder, lFolder);
        return false;
    }
    if (p.mFilePath.IsEmpty())
        return TakeMediaFolder(pFolder, lFolder);
    // The two folders below are reached from the one above, never through a link.
    std::string lPath = PqxWithSeparator(pFolder);
    for (const std::string &lName : {std::string(GetHashedFolderName(p.mFilePath.ToLower()).BufferConst()),
                                    std::string(GetMediaFolderName().BufferConst())}) {
        lPath += lName;
        KPqxWriteFolder lBelow;
        if (!lBelow.OpenBelow(lFolder, lName, true)) {
            PqxNoteRefusal(p.mError, lPath, lBelow);
            return false;
        }
        lFolder = std::move(lBelow);
        lPath += "/";
    }
    return TakeMediaFolder(lPath, lFolder);
}

bool KPqxFile::LocateMediaFolder(KPqxXRefManager *pManager, const char *pParentFolder)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!p.mMediaFolder.IsEmpty())
        return true;
    if (SetMediaFolderInParent(pParentFolder))
        return true;
    const KString lName = GetMediaFolderName();
    if (FindMediaFolder(pManager ? pManager->GetNamedFolder("EmbeddedFileProject") : nullptr) ||
        FindMediaFolderNextToFile())
        return true;
    if (FindMediaFolder(pManager ? pManager->GetNamedFolder("TemporaryFileProject") : nullptr))
        return true;
    // The last resort is this user's own temporary folder, never the shared one itself.
    const KString lTemp = KPqxGetPrivateTempFolder();
    return !lTemp.IsEmpty() && SetMediaFolder(KPqxJoinPath(lTemp, lName));
}

KString KPqxFile::GetMediaFolder(bool pCreate, const char *pParentFolder)
{
    KPqxFilePrivate &p = *mPrivate;
    if (pCreate && p.mMediaFolder.IsEmpty()) {
        // Without a reference manager the caller's folder still comes first.
        const bool lFound =
            p.mXRefManager ? LocateMediaFolder(p.mXRefManager, pParentFolder) : SetMediaFolderInParent(pParentFolder);
        if (!lFound) {
            KPqxWriteFolder lFolder;
            p.mMediaFolder = CreateSideFolder(true, ".pqm", lFolder);
            if (lFolder.IsOpen())
                p.mMediaFolderHandle = std::move(lFolder);
        }
    }
    return p.mMediaFolder;
}

KString KPqxFile::GetTemplatesFolder(const char *pDottedName, bool pCreate)
{
    // Without a media folder there is nothing to hold the templates.
    const KString lMedia = GetMediaFolder(pCreate);
    if (lMedia.IsEmpty())
        return KString();
    std::string lFolder = PqxWithoutSeparator(lMedia) + "/templates";
    // Every part of the dotted name but the last is a sub-folder.
    const std::string lName = pDottedName ? pDottedName : "";
    size_t lStart = 0;
    for (size_t lDot = lName.find('.'); lDot != std::string::npos; lDot = lName.find('.', lStart)) {
        lFolder.append("/").append(lName, lStart, lDot - lStart);
        lStart = lDot + 1;
    }
    // Made from the media folder down, so that none of them can be a link.
    KPqxWriteFolder lMade;
    OpenWriteFolder(lFolder.c_str(), true, lMade);
    return KString(lFolder.c_str());
}

KString KPqxFile::GetHashedFolderName(const char *pPath)
{
    const char *lPath = pPath ? pPath : "";
    const uLong lSum = adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(lPath), uInt(std::strlen(lPath)));
    char lText[32];
    std::snprintf(lText, sizeof lText, "%lX", static_cast<unsigned long>(lSum));
    return KString(lText);
}

const char *KPqxFile::GetRelativeFilePath(const char *pPath)
{
    KPqxFilePrivate &p = *mPrivate;
    p.mScratch = KPqxGetRelativePath(PqxWithSeparator(p.mProjectFolder).c_str(), pPath);
    return p.mScratch.BufferConst();
}

const char *KPqxFile::GetRelativePath(const char *pPath)
{
    KPqxFilePrivate &p = *mPrivate;
    p.mScratch = KPqxGetRelativePath(PqxWithoutSeparator(p.mProjectFolder).c_str(), pPath);
    return p.mScratch.BufferConst();
}

const char *KPqxFile::GetFullFilePath(const char *pName)
{
    KPqxFilePrivate &p = *mPrivate;
    // An absolute name stays as it is: from the root, with a drive or on a network server.
    const std::string lName = pName ? pName : "";
    const size_t lFirstEnd = lName.find_first_of("/\\");
    const bool lAbsolute = (!lName.empty() && (lName[0] == '/' || lName[0] == '\\')) ||
                           (lFirstEnd != std::string::npos && lFirstEnd > 1 && lName[lFirstEnd - 1] == ':');
    p.mScratch = lAbsolute ? KString(lName.c_str()) : KPqxJoinPath(p.mProjectFolder, lName.c_str());
    return p.mScratch.BufferConst();
}

} // namespace pqxsdk_2012_0
