#include "BrushStamp.h"
#include "StampConfiguration.h"
#include "brush/BrushTestTextures.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

Matrix StampIdentity()
{
    Matrix cM;
    cM.SetIdentity();
    return cM;
}

void ExpectNearPoint(const Vector &cActual, float fX, float fY)
{
    EXPECT_NEAR(cActual.x, fX, 1e-2f);
    EXPECT_NEAR(cActual.y, fY, 1e-2f);
}

/// A stamp with a 64 × 32 image, in use.
std::unique_ptr<BrushStamp> StampWithImage()
{
    std::unique_ptr<BrushStamp> pStamp(dynamic_cast<BrushStamp *>(BrushStamp::CreateInstances(1)));
    pStamp->SetImage(FilledImage(64, 32, 1.0f, 1.0f, 1.0f));
    pStamp->SetState(true);
    return pStamp;
}

/// The seven draws that one call makes after srand(iSeed), from 0 to 32767, and the
/// eighth number of the generator as it comes.
std::array<int, 8> DrawsOf(unsigned iSeed)
{
    std::srand(iSeed);
    std::array<int, 8> aDraws;
    for (int &i : aDraws)
        i = std::rand();
    for (int i = 0; i < 7; ++i)
        aDraws[size_t(i)] = int(unsigned(aDraws[size_t(i)]) / ((unsigned(RAND_MAX) + 1u) / 32768u));
    return aDraws;
}

/// A seed whose draws satisfy the test.
template <class F> unsigned SeedWhere(F fTest)
{
    for (unsigned iSeed = 1; iSeed < 10000; ++iSeed)
        if (fTest(DrawsOf(iSeed)))
            return iSeed;
    ADD_FAILURE() << "no seed found";
    return 1;
}

} // namespace

TEST(BrushStamp, FactoryMakesOneOrAnArray)
{
    ServiceFixture cServices;
    for (unsigned iCount : {0u, 1u})
    {
        std::unique_ptr<Node> pOne(BrushStamp::CreateInstances(iCount));
        EXPECT_EQ(pOne->RuntimeClass(), BrushStamp::StaticClass());
    }
    auto *pThree = dynamic_cast<BrushStamp *>(BrushStamp::CreateInstances(3));
    ASSERT_NE(pThree, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pThree[i].RuntimeClass(), BrushStamp::StaticClass());
    delete[] pThree;
    EXPECT_EQ(BrushStamp::StaticClass()->Parent(0), BrushMask::StaticClass());
}

TEST(BrushStamp, DrawsSevenNumbersOnEveryCall)
{
    ServiceFixture cServices;
    auto pStamp = StampWithImage();
    std::unique_ptr<BrushStamp> pEmpty(dynamic_cast<BrushStamp *>(BrushStamp::CreateInstances(1)));
    pEmpty->Clear();
    StampConfiguration cConfiguration;
    cConfiguration.m_fStrengthJitter = 1.0f;
    for (BrushStamp *p : {pStamp.get(), pEmpty.get()})
        for (bool bRandomize : {false, true})
        {
            cConfiguration.m_bRandomize = bRandomize;
            const auto aDraws = DrawsOf(7);
            std::srand(7);
            p->SetParameters(cConfiguration, Vector(), Vector(0, 0, 1), 1.0f, StampIdentity());
            EXPECT_EQ(std::rand(), aDraws[7]);
            // The strength factor is set even without an image.
            EXPECT_FLOAT_EQ(p->Factor(), std::pow(2.0f, (float(aDraws[6]) / 32767.0f * 2.0f - 1.0f)));
        }
}

TEST(BrushStamp, WithoutRandomizeEveryDabAtOnePlaceIsTheSame)
{
    ServiceFixture cServices;
    auto pStamp = StampWithImage();
    StampConfiguration cConfiguration;
    cConfiguration.m_bFlipRandomizeX = cConfiguration.m_bFlipRandomizeY = true;
    cConfiguration.m_fScaleJitter = 1.0f;
    pStamp->SetParameters(cConfiguration, Vector(1, 2, 3), Vector(0, 0, 1), 2.0f, StampIdentity());
    const Matrix cFirst = pStamp->Transformation();
    pStamp->SetParameters(cConfiguration, Vector(1, 2, 3), Vector(0, 0, 1), 2.0f, StampIdentity());
    EXPECT_EQ(pStamp->Transformation(), cFirst);
    EXPECT_FLOAT_EQ(pStamp->Factor(), 1.0f);
    // The dab centre is the image centre.
    ExpectNearPoint(Vector(1, 2, 3) * cFirst, 32.0f, 16.0f);
}

TEST(BrushStamp, MaskOffKeepsPlaceAndSizeButFlipsAtRandom)
{
    ServiceFixture cServices;
    auto pStamp = StampWithImage();
    pStamp->SetState(false);
    StampConfiguration cConfiguration;
    cConfiguration.m_bRandomize = cConfiguration.m_bFlipRandomizeX = cConfiguration.m_bFlipRandomizeY = true;
    cConfiguration.m_fScaleJitter = 1.0f;
    const unsigned iSeed = SeedWhere([](const std::array<int, 8> &a) { return a[1] < 16383 && a[2] < 16383; });
    std::srand(iSeed);
    pStamp->SetParameters(cConfiguration, Vector(), Vector(0, 0, 1), 1.0f, StampIdentity());
    const Matrix cFlipped = pStamp->Transformation();
    pStamp->CalculateTransformation(Vector(), Vector(0, 0, 1), Vector(0, 1, 0), 1.0f, 1.0f, true, true, StampIdentity());
    EXPECT_EQ(cFlipped, pStamp->Transformation());
}

TEST(BrushStamp, ReferenceAxisAndRandomSize)
{
    ServiceFixture cServices;
    auto pStamp = StampWithImage();
    StampConfiguration cConfiguration;
    // The normal (0, 1, 0) takes (0, 0, 1) as reference: s = (−1, 0, 0), v = (0, 0, 1), and
    // the image's x axis runs along s.
    pStamp->SetParameters(cConfiguration, Vector(), Vector(0, 1, 0), 1.0f, StampIdentity());
    ExpectNearPoint(Vector(-1, 0, 0) * pStamp->Transformation(), 64.0f, 16.0f);
    // Slightly off the pole the reference is (0, 1, 0): s lies along x.
    pStamp->SetParameters(cConfiguration, Vector(), Vector(0, 0.999f, 0.04f), 1.0f, StampIdentity());
    ExpectNearPoint(Vector(1, 0, 0) * pStamp->Transformation(), 64.0f, 16.0f);

    // A scale jitter of 1 shrinks to between half and the full size, never more.
    cConfiguration.m_bRandomize = true;
    cConfiguration.m_fScaleJitter = 1.0f;
    cConfiguration.m_fRotateJitter = cConfiguration.m_fPositionXJitter = cConfiguration.m_fPositionYJitter = 0.0f;
    for (unsigned iSeed : {1u, 2u, 3u, 4u, 5u})
    {
        const auto aDraws = DrawsOf(iSeed);
        std::srand(iSeed);
        pStamp->SetParameters(cConfiguration, Vector(), Vector(0, 0, 1), 1.0f, StampIdentity());
        const float fSize = std::pow(2.0f, float(aDraws[5]) / 32767.0f - 1.0f);
        EXPECT_GE(fSize, 0.5f);
        EXPECT_LE(fSize, 1.0f);
        // Along s = (1, 0, 0) a step of the drawn size reaches the image edge.
        ExpectNearPoint(Vector(fSize, 0, 0) * pStamp->Transformation(), 64.0f, 16.0f);
    }
}

TEST(BrushStamp, RandomRotationUsesTheDrawnAngle)
{
    ServiceFixture cServices;
    auto pStamp = StampWithImage();
    StampConfiguration cConfiguration;
    cConfiguration.m_bRandomize = true;
    cConfiguration.m_fRotateJitter = 0.5f;
    cConfiguration.m_fPositionXJitter = cConfiguration.m_fPositionYJitter = 0.0f;
    const auto aDraws = DrawsOf(11);
    std::srand(11);
    pStamp->SetParameters(cConfiguration, Vector(), Vector(0, 0, 1), 1.0f, StampIdentity());
    const double dAngle = (double(aDraws[0]) / 32767.0 - 0.5) * 2.0 * 3.141592653589793 * 0.5;
    // s′ = s cos a − v sin a with s = (1, 0, 0), v = (0, 0, 1) × s = (0, 1, 0).
    const Vector cAlongX(float(std::cos(dAngle)), float(-std::sin(dAngle)), 0.0f);
    ExpectNearPoint(cAlongX * pStamp->Transformation(), 64.0f, 16.0f);
}

TEST(BrushStamp, FrameMapsSizesToTheImageEdges)
{
    ServiceFixture cServices;
    auto pStamp = StampWithImage();
    // Normal z, direction y: w = y × z = x is the image's x axis, b = z × x = y runs against
    // the image's y axis.
    pStamp->CalculateTransformation(Vector(5, 5, 0), Vector(0, 0, 1), Vector(0, 1, 0), 2.0f, 2.0f, false, false,
                                    StampIdentity());
    ExpectNearPoint(Vector(5, 5, 0) * pStamp->Transformation(), 32.0f, 16.0f);
    ExpectNearPoint(Vector(7, 5, 0) * pStamp->Transformation(), 64.0f, 16.0f);
    ExpectNearPoint(Vector(5, 7, 0) * pStamp->Transformation(), 32.0f, 0.0f);
    // Flips reverse both axes.
    pStamp->CalculateTransformation(Vector(5, 5, 0), Vector(0, 0, 1), Vector(0, 1, 0), 2.0f, 2.0f, true, true,
                                    StampIdentity());
    ExpectNearPoint(Vector(7, 5, 0) * pStamp->Transformation(), 0.0f, 16.0f);
    ExpectNearPoint(Vector(5, 7, 0) * pStamp->Transformation(), 32.0f, 32.0f);

    // Stretched by 2 along the image's x axis, the object keeps the stamp's world size: a
    // world step of sizeX (a local step of sizeX / 2) still reaches the edge.
    Matrix cStretch = StampIdentity();
    cStretch(0, 0) = 2.0f;
    pStamp->CalculateTransformation(Vector(), Vector(0, 0, 1), Vector(0, 1, 0), 2.0f, 2.0f, false, false, cStretch);
    ExpectNearPoint(Vector(1, 0, 0) * pStamp->Transformation(), 64.0f, 16.0f);
    ExpectNearPoint(Vector(0, 2, 0) * pStamp->Transformation(), 32.0f, 0.0f);
}

TEST(BrushStamp, WithoutPixelsOrWithADegenerateFrameNothingCrashes)
{
    ServiceFixture cServices;
    std::unique_ptr<BrushStamp> pStamp(dynamic_cast<BrushStamp *>(BrushStamp::CreateInstances(1)));
    const Matrix cBefore = pStamp->Transformation();
    pStamp->CalculateTransformation(Vector(), Vector(0, 0, 1), Vector(0, 1, 0), 1.0f, 1.0f, false, false, StampIdentity());
    EXPECT_EQ(pStamp->Transformation(), cBefore);
    pStamp->Clear();
    pStamp->SetParameters(StampConfiguration(), Vector(), Vector(0, 0, 1), 1.0f, StampIdentity());
    EXPECT_EQ(pStamp->Transformation(), cBefore);

    auto pWithImage = StampWithImage();
    pWithImage->CalculateTransformation(Vector(), Vector(0, 0, 1), Vector(0, 0, 1), 0.0f, 0.0f, false, false,
                                        StampIdentity());
    pWithImage->SetParameters(StampConfiguration(), Vector(), Vector(0, 0, 1), 0.0f, StampIdentity());
}
