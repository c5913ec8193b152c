// The text list: its joined text, items and user pointers, copies, look-ups and sorting, and an
// item that cannot be made.
#include "core/string/KStringList.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace k_string_list_test {

class KStringList : public CountingMemory
{
};

std::vector<std::string> Texts(const pqxsdk_2012_0::KStringList &pList)
{
    std::vector<std::string> lTexts;
    for (int i = 0; i < pList.GetCount(); ++i)
        lTexts.push_back(pList.GetStringAt(i));
    return lTexts;
}

TEST_F(KStringList, TheJoinedTextSplitsAtEveryTilde)
{
    struct Row
    {
        const char *mText;
        std::vector<std::string> mItems;
    };
    const Row lRows[] = {
        {"a~b~c", {"a", "b", "c"}}, {"a~~b", {"a", "", "b"}}, {"a~", {"a"}}, {"~", {""}}, {"", {}}, {"~~", {"", ""}},
    };
    for (const Row &r : lRows) {
        pqxsdk_2012_0::KStringList lList;
        lList.Add("old");
        lList.SetText(r.mText);
        EXPECT_EQ(Texts(lList), r.mItems) << r.mText;
    }
    pqxsdk_2012_0::KStringList lList;
    EXPECT_EQ(lList.SetText("a~b~c"), 2);
    KString lText("x:");
    lList.GetText(lText);
    EXPECT_EQ(lText, "x:a~b~c") << "the text is appended to what was there";
}

TEST_F(KStringList, ItemsPointersCopiesAndLookUps)
{
    int lOne = 1, lTwo = 2;
    pqxsdk_2012_0::KStringList lList;
    lList.Add("b", &lOne);
    lList.Add("a", &lTwo);
    lList.InsertAt(50, "c");
    lList.Add("a");
    EXPECT_FALSE(lList.SetStringAt(4, "x"));
    EXPECT_EQ(lList.GetStringAt(4), nullptr);
    EXPECT_EQ(lList.GetStringAt(-1), nullptr);
    EXPECT_TRUE(lList.SetStringAt(2, "d"));
    EXPECT_EQ(lList.Find("a"), 1);
    EXPECT_EQ(lList.Find("zz"), -1);
    EXPECT_EQ(lList.FindReference("b"), &lOne);
    EXPECT_EQ(lList.FindReference("zz"), nullptr);
    EXPECT_EQ(lList.Find(lList.GetItemAt(2)), 2);
    lList.SetReferenceAt(2, &lTwo);
    EXPECT_EQ(lList.GetReferenceAt(2), &lTwo);

    pqxsdk_2012_0::KStringList lCopy(lList);
    EXPECT_EQ(Texts(lCopy), (std::vector<std::string>{"b", "a", "d", "a"}));
    EXPECT_EQ(lCopy.GetReferenceAt(0), &lOne);
    EXPECT_EQ(lCopy.GetReferenceAt(2), &lTwo);
    lCopy = lCopy;
    EXPECT_EQ(lCopy.GetCount(), 4) << "assigning a list to itself changes nothing";
    pqxsdk_2012_0::KStringList lAssigned;
    lAssigned.Add("gone");
    lAssigned = lList;
    EXPECT_EQ(Texts(lAssigned), Texts(lList));

    EXPECT_TRUE(lList.Remove("a"));
    EXPECT_EQ(Texts(lList), (std::vector<std::string>{"b", "d", "a"})) << "only the first match goes";
    EXPECT_TRUE(lList.Remove(lList.GetItemAt(0)));
    EXPECT_FALSE(lList.Remove("zz"));
    lList.RemoveLast();
    EXPECT_EQ(Texts(lList), (std::vector<std::string>{"d"}));

    lCopy.Add("0");
    lCopy.Sort();
    EXPECT_EQ(Texts(lCopy), (std::vector<std::string>{"0", "a", "a", "b", "d"}));
    EXPECT_EQ(lCopy.FindSorted("b"), 3);
    EXPECT_EQ(lCopy.FindSorted("c"), -1);
    EXPECT_EQ(lCopy.FindReference("b"), &lOne) << "items keep their pointers when sorted";
}

TEST_F(KStringList, AnItemThatCannotBeMadeIsNotInserted)
{
    pqxsdk_2012_0::KStringList lList;
    lList.Add("kept");
    Counts().mFail = true;
    EXPECT_EQ(lList.Add("new"), -1);
    EXPECT_EQ(lList.InsertAt(0, "new"), -1);
    Counts().mFail = false;
    EXPECT_EQ(Texts(lList), (std::vector<std::string>{"kept"}));
    // The same with a full array.
    lList.Add("2");
    lList.Add("3");
    lList.Add("4");
    const long lLive = Counts().mLive;
    Counts().mFail = true;
    EXPECT_EQ(lList.Add("5"), -1);
    Counts().mFail = false;
    EXPECT_EQ(Counts().mLive, lLive);
    lList.Clear();
    EXPECT_EQ(lList.GetCount(), 0);
}

} // namespace k_string_list_test
