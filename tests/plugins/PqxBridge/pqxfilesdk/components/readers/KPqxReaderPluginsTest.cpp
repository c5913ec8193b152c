// The plug-in services of the reader base: parameters handed to a registered plug-in, the
// notification of a missing one, and the import hooks of every plug-in in order.
#include "ReaderFixture.h"

#include "core/documents/KPqxScene.h"
#include "system/KPqxUserNotification.h"

#include "RecordingModules.h"

namespace pqxsdk_2012_0::test {

namespace {

// Checks which plug-ins a reader calls during import and what the user is told about the missing
// ones. The recording modules report through Record, which appends to the shared list s_Calls; a
// test drives a reader and then compares that list with the calls it expects. Because the list
// outlives a single test, the fixture empties it, and the table-driven test empties it again for
// each row. Missing plug-ins are checked through detail lines under entry 6 of the manager's user
// notification, which has to exist before the reader runs.
struct Call
{
    std::string mPlugin;
    std::string mCall;
    std::string mObjectName; ///< of the parameters object, while it lives
    void *mArgument;

    bool operator==(const Call &pOther) const
    {
        return mPlugin == pOther.mPlugin && mCall == pOther.mCall && mObjectName == pOther.mObjectName &&
               mArgument == pOther.mArgument;
    }
};

// Kept at namespace level because Record is handed over as a plain function pointer and has no
// object to store its results in.
std::vector<Call> s_Calls;

// Turns one callback into a Call. The argument is cast to KPqxObject only for "ReadParameters",
// since that call passes a parameters object; for other calls the pointer is merely stored for
// comparison.
void Record(const char *pPlugin, const char *pCall, void *pArgument)
{
    // The name is copied now because the parameters object is gone by the time the test looks at
    // the list; only the pointer value remains then.
    Call lCall{pPlugin, pCall, std::string(), pArgument};
    if (lCall.mCall == "ReadParameters" && pArgument)
        lCall.mObjectName = static_cast<KPqxObject *>(pArgument)->GetName();
    // Searching backwards from position 0 can match only at the start, so this drops calls whose
    // name begins with "Event:" and keeps the rest.
    if (lCall.mCall.rfind("Event:", 0) != 0)
        s_Calls.push_back(lCall);
}

const char *const cMissingDetailStart = "The PQX plug-in cannot locate PQX plug-in extension ";

// Rebuilds the whole detail text, so a change of wording, name or version in the notification
// makes the comparison fail.
std::string MissingDetail(const std::string &pName, const std::string &pVersion)
{
    std::string lText = cMissingDetailStart;
    lText += pName;
    lText += " version ";
    lText += pVersion;
    lText += " that is associated with this file. The import process will continue without it, which may cause "
             "unexpected results.";
    return lText;
}

} // namespace

class PqxReaderPlugins : public ReaderFixture
{
protected:
    // Members are built before this body runs, so calls recorded while mModules is set up are
    // dropped as well.
    PqxReaderPlugins() { s_Calls.clear(); }
    ~PqxReaderPlugins() override { s_Calls.clear(); }

    RecordingModules mModules{*mManager, &Record};
};

// Fx 1.0 gets its parameters, while Fx 2.0 and "fx" 1.0 count as missing: version and letter case
// must both match. Two different missing plug-ins give two details, the same one twice gives one.
// Without a notification object a miss stays silent, and Hx, read after it, is still reached.
TEST_F(PqxReaderPlugins, ParametersReachTheirPluginOrNotifyThatItIsMissing)
{
    struct Case
    {
        std::vector<std::pair<const char *, const char *>> mEntries; ///< (name, version) read in order
        bool mCollector;
        std::vector<std::string> mReached;                          ///< plug-ins given parameters
        std::vector<std::string> mDetails;
    };
    const Case lCases[] = {
        {{{"Fx", "1.0"}}, true, {"Fx"}, {}},
        {{{"Fx", "2.0"}}, true, {}, {MissingDetail("Fx", "2.0")}},
        {{{"Nope", "1.0"}, {"Zz", "3"}}, true, {}, {MissingDetail("Nope", "1.0"), MissingDetail("Zz", "3")}},
        {{{"Nope", "1.0"}, {"Nope", "1.0"}}, true, {}, {MissingDetail("Nope", "1.0")}},
        {{{"Fx", "2.0"}, {"Hx", "1.0"}}, false, {"Hx"}, {}},
        {{{"fx", "1.0"}}, true, {}, {MissingDetail("fx", "1.0")}},
    };
    for (const Case &lCase : lCases) {
        // Names only the first entry, so the second and fifth rows share the trace "Fx 2.0"; the
        // number of details or the reached plug-ins tell them apart.
        SCOPED_TRACE(std::string(lCase.mEntries[0].first) + " " + lCase.mEntries[0].second);
        s_Calls.clear();
        // Removes the notification of the previous row. Otherwise its details would be counted
        // again, and the row without a collector would still find one.
        mManager->DestroyUserNotification();
        if (lCase.mCollector) {
            ASSERT_NE(mManager->CreateUserNotification("", "import"), nullptr);
        }
        Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
        // Counted after the notification and the reader exist, so a difference below can come only
        // from reading the parameters.
        const int lObjects = mManager->GetObjectCount();
        for (const auto &[lName, lVersion] : lCase.mEntries)
            lReader->ReadPluginParameters(lName, lVersion);
        EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "the parameters object is destroyed afterwards";
        EXPECT_EQ(lReader->GetLastErrorID(), -1) << "a missing plug-in is no error";
        std::vector<std::string> lReached;
        for (const Call &lCall : s_Calls) {
            EXPECT_EQ(lCall.mCall, "ReadParameters");
            // For Fx the name is "Fx Parameters", which ties the object to the plug-in that
            // received it.
            EXPECT_EQ(lCall.mObjectName, lCall.mPlugin + " Parameters");
            lReached.push_back(lCall.mPlugin);
        }
        EXPECT_EQ(lReached, lCase.mReached);
        KPqxUserNotification *lNotification = mManager->GetUserNotification();
        if (!lNotification)
            continue;
        if (lCase.mDetails.empty()) {
            EXPECT_FALSE(lNotification->IsRaised(6));
            EXPECT_EQ(lNotification->GetDetailCount(6), 0);
            continue;
        }
        // Every notification registers entry 6 when it is made; that entry is kept.
        EXPECT_STREQ(lNotification->GetEntryTitle(6), "Reading or writing file.");
        EXPECT_EQ(lNotification->GetEntryLevel(6), 0);
        EXPECT_TRUE(lNotification->IsRaised(6));
        // Stops the test when the count differs, so the loop does not ask for details that do not
        // exist.
        ASSERT_EQ(lNotification->GetDetailCount(6), int(lCase.mDetails.size()));
        for (size_t i = 0; i < lCase.mDetails.size(); ++i)
            EXPECT_EQ(std::string(lNotification->GetDetail(6, int(i))), lCase.mDetails[i]);
    }
}

// The notification registers its own entry 6 when it is made. A later AddEntry with the same
// number still returns 6 but changes neither title nor level, and the detail for the missing
// plug-in is added to that first entry.
TEST_F(PqxReaderPlugins, AnExistingEntry6IsKept)
{
    KPqxUserNotification *lNotification = mManager->CreateUserNotification("", "import");
    ASSERT_NE(lNotification, nullptr);
    EXPECT_EQ(lNotification->AddEntry(6, "Earlier", "Kept", 1), 6);
    Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
    lReader->ReadPluginParameters("Nope", "1.0");
    EXPECT_STREQ(lNotification->GetEntryTitle(6), "Reading or writing file.") << "registered when it was made";
    EXPECT_EQ(lNotification->GetEntryLevel(6), 0);
    EXPECT_EQ(lNotification->GetDetailCount(6), 1);
}

// Expects eight calls: PreImport for Fx, Gx, Hx and Ix, then PostImport in the same order, with
// the scene pointer itself as the argument.
TEST_F(PqxReaderPlugins, ImportHooksReachEveryPluginInRegistrationOrder)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
    lReader->CallPreImportPlugins(lScene);
    lReader->CallPostImportPlugins(lScene);
    std::vector<Call> lExpected;
    for (const char *lCall : {"PreImport", "PostImport"})
        for (const char *lPlugin : {"Fx", "Gx", "Hx", "Ix"})
            lExpected.push_back({lPlugin, lCall, std::string(), lScene});
    // Compared while the scene is alive. The object name stays empty here because Record fills it
    // only for "ReadParameters".
    EXPECT_EQ(s_Calls, lExpected);
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test
