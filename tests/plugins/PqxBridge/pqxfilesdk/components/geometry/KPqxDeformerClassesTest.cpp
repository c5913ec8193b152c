// The deformer classes, their parts and the blend shape target: registration, the type each
// object answers and its type flags.
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_deformer_classes_test {

class PqxDeformer : public ManagedObjects
{
};

/// The type an object of the class answers: deformer, sub-deformer or attribute type.
int TypeOf(const KPqxObject *pObject)
{
    if (const auto *lDeformer = KPqxCast<KPqxDeformer>(pObject))
        return lDeformer->GetDeformerType();
    if (const auto *lPart = KPqxCast<KPqxSubDeformer>(pObject))
        return lPart->GetSubDeformerType();
    return static_cast<const KPqxNodeAttribute *>(pObject)->GetAttributeType();
}

TEST_F(PqxDeformer, EachClassIsRegisteredAndAnswersItsTypeAndFlags)
{
    struct Row
    {
        const char *mClass, *mParent, *mFileType, *mSubType;
        int mType;
        const char *mFlag;
    };
    const Row lRows[] = {
        {"KPqxDeformer", "KPqxObject", "Deformer", "", 0, ""},
        {"KPqxSubDeformer", "KPqxObject", "SubDeformer", "", 0, ""},
        {"KPqxSkin", "KPqxDeformer", "Deformer", "Skin", 1, nullptr},
        {"KPqxBlendShape", "KPqxDeformer", "Deformer", "BlendShape", 2, "Deformer"},
        {"KPqxVertexCacheDeformer", "KPqxDeformer", "Deformer", "VertexCacheDeformer", 3, "Deformer"},
        {"KPqxCluster", "KPqxSubDeformer", "Deformer", "Cluster", 1, nullptr},
        {"KPqxBlendShapeChannel", "KPqxSubDeformer", "Deformer", "BlendShapeChannel", 2, "SubDeformer"},
        {"KPqxShape", "KPqxGeometryBase", "Geometry", "Shape", 17, "Shape"},
    };
    for (const Row &r : lRows) {
        const KPqxClassId lClass = mManager->FindClass(r.mClass);
        ASSERT_TRUE(lClass.IsValid()) << r.mClass;
        EXPECT_EQ(lClass.GetParent().GetName(), r.mParent) << r.mClass;
        EXPECT_EQ(lClass.GetPqxFileTypeName(false), r.mFileType) << r.mClass;
        EXPECT_EQ(lClass.GetPqxFileSubTypeName(), r.mSubType) << r.mClass;
        KPqxObject *lObject = mManager->CreateObject(lClass, "object");
        ASSERT_NE(lObject, nullptr) << r.mClass;
        EXPECT_EQ(lObject->GetClassId(), lClass);
        EXPECT_EQ(TypeOf(lObject), r.mType) << r.mClass;
        // The skin and the cluster keep the flags of their own classes.
        if (!r.mFlag)
            continue;
        const KStringList lFlags = lObject->GetTypeFlags();
        if (*r.mFlag == '\0') {
            EXPECT_EQ(lFlags.GetCount(), 0) << r.mClass;
        } else {
            ASSERT_EQ(lFlags.GetCount(), 1) << r.mClass;
            EXPECT_STREQ(lFlags.GetStringAt(0), r.mFlag) << r.mClass;
        }
    }
}

} // namespace pqx_deformer_classes_test
