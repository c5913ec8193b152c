// Properties on recording objects: values with the owners' consent, inheritance, creation,
// names, copies and comparisons, flags, limits and enumerations, and the invalid property.
#include "core/properties/KPqxProperty.h"

#include "../../../SdkObjects.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_property_test {

class KPqxProperty : public SdkObjects
{
protected:
    using Property = pqxsdk_2012_0::KPqxProperty;
};

TEST_F(KPqxProperty, ValuesGoThroughTheOwnersConsent)
{
    RecordingObject *lObject = RecordingObject::Make("Owner", &mLog);
    Property lValue = Property::CreateOnObject(lObject, DTNumber, "value");
    ASSERT_TRUE(lValue.IsValid());
    const double lTwo = 2.0;
    mLog.clear();
    lObject->mRefusedProperty = {0};
    EXPECT_FALSE(lValue.Set(&lTwo, ePqxDouble));
    EXPECT_EQ(mLog, (std::vector<std::string>{"Owner property 0"})) << "a refused write sends no kind 1";
    EXPECT_EQ(lValue.Get<double>(ePqxDouble), 0.0);
    lObject->mRefusedProperty.clear();
    mLog.clear();
    const KPqxBlob lBlob;
    EXPECT_FALSE(lValue.Set(&lBlob, ePqxBlob)) << "a blob does not convert into a number";
    EXPECT_EQ(mLog, (std::vector<std::string>{"Owner property 0", "Owner property 1"}));
    EXPECT_TRUE(lValue.Set(&lTwo, ePqxDouble));

    Property lCount = Property::CreateOnObject(lObject, DTInteger, "count");
    const int lSeven = 7;
    lCount.Set(&lSeven, ePqxInt);
    EXPECT_EQ(lCount.Get<double>(ePqxDouble), 7.0);
    lObject->mRefusedProperty = {2};
    EXPECT_EQ(lCount.Get<double>(ePqxDouble), 0.0) << "a refused read gives zero";
    lObject->mRefusedProperty.clear();
    lObject->Destroy();
}

TEST_F(KPqxProperty, CreationNamesAndLabels)
{
    RecordingObject *lObject = RecordingObject::Make("Thing", nullptr);
    bool lFound = true;
    Property a = Property::CreateOnObject(lObject, DTCompound, "a", "", true, &lFound);
    EXPECT_FALSE(lFound);
    Property b = Property::Create(a, DTNumber, "b", "The B");
    Property lAgain = Property::Create(a, DTInteger, "b", "", true, &lFound);
    EXPECT_TRUE(lFound);
    EXPECT_EQ(lAgain, b) << "the existing child, whatever its data type";
    EXPECT_EQ(b.GetHierarchicalName(), "a|b");
    EXPECT_EQ(a.GetHierarchicalName(), "a");
    EXPECT_EQ(lObject->RootProperty.GetHierarchicalName(), "Thing");
    EXPECT_EQ(a.GetLabel(true), "a");
    EXPECT_EQ(a.GetLabel(false), "");
    EXPECT_EQ(b.GetLabel(false), "The B");
    EXPECT_EQ(b.GetPropertyDataType(), DTNumber);
    EXPECT_EQ(lObject->RootProperty.FindHierarchical("a|b"), b);
    EXPECT_FALSE(Property::Create(Property(), DTNumber, "x").IsValid());
    Property lSecond = Property::Create(a, DTNumber, "b", "", false);
    EXPECT_NE(lSecond, b) << "without the check a second child of the name is made";
    lObject->Destroy();
}

TEST_F(KPqxProperty, CopiesComparisonsAndCreateFrom)
{
    RecordingObject *lObject = RecordingObject::Make("Values", nullptr);
    struct Row
    {
        const KPqxDataType *mType;
        EPqxType mCode;
    };
    const Row lRows[] = {{&DTByte, ePqxChar},        {&DTShort, ePqxShort},     {&DTLongLong, ePqxLongLong},
                         {&DTULongLong, ePqxULongLong}, {&DTHalfFloat, ePqxHalfFloat}, {&DTVector2, ePqxDouble2},
                         {&DTBool, ePqxBool},        {&DTNumber, ePqxDouble},   {&DTVector, ePqxDouble3},
                         {&DTKString, ePqxString},   {&DTEnum, ePqxEnum},       {&DTDateTime, ePqxDateTime}};
    int lIndex = 0;
    for (const Row &r : lRows) {
        // Appended rather than added to a literal: g++ 12 warns wrongly about the latter at -O3.
        std::string lName = "p";
        lName += std::to_string(lIndex++);
        Property lFrom = Property::CreateOnObject(lObject, *r.mType, (lName + "from").c_str());
        Property lTo = Property::CreateOnObject(lObject, *r.mType, (lName + "to").c_str());
        const KString lText(r.mCode == ePqxDateTime ? "01/02/2003 04:05:06.007" : r.mCode == ePqxBool ? "true" : "1");
        lFrom.Set(&lText, ePqxString, false);
        if (r.mCode == ePqxHalfFloat || r.mCode == ePqxDouble2 || r.mCode == ePqxDouble3) {
            const double lValue = 1.0;
            lFrom.Set(&lValue, ePqxDouble, false);
        }
        EXPECT_FALSE(lFrom.CompareValue(lTo)) << lName;
        EXPECT_TRUE(lTo.CopyValue(lFrom)) << lName << " copies as its own type";
        EXPECT_TRUE(lFrom.CompareValue(lTo)) << lName;
    }
    Property lNumber = Property::CreateOnObject(lObject, DTNumber, "n");
    Property lInteger = Property::CreateOnObject(lObject, DTInteger, "i");
    const double lTwo = 2.0;
    const int lTwoInt = 2;
    lNumber.Set(&lTwo, ePqxDouble);
    lInteger.Set(&lTwoInt, ePqxInt);
    EXPECT_TRUE(lNumber.CompareValue(lInteger));
    EXPECT_FALSE(lNumber.CopyValue(lInteger)) << "different data types";
    const double lNaN = std::nan("");
    Property lOtherNumber = Property::CreateOnObject(lObject, DTNumber, "m");
    lNumber.Set(&lNaN, ePqxDouble);
    lOtherNumber.Set(&lNaN, ePqxDouble);
    EXPECT_FALSE(lNumber.CompareValue(lOtherNumber));

    Property lSource = Property::CreateOnObject(lObject, DTEnum, "mode", "Mode");
    lSource.AddEnumValue("off");
    lSource.AddEnumValue("on");
    lSource.SetLimits(0, 1);
    lSource.ModifyFlag(Property::eHidden | Property::eAnimatable, true);
    const int lOne = 1;
    lSource.Set(&lOne, ePqxEnum);
    RecordingObject *lOther = RecordingObject::Make("Other", nullptr);
    Property lCopy = Property::CreateOnObjectFrom(lOther, lSource);
    EXPECT_EQ(lCopy.GetLabel(false), "Mode");
    EXPECT_EQ(lCopy.GetEnumCount(), 2);
    EXPECT_EQ(lCopy.GetEnumValue(1), "on");
    EXPECT_TRUE(lCopy.HasMaxLimit());
    EXPECT_EQ(lCopy.GetMaxLimit(), 1.0);
    EXPECT_TRUE(lCopy.GetFlag(Property::eHidden));
    EXPECT_EQ(lCopy.Get<int>(ePqxEnum), 0) << "the value is not copied";
    EXPECT_FALSE(Property::CreateOnObjectFrom(nullptr, lSource).IsValid());
    lOther->Destroy();
    lObject->Destroy();
}

TEST_F(KPqxProperty, InheritedValuesAndFlags)
{
    RecordingObject *lObject = RecordingObject::Make("Template", nullptr);
    Property lValue = Property::CreateOnObject(lObject, DTNumber, "value");
    const double lTwo = 2.0, lThree = 3.0;
    lValue.Set(&lTwo, ePqxDouble);
    RecordingObject *lInstance = KPqxNew<RecordingObject>("Instance", nullptr);
    lInstance->RootProperty = Property(KPqxPropertyHandle::Create(lObject->RootProperty.GetHandle()));
    lInstance->RootProperty.GetHandle().SetPqxObject(lInstance);
    Property lInherited(KPqxPropertyHandle(lInstance->RootProperty.GetHandle().GetPage(), lValue.GetHandle().GetId()));
    EXPECT_FALSE(lInherited.Set(&lTwo, ePqxDouble)) << "equal to what it inherits: nothing stored";
    EXPECT_EQ(lInherited.IsValueInherited(), 1);
    EXPECT_TRUE(lInherited.Set(&lThree, ePqxDouble));
    EXPECT_EQ(lInherited.IsValueInherited(), 0);
    EXPECT_FALSE(lInherited.IsDefaultValue());
    EXPECT_TRUE(lInherited.Set(&lTwo, ePqxDouble)) << "the template's value makes it inherited again";
    EXPECT_EQ(lInherited.IsValueInherited(), 1);
    EXPECT_TRUE(lInherited.IsDefaultValue());
    EXPECT_TRUE(lInherited.SetValueInheritance(0));
    EXPECT_EQ(lInherited.IsValueInherited(), 0);
    EXPECT_TRUE(lInherited.SetValueInheritance(1));
    EXPECT_FALSE(lInherited.SetValueInheritance(2));

    lValue.ModifyFlag(Property::eAnimatable, true);
    EXPECT_TRUE(lInherited.GetFlag(Property::eAnimatable));
    EXPECT_EQ(lInherited.IsFlagInherited(Property::eAnimatable), 1);
    EXPECT_TRUE(lInherited.ModifyFlag(Property::eHidden, true));
    EXPECT_EQ(lInherited.IsFlagInherited(Property::eHidden), 0);
    EXPECT_TRUE(lInherited.HasFlagOverride(Property::eHidden));
    EXPECT_TRUE(lInherited.SetFlagInheritance(Property::eHidden, 1));
    EXPECT_FALSE(lInherited.GetFlag(Property::eHidden));
    EXPECT_FALSE(lInherited.SetFlagInheritance(Property::eHidden, 5));
    lInstance->Destroy();
    lObject->Destroy();
}

TEST_F(KPqxProperty, AnInvalidPropertyAnswersNothing)
{
    Property p;
    double lValue = 5;
    EXPECT_FALSE(p.IsValid());
    EXPECT_FALSE(p.IsRoot());
    EXPECT_EQ(p.GetName(), "");
    EXPECT_EQ(p.GetLabel(), "");
    EXPECT_EQ(p.GetHierarchicalName(), "");
    EXPECT_FALSE(p.Set(&lValue, ePqxDouble));
    EXPECT_FALSE(p.Get(&lValue, ePqxDouble));
    EXPECT_EQ(lValue, 5);
    EXPECT_EQ(p.Get<double>(ePqxDouble), 0.0);
    EXPECT_FALSE(p.ModifyFlag(1, true));
    EXPECT_FALSE(p.GetFlag(1));
    EXPECT_FALSE(p.SetMinLimit(1));
    EXPECT_EQ(p.GetMinLimit(), 0.0);
    EXPECT_EQ(p.AddEnumValue("x"), -1);
    EXPECT_EQ(p.GetEnumCount(), 0);
    EXPECT_EQ(p.GetEnumValue(0), "");
    EXPECT_FALSE(p.SetTag(3));
    EXPECT_EQ(p.GetTag(), 0);
    EXPECT_EQ(p.GetUserPointer(), nullptr);
    EXPECT_FALSE(p.Destroy());
    EXPECT_FALSE(p.CopyValue(p));
    EXPECT_TRUE(p.IsDefaultValue());
    EXPECT_FALSE(p.GetParent().IsValid());
    EXPECT_FALSE(p.GetPropertyDataType().Valid());
}

TEST_F(KPqxProperty, DestroyingDisconnectsAndRemovesWholeTrees)
{
    RecordingObject *lObject = RecordingObject::Make("Tree", nullptr);
    RecordingObject *lOther = RecordingObject::Make("Other", nullptr);
    Property a = Property::CreateOnObject(lObject, DTCompound, "a");
    Property b = Property::Create(a, DTCompound, "b");
    Property c = Property::Create(b, DTNumber, "c");
    Property lTarget = Property::CreateOnObject(lOther, DTNumber, "target");
    ASSERT_TRUE(lTarget.ConnectSrcProperty(c));
    ASSERT_TRUE(b.ConnectSrcObject(lOther));
    EXPECT_TRUE(a.DestroyRecursively());
    EXPECT_FALSE(lObject->RootProperty.Find("a").IsValid());
    EXPECT_FALSE(lObject->RootProperty.FindHierarchical("a|b|c").IsValid());
    EXPECT_EQ(lTarget.GetSrcCount(), 0);
    EXPECT_EQ(lOther->RootProperty.GetDstCount(), 0);
    lOther->Destroy();
    lObject->Destroy();
}

} // namespace pqx_property_test
