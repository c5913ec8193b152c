// Skeletons: defaults, types with their names and flags, the limb colour, roots and copies.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_skeleton_test {

// Shared ground for the skeleton tests. Skeletons are created directly in the mManager that
// ManagedObjects supplies, and the helpers turn the SDK's answers into plain values: the colour's
// flag into a bool and the type flags into strings, so that a row of expected values can be
// compared directly.
class PqxSkeleton : public ManagedObjects
{
protected:
    // The property stores the opposite, a "not savable" flag, so the result is negated here. True
    // means the colour was not marked as left out of saving.
    static bool ColorSavable(const KPqxSkeleton *pSkeleton) { return !pSkeleton->Color.GetFlag(KPqxProperty::eNotSavable); }
    // Copying the list lets one comparison check the count, the order and the texts together. A
    // type without flags gives an empty vector.
    static std::vector<std::string> Flags(const KPqxSkeleton *pSkeleton)
    {
        const KStringList lFlags = pSkeleton->GetTypeFlags();
        std::vector<std::string> lTexts;
        for (int i = 0; i < lFlags.GetCount(); ++i)
            lTexts.emplace_back(lFlags.GetStringAt(i));
        return lTexts;
    }
    // The node comes back without a parent. A test that needs a chain links it with AddChild,
    // which matters because IsSkeletonRoot depends on the parent.
    KPqxNode *NodeWith(KPqxNodeAttribute *pAttribute, const char *pName)
    {
        KPqxNode *lNode = KPqxNode::Create(mManager, pName);
        lNode->SetNodeAttribute(pAttribute);
        return lNode;
    }
};

TEST_F(PqxSkeleton, ANewSkeletonIsARootWithItsDefaults)
{
    const KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mManager, "joint");
    ASSERT_NE(lSkeleton, nullptr);
    EXPECT_EQ(lSkeleton->GetAttributeType(), KPqxNodeAttribute::eSkeleton);
    // The root type is only the default here: GetSkeletonTypeSet answers false further down
    // because nobody has called SetSkeletonType yet.
    EXPECT_EQ(lSkeleton->GetSkeletonType(), KPqxSkeleton::eRoot);
    EXPECT_EQ(lSkeleton->Size.Get(), 100.0);
    EXPECT_EQ(lSkeleton->LimbLength.Get(), 1.0);
    EXPECT_TRUE(lSkeleton->LimbLength.GetFlag(KPqxProperty::eHidden));
    EXPECT_EQ(lSkeleton->Color.Get(), (pqxDouble3{{0.8, 0.8, 0.8}}));
    EXPECT_FALSE(ColorSavable(lSkeleton));
    EXPECT_FALSE(lSkeleton->GetSkeletonTypeSet());
    EXPECT_FALSE(lSkeleton->GetLimbNodeColorSet());
    EXPECT_EQ(KPqxSkeleton::ClassId.GetName(), "KPqxSkeleton");
}

TEST_F(PqxSkeleton, TypesNameFlagAndColour)
{
    struct Case
    {
        // Held as an int so that the last row can carry 7, a type the skeleton answers with an
        // empty name and no flags.
        int mType;
        const char *mName;
        std::vector<std::string> mFlags;
        bool mColorSavable;
    };
    // One skeleton walks through the rows in this order, so the colour has to become savable at
    // eLimb, stay so at eLimbNode and lose that again at eEffector. The effector answers with the
    // root's name and flags.
    const Case lCases[] = {
        {KPqxSkeleton::eRoot, "Root", {"Null", "Skeleton", "Root"}, false},
        {KPqxSkeleton::eLimb, "Limb", {"Skeleton"}, true},
        {KPqxSkeleton::eLimbNode, "LimbNode", {"Skeleton"}, true},
        {KPqxSkeleton::eEffector, "Root", {"Null", "Skeleton", "Root"}, false},
        {7, "", {}, false},
    };
    KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mManager, "joint");
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mType);
        lSkeleton->SetSkeletonType(static_cast<KPqxSkeleton::EType>(lCase.mType));
        EXPECT_STREQ(lSkeleton->GetTypeName(), lCase.mName);
        EXPECT_EQ(Flags(lSkeleton), lCase.mFlags);
        EXPECT_EQ(ColorSavable(lSkeleton), lCase.mColorSavable);
        // This tells whether a type was ever set, not whether it differs from the default: it
        // holds in the eRoot row and for 7 as well.
        EXPECT_TRUE(lSkeleton->GetSkeletonTypeSet());
    }
}

TEST_F(PqxSkeleton, OnlyLimbsTakeALimbNodeColour)
{
    KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mManager, "joint");
    // A new skeleton is a root, so the call is refused and leaves both the default colour and the
    // "set" flag alone.
    EXPECT_FALSE(lSkeleton->SetLimbNodeColor(KPqxColor(1, 0, 0)));
    EXPECT_EQ(lSkeleton->Color.Get(), (pqxDouble3{{0.8, 0.8, 0.8}}));
    EXPECT_FALSE(lSkeleton->GetLimbNodeColorSet());

    lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
    // The alpha of 0.5 is given on purpose. The colour property holds three doubles, so alpha is
    // not kept and the getter answers 1.0 for it.
    EXPECT_TRUE(lSkeleton->SetLimbNodeColor(KPqxColor(0.1, 0.2, 0.3, 0.5)));
    EXPECT_TRUE(lSkeleton->GetLimbNodeColorSet());
    const KPqxColor lColor = lSkeleton->GetLimbNodeColor();
    EXPECT_EQ(lColor.mRed, 0.1);
    EXPECT_EQ(lColor.mGreen, 0.2);
    EXPECT_EQ(lColor.mBlue, 0.3);
    EXPECT_EQ(lColor.mAlpha, 1.0);
}

TEST_F(PqxSkeleton, ARootIsTheFirstSkeletonOfItsChain)
{
    KPqxSkeleton *lLoose = KPqxSkeleton::Create(mManager, "loose");
    // The type is eRoot, yet the answer is false: without a node the skeleton has no place in a
    // hierarchy, and the place decides, not the type.
    EXPECT_FALSE(lLoose->IsSkeletonRoot());

    // The parent node carries an attribute that is not a skeleton, so the chain starts at the
    // joint below it.
    KPqxNode *lPlain = NodeWith(KPqxNull::Create(mManager, "null"), "plain");
    KPqxSkeleton *lUnderPlain = KPqxSkeleton::Create(mManager, "under plain");
    lPlain->AddChild(NodeWith(lUnderPlain, "joint"));
    EXPECT_TRUE(lUnderPlain->IsSkeletonRoot());

    KPqxSkeleton *lLimb = KPqxSkeleton::Create(mManager, "limb");
    lLimb->SetSkeletonType(KPqxSkeleton::eLimbNode);
    KPqxNode *lLimbNode = NodeWith(lLimb, "limb");
    // This skeleton keeps the default type eRoot but hangs under a node with a skeleton, so it is
    // not the root of its chain. The limb above it is, although its type is eLimbNode.
    KPqxSkeleton *lUnderLimb = KPqxSkeleton::Create(mManager, "under limb");
    lLimbNode->AddChild(NodeWith(lUnderLimb, "child"));
    EXPECT_FALSE(lUnderLimb->IsSkeletonRoot());
    // A node without a parent.
    EXPECT_TRUE(lLimb->IsSkeletonRoot());
}

TEST_F(PqxSkeleton, CopyTakesTypeLimbLengthAndColour)
{
    KPqxSkeleton *lLimb = KPqxSkeleton::Create(mManager, "limb");
    lLimb->SetSkeletonType(KPqxSkeleton::eLimb);
    // Written through the property itself, which does not count as setting the limb length:
    // GetLimbLengthSet is still false on the copy below.
    lLimb->LimbLength.Set(4.5);
    lLimb->SetLimbNodeColor(KPqxColor(0.2, 0.4, 0.6));
    // The size is carried over too, although the test's name does not list it.
    lLimb->Size.Set(12.0);

    KPqxSkeleton *lCopy = KPqxSkeleton::Create(mManager, "copy");
    lCopy->Copy(*lLimb);
    EXPECT_EQ(lCopy->GetSkeletonType(), KPqxSkeleton::eLimb);
    EXPECT_TRUE(lCopy->GetSkeletonTypeSet());
    EXPECT_EQ(lCopy->LimbLength.Get(), 4.5);
    EXPECT_EQ(lCopy->Size.Get(), 12.0);
    EXPECT_EQ(lCopy->Color.Get(), (pqxDouble3{{0.2, 0.4, 0.6}}));
    EXPECT_TRUE(ColorSavable(lCopy));
    // The flags are the other's: its limb length was never taken from a limb.
    EXPECT_FALSE(lCopy->GetLimbLengthSet());
    EXPECT_TRUE(lCopy->GetLimbNodeColorSet());

    // A root copied over a limb makes it a root again with the defaults' flags.
    lCopy->Copy(*KPqxSkeleton::Create(mManager, "root"));
    // The target was a limb with a savable colour just before, so the copy has to switch the
    // colour's flag back and clear the mark of a set colour, not merely leave them alone.
    EXPECT_EQ(lCopy->GetSkeletonType(), KPqxSkeleton::eRoot);
    EXPECT_FALSE(ColorSavable(lCopy));
    EXPECT_FALSE(lCopy->GetLimbNodeColorSet());
}

TEST_F(PqxSkeleton, ACloneKeepsItsSourcesValues)
{
    KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mManager, "joint");
    lSkeleton->Size.Set(3.0);
    lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
    // Clone answers a base type, hence the cast. A static_cast keeps a null pointer null, so the
    // check after it still catches a failed clone.
    auto *lClone = static_cast<KPqxSkeleton *>(lSkeleton->Clone(0));
    ASSERT_NE(lClone, nullptr);
    EXPECT_EQ(lClone->Size.Get(), 3.0);
    EXPECT_EQ(lClone->GetSkeletonType(), KPqxSkeleton::eLimbNode);
}

} // namespace pqx_skeleton_test
