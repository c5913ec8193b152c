// The camera code of the layered view documents and its copy in the background pixels.
#include "interaction/PSDCameraCode.h"

#include "Kernel.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace GUI {
namespace {

// A character's position is its six-bit value: digits are 0 to 9, upper case 10 to 35, lower case
// 36 to 61, '+' 62 and '=' 63. `AlphabetIndex` spells out the same ranges, so the two must change
// together.
constexpr char s_aAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+=";
static_assert(sizeof(s_aAlphabet) == 65);

// The alphabet index of the character, or −1.
int AlphabetIndex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return 10 + (c - 'A');
    if (c >= 'a' && c <= 'z')
        return 36 + (c - 'a');
    if (c == '+')
        return 62;
    if (c == '=')
        return 63;
    return -1;
}

// The 35 values in storage order; the checksum follows them in the code.
std::array<float, 35> StorageOrder(const CameraCodeValues &cValues)
{
    std::array<float, 35> aValues{};
    for (int i = 0; i < 16; ++i)
        aValues[i] = cValues.m_aMatrix[i];
    const kalvex::Vector *aVectors[4] = {&cValues.m_cAim, &cValues.m_cTranslate, &cValues.m_cRotate, &cValues.m_cScale};
    // Vector v starts at 16 + 3 * v: aim at 16, Translate at 19, Rotate at 22, Scale at 25, so
    // Rotate's y lands at 23. `DecodeCameraCode` reads back by the same indices.
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 3; ++c)
            aValues[16 + 3 * v + c] = (*aVectors[v])[c];
    aValues[28] = cValues.m_fFOV;
    aValues[29] = cValues.m_fOrthographic;
    aValues[30] = cValues.m_fAspect;
    aValues[31] = cValues.m_fScale2D;
    aValues[32] = cValues.m_fAngle2D;
    aValues[33] = cValues.m_cPosition2D.x;
    aValues[34] = cValues.m_cPosition2D.y;
    return aValues;
}

} // namespace

const char *CameraCodeAlphabet()
{
    return s_aAlphabet;
}

char *EncodeCameraValue(uint32_t iValue, char *pOut)
{
    // 1.0f has the bits 0x3F800000; its six-bit groups are 0, 0, 0, 32, 63 and 0, which come out
    // as "000W=0". No terminating zero is written.
    for (int k = 0; k < 6; ++k)
        *pOut++ = s_aAlphabet[(iValue >> (6 * k)) & 63];
    return pOut;
}

const char *DecodeCameraValue(uint32_t &outValue, const char *pText)
{
    uint32_t iValue = 0;
    bool bValid = true;
    for (int k = 0; k < 6; ++k)
    {
        const int iIndex = AlphabetIndex(pText[k]);
        // An index of −1 masks to 63 below, which does not matter because one bad character turns
        // the whole value into 0.
        bValid = bValid && iIndex >= 0;
        // Six bits per character; the sixth character's upper bits fall off the 32.
        iValue |= uint32_t(iIndex & 63) << (6 * k);
    }
    outValue = bValid ? iValue : 0;
    return pText + 6;
}

bool IsCameraCodeText(const char *pText, int iLength)
{
    for (int i = 0; i < iLength; ++i)
        if (AlphabetIndex(pText[i]) < 0)
            return false;
    return true;
}

float CameraCodeChecksum(const CameraCodeValues &cValues)
{
    // Each addition rounds to single precision, so the order is part of the format.
    float fSum = 0.0f;
    for (float f : cValues.m_aMatrix)
        fSum += f;
    // `StorageOrder` puts these three after the vectors. Here they go before them, and moving them
    // could round to another sum and make existing codes fail.
    fSum += cValues.m_fFOV;
    fSum += cValues.m_fOrthographic;
    fSum += cValues.m_fAspect;
    for (const kalvex::Vector *pVector : {&cValues.m_cAim, &cValues.m_cTranslate, &cValues.m_cRotate, &cValues.m_cScale})
        for (int c = 0; c < 3; ++c)
            fSum += (*pVector)[c];
    fSum += cValues.m_fScale2D;
    fSum += cValues.m_fAngle2D;
    fSum += cValues.m_cPosition2D.x;
    fSum += cValues.m_cPosition2D.y;
    return fSum;
}

QString EncodeCameraCode(const CameraCodeValues &cValues)
{
    char aCode[s_iCameraCodeLength + 1] = {};
    char *pOut = aCode;
    for (float f : StorageOrder(cValues))
        pOut = EncodeCameraValue(std::bit_cast<uint32_t>(f), pOut);
    // The checksum fills the last six characters, 210 to 215.
    EncodeCameraValue(std::bit_cast<uint32_t>(CameraCodeChecksum(cValues)), pOut);
    return QString::fromLatin1(aCode, s_iCameraCodeLength);
}

QString BackgroundLayerName(const CameraCodeValues &cValues)
{
    return QString::fromLatin1(s_pBackgroundLayerPrefix) + EncodeCameraCode(cValues);
}

bool DecodeCameraCode(const QString &sText, CameraCodeValues &outValues)
{
    // The text after the prefix, bounded as a fixed buffer of 256 bytes would hold it.
    char aBuffer[256] = {};
    const QByteArray aLocal = sText.mid(s_iBackgroundLayerPrefixLength).toLocal8Bit();
    // At most 254 bytes go into the zero-filled buffer, so a zero always follows them and `strlen`
    // stays inside it.
    std::memcpy(aBuffer, aLocal.constData(), size_t(std::min<qsizetype>(aLocal.size(), 254)));
    const int iLength = int(std::strlen(aBuffer));
    kalvex::Kernel()->Log(QStringLiteral("PSD Import Stencil: StrLen = %1\n").arg(iLength));
    // Up to 16 characters may follow the code: a name with " copy" added has 221 and still passes.
    // Only the first 216 are checked and decoded.
    if (iLength < s_iCameraCodeLength || iLength > s_iCameraCodeMaxTextLength)
        return false;
    if (!IsCameraCodeText(aBuffer, s_iCameraCodeLength))
    {
        kalvex::Kernel()->Log(QStringLiteral("PSD Import Stencil: bad characters found in camera pos string\n"));
        return false;
    }
    std::array<float, s_iCameraCodeValueCount> aValues{};
    const char *pIn = aBuffer;
    for (float &f : aValues)
    {
        uint32_t iBits = 0;
        pIn = DecodeCameraValue(iBits, pIn);
        f = std::bit_cast<float>(iBits);
    }
    CameraCodeValues cValues;
    for (int i = 0; i < 16; ++i)
        cValues.m_aMatrix[i] = aValues[i];
    kalvex::Vector *aVectors[4] = {&cValues.m_cAim, &cValues.m_cTranslate, &cValues.m_cRotate, &cValues.m_cScale};
    for (int v = 0; v < 4; ++v)
        *aVectors[v] = kalvex::Vector(aValues[16 + 3 * v], aValues[17 + 3 * v], aValues[18 + 3 * v]);
    cValues.m_fFOV = aValues[28];
    cValues.m_fOrthographic = aValues[29];
    cValues.m_fAspect = aValues[30];
    cValues.m_fScale2D = aValues[31];
    cValues.m_fAngle2D = aValues[32];
    cValues.m_cPosition2D = kalvex::Vector(aValues[33], aValues[34], 0.0f);
    cValues.m_fChecksum = aValues[35];
    // Written before the checks below, so a damaged code also leaves its values here, while a
    // wrong length or a bad character leaves the caller's values alone. Callers must go by the
    // result.
    outValues = cValues;
    // The comparison is exact, without a tolerance, because both sides were added in the same
    // order. A NaN among the values fails here too.
    if (CameraCodeChecksum(cValues) != cValues.m_fChecksum)
        return false;
    for (float f : aValues)
        if (!std::isfinite(f))
            return false;
    return cValues.m_fFOV > 0.0f;
}

void EmbedTextInPixels(uint32_t *pPixels, const char *pText)
{
    auto *pBytes = reinterpret_cast<uint8_t *>(pPixels);
    for (size_t i = 0;; ++i)
    {
        const auto iByte = uint8_t(pText[i]);
        for (int c = 0; c < 4; ++c)
        {
            uint8_t &iChannel = pBytes[4 * i + c];
            // For 'B' (0x42) the four channels get 2, 0, 0 and 1 in their low bits, so a channel
            // moves by at most 3 of its 255 steps.
            iChannel = uint8_t((iChannel & ~3u) | ((iByte >> (2 * c)) & 3u));
        }
        // Tested after the write, so that the zero byte is in the pixels too and can end the
        // reading.
        if (iByte == 0)
            return;
    }
}

void ExtractTextFromPixels(const uint32_t *pPixels, char *pBuffer, int iMaxCount)
{
    const auto *pBytes = reinterpret_cast<const uint8_t *>(pPixels);
    int i = 0;
    for (; i < iMaxCount; ++i)
    {
        uint8_t iByte = 0;
        for (int c = 0; c < 4; ++c)
            iByte = uint8_t(iByte | ((pBytes[4 * i + c] & 3u) << (2 * c)));
        pBuffer[i] = char(iByte);
        if (iByte == 0)
            return;
    }
    pBuffer[i] = 0;
}

} // namespace GUI
