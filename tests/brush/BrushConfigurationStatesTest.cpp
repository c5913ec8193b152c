/*
 * Drives brush configurations through the texts and action each one carries, the registry in
 * BrushOperation, the settings stored per tool and the stream form of both. The registry and the
 * stored states are static, so the tests that touch them begin with a RegistryScope, which notes
 * the registry's length and at its end clears the states and cuts the registry back.
 * Configurations are added through the scope, a brush switches between them with
 * SetActiveConfiguration(), and s_aConfigurationStates shows what was kept. For the stream tests
 * Text() and WrittenStates() build the expected bytes, and Reading() feeds bytes back in.
 */
#include "BrushAction.h"
#include "interaction/GUIInterface.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "brush/BrushTestServices.h"
#include "objectmodel/MemoryStream.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"
#include "support/MemoryLimit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The registry and the stored states as they were before the test, and the doubles the
/// configuration code talks to; configurations the test registered or read are deleted.
struct RegistryScope
{
    // The count is the border between the two owners: what lies below it was there before the
    // test, and what lies at or above it goes when the scope ends.
    RegistryScope() : m_iCount(BrushOperation::ConfigurationCount()) {}
    // The order matters. The states are keyed by configuration pointers, so they go before the
    // configurations. The registry is searched for configurations read from a stream while its
    // items still exist, then cut back, and the test's own are deleted last, when the registry no
    // longer points at them.
    ~RegistryScope()
    {
        BrushOperation::s_aConfigurationStates.clear();
        // A configuration made by Add() is usually in the registry and in m_aOwned. Without the
        // search it would be deleted here and again in the last loop.
        for (unsigned i = m_iCount; i < BrushOperation::ConfigurationCount(); ++i)
            if (std::find(m_aOwned.begin(), m_aOwned.end(), BrushOperation::Configuration(i)) == m_aOwned.end())
                delete BrushOperation::Configuration(i); // read from a stream
        BrushOperation::s_aConfigurations.SetItemCount(m_iCount);
        for (BrushConfiguration *p : m_aOwned)
            delete p;
    }
    // A copy would delete the same configurations a second time.
    RegistryScope(const RegistryScope &) = delete;
    RegistryScope &operator=(const RegistryScope &) = delete;

    /// A configuration of the class, registered unless asked not to.
    BrushConfiguration *Add(const ClassDesc *pClass, const QString &sName, unsigned iID = 7, bool bRegister = true)
    {
        auto *pConfiguration = new BrushConfiguration(pClass, iID, sName, sName + QStringLiteral(" tool"),
                                                      BrushConfiguration::pcSculptTools, QStringLiteral("tip"));
        // Ownership is noted before registering and whether or not that happens, so a
        // configuration that never reaches the registry, or is removed from it, is still deleted.
        m_aOwned.push_back(pConfiguration);
        if (bRegister)
            BrushOperation::AddConfiguration(pConfiguration);
        return pConfiguration;
    }

    // Members are destroyed after the destructor's body, so both doubles still exist while the
    // configurations are deleted.
    BrushInterface m_cInterface;
    RecordingInsight m_cInsight;
    unsigned m_iCount;
    // Holds just what Add() made; a configuration that comes from a stream is missing here, and
    // that is how the destructor tells the two apart.
    std::vector<BrushConfiguration *> m_aOwned;
};

/// A stream text: UTF-8 byte count, then the bytes.
QByteArray Text(const char *pText)
{
    // The count is in bytes, not characters: "W\xc3\xa4x" shows as three letters but is written
    // with a count of 4. An empty text is a count of 0 with nothing after it.
    const QByteArray aUtf8(pText);
    return Raw(int32_t(aUtf8.size())) + aUtf8;
}

// Gives the bytes a writer leaves in a fresh memory stream. It serves for one configuration or one
// brush as well as for the whole state list, so an expected list can be put together from its
// parts.
QByteArray WrittenStates(const std::function<void(Stream &)> &fWrite)
{
    detail::MemoryStream cStream;
    fWrite(cStream);
    return cStream.Bytes();
}

/// A memory stream holding the bytes, ready to be read.
std::unique_ptr<detail::MemoryStream> Reading(const QByteArray &aBytes)
{
    auto pStream = std::make_unique<detail::MemoryStream>();
    pStream->Write(aBytes.constData(), uint64_t(aBytes.size()));
    // Reopening comes after the write: the stream is filled first and only then turned round for
    // reading.
    pStream->Reopen(false);
    return pStream;
}

} // namespace

// Goes through the predefined categories first, then through a configuration with a category text
// of its own, and last through a default-made one.
TEST(BrushConfiguration, CategoriesTextsAndAction)
{
    // A brush's action joins the list of the interface that exists while it is made.
    GUI::Interface cInterface;
    // Only 0 to 3 have a name of their own. For 4 and -1 the configuration answers "Other", while
    // its action carries an empty text: "Other" is what is shown for a missing category, not what
    // is stored.
    const struct
    {
        int m_iCategory;
        const char *m_pCategory;
        const char *m_pTray; ///< the stored category the action carries
    } aCases[] = {
        {0, "Paint Tools", "Paint Tools"},   {1, "Sculpt Tools", "Sculpt Tools"}, {2, "Pose Tools", "Pose Tools"},
        {3, "Select Tools", "Select Tools"}, {4, "Other", ""},                    {-1, "Other", ""},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_iCategory);
        // Made anew in each pass and destroyed at its end, so its action has left the interface's
        // list before the actions are counted below.
        BrushConfiguration cConfiguration(PatchBrush::StaticClass(), 3, QStringLiteral("Wax"), QStringLiteral("Wax tool"),
                                          BrushConfiguration::PredefinedCategory(c.m_iCategory), QStringLiteral("tip"));
        EXPECT_EQ(cConfiguration.Category(), QLatin1String(c.m_pCategory));
        EXPECT_EQ(cConfiguration.DisplayCategory(), QLatin1String(c.m_pCategory)); // no translation loaded
        ASSERT_NE(cConfiguration.Action(), nullptr);
        EXPECT_EQ(cConfiguration.Action()->TrayName(), QLatin1String(c.m_pTray));
    }

    // The later checks compare against this count, so they hold whatever the list contains
    // already.
    const int iActions = int(Action::Actions().size());
    // Kept by pointer so that it can be destroyed in the middle of the test. This constructor
    // takes the stored and the shown category as separate texts.
    auto pConfiguration = std::make_unique<BrushConfiguration>(
        HardBrush::StaticClass(), 12, QStringLiteral("Flatten"), QStringLiteral("Flatten tool"),
        QStringLiteral("Custom"), QStringLiteral("Eigene"), QStringLiteral("Flattens"));
    EXPECT_EQ(pConfiguration->OperationClass(), HardBrush::StaticClass());
    EXPECT_EQ(pConfiguration->ID(), 12u);
    EXPECT_EQ(pConfiguration->Name(), QStringLiteral("Flatten"));
    EXPECT_EQ(pConfiguration->StringID(), QStringLiteral("Flatten"));
    EXPECT_EQ(pConfiguration->DisplayName(), QStringLiteral("Flatten tool"));
    EXPECT_EQ(pConfiguration->ToolTip(), QStringLiteral("Flattens"));
    EXPECT_EQ(pConfiguration->Category(), QStringLiteral("Custom"));
    EXPECT_EQ(pConfiguration->DisplayCategory(), QStringLiteral("Eigene"));
    pConfiguration->SetDisplayName(QStringLiteral("Flat"));
    EXPECT_EQ(pConfiguration->DisplayName(), QStringLiteral("Flat"));
    BrushAction *pAction = pConfiguration->Action();
    ASSERT_NE(pAction, nullptr);
    EXPECT_EQ(pAction->Name(), QStringLiteral("Tools - Flatten"));
    EXPECT_EQ(pAction->TrayName(), QStringLiteral("Custom"));
    EXPECT_EQ(pAction->BrushName(), QStringLiteral("Flatten"));
    ASSERT_EQ(int(Action::Actions().size()), iActions + 1);
    EXPECT_EQ(Action::Actions().back(), pAction);
    // pAction points to a deleted object from here on, so only the length of the list is looked
    // at.
    pConfiguration.reset();
    EXPECT_EQ(int(Action::Actions().size()), iActions); // deleted with its configuration

    // Without a class there is no action either, and the empty category reads as "Other", as in
    // the table above.
    const BrushConfiguration cEmpty;
    EXPECT_EQ(cEmpty.OperationClass(), nullptr);
    EXPECT_EQ(cEmpty.Action(), nullptr);
    EXPECT_EQ(cEmpty.Name(), QString());
    EXPECT_EQ(cEmpty.Category(), QStringLiteral("Other"));
}

// Pins the stored layout byte by byte, so that a changed order or an added field shows even when
// writing and reading still agree with each other.
TEST(BrushConfiguration, RecordHoldsTheRawTextsAndTheClassName)
{
    // The values are picked to show mistakes: the id has four different bytes, so a swapped byte
    // order is seen, and the umlaut takes two bytes in UTF-8, so counting characters instead of
    // bytes is seen.
    BrushConfiguration cConfiguration(PatchBrush::StaticClass(), 0x01020304, QStringLiteral("Wax"), QStringLiteral("Wäx"),
                                      QStringLiteral("Sculpt Tools"), QStringLiteral("Shown"), QStringLiteral("tip"));
    const QByteArray aRecord = WrittenStates([&](Stream &cStream) { cConfiguration.Serialize(cStream); });
    // The order is id, name, display name, tip, category, class name. The tip stands before the
    // category here, unlike in the constructor, and the shown category "Shown" has no place in the
    // record.
    const QByteArray aExpected = Raw(uint32_t(0x01020304)) + Text("Wax") + Text("W\xc3\xa4x") + Text("tip") +
                                 Text("Sculpt Tools") + Text("PatchBrush");
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(aRecord.toHex(), aExpected.toHex());

    BrushConfiguration cRead;
    // The temporary stream lives until the end of the full expression, which covers the whole
    // read.
    cRead.Serialize(*Reading(aRecord));
    EXPECT_EQ(cRead.ID(), 0x01020304u);
    EXPECT_EQ(cRead.Name(), QStringLiteral("Wax"));
    EXPECT_EQ(cRead.DisplayName(), QStringLiteral("Wäx"));
    EXPECT_EQ(cRead.ToolTip(), QStringLiteral("tip"));
    EXPECT_EQ(cRead.Category(), QStringLiteral("Sculpt Tools"));
    EXPECT_EQ(cRead.DisplayCategory(), QStringLiteral("Other")); // not stored
    EXPECT_EQ(cRead.OperationClass(), PatchBrush::StaticClass());
    EXPECT_EQ(cRead.Action(), nullptr);

    BrushConfiguration cUnknown;
    // A class name that is not registered leaves the class null and is kept in UnknownClassName(),
    // where the caller can still get at it.
    cUnknown.Serialize(*Reading(Raw(uint32_t(1)) + Text("A") + Text("") + Text("") + Text("") + Text("GoneBrush")));
    EXPECT_EQ(cUnknown.OperationClass(), nullptr);
    EXPECT_EQ(cUnknown.UnknownClassName(), QStringLiteral("GoneBrush"));
}

// Leaving a tool stores the brush's settings under that tool, and entering one restores what is
// stored for it. The size goes 0.1 into A, is set to 0.3, stays 0.3 in B because B has nothing
// stored, is set to 0.6, and is then 0.3 again in A and 0.6 in B.
TEST(BrushConfiguration, EachToolKeepsItsOwnSettings)
{
    RegistryScope cScope;
    BrushConfiguration *pA = cScope.Add(PatchBrush::StaticClass(), QStringLiteral("A"));
    BrushConfiguration *pB = cScope.Add(PatchBrush::StaticClass(), QStringLiteral("B"));
    EXPECT_EQ(BrushOperation::ConfigurationCount(), cScope.m_iCount + 2);
    EXPECT_EQ(BrushOperation::Configuration(cScope.m_iCount), pA);
    auto pBrush = MakeBrush<PatchBrush>();
    pBrush->SetBrushSize(0.1f);

    // There is no tool to leave yet, so nothing is stored; A's own settings are stored only when
    // the brush leaves it.
    pBrush->SetActiveConfiguration(pA);
    EXPECT_EQ(pBrush->ActiveConfiguration(), pA);
    EXPECT_EQ(pBrush->StringID(), QStringLiteral("A"));
    EXPECT_EQ(pBrush->DisplayName(), QStringLiteral("A tool"));
    EXPECT_FLOAT_EQ(pBrush->BrushSize(), 0.1f); // nothing stored to restore
    EXPECT_FALSE(pBrush->IsConfigurationInited(pA));
    pBrush->SetBrushSize(0.3f);

    pBrush->SetActiveConfiguration(pB);
    EXPECT_TRUE(pBrush->IsConfigurationInited(pA));
    EXPECT_FALSE(pBrush->IsConfigurationInited(pB));
    EXPECT_FLOAT_EQ(pBrush->BrushSize(), 0.3f);
    // A state is itself a brush of the same class, held by shared pointer. The copy kept here lets
    // the test see below that the same object is used again.
    const QSharedPointer<BrushOperation> pStateA = BrushOperation::s_aConfigurationStates.value(pA);
    ASSERT_TRUE(pStateA);
    EXPECT_EQ(pStateA->RuntimeClass(), PatchBrush::StaticClass());
    pBrush->SetBrushSize(0.6f);

    pBrush->SetActiveConfiguration(pA);
    EXPECT_FLOAT_EQ(pBrush->BrushSize(), 0.3f);
    EXPECT_EQ(BrushOperation::s_aConfigurationStates.value(pA), pStateA); // made once, assigned again
    pBrush->SetActiveConfiguration(pB);
    EXPECT_FLOAT_EQ(pBrush->BrushSize(), 0.6f);

    // One report and one hidden HUD kind for each of the four switches, whether or not there was a
    // state to restore.
    EXPECT_EQ(cScope.m_cInsight.m_aActions, (QStringList{"Switch to A brush", "Switch to B brush",
                                                         "Switch to A brush", "Switch to B brush"}));
    EXPECT_EQ(cScope.m_cInterface.m_aHiddenHUDKinds.size(), 4u);

    // A state goes through the brush class's own assignment: its own settings come back.
    BrushConfiguration *pHard = cScope.Add(HardBrush::StaticClass(), QStringLiteral("H"));
    BrushConfiguration *pSoft = cScope.Add(HardBrush::StaticClass(), QStringLiteral("S"));
    auto pHardBrush = MakeBrush<HardBrush>();
    pHardBrush->SetActiveConfiguration(pHard);
    // Hardness belongs to HardBrush, so a copy made through the base class alone would miss it and
    // leave the 1 set for the second tool.
    pHardBrush->m_fHardness = 4.0f;
    pHardBrush->SetActiveConfiguration(pSoft);
    pHardBrush->m_fHardness = 1.0f;
    pHardBrush->SetActiveConfiguration(pHard);
    EXPECT_FLOAT_EQ(pHardBrush->m_fHardness.Value(), 4.0f);

    // Null leaves the tool: its settings are stored, none restored, nothing reported.
    cScope.m_cInsight.m_aActions.clear();
    pHardBrush->SetActiveConfiguration(nullptr);
    EXPECT_EQ(pHardBrush->ActiveConfiguration(), nullptr);
    EXPECT_TRUE(cScope.m_cInsight.m_aActions.isEmpty());
}

// The name is compared along the whole registry and each match is made active in turn, which
// leaves the last one standing.
TEST(BrushConfiguration, ActivationByNameTakesTheLastMatch)
{
    RegistryScope cScope;
    cScope.Add(PatchBrush::StaticClass(), QStringLiteral("Dup"));
    cScope.Add(PatchBrush::StaticClass(), QStringLiteral("Other"));
    // Its class differs from the brush's, yet it is taken: the lookup goes by name alone.
    BrushConfiguration *pLast = cScope.Add(HardBrush::StaticClass(), QStringLiteral("Dup"));
    auto pBrush = MakeBrush<PatchBrush>();
    pBrush->SetActiveConfiguration(QStringLiteral("Dup"));
    EXPECT_EQ(pBrush->ActiveConfiguration(), pLast);
    // Two, not one: the first "Dup" was active for a moment before the second replaced it.
    EXPECT_EQ(cScope.m_cInsight.m_aActions.size(), 2);

    pBrush->SetActiveConfiguration(QStringLiteral("Nobody"));
    EXPECT_EQ(pBrush->ActiveConfiguration(), pLast);
    EXPECT_EQ(cScope.m_cInsight.m_aActions.size(), 2);
}

TEST(BrushConfiguration, ARegistryThatCannotGrowDropsTheConfigurationSilently)
{
    RegistryScope cScope;
    LogCapture cLog; // the refused growth lists the memory blocks
    // Declared after the scope and so destroyed before it: the limit is gone by the time the scope
    // cuts the registry back.
    MemoryLimitAbove cLimit(0);
    bool bRefused = false;
    // The registry grows from c to 2c + 1 items: within that many additions one needs to grow.
    for (unsigned i = 0; i < 2 * BrushOperation::s_aConfigurations.ItemCount() + 2 && !bRefused; ++i)
    {
        const unsigned iCount = BrushOperation::ConfigurationCount();
        // Created unregistered and added here, so that only this call changes the count. The
        // refused one is not in the registry, but the scope still owns and deletes it.
        BrushOperation::AddConfiguration(cScope.Add(PatchBrush::StaticClass(), QStringLiteral("T"), i, false));
        // AddConfiguration() gives no answer, so an unchanged count is the only sign that the
        // growth failed.
        bRefused = BrushOperation::ConfigurationCount() == iCount;
    }
    EXPECT_TRUE(bRefused);
}

// Writes the states of two tools, compares the bytes with their parts, then reads them into a
// changed registry to see which configuration each state attaches to.
TEST(BrushConfiguration, StatesRoundTripAndAttachToRegisteredTools)
{
    RegistryScope cScope;
    BrushConfiguration *pA = cScope.Add(PatchBrush::StaticClass(), QStringLiteral("A"), 1);
    BrushConfiguration *pB = cScope.Add(PatchBrush::StaticClass(), QStringLiteral("B"), 2);
    BrushConfiguration *pC = cScope.Add(PatchBrush::StaticClass(), QStringLiteral("C"), 3);
    auto pBrush = MakeBrush<PatchBrush>();
    pBrush->SetActiveConfiguration(pA);
    pBrush->SetBrushSize(0.25f);
    pBrush->SetActiveConfiguration(pB);
    pBrush->SetBrushSize(0.5f);
    pBrush->SetActiveConfiguration(pC); // C is never left

    const QByteArray aWritten = WrittenStates([](Stream &cStream) { BrushOperation::SerializeConfigurationStates(cStream); });
    // The list is a count followed by pairs of configuration record and brush state. The count is
    // 2 although three tools are registered, because C has no state.
    const QByteArray aExpected =
        Raw(int32_t(2)) + WrittenStates([&](Stream &s) { pA->Serialize(s); }) +
        WrittenStates([&](Stream &s) { BrushOperation::s_aConfigurationStates.value(pA)->Serialize(s); }) +
        WrittenStates([&](Stream &s) { pB->Serialize(s); }) +
        WrittenStates([&](Stream &s) { BrushOperation::s_aConfigurationStates.value(pB)->Serialize(s); });
    EXPECT_EQ(aWritten.toHex(), aExpected.toHex());

    // Read into a registry where A is registered as it was, and B only by name (another
    // class): A gets its state back, B arrives as a new configuration; A's older state goes.
    BrushOperation::s_aConfigurationStates.clear();
    // This only takes B out of the registry; the object stays alive, owned by the scope.
    BrushOperation::s_aConfigurations.Remove(pB);
    // Same name and same id as the written B, so the class alone keeps the stored state from
    // attaching to it.
    BrushConfiguration *pHardB = cScope.Add(HardBrush::StaticClass(), QStringLiteral("B"), 2);
    const unsigned iBefore = BrushOperation::ConfigurationCount();
    auto pOlder = MakeBrush<PatchBrush>();
    // The map becomes the sole owner of the older state and the test keeps only a weak pointer,
    // which turns null once the reading replaces the entry.
    QWeakPointer<BrushOperation> pOlderState = BrushOperation::s_aConfigurationStates
                                                   .insert(pA, QSharedPointer<BrushOperation>(pOlder.release()))
                                                   .value();
    BrushOperation::SerializeConfigurationStates(*Reading(aWritten));

    EXPECT_TRUE(pOlderState.isNull());
    ASSERT_TRUE(BrushOperation::s_aConfigurationStates.contains(pA));
    EXPECT_FLOAT_EQ(BrushOperation::s_aConfigurationStates.value(pA)->BrushSize(), 0.25f);
    EXPECT_FALSE(BrushOperation::s_aConfigurationStates.contains(pHardB));
    ASSERT_EQ(BrushOperation::ConfigurationCount(), iBefore + 1);
    // The new configuration is appended, so it sits at the old count. It is not in m_aOwned and is
    // deleted by the scope's registry loop.
    BrushConfiguration *pNewB = BrushOperation::Configuration(iBefore);
    EXPECT_EQ(pNewB->Name(), QStringLiteral("B"));
    EXPECT_EQ(pNewB->OperationClass(), PatchBrush::StaticClass());
    ASSERT_TRUE(BrushOperation::s_aConfigurationStates.contains(pNewB));
    EXPECT_FLOAT_EQ(BrushOperation::s_aConfigurationStates.value(pNewB)->BrushSize(), 0.5f);
    EXPECT_EQ(BrushOperation::s_aConfigurationStates.value(pNewB)->RuntimeClass(), PatchBrush::StaticClass());
}

TEST(BrushConfiguration, UnknownBrushClassEndsTheReadingAndBadCountsAreCorrupt)
{
    RegistryScope cScope;
    BrushConfiguration *pA = cScope.Add(PatchBrush::StaticClass(), QStringLiteral("A"), 1);
    auto pState = MakeBrush<PatchBrush>();
    pState->SetBrushSize(0.75f);
    const QByteArray aStateA = WrittenStates([&](Stream &s) {
        pA->Serialize(s);
        pState->Serialize(s);
    });
    // A configuration record without its last field; each pass adds the class name under test.
    const QByteArray aTail = Raw(uint32_t(9)) + Text("Gone") + Text("") + Text("") + Text("");

    // Not registered, or registered but no brush (a widget among them, which must not even be
    // built): the states before stay, nothing after is read.
    for (const char *pClass : {"GoneBrush", "XRef", "QorvtColorPicker"})
    {
        SCOPED_TRACE(pClass);
        // Emptied in each pass, so that A's state can only come from this pass's stream.
        BrushOperation::s_aConfigurationStates.clear();
        const unsigned iCount = BrushOperation::ConfigurationCount();
        LogCapture cLog;
        // Announces three entries: a good one, the one that cannot be built, and another good one
        // behind it. The reading has to stop at the second, since without its class the length of
        // its state is unknown.
        auto pStream = Reading(Raw(int32_t(3)) + aStateA + aTail + Text(pClass) + aStateA);
        BrushOperation::SerializeConfigurationStates(*pStream);
        EXPECT_TRUE(pStream->m_bError);
        // A matched the registered tool and the unknown one was not added, so the registry keeps
        // its length.
        EXPECT_EQ(BrushOperation::ConfigurationCount(), iCount);
        ASSERT_EQ(BrushOperation::s_aConfigurationStates.size(), 1);
        EXPECT_FLOAT_EQ(BrushOperation::s_aConfigurationStates.value(pA)->BrushSize(), 0.75f);
        EXPECT_TRUE(cLog.Text().contains(
            QStringLiteral("Brush states: class \"%1\" is not registered, remaining states skipped\n").arg(pClass)))
            << cLog.Text().toStdString();
    }

    // A count the file cannot hold, or a negative one, is a corrupt file.
    for (int32_t iCount : {1000, -1})
    {
        SCOPED_TRACE(iCount);
        // Read from a fixture file here, not from a memory stream, since the count is judged
        // against what the file can hold.
        OpenFixture cFile(DataFixture(Raw(iCount) + aStateA));
        try
        {
            BrushOperation::SerializeConfigurationStates(cFile.m_cStream);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file"))) << pError->Message().toStdString();
            // The error is thrown as a pointer, so it is discarded explicitly, after its message
            // has been read.
            pError->Discard();
        }
    }
}
