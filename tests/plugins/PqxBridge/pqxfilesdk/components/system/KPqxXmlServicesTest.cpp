// The XML services: reading files and bytes, the error lines for unreadable files, the element
// and attribute queries, and reading that neither expands entities nor opens outside files.
#include "system/KPqxXmlServices.h"

#include "../../UIFiles.h"

#include <gtest/gtest.h>
#include <libxml/entities.h>

#include <functional>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_xml_services_test {

// The test files are made once for the whole suite, while each test gets a new mXml. The tests
// keep plain node pointers and free none of them, so they use the nodes while mXml is alive.
class KPqxXmlServices : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_pFiles = new UIFiles(); }
    static void TearDownTestSuite()
    {
        delete s_pFiles;
        // Cleared after the delete, so that no stale pointer outlives the suite.
        s_pFiles = nullptr;
    }
    static std::string File(const char *pName) { return s_pFiles->Path(pName); }

    static inline UIFiles *s_pFiles = nullptr;
    pqxsdk_2012_0::KPqxXmlServices mXml;
};

using Services = pqxsdk_2012_0::KPqxXmlServices;

TEST_F(KPqxXmlServices, ReadsElementsAttributesAndTexts)
{
    xmlNodePtr lRoot = mXml.ReadFile(File("services.xml").c_str());
    ASSERT_NE(lRoot, nullptr);
    EXPECT_EQ(lRoot->type, Services::eElement);
    EXPECT_STREQ(Services::GetName(lRoot), "catalog");
    EXPECT_EQ(Services::GetAttributeValue(lRoot, "version"), KString("3"));
    // Without a third argument a missing attribute reads as the empty string; with one it reads as
    // that fallback.
    EXPECT_EQ(Services::GetAttributeValue(lRoot, "missing"), KString(""));
    EXPECT_EQ(Services::GetAttributeValue(lRoot, "missing", "fallback"), KString("fallback"));
    // libxml keeps an element's attributes in a list that starts at properties. "version" is the
    // first one here, so its text is "3".
    ASSERT_NE(lRoot->properties, nullptr);
    EXPECT_EQ(lRoot->properties->type, XML_ATTRIBUTE_NODE);
    EXPECT_EQ(Services::GetAttributeText(lRoot->properties), KString("3"));

    xmlNodePtr lItem = Services::GetChildElement(lRoot, "item");
    ASSERT_NE(lItem, nullptr);
    EXPECT_EQ(Services::GetAttributeValue(lItem, "name"), KString("a"));
    // The text is a child node of the element, so GetText is given the child. Given the element
    // itself it returns the empty string.
    EXPECT_EQ(Services::GetText(lItem->children), KString("hello"));
    EXPECT_EQ(Services::GetText(lItem), KString("")) << "an element is no text node";
    // The next sibling is already the second item, so no whitespace text node stands between the
    // two.
    ASSERT_NE(lItem->next, nullptr);
    EXPECT_EQ(Services::GetAttributeValue(lItem->next, "name"), KString("b"));
    // GetElement tests the start node too, so asking the root for its own name returns the root.
    EXPECT_EQ(Services::GetElement(lRoot, "catalog"), lRoot);
    EXPECT_EQ(Services::GetElement(lRoot, "note"), Services::GetChildElement(lRoot, "note"));
    // Two null results would also have been equal in the comparison above; this rules that out.
    EXPECT_NE(Services::GetElement(lRoot, "note"), nullptr);
    EXPECT_EQ(Services::GetElement(lRoot, "absent"), nullptr);
    EXPECT_EQ(Services::GetChildElement(nullptr, "item"), nullptr);
    EXPECT_EQ(Services::GetElement(nullptr, "item"), nullptr);
}

TEST_F(KPqxXmlServices, AFileThatCannotBeReadGivesNullAndTwoErrorLinesOnStandardOutput)
{
    for (const std::string &lPath : {File("missing.xml"), File("malformed.xml"), File("")}) {
        SCOPED_TRACE(lPath);
        testing::internal::CaptureStdout();
        EXPECT_EQ(mXml.ReadFile(lPath.c_str()), nullptr);
        // The whole output is compared, so the path must appear exactly as it was passed in, and
        // one more line would fail the test.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Cannot read file " + lPath + "\n");
    }
    const char lBytes[] = "<a><b/></a>";
    testing::internal::CaptureStdout();
    // The minus one leaves out the terminator of the literal, which is no part of the XML. The
    // call with 3 bytes sees just "<a>", an element without its end.
    xmlNodePtr lRoot = mXml.ReadMemory(lBytes, sizeof(lBytes) - 1);
    EXPECT_EQ(mXml.ReadMemory(lBytes, 3), nullptr) << "cut short";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "bytes are read quietly";
    EXPECT_NE(lRoot, nullptr);
}

TEST_F(KPqxXmlServices, EntitiesStayReferencesAndNoOutsideFileIsOpened)
{
    xmlNodePtr lRoot = mXml.ReadFile(File("entities.xml").c_str());
    ASSERT_NE(lRoot, nullptr);
    EXPECT_EQ(lRoot->doc->extSubset, nullptr) << "the external DTD is not loaded";
    xmlNodePtr lTitle = Services::GetChildElement(Services::GetChildElement(lRoot, "PageInfo"), "Title");
    ASSERT_NE(lTitle, nullptr);
    ASSERT_NE(lTitle->children, nullptr);
    EXPECT_EQ(lTitle->children->type, XML_ENTITY_REF_NODE);
    // The declaration itself is known to the document, while its children and content stay null
    // because the file it points to was not read.
    const xmlEntity *lSecret = xmlGetDocEntity(lRoot->doc, BAD_CAST "secret");
    ASSERT_NE(lSecret, nullptr);
    EXPECT_EQ(lSecret->children, nullptr) << "the external entity is not loaded";
    EXPECT_EQ(lSecret->content, nullptr);
    xmlNodePtr lFloat = Services::GetChildElement(Services::GetChildElement(lRoot, "Fields"), "Float");
    // The value keeps the reference as written, with its ampersand and semicolon, instead of the
    // replacement text.
    EXPECT_EQ(Services::GetAttributeValue(lFloat, "label"), KString("&laugh9;"));
    EXPECT_EQ(Services::GetAttributeValue(lFloat, "extra", "none"), KString("none")) << "no DTD default";

    // A std::function, because the lambda calls itself and needs a name it can capture. Siblings
    // are walked by the loop and children by recursion, so the depth of calls follows the depth of
    // the tree.
    std::function<void(const xmlNode *)> lNoSecret = [&](const xmlNode *pNode) {
        for (; pNode; pNode = pNode->next) {
            if (pNode->type == XML_ENTITY_REF_NODE)
                continue; // its children are the declaration's, not the document's
            EXPECT_EQ(std::string(Services::GetText(pNode)).find("SECRET"), std::string::npos);
            lNoSecret(pNode->children);
        }
    };
    lNoSecret(lRoot);
}

TEST_F(KPqxXmlServices, NestedEntitiesNeitherExpandNorHang)
{
    // The parser's own limits may refuse the file; when it is read, the reference stays one.
    testing::internal::CaptureStdout();
    xmlNodePtr lRoot = mXml.ReadFile(File("laughs.xml").c_str());
    // Ends the capture although the text is not used: gtest allows one capture of standard output
    // at a time.
    testing::internal::GetCapturedStdout();
    // A null root is accepted as well, since refusing the file also means that nothing was
    // expanded.
    if (lRoot) {
        xmlNodePtr lFloat = Services::GetChildElement(Services::GetChildElement(lRoot, "Fields"), "Float");
        EXPECT_EQ(Services::GetAttributeValue(lFloat, "label"), KString("&l11;"));
    }
}

} // namespace pqx_xml_services_test
