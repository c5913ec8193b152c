// Containers and their templates: the texts, the template made with a container, template files
// written by an independent XML writer (read quietly, never following external entities), the
// list of extended paths and the node helpers.
#include "scene/KPqxContainers.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"

#include "../../ManagedObjects.h"
#include "CacheFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_containers_test {

const char *const s_sSecret = "SECRET-TEXT-OF-THE-SCRATCH-FILE";

struct Fixture
{
    std::string mName;
    bool mWellFormed = false;
    std::vector<std::string> mReferences;
};

/// The fixture files' manifest as the writer left it.
std::vector<Fixture> ReadManifest(const std::string &pPath)
{
    std::vector<Fixture> lFixtures;
    std::ifstream lFile(pPath);
    std::string lLine;
    while (std::getline(lFile, lLine)) {
        std::vector<std::string> lFields;
        std::stringstream lStream(lLine);
        std::string lField;
        while (std::getline(lStream, lField, '\t'))
            lFields.push_back(lField);
        if (lLine.back() == '\t')
            lFields.push_back("");
        Fixture lFixture;
        lFixture.mName = lFields.at(0);
        lFixture.mWellFormed = lFields.at(1) == "1";
        lFixture.mReferences.assign(lFields.begin() + 3, lFields.end());
        EXPECT_EQ(lFixture.mReferences.size(), std::stoul(lFields.at(2))) << lLine;
        lFixtures.push_back(lFixture);
    }
    return lFixtures;
}

/// A caller's list of references; its strings are ended with it.
struct ReferenceList
{
    ReferenceList() { mList.Add(KPqxNew<KString>("kept")); }
    ~ReferenceList()
    {
        for (int i = 0; i < mList.GetCount(); ++i)
            KPqxDelete(mList[i]);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> lTexts;
        for (int i = 0; i < mList.GetCount(); ++i)
            lTexts.push_back(mList[i]->BufferConst());
        return lTexts;
    }
    KPqxArray<KString *> mList;
};

std::vector<std::string> Kept(std::vector<std::string> pReferences)
{
    pReferences.insert(pReferences.begin(), "kept");
    return pReferences;
}

/// "name|data type|text" for every property of the object, in order.
std::vector<std::string> TextRows(const KPqxObject *pObject)
{
    std::vector<std::string> lRows;
    for (KPqxProperty p = pObject->GetFirstProperty(); p.IsValid(); p = pObject->GetNextProperty(p))
        lRows.push_back(std::string(p.GetName()) + "|" + p.GetPropertyDataType().GetName().BufferConst() + "|" +
                        p.Get<KString>(ePqxString).BufferConst());
    return lRows;
}

class PqxContainer : public ManagedObjects
{
protected:
    PqxContainer()
        : mTemplate(KPqxContainerTemplate::Create(mManager, "template"))
    {
    }
    /// Writes the fixtures into the scratch folder.
    void WriteFixtures() { ASSERT_EQ(RunProgram({"python3", PQX_TEMPLATE_FIXTURES, "write", mFolder.Root()}), 0); }

    ScratchFolder mFolder;
    KPqxContainerTemplate *mTemplate;
};

TEST_F(PqxContainer, NewContainerHasEmptyTextsAndATemplateOfItsNameLeftToTheManager)
{
    EXPECT_EQ(KPqxContainer::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
    KPqxContainer *lContainer = KPqxContainer::Create(mManager, "box");
    ASSERT_NE(lContainer, nullptr);
    EXPECT_EQ(TextRows(lContainer), (std::vector<std::string>{"templateName|KString|", "templatePath|KString|",
                                                               "templateVersion|KString|", "viewName|KString|"}));
    KPqxContainerTemplate *lTemplate = lContainer->GetContainerTemplate();
    ASSERT_NE(lTemplate, nullptr);
    EXPECT_STREQ(lTemplate->GetName(), "box");
    EXPECT_TRUE(lTemplate->Is(KPqxContainerTemplate::ClassId));
    EXPECT_TRUE(IsListed(lTemplate));
    EXPECT_EQ(TextRows(lTemplate),
              (std::vector<std::string>{"containerTemplateName|KString|", "containerTemplatePath|KString|",
                                        "containerTemplatePackageName|KString|",
                                        "containerTemplateVersion|KString|"}));
    EXPECT_EQ(KPqxContainer::ClassId.GetPqxFileTypeName(), "Container");
    EXPECT_EQ(KPqxContainer::ClassId.GetPqxFileSubTypeName(), "Container");
    EXPECT_EQ(KPqxContainerTemplate::ClassId.GetPqxFileTypeName(), "Container");
    EXPECT_EQ(KPqxContainerTemplate::ClassId.GetPqxFileSubTypeName(), "ContainerTemplate");

    lContainer->TemplateName.Set("pkg.Door");
    EXPECT_EQ(lContainer->TemplateName.Get(), "pkg.Door");
    lContainer->Destroy();
    EXPECT_FALSE(IsListed(lContainer));
    EXPECT_TRUE(IsListed(lTemplate));
    EXPECT_STREQ(lTemplate->GetName(), "box");
}

TEST_F(PqxContainer, ReadsTheReferencesOfEveryFixtureQuietly)
{
    WriteFixtures();
    const std::vector<Fixture> lFixtures = ReadManifest(mFolder.Path("expected.txt"));
    ASSERT_EQ(lFixtures.size(), 9u);
    for (const Fixture &lFixture : lFixtures) {
        SCOPED_TRACE(lFixture.mName);
        const std::string lPath = mFolder.Path(lFixture.mName);
        if (lFixture.mWellFormed) {
            EXPECT_EQ(RunProgram({"xmllint", "--noout", "--nonet", lPath}), 0);
        }
        ReferenceList lList;
        testing::internal::CaptureStderr();
        mTemplate->ParseTemplateFile(lPath.c_str(), &lList.mList);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(lList.Texts(), Kept(lFixture.mReferences));
        EXPECT_EQ(mTemplate->GetDocument() != nullptr, lFixture.mWellFormed);
    }
}

TEST_F(PqxContainer, ExternalEntitiesAreNeverRead)
{
    WriteFixtures();
    for (const char *lName : {"entity_attribute.template", "entity_text.template"}) {
        SCOPED_TRACE(lName);
        ReferenceList lList;
        testing::internal::CaptureStderr();
        mTemplate->ParseTemplateFile(mFolder.Path(lName).c_str(), &lList.mList);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        for (const std::string &lText : lList.Texts())
            EXPECT_EQ(lText.find(s_sSecret), std::string::npos);
        if (xmlDocPtr lDocument = mTemplate->GetDocument()) {
            const xmlNode *lExtends = xmlDocGetRootElement(lDocument)->children->children;
            ASSERT_NE(lExtends, nullptr);
            EXPECT_EQ(KPqxContainerTemplate::GetNodeAttribute(lExtends, "template"), "a");
            EXPECT_EQ(std::string(KPqxContainerTemplate::GetNodeText(lExtends)).find(s_sSecret), std::string::npos);
        }
    }
}

TEST_F(PqxContainer, EachParseReplacesTheDocumentAndAppendsToTheList)
{
    WriteFixtures();
    ReferenceList lList;
    mTemplate->ParseTemplateFile(mFolder.Path("two_extends.template").c_str(), &lList.mList);
    mTemplate->ParseTemplateFile(mFolder.Path("stray_extends.template").c_str(), &lList.mList);
    EXPECT_EQ(lList.Texts(), (std::vector<std::string>{"kept", "base", "", "kept"}));
    ASSERT_NE(mTemplate->GetDocument(), nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(mTemplate->GetDocument()->URL),
                 mFolder.Path("stray_extends.template").c_str());

    // A null path or list does nothing, not even to the document.
    const xmlDocPtr lDocument = mTemplate->GetDocument();
    mTemplate->ParseTemplateFile(nullptr, &lList.mList);
    mTemplate->ParseTemplateFile(mFolder.Path("two_extends.template").c_str(), nullptr);
    EXPECT_EQ(mTemplate->GetDocument(), lDocument);

    // A file that cannot be read leaves the list and holds no document.
    testing::internal::CaptureStderr();
    mTemplate->ParseTemplateFile(mFolder.Path("missing.template").c_str(), &lList.mList);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lList.Texts().size(), 4u);
    EXPECT_EQ(mTemplate->GetDocument(), nullptr);
}

TEST_F(PqxContainer, NodeHelpersReadTextAndAttributes)
{
    WriteFixtures();
    ReferenceList lList;
    mTemplate->ParseTemplateFile(mFolder.Path("case_and_order.template").c_str(), &lList.mList);
    ASSERT_NE(mTemplate->GetDocument(), nullptr);
    const xmlNode *lNote = nullptr;
    for (const xmlNode *n = xmlDocGetRootElement(mTemplate->GetDocument())->children->children; n; n = n->next)
        if (KPqxContainerTemplate::GetNodeAttribute(n, "template") == "first")
            lNote = n;
    ASSERT_NE(lNote, nullptr);
    EXPECT_EQ(KPqxContainerTemplate::GetNodeText(lNote), "note");
    EXPECT_EQ(KPqxContainerTemplate::GetNodeAttribute(lNote, "absent"), "");
    EXPECT_EQ(KPqxContainerTemplate::GetNodeAttribute(lNote, nullptr), "");
    EXPECT_EQ(KPqxContainerTemplate::GetNodeAttribute(nullptr, "template"), "");
    EXPECT_EQ(KPqxContainerTemplate::GetNodeText(nullptr), "");
}

TEST_F(PqxContainer, ExtendedPathsAreOwnedCopiesCheckedByIndex)
{
    char lPath[] = "doors/front.template";
    EXPECT_EQ(mTemplate->AddExtendTemplatePath(lPath), 0);
    lPath[0] = 'X';
    EXPECT_EQ(mTemplate->AddExtendTemplatePath("windows.template"), 1);
    EXPECT_EQ(mTemplate->AddExtendTemplatePath(nullptr), -1);
    ASSERT_EQ(mTemplate->GetExtendTemplateCount(), 2);
    EXPECT_STREQ(mTemplate->GetExtendTemplatePath(0), "doors/front.template");
    EXPECT_STREQ(mTemplate->GetExtendTemplatePath(1), "windows.template");
    EXPECT_EQ(mTemplate->GetExtendTemplatePath(2), nullptr);
    EXPECT_EQ(mTemplate->GetExtendTemplatePath(-1), nullptr);
    mTemplate->ClearExtendTemplatePaths();
    EXPECT_EQ(mTemplate->GetExtendTemplateCount(), 0);
    EXPECT_EQ(mTemplate->GetExtendTemplatePath(0), nullptr);

    // Destroying a template ends its paths and its document with it (after a first parse has
    // set up the XML parser's own state).
    WriteFixtures();
    {
        ReferenceList lList;
        mTemplate->ParseTemplateFile(mFolder.Path("two_extends.template").c_str(), &lList.mList);
    }
    const long lLive = Counts().mLive;
    {
        ReferenceList lList;
        KPqxContainerTemplate *lOther = KPqxContainerTemplate::Create(mManager, "other");
        lOther->AddExtendTemplatePath("a.template");
        lOther->AddExtendTemplatePath("b.template");
        lOther->ParseTemplateFile(mFolder.Path("two_extends.template").c_str(), &lList.mList);
        lOther->Destroy();
    }
    EXPECT_EQ(Counts().mLive, lLive);
}

} // namespace pqx_containers_test
