// The camera code of the layered view documents and the text hidden in background pixels.
#include "interaction/PSDCameraCode.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace GUI {
namespace {

// A camera with a different value in each of the 35 places, including the awkward ones.
CameraCodeValues SampleValues()
{
    CameraCodeValues cValues;
    // Negative zero, a denormal and values near the float limit are here because a conversion
    // through decimal text or plain arithmetic could lose them, while the code has to keep every
    // bit.
    const float aMatrix[16] = {0.0f,  -0.0f, 1.0f,   1e-40f, 3.4e38f, -3.4e38f, 0.25f, -7.5f,
                               12.0f, 3.0f,  -1.5f, 0.125f, 10.0f,   -20.0f,   5.5f,  1.0f};
    std::memcpy(cValues.m_aMatrix, aMatrix, sizeof(aMatrix));
    cValues.m_cAim = {1.0f, 2.0f, 3.0f};
    cValues.m_cTranslate = {10.0f, -20.0f, 5.5f};
    cValues.m_cRotate = {-30.0f, 45.0f, 90.0f};
    cValues.m_cScale = {1.0f, 1.0f, 1.0f};
    cValues.m_fFOV = 45.0f;
    cValues.m_fOrthographic = 1.0f;
    cValues.m_fAspect = 1.0f;
    cValues.m_fScale2D = 1.25f;
    cValues.m_fAngle2D = 0.3f;
    cValues.m_cPosition2D = {0.1f, -0.2f, 0.0f};
    return cValues;
}

QString NameOf(const QString &sCode)
{
    // Puts the prefix before any text, valid or not, so tests can build damaged names that
    // BackgroundLayerName would not produce.
    return QString::fromLatin1(s_pBackgroundLayerPrefix) + sCode;
}

TEST(PSDCameraCode, ValuesEncodeSixCharactersLeastSignificantFirstAndDecodeExactly)
{
    const float aValues[] = {0.0f, -0.0f, 1.0f, 1e-40f, 3.4e38f, -3.4e38f, 45.0f, -0.3f};
    for (float f : aValues)
    {
        const uint32_t iBits = std::bit_cast<uint32_t>(f);
        // Six characters are written and the seventh stays zero, which ends the string for the
        // message and for the comparison below.
        char aText[7] = {};
        EXPECT_EQ(EncodeCameraValue(iBits, aText), aText + 6);
        EXPECT_TRUE(IsCameraCodeText(aText, 6)) << aText;
        // The sixth character holds only bits 30 and 31.
        EXPECT_GE(aText[5], '0');
        EXPECT_LE(aText[5], '3');
        // Starts at 1 so that the value 0.0f, whose bits are all zero, proves that the decoder
        // wrote its result.
        uint32_t iDecoded = 1;
        EXPECT_EQ(DecodeCameraValue(iDecoded, aText), aText + 6);
        EXPECT_EQ(iDecoded, iBits) << f;
    }
    char aOne[7] = {};
    // Each character holds six bits, lowest first. In 0x3F800000, the bits of 1.0f, bits 0 to 17
    // are clear (000), bits 18 to 23 give 32 (W), bits 24 to 29 give 63 (=) and the top two give
    // 0.
    EncodeCameraValue(0x3F800000u, aOne);
    EXPECT_STREQ(aOne, "000W=0");

    uint32_t iValue = 7;
    DecodeCameraValue(iValue, "000W!0");
    EXPECT_EQ(iValue, 0u) << "a character outside the alphabet makes the value 0";
    EXPECT_FALSE(IsCameraCodeText("000W=0 ", 7));
}

TEST(PSDCameraCode, CodeCarriesEveryValueAndItsChecksum)
{
    const CameraCodeValues cValues = SampleValues();
    const QString sCode = EncodeCameraCode(cValues);
    ASSERT_EQ(sCode.size(), 216);
    const QByteArray aCode = sCode.toLatin1();
    EXPECT_TRUE(IsCameraCodeText(aCode.constData(), 216));
    // Indexes 5, 11 and so on up to 215 are the last characters of the 36 values, 35 of the camera
    // and the checksum. Each holds two bits, so it stays between 0 and 3.
    for (int i = 5; i < 216; i += 6)
        EXPECT_TRUE(aCode[i] >= '0' && aCode[i] <= '3') << i;
    EXPECT_EQ(BackgroundLayerName(cValues).size(), 236);
    EXPECT_TRUE(BackgroundLayerName(cValues).startsWith("Background. 3DPos = "));

    kalvex::test::LogCapture cLog;
    CameraCodeValues cDecoded;
    ASSERT_TRUE(DecodeCameraCode(NameOf(sCode), cDecoded));
    EXPECT_EQ(cLog.Text(), "PSD Import Stencil: StrLen = 216\n");
    // Compared as bits because == takes -0.0f and 0.0f as equal.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(cDecoded.m_aMatrix[i]), std::bit_cast<uint32_t>(cValues.m_aMatrix[i])) << i;
    EXPECT_EQ(cDecoded.m_cAim, cValues.m_cAim);
    EXPECT_EQ(cDecoded.m_cTranslate, cValues.m_cTranslate);
    EXPECT_EQ(cDecoded.m_cRotate, cValues.m_cRotate);
    EXPECT_EQ(cDecoded.m_cScale, cValues.m_cScale);
    EXPECT_EQ(cDecoded.m_fFOV, cValues.m_fFOV);
    EXPECT_EQ(cDecoded.m_fOrthographic, 1.0f);
    EXPECT_EQ(cDecoded.m_fAspect, 1.0f);
    EXPECT_EQ(cDecoded.m_fScale2D, cValues.m_fScale2D);
    EXPECT_EQ(cDecoded.m_fAngle2D, cValues.m_fAngle2D);
    // Only x and y of this vector have a place in the code: 16 matrix values, four vectors of
    // three, five single values and these two make 35. The z read back is 0.
    EXPECT_EQ(cDecoded.m_cPosition2D, kalvex::Vector(0.1f, -0.2f, 0.0f));
    EXPECT_EQ(cDecoded.m_fChecksum, CameraCodeChecksum(cValues));
}

TEST(PSDCameraCode, ChecksumAddsInItsOwnOrderNotTheStorageOrder)
{
    // Storage order: 1e8 (matrix 16), −1e8 (aim x), then 1 (field of view) gives 1. The
    // checksum's order puts the field of view before the aim: 1e8 + 1 rounds to 1e8, so 0.
    CameraCodeValues cValues;
    // Near 1e8 neighbouring floats are 8 apart, so adding 1 has no effect there. That makes the
    // result depend on the order of the additions.
    cValues.m_aMatrix[15] = 1e8f;
    cValues.m_cAim.x = -1e8f;
    cValues.m_fFOV = 1.0f;
    EXPECT_EQ(CameraCodeChecksum(cValues), 0.0f);

    CameraCodeValues cDecoded;
    EXPECT_TRUE(DecodeCameraCode(NameOf(EncodeCameraCode(cValues)), cDecoded));
    // The same values with the checksum of the storage order do not decode.
    QByteArray aCode = EncodeCameraCode(cValues).toLatin1();
    // The checksum is the 36th value and starts at character 35 * 6 = 210. It was 0 and becomes 1
    // here, while the other values stay intact.
    EncodeCameraValue(std::bit_cast<uint32_t>(1.0f), aCode.data() + 210);
    EXPECT_FALSE(DecodeCameraCode(NameOf(QString::fromLatin1(aCode)), cDecoded));
}

TEST(PSDCameraCode, DamagedOrOddTextsFail)
{
    const QString sCode = EncodeCameraCode(SampleValues());
    QString sChanged = sCode; // one bit of the field of view (value 29, characters 168 to 173)
    // Character 170 is the third of its value and holds bits 12 to 17. Choosing between two
    // letters guarantees a real change whatever stood there.
    sChanged[170] = sChanged[170] == 'A' ? 'B' : 'A';
    QString sBadCharacter = sCode;
    sBadCharacter[100] = '#';

    CameraCodeValues cInfinite = SampleValues();
    // Infinity equals infinity, so comparing checksums alone would accept this code; the decoder
    // has to refuse it for another reason.
    cInfinite.m_fScale2D = std::numeric_limits<float>::infinity(); // the checksum is infinite too
    CameraCodeValues cNoFieldOfView = SampleValues();
    // The checksum is computed from these values and matches, so the refusal comes from the zero
    // itself.
    cNoFieldOfView.m_fFOV = 0.0f;

    struct Case
    {
        const char *m_pWhat;
        QString m_sName;
        bool m_bDecodes;
        QString m_sLog;
    };
    // The log states the length after the prefix. Up to 16 further characters are tolerated, so
    // 232 passes and 233 fails. The log is compared whole: a wrong character adds a second line,
    // but a failed value or checksum adds none.
    const Case aCases[] = {
        {"16 characters after the code", NameOf(sCode + QString(16, 'x')), true, "PSD Import Stencil: StrLen = 232\n"},
        {"17 characters after the code", NameOf(sCode + QString(17, 'x')), false, "PSD Import Stencil: StrLen = 233\n"},
        {"code cut short", NameOf(sCode.left(215)), false, "PSD Import Stencil: StrLen = 215\n"},
        {"no code", QStringLiteral("Background. 3DPos = "), false, "PSD Import Stencil: StrLen = 0\n"},
        {"character outside the alphabet", NameOf(sBadCharacter), false,
         "PSD Import Stencil: StrLen = 216\nPSD Import Stencil: bad characters found in camera pos string\n"},
        {"changed value", NameOf(sChanged), false, "PSD Import Stencil: StrLen = 216\n"},
        {"infinite value", BackgroundLayerName(cInfinite), false, "PSD Import Stencil: StrLen = 216\n"},
        {"no field of view", BackgroundLayerName(cNoFieldOfView), false, "PSD Import Stencil: StrLen = 216\n"},
    };
    for (const Case &cCase : aCases)
    {
        kalvex::test::LogCapture cLog;
        CameraCodeValues cDecoded;
        EXPECT_EQ(DecodeCameraCode(cCase.m_sName, cDecoded), cCase.m_bDecodes) << cCase.m_pWhat;
        EXPECT_EQ(cLog.Text(), cCase.m_sLog) << cCase.m_pWhat;
    }
}

TEST(PSDCameraCode, TextInPixelsKeepsTheUpperSixBitsAndReadsBack)
{
    const QByteArray aName = BackgroundLayerName(SampleValues()).toUtf8();
    std::vector<uint32_t> aPixels(300);
    const uint8_t aGrey[4] = {0x91, 0x96, 0x9C, 0xFF};
    for (uint32_t &iPixel : aPixels)
        std::memcpy(&iPixel, aGrey, 4);
    EmbedTextInPixels(aPixels.data(), aName.constData());

    const auto *pBytes = reinterpret_cast<const uint8_t *>(aPixels.data());
    // One pixel carries one character, two bits in each of its four bytes, lowest first. 'B' is
    // 0x42, so the bytes get 2, 0, 0 and 1, and 0x91 becomes 0x92. The loop runs one past the text
    // to check the closing zero too.
    for (int i = 0; i <= aName.size(); ++i)
    {
        const auto iByte = uint8_t(i < aName.size() ? aName[i] : 0);
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(pBytes[4 * i + c] & 0xFC, aGrey[c] & 0xFC) << i;
            EXPECT_EQ(pBytes[4 * i + c] & 3, (iByte >> (2 * c)) & 3) << i;
        }
    }
    EXPECT_EQ(std::memcmp(pBytes + 4 * (aName.size() + 1), aGrey, 4), 0) << "the pixel after the zero is untouched";

    char aBuffer[257] = {};
    ExtractTextFromPixels(aPixels.data(), aBuffer, 256);
    EXPECT_EQ(QByteArray(aBuffer), aName);
    // A smaller count ends the text there.
    ExtractTextFromPixels(aPixels.data(), aBuffer, 20);
    // The buffer still held the whole name from the call before, so this also proves that a zero
    // is written after the 20 characters.
    EXPECT_STREQ(aBuffer, "Background. 3DPos = ");
}

} // namespace
} // namespace GUI
