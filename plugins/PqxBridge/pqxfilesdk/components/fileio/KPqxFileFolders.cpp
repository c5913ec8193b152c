// The folders beside a native file: its data folder, the media folder its embedded files are
// extracted into (found beside the file, in folders of the file-reference manager or in this
// user's temporary folder), the templates inside it, and paths relative to the project folder.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFilePrivate.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxFolders.h"
#include "system/KPqxTempFileName.h"
#include "system/KPqxXRefManager.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>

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

bool PqxFolderExistsOrMade(const char *pFolder)
{
    return pFolder && *pFolder && (KPqxFolderExist(pFolder) || KPqxCreateFolder(pFolder));
}

} // namespace

KString KPqxFile::CreateSideFolder(bool pCreate, const char *pExtension)
{
    // A file without a path (read from memory) has no side folders: its name would put them in
    // the current folder.
    if (mPrivate->mFilePath.IsEmpty())
        return KString();
    const std::string lFolder = PqxWithSeparator(KPqxChangeFileExtension(mPrivate->mFilePath, pExtension));
    if (KPqxFolderExist(lFolder.c_str()))
        return KString(lFolder.c_str());
    if (!pCreate)
        return KString();
    if (!KPqxCreateFolder(lFolder.c_str())) {
        const std::string lMessage = std::string("Unable to create directory ") + lFolder;
        mPrivate->mError.SetLastErrorWithText(eDirectoryNotCreated, lMessage.c_str());
    }
    return KString(lFolder.c_str());
}

KString KPqxFile::GetDataFolder(bool pCreate)
{
    return CreateSideFolder(pCreate, ".pqd");
}

bool KPqxFile::SetMediaFolder(const char *pPath)
{
    if (!PqxFolderExistsOrMade(pPath))
        return false;
    mPrivate->mMediaFolder = PqxWithSeparator(pPath).c_str();
    return true;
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
    if (!PqxFolderExistsOrMade(pFolder))
        return false;
    if (p.mFilePath.IsEmpty()) {
        p.mMediaFolder = PqxWithSeparator(pFolder).c_str();
        return true;
    }
    const std::string lHashed = PqxWithSeparator(pFolder) + GetHashedFolderName(p.mFilePath.ToLower()).BufferConst();
    if (!PqxFolderExistsOrMade(lHashed.c_str()))
        return false;
    const std::string lFolder = lHashed + "/" + GetMediaFolderName().BufferConst();
    if (!PqxFolderExistsOrMade(lFolder.c_str()))
        return false;
    p.mMediaFolder = PqxWithSeparator(lFolder.c_str()).c_str();
    return true;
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
        if (!lFound)
            p.mMediaFolder = CreateSideFolder(true, ".pqm");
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
    if (!KPqxFolderExist(lFolder.c_str()))
        KPqxCreateFolder(lFolder.c_str());
    // Every part of the dotted name but the last is a sub-folder.
    const std::string lName = pDottedName ? pDottedName : "";
    size_t lStart = 0;
    for (size_t lDot = lName.find('.'); lDot != std::string::npos; lDot = lName.find('.', lStart)) {
        lFolder.append("/").append(lName, lStart, lDot - lStart);
        lStart = lDot + 1;
        if (!KPqxFolderExist(lFolder.c_str()))
            KPqxCreateFolder(lFolder.c_str());
    }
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
