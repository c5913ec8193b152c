/*
 * Checks the binary record of a light, as XLight::Serialize writes and reads it at different
 * versions. Write and Read call the same Serialize, on a RecordStream that starts empty or holds
 * given bytes. For older versions the expected bytes are put together by hand from a head, a
 * camera matrix and a shadow block, then read and, for the versions before 347, written again to
 * compare byte by byte. Each test sets up a ServiceFixture before it makes a light.
 */
#include "CameraTestSupport.h"

#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

using namespace kalvex;
using test::RecordStream;

namespace {

template <class T>
void Append(QByteArray &aBytes, const T &tValue)
{
    // Copies the value as it lies in memory, so the type passed decides how many bytes the record
    // gets: char(1) adds one and int32_t(0) four. Hence the casts at the calls.
    aBytes.append(reinterpret_cast<const char *>(&tValue), sizeof(T));
}

QByteArray Write(XLight &cLight, int iVersion)
{
    RecordStream cStream(iVersion);
    cLight.Serialize(cStream);
    return cStream.Bytes();
}

// Reads the record into the light; false, with the error discarded, when it is refused.
bool Read(XLight &cLight, int iVersion, const QByteArray &aBytes, bool *pAtEnd = nullptr)
{
    RecordStream cStream(iVersion, aBytes);
    try
    {
        cLight.Serialize(cStream);
    }
    catch (Error *pError)
    {
        // Errors are thrown as pointers, so the handler has to dispose of them itself.
        pError->Discard();
        return false;
    }
    // Left untouched when the record is refused, so callers set their flag to false beforehand.
    if (pAtEnd)
        *pAtEnd = cStream.AtEnd();
    return true;
}

// The record's start up to and including the tree node part, at a version from 300 on: the
// 12 spare bytes, intensity, diffuse twice, and the tree node as this light writes it.
QByteArray HeadWithTree(float fIntensity, const Color &cDiffuse, int iVersion)
{
    // The tree node's layout is not repeated here but cut out of a record that a default light
    // writes at the same version: the head is skipped and what follows the tree is dropped from
    // the end.
    XLight cModel;
    const QByteArray aModel = Write(cModel, iVersion);
    QByteArray aBytes(12, '\0');
    Append(aBytes, fIntensity);
    Append(aBytes, cDiffuse);
    Append(aBytes, cDiffuse);
    const qsizetype iTree = 12 + 4 + 2 * qsizetype(sizeof(Color));
    // What follows the tree node: the lock and camera matrix (65 bytes) after 333, the shadow
    // block (28 bytes) after 346.
    const qsizetype iAfterTree = (iVersion > 333 ? 65 : 0) + (iVersion > 346 ? 28 : 0);
    aBytes.append(aModel.mid(iTree, aModel.size() - iTree - iAfterTree));
    return aBytes;
}

void ExpectColor(const Color &cActual, const Color &cExpected)
{
    // Compared exactly, because the record holds the floats unrounded.
    EXPECT_EQ(cActual.r, cExpected.r);
    EXPECT_EQ(cActual.g, cExpected.g);
    EXPECT_EQ(cActual.b, cExpected.b);
    EXPECT_EQ(cActual.a, cExpected.a);
}

// The shadow block of records newer than 346, with the given resolution values.
QByteArray ShadowBlock(int32_t iFirst, int32_t iEnd, int32_t iResolution)
{
    // The order of these calls is the layout. It comes to 28 bytes: five numbers of four bytes
    // before and after the flags would not do, it is 4 + 4 flags + 4 + 4 + 3 · 4, and HeadWithTree
    // relies on that sum.
    QByteArray aBytes;
    Append(aBytes, 0.25f);        // "Light Decay"
    Append(aBytes, char(1));      // "Locked To Camera"
    Append(aBytes, char(0));      // "Show Manipulator"
    Append(aBytes, char(1));      // "Show Light"
    Append(aBytes, char(1));      // "Cast Shadows"
    Append(aBytes, int32_t(0));   // "Light Type"
    Append(aBytes, 2.5f);         // "Depth Map Bias"
    Append(aBytes, iFirst);
    Append(aBytes, iEnd);
    Append(aBytes, iResolution);  // "Depth Map Resolution"
    return aBytes;
}

Matrix CameraMatrix()
{
    Matrix c;
    c.SetIdentity();
    // Anything but the identity will do, so that a test can tell a matrix that was read from one
    // that was not.
    c(3, 0) = 7.0f;
    c(3, 2) = 300.0f;
    return c;
}

} // namespace

TEST(XLightRecord, EachKindSurvivesTheCurrentVersion)
{
    test::ServiceFixture cServices;
    std::unique_ptr<XLight> aWritten[] = {std::make_unique<XLight>(), std::make_unique<DirectionalLight>(),
                                          std::make_unique<PointLight>(), std::make_unique<IBLLight>()};
    for (auto &pWritten : aWritten)
    {
        SCOPED_TRACE(pWritten->RuntimeClass()->Name().toStdString());
        pWritten->SetIntensity(0.3f);
        pWritten->SetDiffuse(Color(0.1f, 0.2f, 0.3f, 1.0f));
        pWritten->SetAttenuation(0.4f);
        pWritten->m_fScale.SetValue(5.0f, Attribute::tfSilent);
        pWritten->m_bShowLight.SetValue(true, Attribute::tfSilent);
        pWritten->m_bCastShadows.SetValue(true, Attribute::tfSilent);
        pWritten->m_fDepthMapBias.SetValue(1.5f, Attribute::tfSilent);
        pWritten->m_iDepthMapResolution.SetValue(5, Attribute::tfSilent);
        if (auto *pImage = dynamic_cast<IBLLight *>(pWritten.get()))
            pImage->m_sImageFile.SetValue(QStringLiteral("Probes/studio.tif"), Attribute::tfSilent);
        const QByteArray aBytes = Write(*pWritten, 505);

        // Made through the runtime class, so the reader is of the same kind as the writer without
        // a branch for each.
        std::unique_ptr<XLight> pRead(dynamic_cast<XLight *>(pWritten->RuntimeClass()->CreateInstances(1)));
        ASSERT_NE(pRead, nullptr);
        bool bAtEnd = false;
        ASSERT_TRUE(Read(*pRead, 505, aBytes, &bAtEnd));
        // The reader has to use up exactly what the writer wrote; a field missing on one side
        // would show here.
        EXPECT_TRUE(bAtEnd);
        EXPECT_EQ(pRead->Intensity(), 0.3f);
        ExpectColor(pRead->Diffuse(), Color(0.1f, 0.2f, 0.3f, 1.0f));
        EXPECT_EQ(pRead->Attenuation(), 0.4f);
        EXPECT_EQ(pRead->m_fScale.Value(), 1.0f) << "the scale is not stored";
        EXPECT_TRUE(pRead->m_bShowLight.Value());
        EXPECT_TRUE(pRead->m_bCastShadows.Value());
        EXPECT_EQ(pRead->ShadowBias(), 1.5f);
        // Resolution 5 stands for 64 · 2⁵ = 2048.
        EXPECT_EQ(pRead->ShadowMapSide(), 2048);
        EXPECT_EQ(pRead->m_iLightType.Value(), pWritten->m_iLightType.Value());
        if (auto *pImage = dynamic_cast<IBLLight *>(pRead.get()))
        {
            EXPECT_EQ(*pImage->HDRImageFilename(), QStringLiteral("Probes/studio.tif"));
        }
    }
}

TEST(XLightRecord, OlderVersionsHoldLessAndAreReadAtTheirPlaces)
{
    test::ServiceFixture cServices;
    const Color cDiffuse(0.5f, 0.25f, 0.125f, 1.0f);

    // Version 299: the name as text, no tree node.
    {
        RecordStream cName(299);
        QString sName = QStringLiteral("Key Light");
        // On a RecordStream this operator transfers the value and does not compare; here it writes
        // the name, whose bytes are then put into the record.
        cName == sName;
        QByteArray aBytes(12, '\0');
        Append(aBytes, 0.6f);
        aBytes.append(cName.Bytes());
        Append(aBytes, cDiffuse);
        Append(aBytes, cDiffuse);
        XLight cLight;
        bool bAtEnd = false;
        ASSERT_TRUE(Read(cLight, 299, aBytes, &bAtEnd));
        EXPECT_TRUE(bAtEnd);
        EXPECT_EQ(cLight.Name(), QStringLiteral("Key Light"));
        EXPECT_EQ(cLight.Intensity(), 0.6f);
        ExpectColor(cLight.Diffuse(), cDiffuse);
        EXPECT_EQ(Write(cLight, 299), aBytes);
    }
    // Version 333: the tree node, no lock; 346: the lock and the camera matrix, no shadow block.
    for (int iVersion : {333, 346})
    {
        SCOPED_TRACE(iVersion);
        QByteArray aBytes = HeadWithTree(0.6f, cDiffuse, iVersion);
        if (iVersion == 346)
        {
            Append(aBytes, char(1));
            Append(aBytes, CameraMatrix());
        }
        XLight cLight;
        // Set before reading: the record has no decay at these versions, so the light has to keep
        // this value.
        cLight.SetAttenuation(0.75f);
        bool bAtEnd = false;
        ASSERT_TRUE(Read(cLight, iVersion, aBytes, &bAtEnd));
        EXPECT_TRUE(bAtEnd);
        EXPECT_EQ(cLight.Intensity(), 0.6f);
        EXPECT_EQ(cLight.Attenuation(), 0.75f) << "no decay in this version";
        EXPECT_EQ(cLight.m_bLockedToCamera.Value(), iVersion == 346);
        EXPECT_EQ(cLight.CameraMatrix().IsIdentity(), iVersion == 333);
        EXPECT_EQ(Write(cLight, iVersion), aBytes);
    }
    // Version 347: the shadow block, "Locked To Camera" a second time.
    {
        QByteArray aBytes = HeadWithTree(0.6f, cDiffuse, 347);
        // The first flag is 0 and the one inside the shadow block 1, so the result shows which of
        // the two counts.
        Append(aBytes, char(0));
        Append(aBytes, CameraMatrix());
        aBytes.append(ShadowBlock(6, 13, 2));
        XLight cLight;
        bool bAtEnd = false;
        ASSERT_TRUE(Read(cLight, 347, aBytes, &bAtEnd));
        EXPECT_TRUE(bAtEnd);
        EXPECT_TRUE(cLight.m_bLockedToCamera.Value()) << "the second flag wins";
        EXPECT_EQ(cLight.Attenuation(), 0.25f);
        EXPECT_TRUE(cLight.m_bShowLight.Value());
        EXPECT_TRUE(cLight.m_bCastShadows.Value());
        EXPECT_FALSE(cLight.m_bShowManipulator.Value());
        EXPECT_EQ(cLight.ShadowBias(), 2.5f);
        // Exponent 6 plus resolution 2 gives 2⁸ = 256.
        EXPECT_EQ(cLight.ShadowMapSide(), 256);
    }
}

TEST(XLightRecord, TheImageBasedLightsFileIsStoredFromVersion366On)
{
    test::ServiceFixture cServices;
    IBLLight cWritten;
    cWritten.m_sImageFile.SetValue(QStringLiteral("Probes/studio.tif"), Attribute::tfSilent);
    DirectionalLight cSameName;
    // At 365 the image-based light adds nothing of its own, so its record is as long as a
    // directional light's.
    EXPECT_EQ(Write(cWritten, 365).size(), Write(cSameName, 365).size());
    for (int iVersion : {365, 366})
    {
        SCOPED_TRACE(iVersion);
        IBLLight cRead;
        bool bAtEnd = false;
        ASSERT_TRUE(Read(cRead, iVersion, Write(cWritten, iVersion), &bAtEnd));
        EXPECT_TRUE(bAtEnd);
        // Read from a 365 record, the light keeps the probe it was made with.
        EXPECT_EQ(*cRead.HDRImageFilename(), iVersion == 366 ? QStringLiteral("Probes/studio.tif")
                                                             : QString::fromLatin1(IBLLight::s_pDefaultProbe));
    }
}

TEST(XLightRecord, DamagedRecordsAskForNoHugeMapAndShortOnesAreRefused)
{
    test::ServiceFixture cServices;
    const Color cDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    struct Case
    {
        int32_t m_iFirst, m_iEnd, m_iResolution;
        int m_iSide;
    };
    // The stored exponents are ignored in favour of 6 to 13, the end excluded, and the resolution
    // is held within 0 to 6. So 24 with resolution 6 gives 2¹² = 4096 and not 2³⁰, 40 becomes 6,
    // −3 becomes 0 with a side of 64, and 3 gives 2⁹ = 512 despite the start of −6.
    const Case aCases[] = {{24, 30, 6, 4096}, {6, 13, 40, 4096}, {6, 13, -3, 64}, {-6, 2, 3, 512}};
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iResolution);
        QByteArray aBytes = HeadWithTree(0.5f, cDiffuse, 505);
        Append(aBytes, char(0));
        Append(aBytes, CameraMatrix());
        aBytes.append(ShadowBlock(cCase.m_iFirst, cCase.m_iEnd, cCase.m_iResolution));
        XLight cLight;
        ASSERT_TRUE(Read(cLight, 505, aBytes));
        EXPECT_EQ(cLight.ShadowMapSide(), cCase.m_iSide);
        EXPECT_EQ(cLight.FirstExponent(), 6);
        EXPECT_EQ(cLight.EndExponent(), 13);
    }

    XLight cWritten;
    const QByteArray aWhole = Write(cWritten, 505);
    // The cuts fall inside the spare bytes, inside the first diffuse colour, which starts at byte
    // 16, and just before the last byte.
    for (qsizetype iCut : {qsizetype(5), qsizetype(20), aWhole.size() - 1})
    {
        XLight cLight;
        EXPECT_FALSE(Read(cLight, 505, aWhole.left(iCut))) << iCut;
    }
    QByteArray aNotANumber = aWhole;
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Byte 12, right after the spare bytes, is where the intensity starts. The rest of the record
    // stays valid, so the NaN alone has to cause the refusal.
    std::memcpy(aNotANumber.data() + 12, &fNaN, sizeof(float));
    XLight cLight;
    EXPECT_FALSE(Read(cLight, 505, aNotANumber));
}
