#pragma once
/// \file KPqxMediaRecords.h
/// The field sequences of file texture, video and thumbnail records that the native readers
/// read alike, each from the current block of the file; the generic part is the reader's, as
/// for the shading records.

#include "readers/KPqxShadingRecords.h"

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxFileTexture;
class KPqxIOSettings;
class KPqxTexture;
class KPqxThumbnail;
class KPqxVideo;

namespace KPqxMediaRecords {

using GenericPart = KPqxShadingRecords::GenericPart;

/// "Texture_Alpha_Source": "None" 0, "RGB_Intensity" 1, "Alpha_Black" 2, any other text 0.
int AlphaSourceOf(const KString &pText);
/// "Texture_Mapping_Type": "None" 0 to "Environment" 7, any other text 0.
int MappingTypeOf(const KString &pText);
/// "Texture_Planar_Mapping_Normal": "X" 0, "Y" 1, "Z" 2, any other text 0.
int PlanarNormalOf(const KString &pText);
/// "TextureUse": "Standard" 0 to "BumpNormalMap" 5, any other text 0.
int TextureUseOf(const KString &pText);
/// "TextureName", "FileName", "RelativeFilename" and "Media" of a texture record; with the
/// switch absent ones are read as empty (an empty name and media name are then stored; empty
/// file names never are).
void ReadTextureNames(KPqxFile &pFile, KPqxFileTexture &pTexture, bool pStoreAbsent);
/// "ModelUVTranslation", "ModelUVScaling", "Texture_Alpha_Source" (with the switch stored also
/// when absent) and "Cropping".
void ReadTextureModelFields(KPqxFile &pFile, KPqxTexture &pTexture, bool pStoreAbsentAlphaSource);
/// A version-6 or version-7 texture record: names, generic part, the model fields. True.
bool ReadTexture(KPqxFile &pFile, KPqxFileTexture &pTexture, const GenericPart &pGenericPart);

/// The part of a video record after its generic part: "UseMipMap"; version 7 takes the "Path"
/// property as original file name with the original format, the others read "Version" and,
/// above 100, "OriginalFormat" and "OriginalFilename"; "RelativeFilename"; an embedded
/// "Content" extracted (into the media folder, or with the switch the container's default
/// one) whose file the video then names. True when the video has a file name.
bool ReadVideoFields(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxVideo &pVideo, bool pVersion7,
                     bool pDefaultFolder);
/// A version-6 or version-7 video record: only the generic part when the video takes its
/// values from another video, else the generic part and `ReadVideoFields`.
bool ReadVideo(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxVideo &pVideo, bool pVersion7,
               const GenericPart &pGenericPart);

/// "Version", "Format", "Size", "ImageEncoding", the "ImageData" bytes (version 7 one byte
/// array, else one integer a byte; the rest zero), then the generic part. False for size 0.
bool ReadThumbnail(KPqxFile &pFile, KPqxThumbnail &pThumbnail, bool pByteArray, const GenericPart &pGenericPart);

} // namespace KPqxMediaRecords

} // namespace pqxsdk_2012_0
