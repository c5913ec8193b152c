// The entries of a user notification: their details, and what the log file gets of them.
#include "system/KPqxUserNotification.h"

#include "../../CountingMemory.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_user_notification_test {

// Has the name of the class under test and hides it inside the tests, which is why they write that
// class with its namespace. The base supplies the Counts() read at the end.
class KPqxUserNotification : public pqxsdk_2012_0::test::CountingMemory
{
};

TEST_F(KPqxUserNotification, DetailsGoUnderRegisteredEntriesOnceAndReachTheLog)
{
    QTemporaryDir lFolder;
    ASSERT_TRUE(lFolder.isValid());
    const std::string lLog = lFolder.filePath("notes.log").toStdString();
    {
        // Lives in a block of its own, so that it is destroyed before the log is read and before
        // the live count is compared with zero.
        pqxsdk_2012_0::KPqxUserNotification lNotes(nullptr, lLog.c_str(), "Import");
        const char *const lTitles[] = {"BindPose - Invalid BindPose",
                                       "BindPose - Invalid Argument",
                                       "BindPose - Incomplete BindPose [nodes parents]",
                                       "BindPose - Incomplete BindPose [link nodes]",
                                       "BindPose - Incomplete BindPose [link nodes parents]",
                                       "BindPose - Mismatched Matrices",
                                       "Reading or writing file."};
        for (int i = 0; i < 7; ++i) {
            EXPECT_STREQ(lNotes.GetEntryTitle(i), lTitles[i]);
            EXPECT_GT(std::string(lNotes.GetEntryDescription(i)).size(), 10u) << i;
        }
        EXPECT_STREQ(lNotes.GetEntryDescription(6),
                     "While reading or writing a file the following notifications have been raised.");
        EXPECT_EQ(lNotes.GetEntryTitle(7), nullptr);

        // AddDetail answers with the index of the entry. The second "arm" gets the same answer but
        // adds nothing, so entry 3 holds "arm" and "leg".
        EXPECT_EQ(lNotes.AddDetail(3, "arm"), 3);
        EXPECT_EQ(lNotes.AddDetail(3, "leg"), 3);
        EXPECT_EQ(lNotes.AddDetail(3, "arm"), 3);
        // An empty or null detail raises the entry without storing a text: entry 1 counts as
        // raised and has 0 details.
        EXPECT_EQ(lNotes.AddDetail(1, ""), 1);
        EXPECT_EQ(lNotes.AddDetail(1, nullptr), 1);
        // Entries run from 0 to 6; an index on either side of that range gives -1.
        EXPECT_EQ(lNotes.AddDetail(7, "nowhere"), -1);
        EXPECT_EQ(lNotes.AddDetail(-1, "nowhere"), -1);
        ASSERT_EQ(lNotes.GetDetailCount(3), 2);
        EXPECT_STREQ(lNotes.GetDetail(3, 1), "leg");
        EXPECT_EQ(lNotes.GetDetail(3, 2), nullptr);
        EXPECT_EQ(lNotes.GetDetailCount(1), 0);
        EXPECT_TRUE(lNotes.IsRaised(1));
        EXPECT_FALSE(lNotes.IsRaised(0));

        // Finalize empties the collection after writing it, so the checks of details and raised
        // entries have to come before this call.
        ASSERT_TRUE(lNotes.Finalize());
        EXPECT_FALSE(lNotes.IsRaised(3)) << "a written collection starts again";
        EXPECT_EQ(lNotes.GetDetailCount(3), 0);
    }
    std::ifstream lFile(lLog);
    std::stringstream lText;
    lText << lFile.rdbuf();
    const std::string lWritten = lText.str();
    // rfind with position 0 tests how the text begins. Entry 3 was raised before entry 1, yet
    // entry 1 is written first: the log follows the entry order, not the order of the calls.
    EXPECT_EQ(lWritten.rfind("Import\nBindPose - Invalid Argument\n", 0), 0u) << lWritten;
    EXPECT_NE(lWritten.find("BindPose - Incomplete BindPose [link nodes]\n"), std::string::npos);
    // Details stand under their title, indented by four spaces, in the order they were added.
    EXPECT_NE(lWritten.find("    arm\n    leg\n"), std::string::npos);
    EXPECT_EQ(lWritten.find("Mismatched"), std::string::npos) << "entries never raised stay out";
    EXPECT_EQ(Counts().mLive, 0);
}

} // namespace pqx_user_notification_test
