// "hotkeys.txt": the preset and the hotkey table written and read back as text.
#include "Action.h"
#include "app/HotkeysFile.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/HotkeyPresetTable.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;
using detail::HotkeyEntry;
using detail::HotkeysFile;

namespace {

// The service fixture is a second base, so its interface and application are used below as if they
// were members of the test.
struct HotkeysFileTest : testing::Test, ServiceFixture
{
    HotkeysFileTest()
    {
        // The active preset lives in a singleton that outlasts each test. It starts at 1 here, so
        // a load that changes nothing can be told from one that selects another preset, and the
        // destructor sets it back to 0.
        GUI::HotkeyPresetTable::Instance().SetActivePreset(1);
        // Each entry holds the key code, the function name and two flags. The flags differ between
        // entries, but the saved text contains only names and codes.
        m_cInterface.HotkeyTable() = {{90, QStringLiteral("Undo"), false, false},
                                      {89, QStringLiteral("Redo"), true, false},
                                      {66, QStringLiteral("Toggle grid display"), false, true}};
    }
    ~HotkeysFileTest() override { GUI::HotkeyPresetTable::Instance().SetActivePreset(0); }

    // Save and Load take the folder and add this file name themselves, so the name here must match
    // theirs.
    QString File() const { return m_cDir.filePath(QStringLiteral("hotkeys.txt")); }
    void Write(const QByteArray &aText) { ASSERT_TRUE(SaveBytes(File(), aText)); }
    // Codes in table order, so a comparison also notices an entry that was added, removed or
    // moved.
    std::vector<int> Codes()
    {
        std::vector<int> aCodes;
        for (const HotkeyEntry &cEntry : m_cInterface.HotkeyTable())
            aCodes.push_back(cEntry.m_iKeyCode);
        return aCodes;
    }

    QTemporaryDir m_cDir;
};

} // namespace

TEST_F(HotkeysFileTest, SavedInTableOrderAndReadBack)
{
    GUI::HotkeyPresetTable::Instance().SetActivePreset(2);
    HotkeysFile::Save(m_cDir.path());
    // The first line has two spaces before the preset number; the lines after it have one before
    // the code.
    EXPECT_EQ(LoadBytes(File()), "preset table num:  2\nUndo: 90\nRedo: 89\nToggle grid display: 66\n");

    GUI::HotkeyPresetTable::Instance().SetActivePreset(0);
    // Redo is cleared and the preset changed after saving, so 89 and preset 2 can only come back
    // from the file.
    m_cInterface.HotkeyTable()[1].m_iKeyCode = 0;
    HotkeysFile::Load(m_cDir.path());
    EXPECT_EQ(GUI::HotkeyPresetTable::Instance().ActivePreset(), 2);
    EXPECT_EQ(Codes(), (std::vector<int>{90, 89, 66}));
}

TEST_F(HotkeysFileTest, LinesSetKnownFunctionsOnly)
{
    struct Case
    {
        const char *pText;
        int iPreset;
        std::vector<int> aCodes;
    };
    // In the first row Undo becomes 0, "abc" turns Redo into 0 and "display:71" is read without a
    // space after the colon, which gives {0, 0, 71}. A function the file does not name keeps its
    // code, as Redo and the grid do in the second row.
    const Case aCases[] = {
        // Preset 3, a hotkey cleared, an unknown name ignored, a value that is no number.
        {"preset table num:  3\nUndo: 0\nNo such function: 12\nRedo:  abc\n\nToggle grid display:71", 3, {0, 0, 71}},
        // A preset number that names no preset keeps the one in force.
        {"preset table num:  7\nUndo: 5\n", 1, {5, 89, 66}},
        // An empty first line keeps the preset; the lines after it are read.
        {"\nUndo: 5\n", 1, {5, 89, 66}},
        // Another key in the first line: reported, and nothing else read.
        {"presets: 4\nUndo: 5\n", 1, {90, 89, 66}},
    };
    for (const Case &cCase : aCases)
    {
        // The cases share the preset singleton and one table, so both are reset before each load.
        GUI::HotkeyPresetTable::Instance().SetActivePreset(1);
        m_cInterface.HotkeyTable()[0].m_iKeyCode = 90;
        m_cInterface.HotkeyTable()[1].m_iKeyCode = 89;
        m_cInterface.HotkeyTable()[2].m_iKeyCode = 66;
        Write(cCase.pText);
        // Created just before the load, so the captured text starts with that call.
        LogCapture cLog;
        HotkeysFile::Load(m_cDir.path());
        EXPECT_EQ(GUI::HotkeyPresetTable::Instance().ActivePreset(), cCase.iPreset) << cCase.pText;
        EXPECT_EQ(Codes(), cCase.aCodes) << cCase.pText;
        // Only the last row leaves both preset 1 and Undo at 90, so the condition picks out the
        // rejected file. The other rows must log no such error, not even for the unknown name or
        // the preset 7.
        EXPECT_EQ(cLog.Text().contains(QStringLiteral("Error: Load hotkeys for file")), cCase.iPreset == 1 && cCase.aCodes[0] == 90)
            << cCase.pText;
    }
}

TEST_F(HotkeysFileTest, NothingIsReadWithoutAFileOrInBenchmarkModes)
{
    // There is no file yet: the load must leave the preset as it is.
    HotkeysFile::Load(m_cDir.path());
    EXPECT_EQ(GUI::HotkeyPresetTable::Instance().ActivePreset(), 1);
    Write("preset table num:  3\nUndo: 0\n");
    for (detail::RunMode eMode : {detail::RunMode::Benchmark, detail::RunMode::SaveBenchmark})
    {
        // Each mode is switched off again after its load, so the two are tested one at a time.
        m_cApplication.SetModeOn(eMode, true);
        HotkeysFile::Load(m_cDir.path());
        m_cApplication.SetModeOn(eMode, false);
        EXPECT_EQ(GUI::HotkeyPresetTable::Instance().ActivePreset(), 1);
        EXPECT_EQ(Codes()[0], 90);
    }
}

TEST_F(HotkeysFileTest, ActionsJoinTheTableWithTheirDefaults)
{
    struct StickyAction : Action
    {
        // The name is set in the constructor, so it is the name under which the action appears in
        // the table.
        explicit StickyAction(const QString &sName) { SetName(sName); }
        int DefaultHotkey() const override { return 70; }
        bool IsSticky() const override { return true; }
    };
    // Actions join the controller's list, so the controller's table takes them in: a new
    // name with its default hotkey and flags, a name already in the table not again.
    GUI::Interface cController;
    // Copied before the actions are created, so "Undo" is already there with key 90 when its
    // action arrives with the default 70.
    cController.HotkeyTable() = m_cInterface.HotkeyTable();
    const StickyAction cFlatten(QStringLiteral("Flatten brush"));
    const StickyAction cUndo(QStringLiteral("Undo"));
    // Returns every match instead of the first, so a name entered twice shows up in the size
    // checks.
    auto Entries = [&](const char *pName) {
        QList<HotkeyEntry> aFound;
        for (const HotkeyEntry &cEntry : cController.HotkeyTable())
            if (cEntry.m_sFunction == QLatin1String(pName))
                aFound << cEntry;
        return aFound;
    };
    const QList<HotkeyEntry> aFlatten = Entries("Flatten brush");
    ASSERT_EQ(aFlatten.size(), 1);
    EXPECT_EQ(aFlatten[0].m_iKeyCode, 70);
    // IsSticky supplies the first flag, which is why the class overrides it.
    EXPECT_TRUE(aFlatten[0].m_bFirstFlag);
    EXPECT_FALSE(aFlatten[0].m_bSecondFlag);
    const QList<HotkeyEntry> aUndo = Entries("Undo");
    ASSERT_EQ(aUndo.size(), 1);
    EXPECT_EQ(aUndo[0].m_iKeyCode, 90);
}

// Works without the fixture: the interface is made first so that its handlers exist, and the load
// then changes the keys of the handlers named in the file.
TEST(HotkeysFileOverTheTable, SelectsThePresetAndOverwritesTheNamedKeys)
{
    QTemporaryDir cDir;
    QFile cFile(cDir.filePath(QStringLiteral("hotkeys.txt")));
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write("preset table num:  2\nUndo: 5\nDraw: 7\n");
    // Closed explicitly because the load opens the file by name and needs the buffered text on
    // disk.
    cFile.close();
    GUI::Interface cInterface;
    HotkeysFile::Load(cDir.path());
    EXPECT_EQ(GUI::HotkeyPresetTable::Instance().ActivePreset(), 2);
    GUI::EventHandler &cEvents = cInterface.Events();
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Undo"))->key, 5);
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Draw"))->key, 7);
    // Registered before the file was read: preset 0's key stays.
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Redo"))->key, 0x2005A);
    // No fixture resets the singleton here, so the test does it for those that follow.
    GUI::HotkeyPresetTable::Instance().SetActivePreset(0);
}
