// The scene-information and thumbnail blocks of native files, read by the three readers and
// written into the summary record of versions 5 and 6.
#include "readers/KPqxSceneInfoBlock.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxReader.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// Goes into the "Version" field of the scene information, the metadata and the thumbnail alike.
constexpr int cSceneInfoWrittenVersion = 100;
/// The one encoding understood: raw pixel bytes.
constexpr int cRawPixelEncoding = 0;

/// A metadata text and where the information object keeps it.
struct SceneMetaText
{
    // Pairs the field's name in the file with a pointer to the member that holds its text.
    const char *mField;
    KString KPqxDocumentInfo::*mText;
};
// Reading and writing both walk this table, so a row added here is read and written without
// further changes, and a renamed field no longer finds the text in files written before.
constexpr SceneMetaText cSceneMetaTexts[] = {
    {"Title", &KPqxDocumentInfo::mTitle},       {"Subject", &KPqxDocumentInfo::mSubject},
    {"Author", &KPqxDocumentInfo::mAuthor},     {"Keywords", &KPqxDocumentInfo::mKeywords},
    {"Revision", &KPqxDocumentInfo::mRevision}, {"Comment", &KPqxDocumentInfo::mComment},
};

void ReadInfoBlockProperties(const KPqxSceneInfoBlock::Format &pFormat, KPqxObject *pObject)
{
    // The property reader gets no file argument and reads from its own current file, which must
    // therefore be the one being read here; ReadHeaderSceneInfo of the version-7 reader swaps its
    // file for that reason. Without a property reader the properties are skipped.
    if (pFormat.mPropertyReader)
        pFormat.mPropertyReader->ReadObjectProperties(pObject);
}

/// Fills the thumbnail's pixels from the current "ImageData" field. The bytes the file does not
/// give stay 0.
void ReadThumbnailPixels(KPqxFile &pFile, KPqxThumbnail &pThumbnail, bool pByteArray)
{
    // The format and the size must be set on the thumbnail already, as the buffer and its byte
    // count are asked for here.
    uint8_t *lImage = pThumbnail.GetThumbnailImage();
    const int lSize = pThumbnail.GetSizeInBytes();
    if (!lImage || lSize <= 0)
        return;
    if (pByteArray) {
        KPqxSceneInfoBlock::ReadByteArrayInto(pFile, lImage, lSize);
        return;
    }
    // One integer a byte; values that run out read as 0.
    for (int lByte = 0; lByte < lSize; ++lByte)
        lImage[lByte] = static_cast<uint8_t>(pFile.FieldReadInt() & 0xff);
}

} // namespace

KPqxDocumentInfo *KPqxSceneInfoBlock::ReadSceneInfo(KPqxFile &pFile, KPqxSdkManager *pManager,
                                                    const Format &pFormat)
{
    if (!pFile.FieldReadBegin("SceneInfo"))
        return nullptr;
    KPqxDocumentInfo *lInfo = nullptr;
    // A field without a block is closed and gives null. Where there is one, the block end is
    // called even if its begin failed, so that the field end below closes the right level.
    if (pFile.FieldHasBlock()) {
        // The type is read inside the block, as an argument, before ReadDocumentInfo starts on the
        // other fields; a missing one reads as "" and is turned down there.
        if (pFile.FieldReadBlockBegin())
            lInfo = ReadDocumentInfo(pFile, pManager, pFile.FieldReadStringField("Type", ""), pFormat);
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
    return lInfo;
}

KPqxDocumentInfo *KPqxSceneInfoBlock::ReadDocumentInfo(KPqxFile &pFile, KPqxSdkManager *pManager,
                                                       const KString &pType, const Format &pFormat)
{
    // Letter case does not matter, so "userdata" is accepted too. Other types are turned down
    // before an object is made, which leaves nothing to destroy.
    if (pType.CompareNoCase("UserData") != 0)
        return nullptr;
    KPqxDocumentInfo *lInfo = KPqxDocumentInfo::Create(pManager, "");
    if (!lInfo)
        return nullptr;
    // The value is read and dropped: no version is refused here.
    pFile.FieldReadIntField("Version", 0);
    // The thumbnail may be null, when there is none or it was refused; the rest of the information
    // is still read.
    lInfo->SetSceneThumbnail(ReadSceneThumbnail(pFile, pManager, pFormat));
    if (pFile.FieldReadBegin("MetaData")) {
        if (pFile.FieldHasBlock()) {
            if (pFile.FieldReadBlockBegin()) {
                pFile.FieldReadIntField("Version", 0);
                // A text missing from the file is set to "", replacing whatever the new object
                // held. If the metadata block itself is missing, the texts are left as created.
                for (const SceneMetaText &lText : cSceneMetaTexts)
                    lInfo->*lText.mText = pFile.FieldReadStringField(lText.mField, "");
            }
            pFile.FieldReadBlockEnd();
        }
        pFile.FieldReadEnd();
    }
    // Comes after the metadata block is closed, so that the current block is again the one of the
    // scene information, whose properties are wanted.
    ReadInfoBlockProperties(pFormat, lInfo);
    return lInfo;
}

KPqxThumbnail *KPqxSceneInfoBlock::ReadSceneThumbnail(KPqxFile &pFile, KPqxSdkManager *pManager,
                                                      const Format &pFormat)
{
    if (!pFile.FieldReadBegin("Thumbnail"))
        return nullptr;
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(pManager, "");
    // The order of the tests matters: if no thumbnail could be made, the block is never opened and
    // only the field has to be closed.
    const bool lHasBlock = lThumbnail && pFile.FieldHasBlock();
    const bool lEntered = lHasBlock && pFile.FieldReadBlockBegin();
    if (!lEntered) {
        // A block that could not be read is left as an empty child.
        if (lHasBlock)
            pFile.FieldReadBlockEnd();
        pFile.FieldReadEnd();
        if (lThumbnail)
            lThumbnail->Destroy();
        return nullptr;
    }
    pFile.FieldReadIntField("Version", 100);
    lThumbnail->SetDataFormat(pFile.FieldReadIntField("Format", 0));
    // The custom size comes from the properties of the new thumbnail, before its own block.
    lThumbnail->SetSize(pFile.FieldReadIntField("Size", KPqxThumbnail::eNotSet));
    // Cleared after the size is set, so the buffer is the final one. A thumbnail without
    // "ImageData" is thus returned with zero pixels. A negative byte count is raised to 0, as it
    // would turn into a huge length when converted.
    if (uint8_t *lImage = lThumbnail->GetThumbnailImage())
        std::memset(lImage, 0, static_cast<size_t>(std::max(lThumbnail->GetSizeInBytes(), 0)));
    // A missing encoding field counts as raw pixels.
    const int lEncoding = pFile.FieldReadIntField("ImageEncoding", cRawPixelEncoding);
    // A thumbnail is refused for another encoding or when its size is still not set after SetSize;
    // missing pixel data alone does not refuse it.
    const bool lAccepted = lEncoding == cRawPixelEncoding && lThumbnail->GetSize() != KPqxThumbnail::eNotSet;
    if (lAccepted && pFile.FieldReadBegin("ImageData")) {
        ReadThumbnailPixels(pFile, *lThumbnail, pFormat.mByteArrayPixels);
        pFile.FieldReadEnd();
    }
    // Read for a refused thumbnail as well; the block and the field are then closed on one path
    // for both cases, and only afterwards is a refused one destroyed.
    ReadInfoBlockProperties(pFormat, lThumbnail);
    pFile.FieldReadBlockEnd();
    pFile.FieldReadEnd();
    if (lAccepted)
        return lThumbnail;
    lThumbnail->Destroy();
    return nullptr;
}

// Fills the buffer completely whatever the file gives. With a size of 10, an array of 4 bytes is
// copied and followed by 6 zeros, one of 15 is cut to its first 10, and no array leaves 10 zeros
// and answers false.
bool KPqxSceneInfoBlock::ReadByteArrayInto(KPqxFile &pFile, uint8_t *pBuffer, int pSize)
{
    if (!pBuffer || pSize <= 0)
        return false;
    int lCount = 0;
    const uint8_t *lBytes = pFile.FieldReadUnsignedByteArray(lCount);
    // The lower bound matters too: a negative count would otherwise move the start of the zero
    // fill to before the buffer.
    const int lCopied = lBytes ? std::clamp(lCount, 0, pSize) : 0;
    if (lCopied > 0)
        std::memcpy(pBuffer, lBytes, static_cast<size_t>(lCopied));
    std::memset(pBuffer + lCopied, 0, static_cast<size_t>(pSize - lCopied));
    // True means that the file gave an array, not that it was long enough to fill the buffer.
    return lBytes != nullptr;
}

// Writes nothing for null information. Otherwise the fields go out under the names and in the
// nesting that ReadSceneInfo looks for, but the properties are not written.
void KPqxSceneInfoBlock::WriteSceneInfo(KPqxFile &pFile, const KPqxDocumentInfo *pInfo)
{
    if (!pInfo)
        return;
    pFile.FieldWriteBegin("SceneInfo");
    pFile.FieldWriteString("SceneInfo::GlobalInfo");
    pFile.FieldWriteBlockBegin();
    // The one type that ReadDocumentInfo accepts; with another the block would be read back as
    // null.
    pFile.FieldWriteStringField("Type", "UserData");
    pFile.FieldWriteIntField("Version", cSceneInfoWrittenVersion);
    WriteSceneThumbnail(pFile, pInfo->GetSceneThumbnail());
    pFile.FieldWriteBegin("MetaData");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Version", cSceneInfoWrittenVersion);
    // Empty texts are written too, so each row of the table has its field in the file.
    for (const SceneMetaText &lText : cSceneMetaTexts)
        pFile.FieldWriteStringField(lText.mField, pInfo->*lText.mText);
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

bool KPqxSceneInfoBlock::WriteSceneThumbnail(KPqxFile &pFile, const KPqxThumbnail *pThumbnail)
{
    // Having nothing to write counts as success. A thumbnail without a set size is left out,
    // matching the reader, which refuses one.
    if (!pThumbnail || pThumbnail->GetSize() == KPqxThumbnail::eNotSet)
        return true;
    pFile.FieldWriteBegin("Thumbnail");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Version", cSceneInfoWrittenVersion);
    pFile.FieldWriteIntField("Format", pThumbnail->GetDataFormat());
    pFile.FieldWriteIntField("Size", pThumbnail->GetSize());
    pFile.FieldWriteIntField("ImageEncoding", cRawPixelEncoding);
    pFile.FieldWriteBegin("ImageData");
    const uint8_t *lImage = pThumbnail->GetThumbnailImage();
    const int lSize = pThumbnail->GetSizeInBytes();
    // One integer for each byte, the form that ReadThumbnailPixels reads when the format does not
    // ask for a byte array. Without an image, zeros are written so that the number of values still
    // fits the size.
    for (int lByte = 0; lByte < lSize; ++lByte)
        pFile.FieldWriteInt(lImage ? lImage[lByte] : 0);
    pFile.FieldWriteEnd();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    return true;
}

} // namespace pqxsdk_2012_0
