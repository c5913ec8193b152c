#pragma once
// The camera code of the layered view documents: a text that carries the view's camera so
// that a painted document can be lined up with the model again exactly as it was written,
// and the way the same text is hidden in the low bits of the background pixels, where it
// survives editors that rename layers.
//
// The code is 36 single-precision values of six characters each (216 characters): the
// camera transformation's 16 matrix elements, aim, Translate, Rotate (degrees), Scale, field
// of view, orthographic flag, the view's integer width-by-height quotient, 2D zoom, 2D
// rotation, 2D pan x and y, and a checksum. Each value's 32 bits go out six at a time, least
// significant first, through a 64-character alphabet; the sixth character carries only bits
// 30 and 31. The checksum is the single-precision sum of the other 35 values in a fixed
// order that differs from the storage order (see `CameraCodeChecksum`); a reader must add in
// the same order to compare exactly.
// Thread-safety: the functions keep no state; `DecodeCameraCode` writes to the log.

#include "Vector.h"

#include <QtCore/QString>

#include <cstdint>

namespace GUI {

/// The values a camera code carries, in the units the camera and its transformation use.
struct CameraCodeValues
{
    float m_aMatrix[16] = {};      ///< the transformation's local matrix, storage order
    kalvex::Vector m_cAim;
    kalvex::Vector m_cTranslate;
    kalvex::Vector m_cRotate;      ///< degrees
    kalvex::Vector m_cScale;
    float m_fFOV = 0.0f;
    float m_fOrthographic = 0.0f;  ///< 1 for an orthographic camera, else 0
    float m_fAspect = 0.0f;        ///< integer quotient of the view's width by its height
    float m_fScale2D = 0.0f;
    float m_fAngle2D = 0.0f;
    kalvex::Vector m_cPosition2D;  ///< z is not stored and decodes as 0
    float m_fChecksum = 0.0f;      ///< as read from a code; `EncodeCameraCode` computes its own
};

/// Characters of one code and of its layer-name prefix.
constexpr int s_iCameraCodeLength = 216;
constexpr int s_iCameraCodeValueCount = 36;
/// The bottom layer's name is this prefix followed by the code.
inline const char *const s_pBackgroundLayerPrefix = "Background. 3DPos = ";
constexpr int s_iBackgroundLayerPrefixLength = 20;
/// The longest code text (extra characters after the code included) a reader accepts.
constexpr int s_iCameraCodeMaxTextLength = 232;

/// The 64 characters of the code, indexed 0 to 63.
const char *CameraCodeAlphabet();

/// Writes the six characters of the value's 32 bits and returns the place after them.
char *EncodeCameraValue(uint32_t iValue, char *pOut);
/// Reads six characters into one 32-bit value (0 when any of them is outside the alphabet)
/// and returns the text after them.
const char *DecodeCameraValue(uint32_t &outValue, const char *pText);
/// True when each of the first `iLength` characters belongs to the alphabet.
bool IsCameraCodeText(const char *pText, int iLength);

/// The single-precision sum of matrix elements 1 to 16, field of view, orthographic flag,
/// aspect quotient, aim, Translate, Rotate, Scale, 2D zoom, 2D rotation, pan x, pan y,
/// added one after the other.
float CameraCodeChecksum(const CameraCodeValues &cValues);
/// The 216-character code of the values, with their checksum as the 36th value.
QString EncodeCameraCode(const CameraCodeValues &cValues);
/// The bottom layer's name: the prefix followed by the code of the values.
QString BackgroundLayerName(const CameraCodeValues &cValues);

/// Decodes the code in a bottom layer's name (the prefix's 20 characters are skipped
/// without being compared). Logs "PSD Import Stencil: StrLen = %1\n" with the length of the
/// text after the prefix, as at most 254 bytes of the local 8-bit encoding; a length below 216
/// or above 232 fails without more; a character outside the alphabet among the first 216 logs
/// "PSD Import Stencil: bad characters found in camera pos string\n" and fails. True when the
/// sum of the decoded values equals the decoded checksum and every value is usable: a value
/// that is not finite, or a field of view not above 0, makes the code damaged (an infinite
/// value would otherwise pass, its infinite sum matching an infinite checksum).
bool DecodeCameraCode(const QString &sText, CameraCodeValues &outValues);

/// Hides the zero-terminated text, its zero byte included, in the pixels: byte i goes into
/// pixel i, two bits into the low two bits of each of the pixel's four channel bytes in
/// memory order (bits 0-1 into the first byte, 6-7 into the fourth); the other six bits of
/// every channel byte stay. The caller makes sure there are enough pixels.
void EmbedTextInPixels(uint32_t *pPixels, const char *pText);
/// Reads the text back from at most `iMaxCount` pixels into the buffer, which must hold
/// `iMaxCount` + 1 bytes: it stops after a zero byte, or after `iMaxCount` bytes, and the
/// text always ends with a zero.
void ExtractTextFromPixels(const uint32_t *pPixels, char *pBuffer, int iMaxCount);

} // namespace GUI
