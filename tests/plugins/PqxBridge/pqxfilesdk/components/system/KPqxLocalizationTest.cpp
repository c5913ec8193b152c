// Localizations over string tables written by Qt's converter: loading, the current table,
// choosing a locale without regard to case, the manager's look-up over its localizations, and
// malformed tables.
#include "system/KPqxLocalization.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "system/KPqxStringTable.h"

#include "../../ManagedObjects.h"
#include "../../SdkTestFiles.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_localization_test {

// Runs localizations over small string tables that are written to a temporary folder before each
// test. Make builds a localization for a name, and the name picks the files: lib stands for
// lib-de.xlf and lib-fr-CA.xlf but not for other-it.xlf. Load has to come before a table can be
// current. After that the texts are asked either of the current table or of the manager, which
// goes through its localizations in order.
class KPqxLocalization : public ManagedObjects
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mFolder.isValid());
        // A null translation leaves a message untranslated, which is what pending is for.
        ASSERT_TRUE(WriteStringTable(mFolder.path(), "lib-de.xlf", "de_DE",
                                     {{"greeting", "Hello", "Hallo"}, {"pending", "Not yet", nullptr}}));
        ASSERT_TRUE(WriteStringTable(mFolder.path(), "lib-fr-CA.xlf", "fr_CA", {{"greeting", "Hello", "Allo"}}));
        ASSERT_TRUE(WriteStringTable(mFolder.path(), "other-it.xlf", "it_IT", {{"greeting", "Hello", "Ciao"}}));
    }
    pqxsdk_2012_0::KPqxLocalization *Make(const char *pName)
    {
        auto *lLocalization = KPqxNew<pqxsdk_2012_0::KPqxLocalization>();
        lLocalization->SetFolder(mFolder.path().toUtf8().constData());
        lLocalization->SetName(pName);
        return lLocalization;
    }

    QTemporaryDir mFolder;
};

TEST_F(KPqxLocalization, TheFirstTableIsCurrentAndALocaleChoosesAnother)
{
    pqxsdk_2012_0::KPqxLocalization *lLibrary = Make("lib");
    // Make has already set both, so if the empty texts were taken over, the load below would find
    // no tables.
    lLibrary->SetName("");
    lLibrary->SetFolder("");
    EXPECT_EQ(lLibrary->GetName(), "lib") << "empty texts are ignored";
    EXPECT_EQ(lLibrary->GetCurrentTable(), nullptr);
    ASSERT_TRUE(lLibrary->Load());
    const KPqxStringTable *lTable = lLibrary->GetCurrentTable();
    ASSERT_NE(lTable, nullptr);
    // The locale is the de of the file name, not the de_DE passed when the table was written.
    EXPECT_STREQ(lTable->GetLocale(), "de") << "the first in name order";
    EXPECT_STREQ(lTable->GetText("greeting"), "Hallo");
    EXPECT_STREQ(lTable->GetText("pending"), "Not yet") << "an untranslated message keeps its source";
    EXPECT_STREQ(lTable->GetText("absent", "fallback"), "fallback");
    EXPECT_FALSE(lTable->Holds(""));
    EXPECT_TRUE(lLibrary->Load()) << "a second load reads nothing";
    EXPECT_EQ(lLibrary->GetCurrentTable(), lTable);

    EXPECT_TRUE(lLibrary->SetLocale("DE"));
    EXPECT_EQ(lLibrary->GetCurrentTable(), lTable) << "the current table is kept";
    EXPECT_TRUE(lLibrary->SetLocale("FR-ca"));
    ASSERT_NE(lLibrary->GetCurrentTable(), nullptr);
    EXPECT_STREQ(lLibrary->GetCurrentTable()->GetText("greeting"), "Allo");
    // A failed choice leaves the current table as it was, so the text is still the fr-CA one.
    EXPECT_FALSE(lLibrary->SetLocale("it")) << "another name's table";
    EXPECT_STREQ(lLibrary->GetCurrentTable()->GetText("greeting"), "Allo");
    KPqxDelete(lLibrary);
}

TEST_F(KPqxLocalization, TheManagerAsksEveryLocalizationInOrder)
{
    EXPECT_FALSE(mManager->SetLocale("de")) << "no localization";
    // With no localization the default is returned, or the id itself where no default is given.
    EXPECT_STREQ(mManager->Localize("greeting", "Hello"), "Hello");
    EXPECT_STREQ(mManager->Localize("greeting"), "greeting");

    pqxsdk_2012_0::KPqxLocalization *lLibrary = Make("lib");
    pqxsdk_2012_0::KPqxLocalization *lOther = Make("other");
    lLibrary->Load();
    lOther->Load();
    mManager->AddLocalization(lOther);
    mManager->AddLocalization(lLibrary);
    // The list is now other, lib, other: repeats are allowed, and the first localization that has
    // the text wins, so greeting gives Ciao.
    mManager->AddLocalization(lOther);
    EXPECT_STREQ(mManager->Localize("greeting", "Hello"), "Ciao");
    EXPECT_STREQ(mManager->Localize("unknown", "Default"), "Default");
    EXPECT_STREQ(mManager->Localize("unknown"), "unknown");
    EXPECT_STREQ(mManager->Localize("", "Default"), "Default");
    EXPECT_FALSE(mManager->SetLocale("de")) << "one localization has no such table";

    EXPECT_TRUE(mManager->RemoveLocalization(lOther));
    EXPECT_STREQ(mManager->Localize("greeting"), "Hallo") << "the first occurrence went";
    // Removing only takes an entry off the list; lOther stays valid until the test deletes it.
    EXPECT_TRUE(mManager->RemoveLocalization(lOther));
    EXPECT_FALSE(mManager->RemoveLocalization(lOther));
    EXPECT_TRUE(mManager->SetLocale("Fr-CA"));
    EXPECT_STREQ(mManager->Localize("greeting"), "Allo");
    mManager->AddLocalization(nullptr);
    EXPECT_TRUE(mManager->SetLocale("de")) << "null entries are passed over";
    EXPECT_STREQ(mManager->Localize("greeting"), "Hallo");
    KPqxDelete(lLibrary);
    KPqxDelete(lOther);
}

TEST_F(KPqxLocalization, MalformedTablesGiveNoTable)
{
    const char *const lTables[] = {
        "",
        "not xml at all",
        "<xliff version=\"1.2\"><file><body><trans-unit id=\"a\"><target>x</target>",
        "<other><trans-unit id=\"a\"><target>x</target></trans-unit></other>",
        "<!DOCTYPE xliff [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><xliff><file><body>"
        "<trans-unit id=\"a\"><target>&e;</target></trans-unit></body></file></xliff>",
    };
    for (const char *lText : lTables) {
        SCOPED_TRACE(lText);
        KPqxStringTable *lTable = KPqxStringTable::ReadMemory(lText, std::strlen(lText), "xx");
        // A null table is accepted for each text. If one is returned, its text must not hold
        // "root", which the file named by the entity would normally contain.
        if (lTable) {
            // Only the external entity case parses: its entity is never read.
            EXPECT_EQ(std::string(lTable->GetText("a", "")).find("root"), std::string::npos);
            KPqxDelete(lTable);
        }
    }
    // The file name fits the name broken and the locale de, so Load does find the file and it is
    // the unfinished XML that makes it fail.
    WriteTestFile(mFolder.path(), "broken-de.xlf", "<xliff><file><body><trans-unit id=\"a\">");
    pqxsdk_2012_0::KPqxLocalization *lBroken = Make("broken");
    EXPECT_FALSE(lBroken->Load());
    EXPECT_EQ(lBroken->GetCurrentTable(), nullptr);
    EXPECT_FALSE(lBroken->SetLocale("de"));
    KPqxDelete(lBroken);
}

} // namespace pqx_localization_test
