// The UI definition importer on files written by an independent XML writer: the title, the
// widgets by kind with their attributes, nesting, the UI root below another root, the files
// that give no definition, validation and the cut of long widget names.
#include "core/documents/KPqxUIDefinitions.h"

#include "core/documents/KPqxScene.h"
#include "system/KPqxXmlServices.h"

#include "../../../ManagedObjects.h"
#include "../../../UIFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_ui_importer_test {

class KPqxUIImporter : public ManagedObjects
{
protected:
    KPqxUIImporter()
        : mImporter(pqxsdk_2012_0::KPqxUIImporter::Create(mManager, "importer"))
    {
    }
    static void SetUpTestSuite() { s_pFiles = new UIFiles(); }
    static void TearDownTestSuite()
    {
        delete s_pFiles;
        s_pFiles = nullptr;
    }
    static std::string File(const char *pName) { return s_pFiles->Path(pName); }

    /// The widgets of a parent, in member order.
    static std::vector<KPqxObject *> Widgets(const KPqxObject *pParent)
    {
        std::vector<KPqxObject *> lWidgets;
        for (int i = 0; i < pParent->RootProperty.GetSrcObjectCountOfClass(KPqxUIWidgetDefinition::ClassId); ++i)
            lWidgets.push_back(pParent->RootProperty.GetSrcObjectOfClass(KPqxUIWidgetDefinition::ClassId, i));
        return lWidgets;
    }
    static std::string Text(const KPqxObject *pObject, const char *pName)
    {
        const KPqxProperty lProperty = pObject->FindProperty(pName);
        EXPECT_EQ(lProperty.GetPropertyDataType().GetName(), KString("KString")) << pName;
        return lProperty.Get<KString>(ePqxString).BufferConst();
    }
    int DefinitionCount() const
    {
        int lCount = 0;
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            lCount += mManager->GetObject(i)->Is(KPqxUIDefinition::ClassId) ? 1 : 0;
        return lCount;
    }

    static inline UIFiles *s_pFiles = nullptr;
    pqxsdk_2012_0::KPqxUIImporter *mImporter;
};

TEST_F(KPqxUIImporter, AFileGivesADefinitionWithItsTitleAndWidgets)
{
    for (const char *lName : {"export_page.ui.xml", "wrapped.xml"}) {
        SCOPED_TRACE(lName);
        KPqxUIDefinition *lDefinition = mImporter->ImportFile(File(lName).c_str());
        ASSERT_NE(lDefinition, nullptr);
        const std::string lExpected = std::string(lName).substr(0, std::string(lName).rfind('.'));
        EXPECT_EQ(std::string(lDefinition->GetName()), lExpected);
        EXPECT_EQ(Text(lDefinition, "Title"), "Export options");
        const std::vector<KPqxObject *> lWidgets = Widgets(lDefinition);
        ASSERT_EQ(lWidgets.size(), 1u);
        EXPECT_EQ(lWidgets[0]->GetRuntimeClassId(), mManager->FindClass("KPqxUIWidgetFloat"));
        EXPECT_EQ(lWidgets[0]->GetClassId(), KPqxUIWidgetDefinition::ClassId);
        EXPECT_EQ(std::string(lWidgets[0]->GetName()), lExpected + "::scale");
        EXPECT_EQ(lWidgets[0]->GetPropertyCount(), 2);
        EXPECT_EQ(Text(lWidgets[0], "id"), "scale");
        EXPECT_EQ(Text(lWidgets[0], "min"), "0.5");
        xmlNodePtr lRoot = nullptr;
        KPqxXmlServices lXml;
        lRoot = lXml.ReadFile(File(lName).c_str());
        EXPECT_TRUE(mImporter->Validate(lRoot));
    }
}

TEST_F(KPqxUIImporter, NestedWidgetsBelongToTheirEnclosingWidget)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxUIDefinition *lDefinition = mImporter->ImportFile(File("nested.xml").c_str(), lScene);
    ASSERT_NE(lDefinition, nullptr);
    EXPECT_EQ(lDefinition->GetScene(), lScene) << "a member of the container";
    EXPECT_FALSE(lDefinition->FindProperty("Title").IsValid()) << "no PageInfo";
    const std::vector<KPqxObject *> lTop = Widgets(lDefinition);
    ASSERT_EQ(lTop.size(), 2u);
    EXPECT_EQ(std::string(lTop[0]->GetName()), "nested::group");
    EXPECT_EQ(lTop[0]->GetRuntimeClassId(), mManager->FindClass("KPqxUIWidgetStackPanel"));
    EXPECT_EQ(std::string(lTop[1]->GetName()), "nested::") << "a widget without id";
    const std::vector<KPqxObject *> lInner = Widgets(lTop[0]);
    ASSERT_EQ(lInner.size(), 1u);
    EXPECT_EQ(std::string(lInner[0]->GetName()), "nested::group::flag");
    const std::vector<KPqxObject *> lDeepest = Widgets(lInner[0]);
    ASSERT_EQ(lDeepest.size(), 1u);
    EXPECT_EQ(std::string(lDeepest[0]->GetName()), "nested::group::flag::count");
    EXPECT_EQ(lDeepest[0]->GetRuntimeClassId(), mManager->FindClass("KPqxUIWidgetInteger"));
    EXPECT_EQ(Text(lDeepest[0], "label"), "Count & more");

    KPqxXmlServices lXml;
    EXPECT_TRUE(mImporter->Validate(lXml.ReadFile(File("nested.xml").c_str())));
}

TEST_F(KPqxUIImporter, AnUnknownWidgetKindImportsAsAPlainWidgetButFailsValidation)
{
    KPqxUIDefinition *lDefinition = mImporter->ImportFile(File("unknown_kind.xml").c_str());
    ASSERT_NE(lDefinition, nullptr);
    const std::vector<KPqxObject *> lWidgets = Widgets(lDefinition);
    ASSERT_EQ(lWidgets.size(), 2u);
    EXPECT_EQ(lWidgets[0]->GetRuntimeClassId(), KPqxUIWidgetDefinition::ClassId);
    EXPECT_EQ(Text(lWidgets[0], "id"), "gear");
    KPqxXmlServices lXml;
    EXPECT_FALSE(mImporter->Validate(lXml.ReadFile(File("unknown_kind.xml").c_str())));
    // Only the elements of "Fields" decide: an unknown kind nested deeper is walked, not held
    // against the page.
    EXPECT_TRUE(mImporter->Validate(lXml.ReadFile(File("unknown_nested.xml").c_str())));
    EXPECT_FALSE(mImporter->Validate(lXml.ReadFile(File("no_ui_root.xml").c_str())));
    EXPECT_TRUE(mImporter->Validate(lXml.ReadFile(File("no_sections.xml").c_str())));
    EXPECT_FALSE(mImporter->Validate(nullptr));
}

TEST_F(KPqxUIImporter, FilesWithoutDefinitionGiveNullAndLeaveNothingBehind)
{
    const int lObjects = mManager->GetObjectCount();
    for (const char *lName : {"no_ui_root.xml", "no_sections.xml", "malformed.xml"}) {
        SCOPED_TRACE(lName);
        testing::internal::CaptureStdout();
        EXPECT_EQ(mImporter->ImportFile(File(lName).c_str()), nullptr);
        const std::string lOutput = testing::internal::GetCapturedStdout();
        EXPECT_EQ(mManager->GetObjectCount(), lObjects);
        EXPECT_EQ(DefinitionCount(), 0);
        EXPECT_EQ(lOutput.find("Cannot read file") != std::string::npos, std::string(lName) == "malformed.xml");
    }
    const std::string lMissing = File("missing.xml");
    testing::internal::CaptureStdout();
    EXPECT_EQ(mImporter->ImportFile(lMissing.c_str()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Cannot read file " + lMissing + "\n");
    EXPECT_EQ(mImporter->ImportFile(nullptr), nullptr);
    KPqxXmlServices lXml;
    xmlNodePtr lRoot = lXml.ReadFile(File("wrapped.xml").c_str());
    EXPECT_EQ(mImporter->ImportDocument(lRoot, nullptr), nullptr);
    EXPECT_EQ(mImporter->ImportDocument(nullptr, "x.xml"), nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects);
}

TEST_F(KPqxUIImporter, EntitiesAreNotExpandedAndNoOutsideFileIsRead)
{
    KPqxUIDefinition *lDefinition = mImporter->ImportFile(File("entities.xml").c_str());
    ASSERT_NE(lDefinition, nullptr);
    EXPECT_EQ(Text(lDefinition, "Title"), "") << "the title's first child is an entity reference";
    const std::vector<KPqxObject *> lWidgets = Widgets(lDefinition);
    ASSERT_EQ(lWidgets.size(), 1u);
    EXPECT_EQ(Text(lWidgets[0], "label"), "&laugh9;");
    for (KPqxProperty p = lWidgets[0]->GetFirstProperty(); p.IsValid(); p = lWidgets[0]->GetNextProperty(p))
        EXPECT_EQ(std::string(p.Get<KString>(ePqxString)).find("SECRET"), std::string::npos);
}

TEST_F(KPqxUIImporter, LongWidgetNamesAreCut)
{
    KPqxUIDefinition *lDefinition = mImporter->ImportFile(File("long_id.xml").c_str());
    ASSERT_NE(lDefinition, nullptr);
    const std::vector<KPqxObject *> lWidgets = Widgets(lDefinition);
    ASSERT_EQ(lWidgets.size(), 1u);
    const std::string lName = lWidgets[0]->GetName();
    EXPECT_EQ(lName.size(), pqxsdk_2012_0::KPqxUIImporter::cWidgetNameLength);
    EXPECT_EQ(lName.substr(0, 10), "long_id::x");
    EXPECT_EQ(Text(lWidgets[0], "id").size(), 3000u) << "the attribute itself is kept whole";
}

} // namespace pqx_ui_importer_test
