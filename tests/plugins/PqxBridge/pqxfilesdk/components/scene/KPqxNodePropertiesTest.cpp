// The node's property set: names, data types, defaults, flags and enumerations in their order.
#include "core/values/KPqxDataType.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_node_properties_test {

// Walks a node's property list beside a fixed table, so that the property at position i is checked
// against row i. ValueOf turns each value into a list of doubles, which lets one comparison serve
// flags, integers, numbers, triples and references. The first test runs this walk on a new node
// and again on a second node, made after the first was altered. The second test compares member
// handles of the node with what a lookup by name returns. The fixture adds nothing of its own; the
// mManager that creates the nodes comes from ManagedObjects.
class PqxNodeProperties : public ManagedObjects
{
};

/// One expected row: data type name and value type, default (one number or three), animatable
/// flag and enumeration entries.
struct Row
{
    const char *mName;
    const char *mDataType;
    // Compared with the data type's GetType as an int. It is kept apart from the name because
    // several names share a number: 14 goes with "Vector" and with "Lcl Translation".
    int mValueType;
    // Must have the length ValueOf gives for the value type: three numbers for 14, none for 20,
    // one for the other types in the table.
    std::vector<double> mDefault;
    bool mAnimatable;
    // Left empty for a property without enumeration entries, which then has to report an entry
    // count of zero.
    std::vector<std::string> mEnum;
};

// These lists have to stand above cRows: its rows copy them during initialisation, which runs in
// order of definition within one source file.
const std::vector<std::string> cQuaternion = {"OFF", "Classic", "Auto", "Slerp", "Squad"};
const std::vector<std::string> cOrders = {"Euler XYZ", "Euler XZY", "Euler YZX", "Euler YXZ",
                                          "Euler ZXY", "Euler ZYX", "Spheric XYZ"};
const std::vector<std::string> cInherit = {"RrSs", "RSrs", "Rrs"};
// The braces list elements and give no size: cZero holds the single number 0.0 and is not an empty
// vector.
const std::vector<double> cZero3 = {0, 0, 0}, cOne3 = {1, 1, 1}, cZero = {0}, cOne = {1};

// The order of the rows is part of what is checked. A property added in the middle of the node's
// list shifts those behind it, so the rows from there on stop matching.
const std::vector<Row> cRows = {
    {"QuaternionInterpolate", "Enum", 17, cZero, false, cQuaternion},
    {"RotationOffset", "Vector", 14, cZero3, false, {}},
    {"RotationPivot", "Vector", 14, cZero3, false, {}},
    {"ScalingOffset", "Vector", 14, cZero3, false, {}},
    {"ScalingPivot", "Vector", 14, cZero3, false, {}},
    {"TranslationActive", "Bool", 9, cZero, false, {}},
    {"TranslationMin", "Vector", 14, cZero3, false, {}},
    {"TranslationMax", "Vector", 14, cZero3, false, {}},
    {"TranslationMinX", "Bool", 9, cZero, false, {}},
    {"TranslationMinY", "Bool", 9, cZero, false, {}},
    {"TranslationMinZ", "Bool", 9, cZero, false, {}},
    {"TranslationMaxX", "Bool", 9, cZero, false, {}},
    {"TranslationMaxY", "Bool", 9, cZero, false, {}},
    {"TranslationMaxZ", "Bool", 9, cZero, false, {}},
    {"RotationOrder", "Enum", 17, cZero, false, cOrders},
    {"RotationSpaceForLimitOnly", "Bool", 9, cZero, false, {}},
    {"RotationStiffnessX", "Number", 12, cZero, false, {}},
    {"RotationStiffnessY", "Number", 12, cZero, false, {}},
    {"RotationStiffnessZ", "Number", 12, cZero, false, {}},
    {"AxisLen", "Number", 12, {10.0}, false, {}},
    {"PreRotation", "Vector", 14, cZero3, false, {}},
    {"PostRotation", "Vector", 14, cZero3, false, {}},
    {"RotationActive", "Bool", 9, cZero, false, {}},
    {"RotationMin", "Vector", 14, cZero3, false, {}},
    {"RotationMax", "Vector", 14, cZero3, false, {}},
    {"RotationMinX", "Bool", 9, cZero, false, {}},
    {"RotationMinY", "Bool", 9, cZero, false, {}},
    {"RotationMinZ", "Bool", 9, cZero, false, {}},
    {"RotationMaxX", "Bool", 9, cZero, false, {}},
    {"RotationMaxY", "Bool", 9, cZero, false, {}},
    {"RotationMaxZ", "Bool", 9, cZero, false, {}},
    {"InheritType", "Enum", 17, cZero, false, cInherit},
    {"ScalingActive", "Bool", 9, cZero, false, {}},
    {"ScalingMin", "Vector", 14, cZero3, false, {}},
    {"ScalingMax", "Vector", 14, cOne3, false, {}},
    {"ScalingMinX", "Bool", 9, cZero, false, {}},
    {"ScalingMinY", "Bool", 9, cZero, false, {}},
    {"ScalingMinZ", "Bool", 9, cZero, false, {}},
    {"ScalingMaxX", "Bool", 9, cZero, false, {}},
    {"ScalingMaxY", "Bool", 9, cZero, false, {}},
    {"ScalingMaxZ", "Bool", 9, cZero, false, {}},
    {"GeometricTranslation", "Vector", 14, cZero3, false, {}},
    {"GeometricRotation", "Vector", 14, cZero3, false, {}},
    {"GeometricScaling", "Vector", 14, cOne3, false, {}},
    {"MinDampRangeX", "Number", 12, cZero, false, {}},
    {"MinDampRangeY", "Number", 12, cZero, false, {}},
    {"MinDampRangeZ", "Number", 12, cZero, false, {}},
    {"MaxDampRangeX", "Number", 12, cZero, false, {}},
    {"MaxDampRangeY", "Number", 12, cZero, false, {}},
    {"MaxDampRangeZ", "Number", 12, cZero, false, {}},
    {"MinDampStrengthX", "Number", 12, cZero, false, {}},
    {"MinDampStrengthY", "Number", 12, cZero, false, {}},
    {"MinDampStrengthZ", "Number", 12, cZero, false, {}},
    {"MaxDampStrengthX", "Number", 12, cZero, false, {}},
    {"MaxDampStrengthY", "Number", 12, cZero, false, {}},
    {"MaxDampStrengthZ", "Number", 12, cZero, false, {}},
    {"PreferedAngleX", "Number", 12, cZero, false, {}},
    {"PreferedAngleY", "Number", 12, cZero, false, {}},
    {"PreferedAngleZ", "Number", 12, cZero, false, {}},
    {"LookAtProperty", "object", 20, {}, false, {}},
    {"UpVectorProperty", "object", 20, {}, false, {}},
    {"Show", "Bool", 9, cOne, false, {}},
    {"NegativePercentShapeSupport", "Bool", 9, cOne, false, {}},
    {"DefaultAttributeIndex", "Integer", 10, {-1}, false, {}},
    {"Freeze", "Bool", 9, cZero, false, {}},
    {"LODBox", "Bool", 9, cZero, false, {}},
    {"Lcl Translation", "Lcl Translation", 14, cZero3, true, {}},
    {"Lcl Rotation", "Lcl Rotation", 14, cZero3, true, {}},
    {"Lcl Scaling", "Lcl Scaling", 14, cOne3, true, {}},
    {"Visibility", "Visibility", 12, {1.0}, true, {}},
    {"Visibility Inheritance", "Visibility Inheritance", 9, cOne, false, {}},
};

/// The property's value read as numbers of its value type (none for a reference).
std::vector<double> ValueOf(const KPqxProperty &pProperty)
{
    // A value type without a case of its own ends in the default branch and gives an empty list,
    // which fails against a row that names a default.
    switch (pProperty.GetPropertyDataType().GetType()) {
    case ePqxBool:
        return {pProperty.Get<bool>(ePqxBool) ? 1.0 : 0.0};
    case ePqxInt:
    case ePqxEnum:
        // An enumeration is read as its integer value. The cast is required, because a braced list
        // of doubles refuses an int variable as a narrowing conversion.
        return {static_cast<double>(pProperty.Get<int>(ePqxInt))};
    case ePqxDouble:
        return {pProperty.Get<double>(ePqxDouble)};
    case ePqxDouble3: {
        const pqxDouble3 v = pProperty.Get<pqxDouble3>(ePqxDouble3);
        return {v[0], v[1], v[2]};
    }
    default:
        // Matches the empty default in the rows of LookAtProperty and UpVectorProperty.
        return {};
    }
}

// Returns void because ASSERT_LT leaves the function with a plain return. A fatal failure ends
// this walk only; the calling test goes on.
void ExpectRows(const KPqxNode *pNode, const char *pWhat)
{
    size_t i = 0;
    // The index advances together with the property, so after a full walk it equals the number of
    // properties seen.
    for (KPqxProperty p = pNode->GetFirstProperty(); p.IsValid(); p = pNode->GetNextProperty(p), ++i) {
        // Has to be fatal: with a 72nd property i would be 71, and the next statement would read
        // past the end of the table.
        ASSERT_LT(i, cRows.size()) << pWhat;
        const Row &r = cRows[i];
        EXPECT_EQ(p.GetName(), r.mName) << pWhat << " row " << i + 1;
        EXPECT_EQ(p.GetPropertyDataType().GetName(), r.mDataType) << r.mName;
        EXPECT_EQ(int(p.GetPropertyDataType().GetType()), r.mValueType) << r.mName;
        EXPECT_EQ(ValueOf(p), r.mDefault) << pWhat << " " << r.mName;
        EXPECT_EQ(p.GetFlag(KPqxProperty::eAnimatable), r.mAnimatable) << r.mName;
        std::vector<std::string> lEntries;
        for (int e = 0; e < p.GetEnumCount(); ++e)
            lEntries.emplace_back(p.GetEnumValue(e).BufferConst());
        EXPECT_EQ(lEntries, r.mEnum) << pWhat << " " << r.mName;
    }
    // Finds the opposite case, a node with too few properties: after 70 of them the loop ends with
    // i at 70.
    EXPECT_EQ(i, cRows.size()) << pWhat;
}

TEST_F(PqxNodeProperties, ANodeHasTheSeventyOnePropertiesInOrderWithTheirDefaults)
{
    // Pins the table itself, since a row and its property dropped together would still agree with
    // each other.
    ASSERT_EQ(cRows.size(), 71u);
    KPqxNode *lFirst = KPqxNode::Create(mManager, "first");
    ExpectRows(lFirst, "first node");

    // A later node inherits the class defaults, not another node's own values, and a repeated
    // construction lengthens no enumeration.
    lFirst->SetVisibilityValue(0.25);
    KPqxNode *lSecond = KPqxNode::Create(mManager, "second");
    // Create has already built the properties, so this is the second construction. Had it appended
    // them again, the walk would run into the bound check at index 71.
    lSecond->ConstructProperties(false);
    ExpectRows(lSecond, "second node");
    EXPECT_EQ(lSecond->Visibility.Get(), 1.0);
    // The first node must still hold its own value after the second was built. 0.25 and 1.0 are
    // exact in binary, so plain equality is enough.
    EXPECT_EQ(lFirst->Visibility.Get(), 0.25);
    EXPECT_EQ(lSecond->QuaternionInterpolate.GetEnumCount(), 5);
    EXPECT_EQ(lSecond->RotationOrder.GetEnumCount(), 7);
    EXPECT_EQ(lSecond->InheritType.GetEnumCount(), 3);
}

// A handle left unbound, or bound to a neighbouring property, would differ from the lookup by
// name. The last two checks read defaults through the typed handles instead.
TEST_F(PqxNodeProperties, TheHandlesAreBoundToTheirProperties)
{
    KPqxNode *lNode = KPqxNode::Create(mManager, "node");
    EXPECT_EQ(lNode->LclScaling, lNode->FindProperty("Lcl Scaling"));
    EXPECT_EQ(lNode->VisibilityInheritance, lNode->FindProperty("Visibility Inheritance"));
    EXPECT_EQ(lNode->LODBox, lNode->FindProperty("LODBox"));
    EXPECT_EQ(lNode->UpVectorProperty, lNode->FindProperty("UpVectorProperty"));
    EXPECT_EQ(lNode->AxisLen.Get(), 10.0);
    EXPECT_EQ(lNode->DefaultAttributeIndex.Get(), -1);
}

} // namespace pqx_node_properties_test
