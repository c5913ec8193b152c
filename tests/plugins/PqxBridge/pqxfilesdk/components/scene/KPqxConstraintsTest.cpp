// The constraints: their properties against a table written out here, type codes and subtypes,
// per-source weights, parent offsets, constrained objects, single sources and the virtual
// questions of the classes without a source list.
#include "scene/KPqxConstraints.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/values/KPqxDataType.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_constraints_test {

/// "name|data type|value|A or -" for every property of the object, in the object's order.
std::vector<std::string> PropertyRows(const KPqxObject *pObject)
{
    std::vector<std::string> lRows;
    for (KPqxProperty p = pObject->GetFirstProperty(); p.IsValid(); p = pObject->GetNextProperty(p)) {
        std::string lValue;
        char lText[96];
        switch (p.GetPropertyDataType().GetType()) {
        case ePqxBool:
            lValue = p.Get<bool>(ePqxBool) ? "true" : "false";
            break;
        case ePqxDouble:
            std::snprintf(lText, sizeof lText, "%g", p.Get<double>(ePqxDouble));
            lValue = lText;
            break;
        case ePqxDouble3: {
            const pqxDouble3 v = p.Get<pqxDouble3>(ePqxDouble3);
            std::snprintf(lText, sizeof lText, "%g,%g,%g", v[0], v[1], v[2]);
            lValue = lText;
            break;
        }
        case ePqxEnum:
            lValue = std::to_string(p.Get<int>(ePqxEnum));
            break;
        default:
            break;
        }
        lRows.push_back(std::string(p.GetName()) + "|" + p.GetPropertyDataType().GetName().BufferConst() + "|" +
                        lValue + "|" + (p.GetFlag(KPqxProperty::eAnimatable) ? "A" : "-"));
    }
    return lRows;
}

const std::vector<std::string> s_aCommon = {"Active|Bool|true|-", "Lock|Bool|false|-", "Weight|Weight|100|A"};

std::vector<std::string> WithCommon(std::vector<std::string> pOwn)
{
    std::vector<std::string> lRows = s_aCommon;
    lRows.insert(lRows.end(), pOwn.begin(), pOwn.end());
    return lRows;
}

std::vector<std::string> ChannelRows(const char *pOffset)
{
    return WithCommon({"Constrained Object|object||-", "Source|object||-", "AffectX|Bool|true|-",
                       "AffectY|Bool|true|-", "AffectZ|Bool|true|-", std::string(pOffset) + "|Vector|0,0,0|A"});
}

struct ClassCase
{
    const char *mClass;
    const KPqxClassId *mId;
    const char *mSubType;
    int mType;
    std::vector<std::string> mRows;
};

std::vector<ClassCase> ClassCases()
{
    return {
        {"KPqxConstraint", &KPqxConstraint::ClassId, "Constraint", 0, s_aCommon},
        {"KPqxConstraintPosition", &KPqxConstraintPosition::ClassId, "Position From Positions", 1,
         ChannelRows("Translation")},
        {"KPqxConstraintRotation", &KPqxConstraintRotation::ClassId, "Rotation From Rotations", 2,
         ChannelRows("Rotation")},
        {"KPqxConstraintScale", &KPqxConstraintScale::ClassId, "Scale From Scales", 3, ChannelRows("Scaling")},
        {"KPqxConstraintParent", &KPqxConstraintParent::ClassId, "Parent-Child", 4,
         WithCommon({"Constrained object (Child)|object||-", "Source (Parent)|object||-",
                     "AffectTranslationX|Bool|true|-", "AffectTranslationY|Bool|true|-",
                     "AffectTranslationZ|Bool|true|-", "AffectRotationX|Bool|true|-", "AffectRotationY|Bool|true|-",
                     "AffectRotationZ|Bool|true|-", "AffectScalingX|Bool|false|-", "AffectScalingY|Bool|false|-",
                     "AffectScalingZ|Bool|false|-"})},
        {"KPqxConstraintSingleChainIK", &KPqxConstraintSingleChainIK::ClassId, "Single Chain IK", 5,
         WithCommon({"First Joint|object||-", "End Joint|object||-", "Effector|object||-",
                     "Pole Vector Object|object||-", "SolverType|Enum|0|-", "PoleVectorType|Enum|0|-",
                     "EvaluateTSAnim|Enum|0|-", "PoleVector|Vector|0,1,0|A", "Twist|Number|0|A"})},
        {"KPqxConstraintAim", &KPqxConstraintAim::ClassId, "Aim", 6,
         WithCommon({"Constrained Object|object||-", "Aim At Object|object||-", "World Up Object|object||-",
                     "WorldUpType|Enum|0|-", "RotationOffset|Vector|0,0,0|A", "WorldUpVector|Vector|0,1,0|A",
                     "UpVector|Vector|0,1,0|A", "AimVector|Vector|1,0,0|A", "AffectX|Bool|true|-",
                     "AffectY|Bool|true|-", "AffectZ|Bool|true|-"})},
        {"KpqxConstraintCustom", &KpqxConstraintCustom::ClassId, "Custom", 8, s_aCommon},
    };
}

class PqxConstraint : public ManagedObjects
{
protected:
    KPqxConstraint *Make(const KPqxClassId &pId, const char *pName)
    {
        return static_cast<KPqxConstraint *>(mManager->CreateObject(pId, pName));
    }
    KPqxNode *Node(const char *pName) { return KPqxNode::Create(mManager, pName); }
};

void ExpectVector(const KPqxVector4 &pVector, double x, double y, double z, double w)
{
    EXPECT_EQ(pVector[0], x);
    EXPECT_EQ(pVector[1], y);
    EXPECT_EQ(pVector[2], z);
    EXPECT_EQ(pVector[3], w);
}

TEST_F(PqxConstraint, ClassesHaveTheirPropertiesTypeCodesAndSubtypes)
{
    for (const ClassCase &lCase : ClassCases()) {
        SCOPED_TRACE(lCase.mClass);
        EXPECT_EQ(lCase.mId->GetName(), lCase.mClass);
        EXPECT_EQ(lCase.mId->GetPqxFileTypeName(), "Constraint");
        EXPECT_EQ(lCase.mId->GetPqxFileSubTypeName(), lCase.mSubType);
        // The first object builds the class page; a later one inherits it.
        KPqxConstraint *lFirst = Make(*lCase.mId, "first");
        KPqxConstraint *lSecond = Make(*lCase.mId, "second");
        ASSERT_TRUE(lFirst && lSecond);
        EXPECT_EQ(lSecond->GetConstraintType(), lCase.mType);
        EXPECT_EQ(PropertyRows(lFirst), lCase.mRows);
        EXPECT_EQ(PropertyRows(lSecond), lCase.mRows);
        EXPECT_EQ(lSecond->GetLastErrorID(), -1);
        EXPECT_STREQ(lSecond->GetError().GetErrorString(0), "Error");
        EXPECT_EQ(lSecond->GetError().GetErrorCount(), 1);
    }
    EXPECT_EQ(KPqxCharacter::Create(mManager, "character")->GetConstraintType(), 7);
}

TEST_F(PqxConstraint, SourceWeightsAreNamedAfterTheSourceWhenItWasAdded)
{
    auto *lConstraint = KPqxConstraintPosition::Create(mManager, "position");
    KPqxNode *lNode = Node("A");
    EXPECT_EQ(lConstraint->GetSourceWeight(lNode), 100.0);
    EXPECT_EQ(lConstraint->GetSourceWeight(nullptr), 100.0);
    const int lCount = lConstraint->GetPropertyCount();
    lConstraint->SetSourceWeight(nullptr, 5.0);
    lConstraint->AddConstraintSource(nullptr, 5.0);
    EXPECT_EQ(lConstraint->GetPropertyCount(), lCount);

    lConstraint->AddConstraintSource(lNode, 50.0);
    EXPECT_EQ(lConstraint->GetSourceWeight(lNode), 50.0);
    const KPqxProperty lWeight = lConstraint->FindProperty("A.Weight");
    ASSERT_TRUE(lWeight.IsValid());
    EXPECT_EQ(lWeight.GetPropertyDataType().GetName(), "Number");
    EXPECT_TRUE(lWeight.GetFlag(KPqxProperty::eAnimatable));
    lConstraint->SetSourceWeight(lNode, 25.0);
    EXPECT_EQ(lConstraint->GetSourceWeight(lNode), 25.0);

    // The property keeps its name: after a rename the source reads the neutral weight.
    lNode->SetName("B");
    EXPECT_EQ(lConstraint->GetSourceWeight(lNode), 100.0);
    EXPECT_TRUE(lConstraint->FindProperty("A.Weight").IsValid());
    lNode->SetName("A");

    EXPECT_FALSE(lConstraint->RemoveConstraintSource(nullptr));
    EXPECT_TRUE(lConstraint->RemoveConstraintSource(lNode));
    EXPECT_EQ(lConstraint->GetConstraintSourceCount(), 0);
    EXPECT_EQ(lConstraint->GetSourceWeight(lNode), 25.0);
}

TEST_F(PqxConstraint, SourceListsKeepTheirSourcesInOrderWithWeights)
{
    struct ListCase
    {
        const char *mName;
        KPqxConstraint *mConstraint;
        std::function<void(KPqxObject *, double)> mAdd;
        std::function<int()> mCount;
        std::function<KPqxObject *(int)> mGet;
        const char *mListProperty;
    };
    auto *lPosition = KPqxConstraintPosition::Create(mManager, "position");
    auto *lRotation = KPqxConstraintRotation::Create(mManager, "rotation");
    auto *lScale = KPqxConstraintScale::Create(mManager, "scale");
    auto *lParent = KPqxConstraintParent::Create(mManager, "parent");
    auto *lAim = KPqxConstraintAim::Create(mManager, "aim");
    auto *lIK = KPqxConstraintSingleChainIK::Create(mManager, "ik");
    auto lVirtual = [](KPqxConstraint *c) {
        return std::pair<std::function<int()>, std::function<KPqxObject *(int)>>(
            [c] { return c->GetConstraintSourceCount(); }, [c](int i) { return c->GetConstraintSource(i); });
    };
    const std::vector<ListCase> lCases = {
        {"position", lPosition, [=](KPqxObject *o, double w) { lPosition->AddConstraintSource(o, w); },
         lVirtual(lPosition).first, lVirtual(lPosition).second, "Source"},
        {"rotation", lRotation, [=](KPqxObject *o, double w) { lRotation->AddConstraintSource(o, w); },
         lVirtual(lRotation).first, lVirtual(lRotation).second, "Source"},
        {"scale", lScale, [=](KPqxObject *o, double w) { lScale->AddConstraintSource(o, w); },
         lVirtual(lScale).first, lVirtual(lScale).second, "Source"},
        {"parent", lParent, [=](KPqxObject *o, double w) { lParent->AddConstraintSource(o, w); },
         lVirtual(lParent).first, lVirtual(lParent).second, "Source (Parent)"},
        {"aim", lAim, [=](KPqxObject *o, double w) { lAim->AddConstraintSource(o, w); }, lVirtual(lAim).first,
         lVirtual(lAim).second, "Aim At Object"},
        {"ik pole vectors", lIK, [=](KPqxObject *o, double w) { lIK->AddPoleVectorObject(o, w); },
         [=] { return lIK->GetPoleVectorObjectCount(); }, [=](int i) { return lIK->GetPoleVectorObject(i); },
         "Pole Vector Object"},
    };
    KPqxNode *lFirst = Node("first");
    KPqxNode *lSecond = Node("second");
    for (const ListCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        lCase.mAdd(lFirst, 10.0);
        lCase.mAdd(lSecond, 20.0);
        lCase.mAdd(nullptr, 30.0);
        ASSERT_EQ(lCase.mCount(), 2);
        EXPECT_EQ(lCase.mGet(0), lFirst);
        EXPECT_EQ(lCase.mGet(1), lSecond);
        EXPECT_EQ(lCase.mGet(2), nullptr);
        EXPECT_EQ(lCase.mGet(-1), nullptr);
        EXPECT_EQ(lCase.mConstraint->FindProperty(lCase.mListProperty).GetSrcObjectCount(), 2);
        EXPECT_EQ(lCase.mConstraint->GetSourceWeight(lFirst), 10.0);
        EXPECT_EQ(lCase.mConstraint->GetSourceWeight(lSecond), 20.0);
    }
    // A destroyed source leaves the list; its weight stays on the constraint.
    lFirst->Destroy();
    EXPECT_EQ(lPosition->GetConstraintSourceCount(), 1);
    EXPECT_EQ(lPosition->GetConstraintSource(0), lSecond);
    EXPECT_TRUE(lPosition->FindProperty("first.Weight").IsValid());
}

TEST_F(PqxConstraint, ParentOffsetsAreMadeWithTheParentAndNeverBySetters)
{
    auto *lConstraint = KPqxConstraintParent::Create(mManager, "parent");
    KPqxNode *lNode = Node("A");
    lConstraint->AddConstraintSource(lNode, 40.0);
    EXPECT_EQ(lConstraint->GetSourceWeight(lNode), 40.0);
    for (const char *lName : {"A.Offset T", "A.Offset R"}) {
        const KPqxProperty lOffset = lConstraint->FindProperty(lName);
        ASSERT_TRUE(lOffset.IsValid()) << lName;
        EXPECT_EQ(lOffset.GetPropertyDataType().GetName(), "Translation");
        EXPECT_TRUE(lOffset.GetFlag(KPqxProperty::eAnimatable));
    }
    ExpectVector(lConstraint->GetTranslationOffset(lNode), 0, 0, 0, 1);
    ExpectVector(lConstraint->GetRotationOffset(lNode), 0, 0, 0, 1);

    lConstraint->SetTranslationOffset(lNode, KPqxVector4(1, 2, 3, 0));
    lConstraint->SetRotationOffset(lNode, KPqxVector4(4, 5, 6, 0));
    ExpectVector(lConstraint->GetTranslationOffset(lNode), 1, 2, 3, 1);
    ExpectVector(lConstraint->GetRotationOffset(lNode), 4, 5, 6, 1);

    // Neither setter makes a property for a source that was never added, nor for null.
    KPqxNode *lOther = Node("other");
    const int lCount = lConstraint->GetPropertyCount();
    lConstraint->SetTranslationOffset(lOther, KPqxVector4(7, 7, 7));
    lConstraint->SetRotationOffset(lOther, KPqxVector4(7, 7, 7));
    lConstraint->SetTranslationOffset(nullptr, KPqxVector4(7, 7, 7));
    EXPECT_EQ(lConstraint->GetPropertyCount(), lCount);
    ExpectVector(lConstraint->GetTranslationOffset(lOther), 0, 0, 0, 1);
    ExpectVector(lConstraint->GetRotationOffset(nullptr), 0, 0, 0, 1);

    // Getters name the property from the initial name, setters from the current one.
    lNode->SetName("renamed");
    lConstraint->SetTranslationOffset(lNode, KPqxVector4(9, 9, 9));
    ExpectVector(lConstraint->GetTranslationOffset(lNode), 1, 2, 3, 1);

    // A node as files give it: the initial name carries the class prefix, the current one not.
    KPqxNode *lRead = Node("Model::Hand");
    lRead->SetName("Hand");
    lConstraint->AddConstraintSource(lRead);
    EXPECT_TRUE(lConstraint->FindProperty("Hand.Offset T").IsValid());
    lConstraint->SetTranslationOffset(lRead, KPqxVector4(5, 6, 7));
    ExpectVector(lConstraint->GetTranslationOffset(lRead), 5, 6, 7, 1);
}

TEST_F(PqxConstraint, ConstrainedObjectsAndSingleSourcesKeepOneConnection)
{
    KPqxNode *lA = Node("A");
    KPqxNode *lB = Node("B");
    auto *lPosition = KPqxConstraintPosition::Create(mManager, "position");
    auto *lParent = KPqxConstraintParent::Create(mManager, "parent");
    auto *lAim = KPqxConstraintAim::Create(mManager, "aim");
    const std::vector<std::pair<KPqxConstraint *, std::function<void(KPqxObject *)>>> lSetters = {
        {lPosition, [=](KPqxObject *o) { lPosition->SetConstrainedObject(o); }},
        {lParent, [=](KPqxObject *o) { lParent->SetConstrainedObject(o); }},
        {lAim, [=](KPqxObject *o) { lAim->SetConstrainedObject(o); }},
    };
    for (const auto &[lConstraint, lSet] : lSetters) {
        SCOPED_TRACE(lConstraint->GetName());
        EXPECT_EQ(lConstraint->GetConstrainedObject(), nullptr);
        lSet(lA);
        EXPECT_EQ(lConstraint->GetConstrainedObject(), lA);
        lSet(lB);
        lSet(nullptr);
        EXPECT_EQ(lConstraint->GetConstrainedObject(), lB);
        EXPECT_EQ(lConstraint->GetRootProperty().GetDstCount(), 0);
    }
    // The constrained node holds the property as its source, one per constraint.
    EXPECT_EQ(lB->RootProperty.GetSrcCount(), 3);
    EXPECT_EQ(lA->RootProperty.GetSrcCount(), 0);

    auto *lIK = KPqxConstraintSingleChainIK::Create(mManager, "ik");
    lIK->SetFirstJointObject(lA);
    lIK->SetFirstJointObject(lB);
    lIK->SetFirstJointObject(nullptr);
    lIK->SetEndJointObject(lA);
    EXPECT_EQ(lIK->GetFirstJointObject(), lB);
    EXPECT_EQ(lIK->FirstJoint.GetDstObjectCount(), 1);
    EXPECT_EQ(lIK->GetEndJointObject(), lA);
    lIK->SetEffectorObject(lA);
    lIK->SetEffectorObject(lB);
    lIK->SetEffectorObject(nullptr);
    EXPECT_EQ(lIK->GetEffectorObject(), lB);
    EXPECT_EQ(lIK->Effector.GetSrcObjectCount(), 1);
    lAim->SetWorldUpObject(lB);
    lAim->SetWorldUpObject(lA);
    lAim->SetWorldUpObject(nullptr);
    EXPECT_EQ(lAim->GetWorldUpObject(), lA);
    EXPECT_EQ(lAim->WorldUpObject.GetSrcObjectCount(), 1);
    EXPECT_EQ(lAim->GetConstraintSourceCount(), 0);
}

TEST_F(PqxConstraint, ClassesWithoutAListAnswerNothingAndIgnoreOffsets)
{
    KPqxNode *lNode = Node("joint");
    auto *lIK = KPqxConstraintSingleChainIK::Create(mManager, "ik");
    lIK->SetFirstJointObject(lNode);
    lIK->AddPoleVectorObject(lNode);
    auto *lCustom = KpqxConstraintCustom::Create(mManager, "custom");
    auto *lParent = KPqxConstraintParent::Create(mManager, "parent");
    lParent->AddConstraintSource(lNode);
    for (KPqxConstraint *lConstraint : std::vector<KPqxConstraint *>{lIK, lCustom, lParent}) {
        SCOPED_TRACE(lConstraint->GetName());
        const std::vector<std::string> lBefore = PropertyRows(lConstraint);
        lConstraint->SetOffset(KPqxVector4(1, 2, 3));
        EXPECT_EQ(PropertyRows(lConstraint), lBefore);
    }
    for (KPqxConstraint *lConstraint : std::vector<KPqxConstraint *>{lIK, lCustom}) {
        EXPECT_EQ(lConstraint->GetConstrainedObject(), nullptr);
        EXPECT_EQ(lConstraint->GetConstraintSourceCount(), 0);
        EXPECT_EQ(lConstraint->GetConstraintSource(0), nullptr);
    }
}

TEST_F(PqxConstraint, ValueOperationsWriteTheirProperties)
{
    auto *lPosition = KPqxConstraintPosition::Create(mManager, "position");
    lPosition->SetOffset(KPqxVector4(1, 2, 3, 1));
    ExpectVector(lPosition->GetOffset(), 1, 2, 3, 0);
    EXPECT_EQ(lPosition->Offset.GetName(), "Translation");
    lPosition->SetAffectY(false);
    EXPECT_TRUE(lPosition->GetAffectX());
    EXPECT_FALSE(lPosition->GetAffectY());
    lPosition->SetLock(true);
    lPosition->SetWeight(30.0);
    EXPECT_TRUE(lPosition->GetLock());
    EXPECT_EQ(lPosition->Weight.Get(), 30.0);

    auto *lAim = KPqxConstraintAim::Create(mManager, "aim");
    lAim->SetOffset(KPqxVector4(4, 5, 6, 1));
    ExpectVector(lAim->GetOffset(), 4, 5, 6, 0);
    lAim->SetWorldUpType(3);
    EXPECT_EQ(lAim->GetWorldUpType(), 3);

    auto *lIK = KPqxConstraintSingleChainIK::Create(mManager, "ik");
    lIK->SetPoleVector(KPqxVector4(7, 8, 9, 0));
    ExpectVector(lIK->GetPoleVector(), 7, 8, 9, 1);
    lIK->SetTwist(45.0);
    lIK->SetSolverType(2);
    lIK->SetPoleVectorType(1);
    lIK->SetEvaluateTSAnim(1);
    lIK->SetWeight(60.0);
    EXPECT_EQ(lIK->GetTwist(), 45.0);
    EXPECT_EQ(lIK->GetSolverType(), 2);
    EXPECT_EQ(lIK->GetPoleVectorType(), 1);
    EXPECT_EQ(lIK->GetEvaluateTSAnim(), 1);
    EXPECT_EQ(lIK->GetWeight(), 60.0);
    // Another object of the class still reads the defaults.
    auto *lOtherIK = KPqxConstraintSingleChainIK::Create(mManager, "ik2");
    ExpectVector(lOtherIK->GetPoleVector(), 0, 1, 0, 1);
    EXPECT_EQ(lOtherIK->GetWeight(), 100.0);
}

} // namespace pqx_constraints_test
