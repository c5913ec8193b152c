// Preview kinds and the thumbnail generators: the raw image made for a target, equality,
// the check for the thumbnail kind, and releasing what was made.
#include "system/KPqxPreviewGenerator.h"

#include "core/documents/KPqxThumbnails.h"
#include "system/KPqxImages.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_preview_generator_test {

using Generator = pqxsdk_2012_0::KPqxObjectThumbnailGenerator;

// Follows a thumbnail from its preview kind to the image made for it. A kind is a category and a
// name, and together with the object it decides whether a thumbnail can be generated. The
// generator is created from an owner object, needs a target before it makes anything, and also
// releases the image it made. The fixture adds nothing to ManagedObjects, but its name hides the
// SDK class of the same name, which is therefore written with its namespace below.
class KPqxPreviewGenerator : public ManagedObjects
{
};

// A kind with a null text is not even equal to one built the same way, so such kinds cannot be
// found again by comparison. EXPECT_EQ uses == and EXPECT_NE uses !=, so both operators are
// covered.
TEST_F(KPqxPreviewGenerator, PreviewKindsWithAMissingTextAreNeverEqual)
{
    const KPqxPreviewKind lA("image", "thumb");
    EXPECT_EQ(lA, KPqxPreviewKind("image", "thumb"));
    EXPECT_NE(lA, KPqxPreviewKind("image", "other"));
    EXPECT_NE(lA, KPqxPreviewKind("other", "thumb"));
    EXPECT_NE(KPqxPreviewKind("image", nullptr), KPqxPreviewKind("image", nullptr));
    EXPECT_NE(KPqxPreviewKind(), KPqxPreviewKind());
    KPqxPreviewKind lCopy = lA;
    EXPECT_EQ(lCopy, lA);
    // Release drops the texts, after which the copy behaves like a default kind and no longer
    // equals the one it was copied from.
    lCopy.Release();
    EXPECT_EQ(lCopy.GetName(), nullptr);
    EXPECT_NE(lCopy, lA);
    EXPECT_STREQ(KPqxThumbnailPreviewKind().GetCategory(), cThumbnailPreviewCategory);
    EXPECT_STREQ(KPqxThumbnailPreviewKind().GetName(), cThumbnailPreviewName);
}

TEST_F(KPqxPreviewGenerator, MakesARawImageForItsTarget)
{
    KPqxObject *lOwner = MakeThing("owner");
    pqxsdk_2012_0::KPqxPreviewGenerator *lGenerator = Generator::CreateObjectThumbnailGenerator(lOwner, KPqxThumbnailPreviewKind(), false);
    ASSERT_NE(lGenerator, nullptr);
    EXPECT_EQ(lGenerator->GetClassId(), Generator::ClassId);
    // The generator is given only its owner, so it has to take the manager from there.
    EXPECT_EQ(lGenerator->GetPqxSdkManager(), mManager);
    EXPECT_STREQ(lGenerator->GetName(), "");
    EXPECT_TRUE(lGenerator->IsAvailable());
    // Without a target there is no default image: the caller gets null and must check for it.
    EXPECT_EQ(lGenerator->Generate(), nullptr) << "no target";

    lGenerator->SetTargetObject(MakeThing("target"));
    KPqxObject *lMade = lGenerator->Generate();
    // The cast gives null if the object made is of another class, so the check below tests the
    // class as well as the result.
    auto *lImage = KPqxCast<KPqxRawImage>(lMade);
    ASSERT_NE(lImage, nullptr);
    EXPECT_STREQ(lImage->GetName(), "ThumbnailPreview");
    EXPECT_EQ(lImage->Width.Get(), 100);
    EXPECT_EQ(lImage->Height.Get(), 100);
    // The property holds an index and GetEnumValue turns it into its text, so this checks the
    // meaning and not the number.
    EXPECT_EQ(lImage->ComponentEncoding.GetEnumValue(lImage->ComponentEncoding.Get()), KString("8bit"));
    EXPECT_EQ(lImage->PixelEncoding.GetEnumValue(lImage->PixelEncoding.Get()), KString("RGBA"));
    // The order of the texts matters, since the stored index is a position in this list. BGRA has
    // to stay at 3 and 32bitfloat at 2.
    EXPECT_EQ(lImage->PixelEncoding.GetEnumCount(), 4);
    EXPECT_EQ(lImage->ComponentEncoding.GetEnumValue(2), KString("32bitfloat"));
    EXPECT_EQ(lImage->PixelEncoding.GetEnumValue(3), KString("BGRA"));

    // The class id checked above is what makes this unchecked downcast valid.
    auto *lThumbnails = static_cast<KPqxThumbnailGenerator *>(lGenerator);
    EXPECT_TRUE(lThumbnails->ReleaseThumbnail(lMade));
    // The image is listed with the manager until it is released, so being gone from the list shows
    // that it was destroyed and not just let go.
    EXPECT_FALSE(IsListed(lMade));
    EXPECT_EQ(Generator::CreateObjectThumbnailGenerator(nullptr, KPqxThumbnailPreviewKind(), false), nullptr);
}

// Neither name nor target counts: lA has a target and lB has none, yet they are equal both ways.
// An object of another class, or null, is not equal.
TEST_F(KPqxPreviewGenerator, AnyObjectThumbnailGeneratorIsEqual)
{
    Generator *lA = Generator::Create(mManager, "a");
    Generator *lB = Generator::Create(mManager, "b");
    lA->SetTargetObject(MakeThing("target"));
    EXPECT_TRUE(lA->IsEqual(lB));
    EXPECT_TRUE(lB->IsEqual(lA));
    EXPECT_FALSE(lA->IsEqual(MakeThing("thing")));
    EXPECT_FALSE(lA->IsEqual(nullptr));
}

TEST_F(KPqxPreviewGenerator, CanGenerateForTheThumbnailKindAndAThumbnailProperty)
{
    TestThing *lWith = MakeThing("with");
    // The property gets no value here. Having one of this name is enough for the check.
    KPqxProperty::CreateOnObject(lWith, DTObject, "thumbnail");
    TestThing *lCased = MakeThing("cased");
    KPqxProperty::CreateOnObject(lCased, DTObject, "Thumbnail");
    EXPECT_TRUE(Generator::CanGenerateThumbnail(KPqxThumbnailPreviewKind(), lWith));
    EXPECT_FALSE(Generator::CanGenerateThumbnail(KPqxThumbnailPreviewKind(), lCased)) << "the name is case-sensitive";
    EXPECT_FALSE(Generator::CanGenerateThumbnail(KPqxThumbnailPreviewKind(), MakeThing("without")));
    EXPECT_FALSE(Generator::CanGenerateThumbnail(KPqxThumbnailPreviewKind(), nullptr));
    // This object passed above with the thumbnail kind, so the refusal comes from the kind's name
    // alone. Both the kind and the property have to fit.
    EXPECT_FALSE(Generator::CanGenerateThumbnail(KPqxPreviewKind(cThumbnailPreviewCategory, "Other"), lWith));
}

} // namespace pqx_preview_generator_test
