// The stored password of a binary file and the key block that starts an enciphered one.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxCipherStream.h"
#include "fileio/KPqxCrcStream.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// One setting for the whole process, not per file: it is read each time a key block is written,
// and null selects PqxFileSystemRandom.
KPqxFileRandomSource s_pPqxFileRandomSource = nullptr;

void PqxFileSystemRandom(unsigned char *outBytes, size_t pCount)
{
    std::random_device lDevice;
    for (size_t i = 0; i < pCount; ++i)
        outBytes[i] = static_cast<unsigned char>(lDevice());
}

/// The key position, kept inside the block whatever the setting says.
size_t PqxKeyBlockPosition()
{
    // The upper bound leaves room for 16 key bytes, so a copy from this position cannot run past
    // the block; a setting of -5 gives 0. Writer and reader both ask here, so a file yields its
    // own key again only under the mKeyPosition it was written with.
    return size_t(std::clamp(KPqxFileIdentityKeys::Current().mKeyPosition, 0, KPqxFileConstants::kKeyBlockSize - 16));
}

} // namespace

void KPqxFile::SetRandomSource(KPqxFileRandomSource pSource)
{
    s_pPqxFileRandomSource = pSource;
}

// Stores the scrambled password as an ordinary field of the section being written. It writes at
// most once until the section is closed, which clears mPasswordStored, and only at depth 0,
// because ReadPasswordField looks for the field in the section's top-level block.
void KPqxFile::WritePasswordField(const char *pPassword)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!p.mBinary || p.mPasswordStored || !pPassword || !*pPassword || p.mWriteDepth != 0)
        return;
    const std::string lScrambled = EncodePasswordText(pPassword);
    // The text goes out as a C string, so a zero byte inside it would cut it short and it would no
    // longer decode to the given password. Nothing is written then, and mPasswordStored stays
    // false.
    if (lScrambled.find('\0') != std::string::npos)
        return;
    FieldWriteBegin("NodeId");
    FieldWriteString(lScrambled.c_str());
    FieldWriteEnd();
    p.mPasswordStored = true;
}

void KPqxFile::ReadPasswordField()
{
    KPqxFilePrivate &p = *mPrivate;
    // Either field name counts as a stored password, and "NodeId" wins when both are present.
    const char *lName = FieldGetInstanceCount("NodeId") > 0    ? "NodeId"
                        : FieldGetInstanceCount("Param2a") > 0 ? "Param2a"
                                                               : nullptr;
    p.mPasswordStored = lName != nullptr;
    p.mPassword = lName ? FieldReadStringField(lName) : KString("");
    // The lookups above move the read position; the section's reader has to start at the first
    // field again.
    FieldReadResetPosition();
}

// The stored text stays scrambled in mPassword and is decoded only for the comparison; a null
// password compares as an empty one.
bool KPqxFile::CheckPassword(const char *pPassword)
{
    KPqxFilePrivate &p = *mPrivate;
    if (!p.mPasswordStored)
        return true;
    if (DecodePasswordText(p.mPassword.BufferConst()) != std::string(pPassword ? pPassword : ""))
        return false;
    // After one match the section counts as unlocked: later calls return true for any password
    // until a section that holds one is opened again.
    p.mPasswordStored = false;
    return true;
}

// Fills the whole block with random bytes and takes the key from among them. BeginSectionWrite
// calls this before it layers the cipher, so the block itself is not enciphered and ReadKeyBlock
// can pick out the same 16 bytes.
bool KPqxFile::WriteEncryptionKeyBlock(unsigned char outKey[16])
{
    unsigned char lBlock[KPqxFileConstants::kKeyBlockSize];
    (s_pPqxFileRandomSource ? s_pPqxFileRandomSource : PqxFileSystemRandom)(lBlock, sizeof lBlock);
    std::memcpy(outKey, lBlock + PqxKeyBlockPosition(), 16);
    return PutBytes(lBlock, sizeof lBlock);
}

bool KPqxFile::ReadKeyBlock(unsigned char outKey[16])
{
    KPqxFilePrivate &p = *mPrivate;
    unsigned char lBlock[KPqxFileConstants::kKeyBlockSize];
    // A block cut short is a corrupted file. After a full read the stream stands right behind the
    // block, which is where LayerCipherStream starts the cipher.
    if (!p.mCurrentStream || p.mCurrentStream->Read(lBlock, sizeof lBlock) != sizeof lBlock) {
        p.mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    std::memcpy(outKey, lBlock + PqxKeyBlockPosition(), 16);
    return true;
}

bool KPqxFile::CheckEncryptedFile()
{
    KPqxFilePrivate &p = *mPrivate;
    // True here means only that there was nothing to check: a text or plain file, one being
    // created, or no stream.
    if (!p.mBinary || !p.mEncrypted || p.mOpenMode == eKPqxFileCreated || !p.mOwnedStream)
        return true;
    const int64_t lPosition = p.mOwnedStream->Tell();
    KPqxCrcStream lCrc(0, p.mOwnedStream, eKPqxStreamReading, false);
    const bool lPassed = lCrc.Verify();
    // Verifying moves the owned stream, and ReadKeyBlock reads next from wherever it stands, so
    // the position taken before the check is put back.
    p.mOwnedStream->SetPosition(lPosition);
    if (!lPassed) {
        p.mError.SetLastErrorWithText(eCrcCheckFailed, "CRC check failed");
        return false;
    }
    return true;
}

void KPqxFile::LayerCipherStream(const unsigned char pKey[16], bool pForWriting)
{
    KPqxFilePrivate &p = *mPrivate;
    // Tell must run while the plain stream is still current: it gives the place just after the key
    // block, where enciphered content begins.
    auto *lCipher = new KPqxCipherStream(pKey, p.mCurrentStream->Tell(), p.mCurrentStream,
                                         pForWriting ? eKPqxStreamWriting : eKPqxStreamReading, true);
    // A file being created holds nothing after its key block yet, even in a larger block.
    if (pForWriting)
        lCipher->ClearRegion();
    p.mCurrentStream = lCipher;
    p.mCipher = lCipher;
    // Has to come after the switch: a plain file or plain memory noted for the old chain would let
    // KPqxFilePut send bytes past the cipher.
    NoteStreamState();
}

bool KPqxFile::FlushWritten()
{
    KPqxFilePrivate &p = *mPrivate;
    // Pending text goes first, since it may still have to pass through the cipher. The cipher is
    // flushed even when the text failed, and either failure gives false.
    const bool lText = FlushText();
    return (!p.mCipher || p.mCipher->Flush()) && lText;
}

int KPqxFile::PeekBytes16(unsigned char outBytes[16])
{
    KPqxStream *lStream = mPrivate->mCurrentStream;
    if (!lStream || !lStream->IsOpen())
        return 0;
    // The position is restored after the read, so peeking does not disturb the next reader. Near
    // the end of the stream the count returned can be below 16.
    const int64_t lPosition = lStream->Tell();
    const size_t lRead = lStream->Read(outBytes, 16);
    lStream->SetPosition(lPosition);
    return int(lRead);
}

} // namespace pqxsdk_2012_0
