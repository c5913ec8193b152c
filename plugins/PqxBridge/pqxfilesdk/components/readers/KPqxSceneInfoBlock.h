#pragma once
/// \file KPqxSceneInfoBlock.h
/// The scene-information block of native files, shared by the three readers: a "SceneInfo"
/// field of type "UserData" holding the six metadata texts, an optional "Thumbnail" block with
/// the raw pixels of a small preview, and (versions 6 and 7) the property blocks of both
/// objects. Versions 5 and 6 also write it into their summary record.

#include "core/string/KString.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxDocumentInfo;
class KPqxFile;
class KPqxReader;
class KPqxSdkManager;
class KPqxThumbnail;

namespace KPqxSceneInfoBlock {

/// How a version stores what differs between the readers.
struct Format
{
    /// Version 7 keeps the pixels as one byte array; older versions as one integer a byte.
    bool mByteArrayPixels = false;
    /// Reads an object's property block and flags from the current block; null for version 5,
    /// whose blocks carry none.
    KPqxReader *mPropertyReader = nullptr;
};

/// The "SceneInfo" field of the current block read into a new information object; null when
/// the field, its block or a "Type" of "UserData" is missing. The caller owns the result.
KPqxDocumentInfo *ReadSceneInfo(KPqxFile &pFile, KPqxSdkManager *pManager, const Format &pFormat);
/// The body of a scene-information block whose block is the current one; null unless the type
/// is "UserData" in any letter case.
KPqxDocumentInfo *ReadDocumentInfo(KPqxFile &pFile, KPqxSdkManager *pManager, const KString &pType,
                                   const Format &pFormat);
/// The "Thumbnail" field of the current block; null when it is missing, has no readable block,
/// a size code of 0 or an encoding other than raw pixels. Pixels the file does not give are 0.
KPqxThumbnail *ReadSceneThumbnail(KPqxFile &pFile, KPqxSdkManager *pManager, const Format &pFormat);

/// The current field's byte array into the buffer: at most its size, the rest zeros. False
/// (the buffer all zeros) when the field holds no bytes.
bool ReadByteArrayInto(KPqxFile &pFile, uint8_t *pBuffer, int pSize);

/// Writes the information as the readers of versions 5 and 6 read it, without property blocks;
/// nothing for null.
void WriteSceneInfo(KPqxFile &pFile, const KPqxDocumentInfo *pInfo);
/// Writes the thumbnail block, pixels one integer a byte; nothing for null or size code 0.
/// True.
bool WriteSceneThumbnail(KPqxFile &pFile, const KPqxThumbnail *pThumbnail);

} // namespace KPqxSceneInfoBlock

} // namespace pqxsdk_2012_0
