#include "AttributeBoolCollection.h"
#include "AttributeCheckableFloat.h"
#include "AttributeEnumeration.h"
#include "AttributeFilename.h"
#include "AttributeFloatRange.h"
#include "AttributeWatch.h"
#include "Node.h"

#include "RecordingNode.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;
using kalvex::test::ExpectError;
using kalvex::test::Heard;
using kalvex::test::Journal;

TEST(AttributeFloatRange, WidensOnAnnouncedChangesOnly)
{
    Node cOwner;
    AttributeFloatRange cRange(&cOwner, "r", 0, 1, 1, 2);
    cRange.SetValue(2, 0);
    EXPECT_EQ(cRange.Max(), 2.0f);
    cRange = 3.0f;
    EXPECT_EQ(cRange.Max(), 2.0f);
    EXPECT_EQ(cRange.EditMin(), -3.4028235e38f);
    EXPECT_EQ(cRange.EditMax(), 3.4028235e38f);
}

TEST(AttributeFloatRange, TextIsScaledByTheFactor)
{
    Node cOwner;
    AttributeFloatRange cOne(&cOwner, "one", 0, 1, 100, 1), cNone(&cOwner, "none", 0, 1, 100, 0);
    struct Case { AttributeFloatRange *pRange; float fValue; const char *pText; };
    for (const Case &c : {Case{&cOne, 0.5f, "50.0"}, Case{&cOne, 0.005f, "0.500000"}, Case{&cNone, 0.5f, "50"}})
    {
        *c.pRange = c.fValue;
        EXPECT_EQ(c.pRange->AsString(), c.pText);
    }
    cOne.SetFromString("25", 0);
    EXPECT_FLOAT_EQ(cOne.Value(), 0.25f);
    AttributeFloatRange cZero(&cOwner, "zero", 0, 1, 0, 2);
    cZero.SetFromString("0.75", 0);
    EXPECT_FLOAT_EQ(cZero.Value(), 0.75f) << "a factor of 0 reads as 1";
}

TEST(AttributeFloatRange, OwnParameters)
{
    Node cOwner;
    AttributeFloatRange cRange(&cOwner, "r", 0, 1, 1, 2);
    const char *aNames[] = {"min", "max", "factor", "softmin", "softmax"};
    ASSERT_EQ(cRange.ParameterCount(), 14u);
    for (unsigned i = 0; i < 5; ++i)
    {
        EXPECT_EQ(cRange.ParameterName(9 + i), aNames[i]);
        cRange.SetParameterValue(aNames[i], QString::number(i + 2));
        EXPECT_EQ(cRange.ParameterValue(9 + i), QString::number(i + 2) + ".000000");
    }
    ExpectError([&] { cRange.ParameterName(14); }, "kalvex::AttributeFloatRange::ParameterName: Invalid parameter index");
    ExpectError([&] { cRange.ParameterValue(14); }, "kalvex::AttributeFloatRange::ParameterValue: Invalid parameter index");
}

TEST(AttributeBoolCollection, HoldsThirtyTwoNamedBits)
{
    Node cOwner;
    AttributeBoolCollection cBools(&cOwner, "bools");
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(cBools.AddBool(QStringLiteral("b%1").arg(i), i % 2 == 1), i);
    ExpectError([&] { cBools.AddBool("one too many", true); }, "Too much bool in collection");
    EXPECT_EQ(cBools.BoolCount(), 32u);
    EXPECT_TRUE(cBools.Value(31u));
    EXPECT_FALSE(cBools.Value(30u));
    ExpectError([&] { cBools.Value(32u); }, "Bool collection index is out of range (index: 32, range: 32)");
    ExpectError([&] { cBools.SetValue(32u, true, 0); }, "Collection index is out of range (index: 32, range: 32)");
    cBools.SetValue(30u, true, 0);
    EXPECT_TRUE(cBools.Value(30u));
    cBools.Clear();
    ExpectError([&] { cBools.Value(0u); }, "Bool collection index is out of range (index: 0, range: 0)");
    cBools.SetParameterValue("item0", "first");
    cBools.SetParameterValue("item1", "second");
    cBools.SetParameterValue("item5", "ignored");
    EXPECT_EQ(cBools.BoolCount(), 2u);
    EXPECT_EQ(cBools.ParameterValue(10), "second");
}

TEST(AttributeEnumeration, ItemsComeFromParameters)
{
    Node cOwner;
    AttributeEnumeration cEnum(&cOwner, "e");
    cEnum << "a" << "b" << "c";
    cEnum.SetParameterValue("item0", "only");
    ASSERT_EQ(cEnum.ItemCount(), 1u);
    EXPECT_EQ(cEnum.Item(0), "only");
    cEnum.SetParameterValue("item1", "second");
    cEnum.SetParameterValue("item5", "ignored");
    EXPECT_EQ(cEnum.ItemCount(), 2u);
    cEnum.SetParameterValue("displaymode", "Icons");
    EXPECT_FALSE(cEnum.IconMode());
    cEnum.SetParameterValue("displaymode", "icons");
    EXPECT_TRUE(cEnum.IconMode());
    EXPECT_EQ(cEnum.ParameterName(11), "displaymode");
    EXPECT_EQ(cEnum.ParameterValue(11), "icons");
    cEnum = 1;
    EXPECT_EQ(cEnum.AsString(), "1");
    ExpectError([&] { cEnum.SetItem(2, "x"); }, "kalvex::AttributeEnumeration::SetItem: wrong index");
    ExpectError([&] { cEnum.ParameterName(12); }, "Invalid index for aenum::ParameterName");
    ExpectError([&] { cEnum.ParameterValue(12); }, "Invalid index for aenum::ParameterValue");
}

TEST(AttributeFilename, DialogSettingsAndExpandedFolder)
{
    Node cOwner;
    AttributeFilename cFile(&cOwner, "file", false);
    cFile.SetParameterValue("filter", "Images (*.png)");
    cFile.SetParameterValue("mustexists", "true");
    EXPECT_EQ(cFile.ParameterValue(9), "Images (*.png)");
    EXPECT_EQ(cFile.ParameterValue(10), "true");
    EXPECT_TRUE(cFile.MustExist());
    qputenv("KALVEX_TEST_FOLDER", "/data/folder");
    cFile.SetParameterValue("path", "${KALVEX_TEST_FOLDER}/x");
    EXPECT_EQ(cFile.Folder(), "/data/folder/x");
    ExpectError([&] { cFile.ParameterName(11); }, "Invalid index for afilename::ParameterName");
}

TEST(CheckableFloat, AttributeTextAndSharedArrayState)
{
    Node cOwner;
    AttributeCheckableFloat cFloat(&cOwner, "strokesmoothing", "Distance");
    cFloat = CheckableFloat(true, 0.25f);
    EXPECT_EQ(cFloat.AsString(), "true 0.25");
    cFloat.SetFromString("TRUE 1", 0);
    EXPECT_EQ(cFloat.Value(), CheckableFloat(false, 1.0f));

    CheckableFloatArray cFirst, cSecond;
    EXPECT_EQ(cFirst.Size(), 2u);
    EXPECT_EQ(cFirst.Value(0), 0.0f);
    EXPECT_EQ(cFirst.Value(1), 1.0f);
    cFirst.AddElement(1, "Falloff Range:", 0, 90, 20);
    cFirst.AddElement(2, "ignored", 0, 1, 5);
    EXPECT_EQ(cFirst.Size(), 2u);
    EXPECT_EQ(cFirst.Value(0), 0.0f);
    EXPECT_EQ(cFirst.Value(1), 20.0f);
    EXPECT_EQ(cFirst.Value(2), 0.0f);
    EXPECT_FALSE(cFirst == cSecond);
    EXPECT_TRUE(cFirst != cFirst);
    cFirst.SetState(true);
    EXPECT_TRUE(cSecond.State());
    cSecond.SetState(false);
    EXPECT_FALSE(CheckableFloatArray::s_bActive);
}

TEST(CheckableFloat, AttributesConnectOnlyToWatches)
{
    Node cOwner;
    AttributeCheckableFloat cA(&cOwner, "a", ""), cB(&cOwner, "b", "");
    AttributeCheckableFloatArray cArrayA(&cOwner, "x"), cArrayB(&cOwner, "y");
    EXPECT_EQ(cArrayA.Size(), 8u);
    ExpectError([&] { cB.Connect(cA); }, "Type of the attributes do not match");
    ExpectError([&] { cArrayB.Connect(cArrayA); }, "Type of the attributes do not match");
    AttributeWatch cWatch(&cOwner, "w");
    EXPECT_NO_THROW(cWatch.Connect(cArrayA));
}

TEST(Vector4Attribute, ConnectionComparesAllFourComponents)
{
    // A four-vector kind with a type code of its own, as plug-ins define them.
    struct Vector4Attribute : AttributeInstance<Vector4>
    {
        using AttributeInstance<Vector4>::AttributeInstance;
        AttributeType Type() const override { return atColor; }
    };
    Node cOwner;
    Vector4Attribute cSource(&cOwner, "s", Vector4(1, 2, 3, 4)), cTarget(&cOwner, "t", Vector4(1, 2, 3, 5));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 5));
    cTarget.Connect(cSource);
    EXPECT_EQ(cTarget.Value().w, 4.0f);
}
