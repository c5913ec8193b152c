// Thumbnails: byte sizes by format and size code, custom sizes from the properties and the
// ones that give no image, storing pixels within the buffer, copies and clones.
#include "core/documents/KPqxThumbnails.h"

#include "core/manager/KPqxSdkManager.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_thumbnail_test {

using Thumbnail = pqxsdk_2012_0::KPqxThumbnail;

class KPqxThumbnail : public ManagedObjects
{
protected:
    Thumbnail *Make(int pFormat, int pSize, int pWidth = 100, int pHeight = 100)
    {
        Thumbnail *lThumbnail = Thumbnail::Create(mManager, "thumb");
        lThumbnail->CustomWidth.Set(pWidth);
        lThumbnail->CustomHeight.Set(pHeight);
        lThumbnail->SetDataFormat(pFormat);
        lThumbnail->SetSize(pSize);
        return lThumbnail;
    }
};

TEST_F(KPqxThumbnail, ANewThumbnailHasNoImage)
{
    Thumbnail *lThumbnail = Thumbnail::Create(mManager, "thumb");
    ASSERT_NE(lThumbnail, nullptr);
    EXPECT_EQ(lThumbnail->GetDataFormat(), 0);
    EXPECT_EQ(lThumbnail->GetSize(), 0);
    EXPECT_EQ(lThumbnail->GetSizeInBytes(), 0);
    EXPECT_EQ(lThumbnail->GetThumbnailImage(), nullptr);
    EXPECT_EQ(lThumbnail->CustomWidth.Get(), 100);
    EXPECT_EQ(lThumbnail->CustomHeight.Get(), 100);
    const unsigned char lPixel[3] = {1, 2, 3};
    EXPECT_FALSE(lThumbnail->SetThumbnailImage(lPixel));
}

TEST_F(KPqxThumbnail, SizesTheBufferByFormatAndSizeCode)
{
    struct Case
    {
        int mFormat, mSize, mWidth, mHeight, mBytes;
    };
    const Case lCases[] = {
        {0, 64, 100, 100, 12288},   {1, 64, 100, 100, 16384},    {1, 128, 100, 100, 65536},
        {0, 128, 100, 100, 49152},  {1, -1, 10, 20, 800},        {0, -1, 10, 20, 600},
        {7, 64, 100, 100, 16384},   {0, 32, 100, 100, 0},        {1, -1, 0, 20, 0},
        {1, -1, 10, -20, 0},        {1, -1, -10, -20, 0},        {1, -1, 65536, 65536, 0},
        {0, -1, INT_MAX, 1, 0},     {1, -1, 30000, 20000, 0},
    };
    for (const Case &c : lCases) {
        Thumbnail *lThumbnail = Make(c.mFormat, c.mSize, c.mWidth, c.mHeight);
        SCOPED_TRACE(testing::Message() << "format " << c.mFormat << " size " << c.mSize << " " << c.mWidth << "x"
                                        << c.mHeight);
        EXPECT_EQ(lThumbnail->GetSize(), c.mSize);
        EXPECT_EQ(lThumbnail->GetSizeInBytes(), c.mBytes);
        EXPECT_EQ(lThumbnail->GetThumbnailImage() != nullptr, c.mBytes > 0);
        lThumbnail->Destroy();
    }
}

TEST_F(KPqxThumbnail, AnotherSizeCodeGivesNoBufferYetAcceptsPixels)
{
    Thumbnail *lThumbnail = Make(0, 32);
    const long lLive = Counts().mLive;
    const unsigned char lPixel[3] = {1, 2, 3};
    EXPECT_TRUE(lThumbnail->SetThumbnailImage(lPixel));
    EXPECT_EQ(lThumbnail->GetThumbnailImage(), nullptr);
    EXPECT_EQ(Counts().mLive, lLive);
}

TEST_F(KPqxThumbnail, KeepsTheCustomSizeUntilTheSizeIsSetAgain)
{
    Thumbnail *lThumbnail = Make(1, -1, 10, 20);
    lThumbnail->CustomWidth.Set(30);
    EXPECT_EQ(lThumbnail->GetSizeInBytes(), 800);
    lThumbnail->SetSize(-1);
    EXPECT_EQ(lThumbnail->GetSizeInBytes(), 2400);
}

TEST_F(KPqxThumbnail, NeverWritesPastTheBufferOfTheLastSize)
{
    Thumbnail *lThumbnail = Make(0, 64);
    lThumbnail->SetDataFormat(1);
    EXPECT_EQ(lThumbnail->GetSizeInBytes(), 16384) << "computed from the format now";
    const std::vector<unsigned char> lPixels(16384, 0xAB);
    ASSERT_TRUE(lThumbnail->SetThumbnailImage(lPixels.data())) << "copies at most the 12288 bytes held";
    EXPECT_EQ(lThumbnail->GetThumbnailImage()[12287], 0xAB);
}

TEST_F(KPqxThumbnail, ANewImageIsBlackAlsoWhereAnEarlierImageWas)
{
    // Sizing again gives up the filled image and takes a new one, most likely in the same
    // memory: none of the old pixels may show through.
    Thumbnail *lThumbnail = Make(0, 64);
    const std::vector<unsigned char> lPixels(12288, 0xAB);
    ASSERT_TRUE(lThumbnail->SetThumbnailImage(lPixels.data()));
    lThumbnail->SetSize(Thumbnail::e64x64);
    ASSERT_NE(lThumbnail->GetThumbnailImage(), nullptr);
    const std::vector<unsigned char> lNew(lThumbnail->GetThumbnailImage(), lThumbnail->GetThumbnailImage() + 12288);
    EXPECT_EQ(lNew, std::vector<unsigned char>(12288, 0));
}

TEST_F(KPqxThumbnail, CopiesAndClonesTakeTheirOwnPixels)
{
    Thumbnail *lSource = Make(1, 128);
    std::vector<unsigned char> lPixels(65536);
    for (size_t i = 0; i < lPixels.size(); ++i)
        lPixels[i] = static_cast<unsigned char>(i * 7);
    ASSERT_TRUE(lSource->SetThumbnailImage(lPixels.data()));

    Thumbnail *lCopy = Thumbnail::Create(mManager, "copy");
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetDataFormat(), 1);
    EXPECT_EQ(lCopy->GetSize(), 128);
    ASSERT_NE(lCopy->GetThumbnailImage(), nullptr);
    EXPECT_NE(lCopy->GetThumbnailImage(), lSource->GetThumbnailImage());
    EXPECT_EQ(std::vector<unsigned char>(lCopy->GetThumbnailImage(), lCopy->GetThumbnailImage() + 65536), lPixels);

    auto *lClone = static_cast<Thumbnail *>(lSource->Clone(1));
    ASSERT_NE(lClone, nullptr);
    EXPECT_NE(lClone->GetThumbnailImage(), lSource->GetThumbnailImage());
    EXPECT_EQ(std::vector<unsigned char>(lClone->GetThumbnailImage(), lClone->GetThumbnailImage() + 65536), lPixels);

    // A custom size is computed again from the copied properties.
    Thumbnail *lCustom = Make(1, -1, 4, 5);
    Thumbnail *lCustomCopy = Thumbnail::Create(mManager, "copy");
    lCustomCopy->Copy(*lCustom);
    EXPECT_EQ(lCustomCopy->GetSizeInBytes(), 80);
}

TEST_F(KPqxThumbnail, AFailedBufferStoresNothingAndCopiesAsNoPixels)
{
    Counts().mFailSize = 12288;
    Thumbnail *lSource = Make(0, 64);
    Counts().mFailSize = 0;
    EXPECT_EQ(lSource->GetThumbnailImage(), nullptr);
    const std::vector<unsigned char> lPixels(12288, 1);
    EXPECT_TRUE(lSource->SetThumbnailImage(lPixels.data())) << "a size is set";
    EXPECT_EQ(lSource->GetThumbnailImage(), nullptr);

    Thumbnail *lCopy = Thumbnail::Create(mManager, "copy");
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetSize(), 64);
    EXPECT_NE(lCopy->GetThumbnailImage(), nullptr) << "the copy has its buffer; no pixels came";
}

/// Records the source its typed construction step is given.
class TracingThumbnail : public Thumbnail
{
public:
    static inline std::vector<const Thumbnail *> s_aSources;
    using Thumbnail::Thumbnail;
    using Thumbnail::Construct;
    bool Construct(const Thumbnail *pFrom) override
    {
        s_aSources.push_back(pFrom);
        return Thumbnail::Construct(pFrom);
    }
};

TEST_F(KPqxThumbnail, TheTypedStepOfACloneGetsItsSource)
{
    TracingThumbnail::s_aSources.clear();
    mManager->OverrideClass(Thumbnail::ClassId, &KPqxAllocateObject<TracingThumbnail>);
    Thumbnail *lSource = Make(0, 64);
    std::vector<unsigned char> lPixels(12288, 0x5A);
    lSource->SetThumbnailImage(lPixels.data());
    KPqxObject *lClone = lSource->Clone(1);
    mManager->OverrideClass(Thumbnail::ClassId, &Thumbnail::Allocate);
    ASSERT_NE(lClone, nullptr);
    EXPECT_EQ(TracingThumbnail::s_aSources, (std::vector<const Thumbnail *>{nullptr, lSource}));
    EXPECT_EQ(static_cast<Thumbnail *>(lClone)->GetThumbnailImage()[100], 0x5A);
}

TEST_F(KPqxThumbnail, DestroyingFreesTheBuffer)
{
    Thumbnail *lThumbnail = Thumbnail::Create(mManager, "thumb");
    const long lBare = Counts().mLive;
    lThumbnail->SetSize(128);
    EXPECT_EQ(Counts().mLive, lBare + 1);
    lThumbnail->SetSize(64);
    EXPECT_EQ(Counts().mLive, lBare + 1) << "the old buffer is freed first";
    lThumbnail->Destroy();
    EXPECT_LT(Counts().mLive, lBare) << "the buffer goes with the object";
}

} // namespace pqx_thumbnail_test
