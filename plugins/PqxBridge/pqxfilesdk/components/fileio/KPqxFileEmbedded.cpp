// Files embedded in a native file: a disk file copied into the raw value of the open field,
// and the raw values of a field read back into a file in the media folder.
//
// Names of embedded files come from the file being read: only the last component of such a
// name is used, only when it is a plain name, and targets are opened relative to their
// folder's checked descriptor without following links, so an extraction never writes outside
// its folder.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxBase64.h"
#include "fileio/KPqxByteSwap.h"
#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxFilePrivate.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxFolders.h"
#include "system/KPqxTempFileName.h"
#include "system/KPqxWriteFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// Bytes of a disk file copied per step (and per text value) when a file is embedded.
constexpr size_t kPqxEmbeddedChunkSize = 0x80000;

struct PqxCloseFile
{
    void operator()(FILE *pFile) const { std::fclose(pFile); }
};
using PqxFileHandle = std::unique_ptr<FILE, PqxCloseFile>;

/// The last component of a name read from a file when it is a plain file name; empty when it
/// is empty, "." or "..", or holds a control character.
std::string PqxPlainLastComponent(const std::string &pName)
{
    const size_t lSeparator = pName.find_last_of("/\\");
    const std::string lLast = lSeparator == std::string::npos ? pName : pName.substr(lSeparator + 1);
    if (lLast.empty() || lLast == "." || lLast == "..")
        return std::string();
    for (const char lChar : lLast)
        if (static_cast<unsigned char>(lChar) < 0x20 || lChar == 0x7F)
            return std::string();
    return lLast;
}

/// A regular file at the path itself (a link does not count).
bool PqxIsPlainFile(const std::string &pPath)
{
    struct stat lStat;
    return lstat(pPath.c_str(), &lStat) == 0 && S_ISREG(lStat.st_mode);
}

/// The folder part of a path (up to its last separator) and its last component.
std::pair<std::string, std::string> PqxSplitTarget(const std::string &pPath)
{
    const size_t lSeparator = pPath.find_last_of("/\\");
    if (lSeparator == std::string::npos)
        return {std::string(), pPath};
    return {pPath.substr(0, lSeparator + 1), pPath.substr(lSeparator + 1)};
}

bool PqxWriteAll(int pFile, const unsigned char *pData, size_t pSize)
{
    while (pSize > 0) {
        const ssize_t lWritten = write(pFile, pData, pSize);
        if (lWritten <= 0)
            return false;
        pData += lWritten;
        pSize -= size_t(lWritten);
    }
    return true;
}

std::string PqxWithSeparator(const std::string &pFolder)
{
    return pFolder.empty() || pFolder.back() == '/' || pFolder.back() == '\\' ? pFolder : pFolder + "/";
}

} // namespace

void KPqxFile::MakeUniqueEmbeddedPath(const char *pFolder, const char *pName, KString &outPath, bool pCreate)
{
    const std::string lFolder = pFolder ? pFolder : "";
    const std::string lName = pName ? pName : "";
    const auto &lTable = mPrivate->mExtractedNames;
    std::string lPath = lFolder + lName;
    for (int d = 1; lTable.count(lPath) != 0; ++d) {
        const std::string lNumbered = lFolder + std::to_string(d) + "/";
        lPath = lNumbered + lName;
        KPqxWriteFolder lMade;
        if (lTable.count(lPath) == 0 && pCreate)
            OpenWriteFolder(lNumbered.c_str(), true, lMade);
    }
    outPath = lPath.c_str();
}

bool KPqxFile::WriteEmbeddedFile(const char *pPath, const char *pAlternativePath)
{
    KPqxFilePrivate &p = *mPrivate;
    PqxFileHandle lFile(pPath ? std::fopen(pPath, "rb") : nullptr);
    if (!lFile && pAlternativePath)
        lFile.reset(std::fopen(pAlternativePath, "rb"));
    if (!lFile)
        return false;
    // A file embedded before is stored once.
    const std::string lKey = pPath ? pPath : "";
    if (p.mExtractedNames.count(lKey) != 0)
        return true;
    bool lFieldOpen = false;
    if (!BeginEncodedValue(lFieldOpen))
        return false;
    if (!lFieldOpen) {
        p.mError.SetLastErrorWithText(eInvalidData, "Write field error : Field not opened");
        return false;
    }
    struct stat lStat;
    if (fstat(fileno(lFile.get()), &lStat) != 0 || !S_ISREG(lStat.st_mode)) {
        p.mError.SetLastErrorID(eReadError);
        return false;
    }
    if (lStat.st_size > KPqxFileConstants::kMaxRawSize) {
        p.mError.SetLastErrorWithText(eInvalidData, "Raw data size too large for current file mode");
        return false;
    }
    p.mExtractedNames.emplace(lKey, lKey);
    const size_t lSize = size_t(lStat.st_size);
    if (p.mBinary) {
        unsigned char lHeader[5] = {'R'};
        const uint32_t lStored = KPqxToFileOrder(uint32_t(lSize), p.mBigEndian);
        std::memcpy(lHeader + 1, &lStored, 4);
        if (!PutBytes(lHeader, sizeof lHeader))
            return false;
        AccountBinaryValue(int64_t(sizeof lHeader + lSize));
    }
    // The text form has no header value, but the field counts one: every chunk is a later value.
    ++p.mWriteValueCount;
    // Exactly the size the header states is copied: a file that grows meanwhile is cut there,
    // one that shrinks fails the embedding.
    std::vector<unsigned char> lChunk(std::min(lSize, kPqxEmbeddedChunkSize));
    for (size_t lDone = 0; lDone < lSize;) {
        const size_t lWanted = std::min(lSize - lDone, kPqxEmbeddedChunkSize);
        if (std::fread(lChunk.data(), 1, lWanted, lFile.get()) != lWanted) {
            p.mError.SetLastErrorID(eReadError);
            return false;
        }
        lDone += lWanted;
        if (p.mBinary) {
            if (!PutBytes(lChunk.data(), lWanted))
                return false;
            continue;
        }
        KString lText;
        KPqxBase64::EncodeToString(lChunk.data(), int(lWanted), lText);
        std::string lValue(",\n \"");
        lValue.append(lText.BufferConst()).append("\"");
        if (!PutText(lValue))
            return false;
        ++p.mWriteValueCount;
    }
    if (p.mBinary)
        CheckStreamError();
    return p.mError.GetLastErrorID() == -1;
}

bool KPqxFile::ExtractEmbeddedFile(KString &pFileName, KString &pRelativeName, const char *pFolder,
                                   bool &outWritten)
{
    KPqxFilePrivate &p = *mPrivate;
    outWritten = false;
    p.mEmbeddedExtraction = true;
    const std::string lFileName = pFileName.BufferConst();
    const std::string lBase = PqxPlainLastComponent(lFileName);
    if (lBase.empty())
        return false;

    std::string lFolder;
    if (pFolder && *pFolder) {
        lFolder = PqxWithSeparator(pFolder);
    } else if (!p.mFilePath.IsEmpty()) {
        lFolder = GetMediaFolder(true).BufferConst();
    } else {
        lFolder = PqxWithSeparator(KPqxGetPrivateTempFolder().BufferConst());
    }

    auto &lTable = p.mExtractedNames;
    std::string lTarget;
    int lOutput = -1;
    // The folder the target is written in, checked once; the target is opened in it.
    KPqxWriteFolder lTargetFolder;
    const auto lOpenTarget = [&](const std::string &pPath) {
        const auto [lIn, lName] = PqxSplitTarget(pPath);
        return OpenWriteFolder(lIn.c_str(), true, lTargetFolder) ? lTargetFolder.CreateFile(lName) : -1;
    };
    const auto lKnown = lTable.find(lFileName);
    if (lKnown != lTable.end()) {
        // Extracted before in this file's life: the same target again.
        lTarget = lKnown->second;
    } else if (!lFolder.empty()) {
        KString lUnique;
        MakeUniqueEmbeddedPath(lFolder.c_str(), lBase.c_str(), lUnique, true);
        lTarget = lUnique.BufferConst();
        lOutput = lOpenTarget(lTarget);
    }
    if (lOutput < 0 && !PqxIsPlainFile(lTarget)) {
        // Fallbacks: this user's temporary folder, the name itself, or the name relative to the
        // current folder, when they work.
        lTarget.clear();
        const std::string lTemp = PqxWithSeparator(KPqxGetPrivateTempFolder().BufferConst());
        if (lKnown == lTable.end() && !lTemp.empty() && lTemp != lFolder) {
            KString lUnique;
            MakeUniqueEmbeddedPath(lTemp.c_str(), lBase.c_str(), lUnique, true);
            lOutput = lOpenTarget(lUnique.BufferConst());
            if (lOutput >= 0 || PqxIsPlainFile(lUnique.BufferConst()))
                lTarget = lUnique.BufferConst();
        }
        if (lTarget.empty() && KPqxFileExist(lFileName.c_str()))
            lTarget = lFileName;
        if (lTarget.empty()) {
            const KString lRelative = KPqxJoinPath(KPqxGetCurrentDirectory(), pRelativeName);
            if (!pRelativeName.IsEmpty() && KPqxFileExist(lRelative))
                lTarget = lRelative.BufferConst();
        }
        if (lTarget.empty())
            return false;
    }

    if (lOutput >= 0) {
        lTable[lFileName] = lTarget;
        lTable[lTarget] = lTarget;
        bool lWrote = false;
        bool lLastHeldBytes = false;
        if (KPqxFieldInstance *lInstance = ReadInstance()) {
            KPqxFieldValues *lValues = &lInstance->mValues;
            const bool lSwap = p.mBigEndian != (std::endian::native == std::endian::big);
            lWrote = true;
            for (int i = 0; i < lValues->GetValueCount() && lWrote; ++i) {
                int lSize = 0;
                const void *lBytes = lValues->GetRaw(i, lSwap, lSize);
                lLastHeldBytes = lBytes && lSize > 0;
                if (lLastHeldBytes)
                    lWrote = PqxWriteAll(lOutput, static_cast<const unsigned char *>(lBytes), size_t(lSize));
            }
        }
        const bool lClosed = close(lOutput) == 0;
        if (!lWrote || !lClosed || !lLastHeldBytes) {
            lTargetFolder.RemoveFile(PqxSplitTarget(lTarget).second);
            lTable.erase(lFileName);
            lTable.erase(lTarget);
            return false;
        }
        outWritten = true;
    }
    pFileName = lTarget.c_str();
    pRelativeName = GetRelativeFilePath(lTarget.c_str());
    return true;
}

} // namespace pqxsdk_2012_0
