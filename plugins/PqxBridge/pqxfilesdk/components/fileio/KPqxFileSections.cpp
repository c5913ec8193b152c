// The sections of a native file: listing them from their footers when a file is opened,
// opening one for reading and closing it, starting the section a created file writes, and
// appending a section to a binary file or replacing its last one.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

/// The version a footer gives a section when it holds none.
constexpr int kPqxDefaultSectionVersion = 4000;

} // namespace

bool KPqxFile::ProjectOpenMainSection()
{
    return ProjectOpenSection(0);
}

bool KPqxFile::ProjectOpenExtendedSection(int pIndex)
{
    return ProjectOpenSection(pIndex + 1);
}

bool KPqxFile::ProjectOpenSection(int pIndex)
{
    KPqxFilePrivate &p = *mPrivate;
    if (p.mCurrentSection != -1)
        return false;
    if (pIndex < 0 || size_t(pIndex) >= p.mSectionStarts.size()) {
        p.mError.SetLastErrorID(eSectionDoesNotExist);
        return false;
    }
    p.mCurrentSection = pIndex;
    p.mSectionBeingWritten = 0;
    // Without an open stream there is nothing to parse.
    if (!p.mCurrentStream || !p.mStreamOpen)
        return true;
    const int64_t lStart = p.mSectionStarts[size_t(pIndex)];
    if (pIndex == 0 && p.mMainSectionCached) {
        p.mCurrentSectionRoot = p.mCachedMainSection;
        p.mCurrentSectionRoot->Rewind();
        p.mCurrentBlock = p.mCurrentSectionRoot;
        p.mReadDepth = 0;
        KPqxFileUpdateReadInstance(p);
    } else {
        // The section's top level is read at once; the blocks below it as the reader enters them.
        KPqxFieldBlock *lRoot = lStart >= 0 && lStart <= int64_t(KPqxFileConstants::kMaxOffset)
                                    ? KPqxFieldBlock::Create(p.mCurrentStream, uint32_t(lStart), p.mBinary, p.mBigEndian)
                                    : nullptr;
        p.mCurrentSectionRoot = lRoot;
        p.mCurrentBlock = lRoot;
        p.mReadDepth = 0;
        const bool lParsed = lRoot && lRoot->Parse();
        KPqxFileUpdateReadInstance(p);
        // A binary section's identity fields must agree with its footer identifier.
        if (!lParsed || (p.mBinary && !CheckFileIdentity())) {
            CloseSectionTree();
            p.mError.SetLastErrorID(eFileCorrupted);
            return false;
        }
        if (pIndex == 0) {
            p.mCachedMainSection = lRoot;
            p.mMainSectionCached = true;
        }
    }
    if (p.mBinary)
        ReadPasswordField();
    p.mCurrentStream->SetPosition(lStart);
    return true;
}

bool KPqxFile::ProjectCloseSection()
{
    KPqxFilePrivate &p = *mPrivate;
    bool lWritten = FlushText();
    if (p.mSectionBeingWritten == 1) {
        if (p.mBinary && p.mCurrentSection != -1) {
            p.mWriteDepth = 0;
            lWritten = WriteNullRecord() && WriteSectionEnd() && lWritten;
        }
    } else if (NeedsIdentityCompletion()) {
        // A file older than the identity fields gets them, opened for update only: they go over
        // its top-level null record, which is written again after them, and a footer follows.
        p.mSectionBeingWritten = 1;
        p.mWriteValueCount = 0;
        p.mWriteDepth = 0;
        p.mSlots[0] = KPqxFileRecordSlot();
        TakeTimeStamp();
        p.mCurrentStream->Seek(eKPqxSeekEnd, -KPqxFileConstants::kNullRecordSize);
        lWritten = WriteFileIdentity() && WriteNullRecord() && WriteSectionEnd() && lWritten;
    }
    CloseSectionTree();
    return lWritten;
}

bool KPqxFile::NeedsIdentityCompletion()
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxFieldBlock *lRoot = p.mCurrentSectionRoot;
    // An enciphered file ends in cipher blocks, not in its null record.
    if (!p.mBinary || p.mEncrypted || p.mOpenMode != eKPqxFileReadWrite || p.mCurrentSection != 0 ||
        p.mSectionStarts.size() != 1 || !lRoot || !p.mCurrentStream || !p.mStreamOpen)
        return false;
    lRoot->Rewind();
    KPqxFileUpdateReadInstance(p);
    if (lRoot->FindField("FileId") || lRoot->FindField("Source") || lRoot->FindField("CreationTime"))
        return false;
    // The file must end with the null record that is overwritten; a file with a footer or with
    // anything else at its end would be damaged.
    const int64_t lPosition = p.mCurrentStream->Tell();
    unsigned char lTail[KPqxFileConstants::kNullRecordSize] = {};
    const bool lNullEnd = p.mCurrentStream->Seek(eKPqxSeekEnd, -KPqxFileConstants::kNullRecordSize) == 0 &&
                          p.mCurrentStream->Read(lTail, sizeof lTail) == sizeof lTail &&
                          std::all_of(std::begin(lTail), std::end(lTail), [](unsigned char c) { return c == 0; });
    p.mCurrentStream->ClearError();
    p.mCurrentStream->SetPosition(lPosition);
    return lNullEnd;
}

void KPqxFile::CloseSectionTree()
{
    KPqxFilePrivate &p = *mPrivate;
    if (p.mCurrentSectionRoot) {
        if (p.mMainSectionCached && p.mCurrentSectionRoot == p.mCachedMainSection)
            p.mCurrentSectionRoot->Rewind();
        else
            delete p.mCurrentSectionRoot;
    }
    p.mCurrentSectionRoot = nullptr;
    p.mCurrentBlock = nullptr;
    p.mReadInstance = nullptr;
    p.mReadDepth = 0;
    p.mCurrentSection = -1;
    p.mSectionBeingWritten = 0;
    p.mPasswordStored = false;
    p.mPassword = "";
    p.mWriteValueCount = 0;
    p.mWriteDepth = 0;
    p.mSlots[0] = KPqxFileRecordSlot();
    p.mTextDepth = 0;
    p.mContinuationIndent = 0;
    p.mLineLength = 0;
}

void KPqxFile::DropCachedMainSection()
{
    KPqxFilePrivate &p = *mPrivate;
    delete p.mCachedMainSection;
    p.mCachedMainSection = nullptr;
    p.mMainSectionCached = false;
}

bool KPqxFile::BeginSectionWrite()
{
    KPqxFilePrivate &p = *mPrivate;
    if (p.mBinary && p.mEncrypted && !p.mCipher) {
        // The null record after the header extension ends the plain start of the file; the key
        // block follows it, and everything after the key block is enciphered.
        p.mSlots[0].mStart = 0;
        unsigned char lKey[16];
        if (!WriteEncryptionKeyBlock(lKey))
            return false;
        LayerCipherStream(lKey, true);
    }
    if (!CheckStreamError())
        return false;
    p.mSectionStarts.push_back(p.mCurrentStream->Tell());
    p.mSectionVersions.push_back(p.mFileVersion);
    p.mCurrentSection = int(p.mSectionStarts.size()) - 1;
    return WriteFileIdentity();
}

bool KPqxFile::ProjectCreateExtendedSection(bool pOverwriteLast)
{
    KPqxFilePrivate &p = *mPrivate;
    if (p.mCurrentSection != -1 || !p.mBinary || !CanWrite())
        return false;
    bool lReplaced = false;
    if (p.mOpenMode == eKPqxFileReadWrite && !p.mEncrypted) {
        KPqxStream *lStream = p.mCurrentStream;
        lStream->Seek(eKPqxSeekEnd, 0);
        const int64_t lEnd = lStream->Tell();
        int64_t lStart = 0;
        int lVersion = 0;
        if (ReadSectionFooter(lEnd, lStart, lVersion)) {
            if (pOverwriteLast && lStart != 0 && !p.mSectionStarts.empty() && lStart == p.mSectionStarts.back()) {
                if (lStream->SetPosition(lStart) != 0 || lStream->Truncate(lStart) != 0) {
                    p.mError.SetLastErrorID(eNoSpaceLeftOnDevice);
                    return false;
                }
                p.mCurrentSection = int(p.mSectionStarts.size()) - 1;
                p.mSectionVersions.back() = p.mFileVersion;
                lReplaced = true;
            }
        } else if (!WriteSectionFooter(0, p.mFileVersion)) {
            return false;
        }
    } else if (p.mOpenMode != eKPqxFileCreated) {
        return false;
    }
    if (!lReplaced) {
        p.mSectionStarts.push_back(p.mCurrentStream->Tell());
        p.mSectionVersions.push_back(p.mFileVersion);
        p.mCurrentSection = int(p.mSectionStarts.size()) - 1;
    }
    p.mSectionBeingWritten = 1;
    // A section added to an opened file is created now.
    if (p.mOpenMode == eKPqxFileReadWrite)
        TakeTimeStamp();
    if (!WriteFileIdentity()) {
        p.mSectionStarts.clear();
        p.mSectionVersions.clear();
        p.mCurrentSection = -1;
        p.mSectionBeingWritten = 0;
        return false;
    }
    return true;
}

void KPqxFile::ScanSections()
{
    if (mPrivate->mBinary)
        ScanBinarySections();
    else
        ScanAsciiSections();
}

void KPqxFile::ScanBinarySections()
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxStream *lStream = p.mCurrentStream;
    const int64_t lMainStart = lStream->Tell();
    p.mSectionStarts.assign(1, lMainStart);
    p.mSectionVersions.assign(1, p.mFileVersion);
    lStream->Seek(eKPqxSeekEnd, 0);
    int64_t lEnd = lStream->Tell();
    // From the last footer back: each gives the start of its section, where the footer of the
    // section before it ends. Section 0's footer holds no distance.
    int64_t lStart = 0;
    int lVersion = 0;
    while (ReadSectionFooter(lEnd, lStart, lVersion) && lStart < lEnd) {
        if (lStart == 0) {
            if (lVersion != 0)
                p.mSectionVersions[0] = lVersion;
            break;
        }
        // A section starting inside the file start or the header would overlap them.
        if (lStart <= lMainStart)
            break;
        p.mSectionStarts.insert(p.mSectionStarts.begin() + 1, lStart);
        p.mSectionVersions.insert(p.mSectionVersions.begin() + 1, lVersion != 0 ? lVersion : kPqxDefaultSectionVersion);
        lEnd = lStart;
    }
    lStream->ClearError();
    lStream->SetPosition(lMainStart);
}

void KPqxFile::ScanAsciiSections()
{
    KPqxFilePrivate &p = *mPrivate;
    p.mSectionStarts.assign(1, p.mCurrentStream->Tell());
    p.mSectionVersions.assign(1, p.mFileVersion);
}

int KPqxFile::GetExtendedSectionCount() const
{
    const size_t lCount = mPrivate->mSectionStarts.size();
    return lCount >= 2 ? int(lCount) - 1 : 0;
}

int64_t KPqxFile::GetSectionStart(int pIndex) const
{
    const std::vector<int64_t> &lStarts = mPrivate->mSectionStarts;
    return pIndex >= 0 && size_t(pIndex) < lStarts.size() ? lStarts[size_t(pIndex)] : -1;
}

int KPqxFile::GetSectionVersion(int pIndex) const
{
    const std::vector<int> &lVersions = mPrivate->mSectionVersions;
    return pIndex >= 0 && size_t(pIndex) < lVersions.size() ? lVersions[size_t(pIndex)] : 0;
}

int KPqxFile::GetCurrentSectionVersion() const
{
    return GetSectionVersion(mPrivate->mCurrentSection);
}

} // namespace pqxsdk_2012_0
