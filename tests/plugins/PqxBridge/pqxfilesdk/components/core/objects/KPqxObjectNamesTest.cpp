// Object names: prefixes of the class, prefix stripping and replacing, name spaces.
#include "core/objects/KPqxObject.h"

#include "scene/KPqxNode.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_object_names_test {

// Checks how object names are cut, prefixed and split. The first test runs a table of names
// through the static prefix functions; the second changes the name and name space of one object
// step by step, so each check there depends on the calls before it. Parts turns the name space
// pieces into plain strings that can be compared as a list.
class KPqxObjectNames : public ManagedObjects
{
protected:
    using Object = pqxsdk_2012_0::KPqxObject;
    // The array holds pointers to strings that the caller must delete, so each text is copied out
    // before its string is freed.
    static std::vector<std::string> Parts(const Object &pObject, char pSeparator)
    {
        KPqxArray<KString *> lParts = pObject.GetNameSpaceArray(pSeparator);
        std::vector<std::string> lTexts;
        for (int i = 0; i < lParts.GetCount(); ++i) {
            lTexts.push_back(lParts[i]->BufferConst());
            KPqxDelete(lParts[i]);
        }
        return lTexts;
    }
};

TEST_F(KPqxObjectNames, PrefixesAndTheirOperations)
{
    KPqxNode *lNode = KPqxNode::Create(mManager, "Cube");
    ASSERT_NE(lNode, nullptr);
    EXPECT_EQ(lNode->GetNameWithPrefix(), "Model::Cube");
    EXPECT_EQ(lNode->GetNameSpacePrefix(), "Model::");
    struct Case
    {
        const char *mName;
        const char *mPrefix;
        const char *mStripped;
        const char *mAtLastColon;
        const char *mReplaced;
    };
    // StripPrefix cuts after the first "::" and StripPrefixAtLastColon after the last, so
    // "a::b::c" gives "b::c" and "c". ReplacePrefix puts the new prefix before the first result,
    // "X::b::c"; a null or empty prefix only strips, and an empty name stays empty without gaining
    // a prefix.
    const Case lCases[] = {
        {"Model::Cube", "Geometry::", "Cube", "Cube", "Geometry::Cube"},
        {"Cube", "Geometry::", "Cube", "Cube", "Geometry::Cube"},
        {"a::b::c", "X::", "b::c", "c", "X::b::c"},
        {"", "X::", "", "", ""},
        {"Model::Cube", nullptr, "Cube", "Cube", "Cube"},
        {"Model::Cube", "", "Cube", "Cube", "Cube"},
    };
    for (const Case &c : lCases) {
        EXPECT_EQ(Object::StripPrefix(c.mName), c.mStripped) << c.mName;
        EXPECT_EQ(Object::StripPrefix(KString(c.mName)), c.mStripped) << c.mName;
        EXPECT_EQ(Object::StripPrefixAtLastColon(c.mName), c.mAtLastColon) << c.mName;
        EXPECT_EQ(Object::ReplacePrefix(c.mName, c.mPrefix), c.mReplaced) << c.mName;
    }
    EXPECT_STREQ(lNode->GetTypeName(), "Null") << "a node without attribute is a plain transform";
}

TEST_F(KPqxObjectNames, NameSpacesAndInitialNames)
{
    Object *lObject = Object::Create(mManager, "ns:Cube");
    EXPECT_STREQ(lObject->GetInitialName(), "ns:Cube");
    lObject->SetName("renamed");
    EXPECT_STREQ(lObject->GetInitialName(), "ns:Cube") << "the initial name stays";
    EXPECT_EQ(lObject->GetNameString(), "renamed");
    // Setting the initial name sets the current name as well, which was "renamed" until here.
    lObject->SetInitialName("ns:Cube");
    EXPECT_STREQ(lObject->GetName(), "ns:Cube");

    EXPECT_EQ(lObject->GetNameWithoutNameSpace(), "ns:Cube") << "no name space";
    lObject->SetNameSpace("ns");
    EXPECT_EQ(lObject->GetNameWithoutNameSpace(), "Cube");
    lObject->SetName("Cube");
    EXPECT_EQ(lObject->GetNameWithoutNameSpace(), "Cube") << "a name without the name space keeps every letter";

    lObject->SetNameSpace("a:b:c");
    // The innermost name space comes first: "a:b:c" gives c, b, a.
    EXPECT_EQ(Parts(*lObject, ':'), (std::vector<std::string>{"c", "b", "a"}));
    lObject->SetNameSpace("abc");
    EXPECT_EQ(Parts(*lObject, ':'), (std::vector<std::string>{"abc"}));
    lObject->SetNameSpace("");
    EXPECT_TRUE(Parts(*lObject, ':').empty());
    EXPECT_STREQ(Object::Create(mManager, nullptr)->GetName(), "") << "a null name is empty";
}

} // namespace pqx_object_names_test
