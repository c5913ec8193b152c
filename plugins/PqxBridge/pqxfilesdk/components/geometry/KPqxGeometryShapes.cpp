// The shapes of a geometry: the targets of its blend shapes as one numbered list, and the
// property named after each shape.
#include "geometry/KPqxGeometries.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxBlendShape.h"

namespace pqxsdk_2012_0 {

// Numbers the targets of all blend shapes in one run: blend shape by blend shape, channel by
// channel. With two channels of 2 and 3 targets, index 3 skips the first channel, since 3 is not
// below 2, and gives target 3 - 2 = 1 of the second. It sets no error, so loops can run until it
// gives null.
KPqxShape *KPqxGeometry::FindShape(int pIndex, KPqxBlendShapeChannel **outChannel) const
{
    if (pIndex < 0)
        return nullptr;
    int lFirst = 0;
    for (int b = 0; KPqxDeformer *lDeformer = FindDeformer(b, KPqxDeformer::eBlendShape); ++b) {
        auto *lBlendShape = static_cast<KPqxBlendShape *>(lDeformer);
        for (int c = 0; c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
            KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
            const int lCount = lChannel->GetTargetShapeCount();
            if (pIndex < lFirst + lCount) {
                // Written just when the index falls into a channel; past the end the caller's
                // pointer keeps its old value.
                if (outChannel)
                    *outChannel = lChannel;
                return lChannel->GetTargetShape(pIndex - lFirst);
            }
            lFirst += lCount;
        }
    }
    return nullptr;
}

// Walks the same blend shapes and channels as FindShape; the two must stay in step, or indices
// below the count would find no shape.
int KPqxGeometry::GetShapeCount() const
{
    int lCount = 0;
    for (int b = 0; KPqxDeformer *lDeformer = FindDeformer(b, KPqxDeformer::eBlendShape); ++b) {
        auto *lBlendShape = static_cast<KPqxBlendShape *>(lDeformer);
        for (int c = 0; c < lBlendShape->GetBlendShapeChannelCount(); ++c)
            lCount += lBlendShape->GetBlendShapeChannel(c)->GetTargetShapeCount();
    }
    return lCount;
}

void KPqxGeometry::CreateShapeProperty(const char *pShapeName)
{
    // An existing property of that name is kept with its value and animation, so adding a shape
    // does not reset it.
    if (!pShapeName || FindProperty(pShapeName, true).IsValid())
        return;
    KPqxProperty lProperty = KPqxProperty::Create(RootProperty, DTNumber, pShapeName, "");
    if (!lProperty.IsValid())
        return;
    lProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
    const double lZero = 0.0;
    lProperty.Set(&lZero, ePqxDouble);
}

// Puts the shape into a new channel of its own in the first blend shape, which is created if there
// is none. Failures give -1 and set the last error.
int KPqxGeometry::AddShape(KPqxShape *pShape, const char *pShapeName)
{
    if (!pShape) {
        SetLastErrorID(eParameterIsNull);
        return -1;
    }
    // Trimmed before the test, so a name of blanks alone is refused like an empty or null one, and
    // the property gets the trimmed name.
    const KString lName = KString(pShapeName ? pShapeName : "").Trim();
    if (lName.IsEmpty()) {
        SetLastErrorID(eShapeNameIsInvalid);
        return -1;
    }
    auto *lBlendShape = static_cast<KPqxBlendShape *>(FindDeformer(0, KPqxDeformer::eBlendShape));
    if (!lBlendShape) {
        lBlendShape = KPqxBlendShape::Create(GetPqxSdkManager(), "");
        // A blend shape the geometry did not take would have no owner, so it ends here; the null
        // pointer then leads to eUnknownError below.
        if (lBlendShape && AddDeformer(lBlendShape) < 0) {
            lBlendShape->Destroy();
            lBlendShape = nullptr;
        }
    }
    for (int c = 0; lBlendShape && c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
        KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
        // Only the first target of each channel is compared, and only in this blend shape;
        // in-between targets added by channel index are not looked at.
        const KPqxShape *lFirst = lChannel ? lChannel->GetTargetShape(0) : nullptr;
        if (!lFirst)
            continue;
        if (lName == lFirst->GetName()) {
            SetLastErrorID(eShapeNameIsAlreadyUsed);
            return -1;
        }
        if (lFirst == pShape) {
            SetLastErrorID(eShapeAlreadyAdded);
            return -1;
        }
    }
    // A shape that found no channel is not added: say so rather than answer an index.
    KPqxBlendShapeChannel *lChannel = lBlendShape ? KPqxBlendShapeChannel::Create(GetPqxSdkManager(), "") : nullptr;
    // The channel is attached before it gets the shape. If either step fails the channel is
    // destroyed, so no empty channel stays behind to be counted.
    if (lChannel && (!lBlendShape->AddBlendShapeChannel(lChannel) || !lChannel->AddTargetShape(pShape))) {
        lChannel->Destroy();
        lChannel = nullptr;
    }
    if (!lChannel) {
        SetLastErrorID(eUnknownError);
        return -1;
    }
    const int lCount = GetShapeCount();
    CreateShapeProperty(lName.BufferConst());
    if (KPqxDocument *lDocument = GetDocument())
        pShape->SetDocument(lDocument);
    return lCount - 1;
}

// FindShape with an error: callers that merely probe for the end of the list use FindShape
// instead.
KPqxShape *KPqxGeometry::GetShape(int pIndex)
{
    KPqxShape *lShape = FindShape(pIndex);
    if (!lShape)
        SetLastErrorID(eParameterOutOfRange);
    return lShape;
}

const KPqxShape *KPqxGeometry::GetShape(int pIndex) const
{
    return const_cast<KPqxGeometry *>(this)->GetShape(pIndex);
}

const char *KPqxGeometry::GetShapeName(int pIndex) const
{
    const KPqxShape *lShape = GetShape(pIndex);
    // Null means a bad index, for which GetShape has set eParameterOutOfRange.
    return lShape ? lShape->GetName() : nullptr;
}

} // namespace pqxsdk_2012_0
