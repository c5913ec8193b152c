// The property blocks of the pre-version-6 layout: "Properties" fills the properties an object
// and its node attribute have; "UserProperty" declares user properties.
#include "PropertyBlockFixture.h"

#include "scene/KPqxCamera.h"

#include <cmath>
#include <limits>

namespace pqxsdk_2012_0::test {
namespace {

constexpr double cInfinity = std::numeric_limits<double>::infinity();

class PqxPropertyBlock5 : public PropertyBlockFixture
{
protected:
    PqxPropertyBlock5()
        : mCamera(KPqxCamera::Create(mManager, "camera"))
    {
        mNode->SetNodeAttribute(mCamera);
    }

    /// A version-5 reader over the record, with the file in the layout before version 6 or not.
    KPqxReaderNative5 &Open5(bool pBinary, const FileBody &pBody, bool pBeforeVersion6 = true)
    {
        KPqxReaderNative5 &lReader = Open<KPqxReaderNative5>(5800, pBinary, pBody);
        File().SetBeforeVersion6(pBeforeVersion6);
        return lReader;
    }

    KPqxCamera *mCamera;
};

/// A "Properties" block with the version field (none for a negative version).
FileBody PropertiesBlock(int pVersion, const FileBody &pFields)
{
    return [=](KPqxFile &f) {
        WriteRecordBlock(f, "Properties", [&](KPqxFile &b) {
            if (pVersion >= 0)
                WriteRecordField(b, "Version", {}, [&](KPqxFile &v) { v.FieldWriteInt(pVersion); });
            pFields(b);
        });
    };
}

void Value(KPqxFile &pFile, const char *pName, const FileBody &pValues)
{
    WriteRecordField(pFile, pName, {}, pValues);
}

TEST_F(PqxPropertyBlock5, PropertiesFillEveryLayoutTypeByName)
{
    pqxDouble44 lMatrix;
    for (int i = 0; i < 16; ++i)
        lMatrix[i / 4][i % 4] = i;
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        KPqxCamera *lCamera = KPqxCamera::Create(mManager, "c");
        lNode->SetNodeAttribute(lCamera);
        const auto lMake = [&](KPqxObject *pOn, KPqxDataType &pType, const char *pName) {
            return KPqxProperty::CreateOnObject(pOn, pType, pName);
        };
        KPqxProperty lBool = lMake(lNode, DTBool, "PBool"), lInt = lMake(lNode, DTInteger, "PInt"),
                     lFloat = lMake(lNode, DTFloat, "PFloat"), lNumber = lMake(lNode, DTNumber, "PNumber"),
                     lVector = lMake(lNode, DTVector, "PVector"), lVector4 = lMake(lNode, DTVector4, "PVector4"),
                     lMatrixProp = lMake(lNode, DTMatrix, "PMatrix"), lEnum = lMake(lNode, DTEnum, "PEnum"),
                     lString = lMake(lNode, DTKString, "PString"), lTime = lMake(lNode, DTTime, "PTime"),
                     lDistance = lMake(lNode, DTDistance, "PDistance"), lAnimated = lMake(lNode, DTNumber, "PAnim"),
                     lAbsent = lMake(lNode, DTNumber, "PAbsent"), lOnCamera = lMake(lCamera, DTNumber, "CamValue");
        lAnimated.ModifyFlag(KPqxProperty::eAnimatable, true);
        const double cKept = 3.25;
        lAnimated.Set(&cKept, ePqxDouble);
        lAbsent.Set(&cKept, ePqxDouble);
        lEnum.AddEnumValue("a"), lEnum.AddEnumValue("b"), lEnum.AddEnumValue("c");
        Open5(lBinary, PropertiesBlock(100, [&](KPqxFile &f) {
            Value(f, "PBool", [](KPqxFile &v) { v.FieldWriteBool(true); });
            Value(f, "PInt", [](KPqxFile &v) { v.FieldWriteInt(7); });
            Value(f, "PFloat", [](KPqxFile &v) { v.FieldWriteDouble(1.5); });
            Value(f, "PNumber", [](KPqxFile &v) { v.FieldWriteDouble(2.5); });
            Value(f, "PVector", [](KPqxFile &v) { v.FieldWriteDouble(1), v.FieldWriteDouble(2), v.FieldWriteDouble(3); });
            Value(f, "PVector4", [](KPqxFile &v) {
                for (int i = 1; i <= 4; ++i)
                    v.FieldWriteDouble(i);
            });
            Value(f, "PMatrix", [&](KPqxFile &v) {
                for (int i = 0; i < 16; ++i)
                    v.FieldWriteDouble(lMatrix[i / 4][i % 4]);
            });
            Value(f, "PEnum", [](KPqxFile &v) { v.FieldWriteInt(2); });
            Value(f, "PString", [](KPqxFile &v) { v.FieldWriteString("text"); });
            Value(f, "PTime", [](KPqxFile &v) { v.FieldWriteLong(46186158000); });
            Value(f, "PDistance", [](KPqxFile &v) { v.FieldWriteFloat(1.5f), v.FieldWriteString("cm"); });
            Value(f, "PAnim", [](KPqxFile &v) { v.FieldWriteDouble(9); });
            Value(f, "CamValue", [](KPqxFile &v) { v.FieldWriteDouble(4.5); });
        })).ReadProperties(lNode);
        EXPECT_TRUE(lBool.Get<bool>(ePqxBool));
        EXPECT_EQ(lInt.Get<int>(ePqxInt), 7);
        EXPECT_EQ(lFloat.Get<float>(ePqxFloat), 1.5f);
        EXPECT_EQ(lNumber.Get<double>(ePqxDouble), 2.5);
        EXPECT_EQ(lVector.Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{1, 2, 3}}));
        EXPECT_EQ(lVector4.Get<pqxDouble4>(ePqxDouble4), (pqxDouble4{{1, 2, 3, 4}}));
        EXPECT_EQ(lMatrixProp.Get<pqxDouble44>(ePqxDouble44), lMatrix);
        EXPECT_EQ(lEnum.Get<int>(ePqxEnum), 2);
        EXPECT_STREQ(lString.Get<KString>(ePqxString).BufferConst(), "text");
        EXPECT_EQ(lTime.Get<KTime>(ePqxTime), KTime(46186158000));
        EXPECT_EQ(lDistance.Get<KPqxDistance>(ePqxDistance), KPqxDistance(1.5f, "cm"));
        EXPECT_EQ(lOnCamera.Get<double>(ePqxDouble), 4.5);
        EXPECT_EQ(lAnimated.Get<double>(ePqxDouble), cKept);
        EXPECT_EQ(lAbsent.Get<double>(ePqxDouble), cKept);
    }
}

TEST_F(PqxPropertyBlock5, PropertiesNeedVersion100AndTheOldLayout)
{
    struct Row
    {
        const char *mCase;
        int mVersion;
        bool mBeforeVersion6;
        bool mRead;
    };
    const Row cRows[] = {{"version 100", 100, true, true},
                         {"version 99", 99, true, false},
                         {"no version", -1, true, false},
                         {"later layout", 100, false, false}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxProperty lNumber = KPqxProperty::CreateOnObject(mNode, DTNumber, "PNumber");
        const double cBefore = 1.0;
        lNumber.Set(&cBefore, ePqxDouble);
        Open5(true, PropertiesBlock(lRow.mVersion, [](KPqxFile &f) {
            Value(f, "PNumber", [](KPqxFile &v) { v.FieldWriteDouble(2.5); });
        }), lRow.mBeforeVersion6).ReadProperties(mNode);
        EXPECT_EQ(lNumber.Get<double>(ePqxDouble), lRow.mRead ? 2.5 : cBefore);
    }
}

TEST_F(PqxPropertyBlock5, UserPropertiesAreDeclaredByTheirRecords)
{
    struct Field
    {
        const char *mName;
        FileBody mValues;
    };
    const auto lText = [](const char *pText) { return [=](KPqxFile &v) { v.FieldWriteString(pText); }; };
    const auto lDoubles = [](std::vector<double> pValues) {
        return [=](KPqxFile &v) {
            for (const double lValue : pValues)
                v.FieldWriteDouble(lValue);
        };
    };
    const std::vector<std::vector<Field>> cRecords = {
        {{"Name", lText("Height")}, {"Type", lText("Number")}, {"Value", lDoubles({2.5})}, {"Min", lDoubles({0})}},
        {{"Name", lText("Pos")}, {"Type", lText("vector")}, {"Value", lDoubles({1, 2, 3})}},
        {{"Name", lText("Tint")}, {"Type", lText("Color")}, {"Value", lDoubles({0.5, 0.5, 0.5})}},
        {{"Name", lText("Glow")}, {"Type", lText("ColorAndAlpha")}, {"Value", lDoubles({0.5, 0.5, 0.5})}},
        {{"Type", lText("Bool")}},
        {{"Name", lText("Free")}, {"Type", lText("Number")}},
        {{"Name", lText("Twice")}, {"Type", lText("double")}, {"Value", lDoubles({1})}, {"Max", lDoubles({2})}},
        {{"Name", lText("Twice")}, {"Type", lText("double")}, {"Value", lDoubles({3})}, {"Min", lDoubles({-3})}},
        {{"Name", lText("Nothing")}, {"Type", lText("NoSuchType")}, {"Value", lDoubles({1})}},
    };
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        const int lBefore = lNode->GetPropertyCount();
        Open5(lBinary, [&](KPqxFile &f) {
            for (const auto &lRecord : cRecords)
                WriteRecordBlock(f, "UserProperty", [&](KPqxFile &b) {
                    for (const Field &lField : lRecord)
                        Value(b, lField.mName, lField.mValues);
                });
        }).ReadUserProperties(lNode);
        EXPECT_EQ(lNode->GetPropertyCount(), lBefore + 7);

        const KPqxProperty lHeight = lNode->FindProperty("Height (Number)");
        ASSERT_TRUE(lHeight.IsValid());
        EXPECT_TRUE(lHeight.GetFlag(KPqxProperty::eUser));
        EXPECT_TRUE(lHeight.GetFlag(KPqxProperty::eAnimatable));
        EXPECT_EQ(lHeight.Get<double>(ePqxDouble), 2.5);
        EXPECT_EQ(lHeight.GetMinLimit(), 0.0);
        EXPECT_EQ(lHeight.GetMaxLimit(), cInfinity);

        EXPECT_EQ(lNode->FindProperty("Pos").Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{1, 2, 3}}));
        EXPECT_EQ(lNode->FindProperty("Tint (Color)").Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{0.5, 0.5, 0.5}}));
        EXPECT_EQ(lNode->FindProperty("Glow (ColorAndAlpha)").Get<pqxDouble4>(ePqxDouble4),
                  (pqxDouble4{{0.5, 0.5, 0.5, 1.0}}));

        const KPqxProperty lUnnamed = lNode->FindProperty("UserProp (Bool)");
        ASSERT_TRUE(lUnnamed.IsValid());
        EXPECT_FALSE(lUnnamed.Get<bool>(ePqxBool));
        const KPqxProperty lFree = lNode->FindProperty("Free (Number)");
        EXPECT_EQ(lFree.Get<double>(ePqxDouble), 0.0);
        EXPECT_EQ(lFree.GetMinLimit(), -cInfinity);
        EXPECT_EQ(lFree.GetMaxLimit(), cInfinity);

        const KPqxProperty lTwice = lNode->FindProperty("Twice (double)");
        EXPECT_EQ(lTwice.Get<double>(ePqxDouble), 3.0);
        EXPECT_EQ(lTwice.GetMinLimit(), -3.0);
        EXPECT_EQ(lTwice.GetMaxLimit(), cInfinity);
        EXPECT_FALSE(lNode->FindProperty("Nothing (NoSuchType)").IsValid());
    }
}

TEST_F(PqxPropertyBlock5, UserPropertiesNeedTheOldLayout)
{
    const int lBefore = mNode->GetPropertyCount();
    Open5(true, [](KPqxFile &f) {
        WriteRecordBlock(f, "UserProperty", [](KPqxFile &b) { Value(b, "Type", [](KPqxFile &v) { v.FieldWriteString("Bool"); }); });
    }, false).ReadUserProperties(mNode);
    EXPECT_EQ(mNode->GetPropertyCount(), lBefore);
}

} // namespace
} // namespace pqxsdk_2012_0::test
