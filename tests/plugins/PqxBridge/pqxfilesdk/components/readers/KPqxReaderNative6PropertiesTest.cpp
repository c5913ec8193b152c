// The version-6 property block: "Properties70" before "Properties60", attribute properties of
// nodes, whole names for missing parents, and the version's own limits and enumerations.
#include "PropertyBlockFixture.h"

#include "scene/KPqxCamera.h"
#include "system/KPqxProgress.h"

namespace pqxsdk_2012_0::test {
namespace {

class PqxPropertyBlock6 : public PropertyBlockFixture
{
protected:
    PqxPropertyBlock6()
        : mCamera(KPqxCamera::Create(mManager, "camera"))
    {
        mNode->SetNodeAttribute(mCamera);
    }

    KPqxCamera *mCamera;
};

/// A "Properties60" record: name, type name, flags, then the values.
void Property(KPqxFile &pFile, const char *pName, const char *pType, const char *pFlags, const FileBody &pValues = {})
{
    WriteRecordField(pFile, "Property", {pName, pType, pFlags}, pValues);
}

const auto cDouble2 = [](KPqxFile &f) { f.FieldWriteDouble(2.0); };

TEST_F(PqxPropertyBlock6, AttributeRecordsNeedTheSwitchAndGoToTheAttribute)
{
    for (const bool lInclude : {false, true}) {
        SCOPED_TRACE(lInclude ? "with attribute properties" : "without");
        KPqxNode *lNode = KPqxNode::Create(mManager, "node");
        KPqxCamera *lCamera = KPqxCamera::Create(mManager, "camera");
        lNode->SetNodeAttribute(lCamera);
        const double cFieldOfView = 12.5;
        KPqxReaderNative6 &lReader = Open6(true, [&](KPqxFile &f) {
            Property(f, "OnAttribute", "double", "N", cDouble2);
            Property(f, "FieldOfView", "Number", "", [&](KPqxFile &v) { v.FieldWriteDouble(cFieldOfView); });
            Property(f, "OnNode", "double", "", cDouble2);
        });
        EXPECT_TRUE(lReader.ReadObjectProperties(lNode, &File(), lInclude));
        EXPECT_EQ(lCamera->FindProperty("OnAttribute").IsValid(), lInclude);
        EXPECT_FALSE(lNode->FindProperty("OnAttribute").IsValid());
        EXPECT_EQ(lCamera->FieldOfView.Get<double>(ePqxDouble), cFieldOfView);
        EXPECT_FALSE(lNode->FindProperty("FieldOfView").IsValid());
        EXPECT_TRUE(lNode->FindProperty("OnNode").IsValid());
        EXPECT_FALSE(lCamera->FindProperty("OnNode").IsValid());
    }
}

TEST_F(PqxPropertyBlock6, ANameTheAttributeTookIsMadeOnceOnANodeWithout)
{
    // The same block on a node whose camera holds "FieldOfView", then on a node without an
    // attribute: the second node makes the property at the first record and finds it at the
    // second, as a reader that never saw the first node would.
    const auto lBlock = [](KPqxFile &f) {
        Property(f, "FieldOfView", "Number", "", [](KPqxFile &v) { v.FieldWriteDouble(1.0); });
        Property(f, "FieldOfView", "Number", "", [](KPqxFile &v) { v.FieldWriteDouble(2.0); });
    };
    KPqxReaderNative6 &lReader = Open6(true, lBlock, [&](KPqxFile &f) { WriteRecordBlock(f, "Properties60", lBlock); });
    EXPECT_TRUE(lReader.ReadObjectProperties(mNode, &File(), false));
    EXPECT_EQ(mCamera->FieldOfView.Get<double>(ePqxDouble), 2.0);
    EXPECT_FALSE(mNode->FindProperty("FieldOfView").IsValid());
    KPqxNode *lBare = KPqxNode::Create(mManager, "bare");
    const int lBefore = lBare->GetPropertyCount();
    EXPECT_TRUE(lReader.ReadObjectProperties(lBare, &File(), false));
    EXPECT_EQ(lBare->GetPropertyCount(), lBefore + 1);
    EXPECT_EQ(lBare->FindProperty("FieldOfView").Get<double>(ePqxDouble), 2.0);
}

TEST_F(PqxPropertyBlock6, ARecordRepeatingTheOneAtItsPlaceInTheBlockBeforeReadsAsAnyOther)
{
    // One reader over two blocks whose first records repeat in their bytes or differ in the
    // attribute letter or in how the same bytes split into name and type name: the second
    // block's records land where a fresh reader puts them, with the same values.
    struct Record
    {
        const char *mName, *mType, *mFlags;
    };
    struct Row
    {
        const char *mCase;
        Record mFirst, mSecond;
    };
    const Row cRows[] = {
        {"same bytes", {"Same", "double", "N"}, {"Same", "double", "N"}},
        {"the attribute letter", {"Where", "double", "N"}, {"Where", "double", "A"}},
        {"split otherwise", {"Xd", "ouble", ""}, {"X", "double", ""}},
    };
    const auto lWrite = [](const Record &pRecord, double pValue) {
        return [=](KPqxFile &f) {
            Property(f, pRecord.mName, pRecord.mType, pRecord.mFlags, [=](KPqxFile &v) { v.FieldWriteDouble(pValue); });
            Property(f, "After", "double", "", [=](KPqxFile &v) { v.FieldWriteDouble(pValue + 1); });
        };
    };
    const auto lNode = [&](const char *pName) {
        KPqxNode *lCreated = KPqxNode::Create(mManager, pName);
        lCreated->SetNodeAttribute(KPqxCamera::Create(mManager, "camera"));
        return lCreated;
    };
    for (const bool lBinary : cEncodings) {
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + (lBinary ? ", binary" : ", text"));
            KPqxReaderNative6 &lReader = Open6(lBinary, lWrite(lRow.mFirst, 1.5), [&](KPqxFile &f) {
                WriteRecordBlock(f, "Properties60", lWrite(lRow.mSecond, 2.5));
            });
            KPqxNode *lTwo = lNode("two");
            ASSERT_TRUE(lReader.ReadObjectProperties(lNode("one"), &File(), true));
            ASSERT_TRUE(lReader.ReadObjectProperties(lTwo, &File(), true));
            KPqxNode *lFresh = lNode("fresh");
            ASSERT_TRUE(Open6(lBinary, lWrite(lRow.mSecond, 2.5)).ReadObjectProperties(lFresh, &File(), true));
            for (const char *lName : {lRow.mSecond.mName, lRow.mFirst.mName, "After"}) {
                SCOPED_TRACE(lName);
                for (const auto &[lRead, lExpected] :
                     {std::pair(lTwo->FindProperty(lName), lFresh->FindProperty(lName)),
                      std::pair(lTwo->GetNodeAttribute()->FindProperty(lName),
                                lFresh->GetNodeAttribute()->FindProperty(lName))}) {
                    ASSERT_EQ(lRead.IsValid(), lExpected.IsValid());
                    if (lRead.IsValid()) {
                        EXPECT_EQ(lRead.GetPropertyDataType(), lExpected.GetPropertyDataType());
                        EXPECT_EQ(lRead.Get<double>(ePqxDouble), lExpected.Get<double>(ePqxDouble));
                    }
                }
            }
        }
    }
}

TEST_F(PqxPropertyBlock6, TheVirtualCallLeavesAttributeRecordsOut)
{
    KPqxReader &lReader = Open6(false, [&](KPqxFile &f) { Property(f, "OnAttribute", "double", "N", cDouble2); });
    EXPECT_TRUE(lReader.ReadObjectProperties(mNode));
    EXPECT_FALSE(mCamera->FindProperty("OnAttribute").IsValid());
}

TEST_F(PqxPropertyBlock6, Properties70ComesFirstAndCarriesDataTypeNames)
{
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        Open6(lBinary, [&](KPqxFile &f) {
            WriteRecordField(f, "Property", {"Seventy", "double", "Number", ""}, [](KPqxFile &v) { v.FieldWriteDouble(7); });
        }, [&](KPqxFile &f) {
            WriteRecordBlock(f, "Properties60", [](KPqxFile &b) { Property(b, "Sixty", "double", "", cDouble2); });
        }, "Properties70").ReadObjectProperties(lNode);
        EXPECT_EQ(lNode->FindProperty("Seventy").Get<double>(ePqxDouble), 7.0);
        EXPECT_FALSE(lNode->FindProperty("Sixty").IsValid());
    }
}

TEST_F(PqxPropertyBlock6, MissingParentsGiveARootPropertyOfTheWholeName)
{
    const int lBefore = mNode->GetPropertyCount();
    Open6(true, [&](KPqxFile &f) {
        Property(f, "C", "Compound", "");
        Property(f, "C|x", "double", "", cDouble2);
        Property(f, "Missing|x", "double", "", cDouble2);
    }).ReadObjectProperties(mNode);
    EXPECT_EQ(mNode->FindPropertyHierarchical("C|x").GetParent(), mNode->FindProperty("C"));
    const KPqxProperty lWhole = mNode->FindProperty("Missing|x");
    ASSERT_TRUE(lWhole.IsValid());
    EXPECT_EQ(lWhole.GetParent(), mNode->GetRootProperty());
    EXPECT_EQ(lWhole.Get<double>(ePqxDouble), 2.0);
    EXPECT_EQ(mNode->GetPropertyCount(), lBefore + 3);
}

TEST_F(PqxPropertyBlock6, UserDefinedExtrasOfTheVersion)
{
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        Open6(lBinary, [&](KPqxFile &f) {
            Property(f, "LL", "LongLong", "U", [](KPqxFile &v) { v.FieldWriteLong(4), v.FieldWriteLong(-2), v.FieldWriteLong(2); });
            Property(f, "Fl", "float", "U", [](KPqxFile &v) { v.FieldWriteFloat(1), v.FieldWriteFloat(0.5f), v.FieldWriteFloat(1.5f); });
            Property(f, "Bo", "bool", "U", [](KPqxFile &v) { v.FieldWriteBool(true), v.FieldWriteBool(false), v.FieldWriteBool(true); });
            for (const char *lItems : {"a~~b", "~a", "a~"})
                Property(f, lItems, "enum", "U", [&](KPqxFile &v) { v.FieldWriteInt(0), v.FieldWriteString(lItems); });
            Property(f, "Next", "int", "", [](KPqxFile &v) { v.FieldWriteInt(5); });
        }).ReadObjectProperties(lNode);
        const KPqxProperty lLong = lNode->FindProperty("LL");
        EXPECT_EQ(lLong.GetMinLimit(), -2.0);
        EXPECT_EQ(lLong.GetMaxLimit(), 2.0);
        EXPECT_EQ(lNode->FindProperty("Fl").GetMinLimit(), 0.5);
        EXPECT_EQ(lNode->FindProperty("Fl").GetMaxLimit(), 1.5);
        EXPECT_EQ(lNode->FindProperty("Bo").GetMaxLimit(), 1.0);
        const std::pair<const char *, std::vector<std::string>> cEnums[] = {
            {"a~~b", {"a", "", "b"}}, {"~a", {"", "a"}}, {"a~", {"a"}}};
        for (const auto &[lName, lItems] : cEnums) {
            const KPqxProperty lEnum = lNode->FindProperty(lName);
            std::vector<std::string> lRead;
            for (int i = 0; i < lEnum.GetEnumCount(); ++i)
                lRead.emplace_back(lEnum.GetEnumValue(i).BufferConst());
            EXPECT_EQ(lRead, lItems) << lName;
        }
        EXPECT_EQ(lNode->FindProperty("Next").Get<int>(ePqxInt), 5);
    }
}

TEST_F(PqxPropertyBlock6, ObjectFlagsAndProgress)
{
    KPqxProgress lProgress;
    lProgress.SetTotal(2.0f);
    mNode->SetAllObjectFlags(0xFFF12345u);
    KPqxReaderNative6 &lReader = Open6(true, [](KPqxFile &) {}, [](KPqxFile &f) {
        WriteRecordField(f, "ObjectFlags", {}, [](KPqxFile &v) { v.FieldWriteInt(0x54321); });
    });
    lReader.SetProgress(&lProgress);
    lReader.mSuppressProgressSteps = false;
    lReader.ReadObjectProperties(mNode);
    EXPECT_EQ(mNode->GetAllObjectFlags(), 0xFFF54321u);
    KString lStatus;
    EXPECT_EQ(lProgress.GetProgress(&lStatus), 50.0f);
    EXPECT_STREQ(lStatus.BufferConst(), "node");
}

} // namespace
} // namespace pqxsdk_2012_0::test
