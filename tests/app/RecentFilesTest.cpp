// "recent.sav" read into the interface's list, the recent-files submenu and opening its
// entries.
#include "app/MainWindowParts.h"
#include "app/RecentFilesFile.h"
#include "app/RecentFilesMenu.h"
#include "gui/GuiApplication.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;
using detail::RecentFilesFile;
using detail::RecentFilesMenu;

namespace {

// The interface with the opening of files recorded instead of done.
class OpeningInterface : public RecordingInterface
{
public:
    // Install hands back the services that were active, and the destructor puts them back, so the
    // replacement lasts as long as this object.
    OpeningInterface() : m_pPrevious(detail::InterfaceServices::Install(this)) {}
    ~OpeningInterface() override { detail::InterfaceServices::Install(m_pPrevious); }
    bool OpenFile(const QString &sFile, bool bMerge) override
    {
        // Nothing is loaded. The call is noted, the file joins the recent list and success is
        // reported.
        m_aOpened.emplace_back(sFile, bMerge);
        AddRecentFile(sFile);
        return true;
    }
    std::vector<std::pair<QString, bool>> m_aOpened;

private:
    detail::InterfaceServices *m_pPrevious;
};

// Status messages as pairs of type and text. They are kept outside the fixture because the lambda
// that fills them captures nothing, and are cleared before each test.
std::vector<std::pair<int, QString>> s_aStatus;

struct RecentFilesTest : testing::Test, ServiceFixture
{
    RecentFilesTest()
    {
        GuiApplication();
        s_aStatus.clear();
        detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) { s_aStatus.emplace_back(iType, sText); };
    }
    ~RecentFilesTest() override { detail::CurrentMainWindowParts().m_pSetStatus = nullptr; }

    void WriteRecent(const QByteArray &aData) { ASSERT_TRUE(SaveBytes(m_cDir.filePath("recent.sav"), DataFixture(aData).Build())); }
    // Builds the file's data: a 32-bit count, then the paths. The count is passed separately so
    // that a test can write one that doesn't match the paths.
    static QByteArray Paths(const QStringList &aPaths, int32_t iCount)
    {
        ByteWriter cOut;
        cOut.I32(iCount);
        for (const QString &sPath : aPaths)
            cOut.Text(sPath);
        return cOut.Data();
    }

    QTemporaryDir m_cDir;
    OpeningInterface m_cOpening;
};

} // namespace

TEST_F(RecentFilesTest, StoredPathsAreListedInFullUntilTheNextFileOpens)
{
    QStringList aStored;
    for (int i = 0; i < 12; ++i)
        aStored << QStringLiteral("/scenes/%1.kvx").arg(i);
    WriteRecent(Paths(aStored, 12));
    m_cOpening.RecentFiles() = {QStringLiteral("/scenes/before.kvx")};
    RecentFilesFile::Load(m_cDir.path());
    // Loading appends to the entries already there and doesn't shorten the list, which now holds
    // 13.
    EXPECT_EQ(m_cOpening.RecentFiles(), QStringList{QStringLiteral("/scenes/before.kvx")} + aStored);

    m_cOpening.AddRecentFile(QStringLiteral("/scenes/3.kvx"));
    // Adding path 3 again moves it to the end, and the list is then cut to its newest 10.
    // "before", 0 and 1 fall out, which leaves 2, then 4 to 11, then 3.
    EXPECT_EQ(m_cOpening.RecentFiles(), aStored.mid(2, 1) + aStored.mid(4) + QStringList{QStringLiteral("/scenes/3.kvx")});
    EXPECT_EQ(m_cOpening.RecentFiles().size(), 10);
}

TEST_F(RecentFilesTest, DamagedFileIsReportedAndLeavesTheList)
{
    // Counts beyond the paths held (the last one beyond the 4 bytes of the file's contents
    // table, which follow the data), and a negative count.
    for (const QByteArray &aData : {Paths({QStringLiteral("/a.kvx")}, 1000), Paths({}, -1),
                                    Paths({QStringLiteral("/a.kvx"), QStringLiteral("/b.kvx")}, 4)})
    {
        WriteRecent(aData);
        // Refilled in each round. The list must come back with this one entry, so paths read
        // before the damage is noticed, such as "/a.kvx", must not be added.
        m_cOpening.RecentFiles() = {QStringLiteral("/kept.kvx")};
        // A new capture for each round, so that a report from an earlier round can't satisfy the
        // check.
        LogCapture cLog;
        RecentFilesFile::Load(m_cDir.path());
        EXPECT_EQ(m_cOpening.RecentFiles(), QStringList{QStringLiteral("/kept.kvx")});
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Corrupt"))) << cLog.Text().toStdString();
    }
    // No file: nothing happens.
    QFile::remove(m_cDir.filePath("recent.sav"));
    RecentFilesFile::Load(m_cDir.path());
    EXPECT_EQ(m_cOpening.RecentFiles(), QStringList{QStringLiteral("/kept.kvx")});
}

TEST_F(RecentFilesTest, MenuShowsTheNewestFirst)
{
    m_cOpening.RecentFiles() = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QMenu cMenu;
    // Filling must replace what the menu held: three entries are expected afterwards, not four.
    cMenu.addAction(QStringLiteral("stale"));
    RecentFilesMenu::Fill(cMenu);
    const QList<QAction *> aEntries = cMenu.actions();
    ASSERT_EQ(aEntries.size(), 3);
    // The list runs from oldest to newest, so the menu reverses it and gives number 1 to the last
    // entry. The text carries the number, while the plain path is kept in the action's data, where
    // Open finds it.
    const char *aExpected[][2] = {{"1. c", "c"}, {"2. b", "b"}, {"3. a", "a"}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(aEntries[i]->text(), aExpected[i][0]);
        EXPECT_EQ(aEntries[i]->data().toString(), aExpected[i][1]);
    }
}

TEST_F(RecentFilesTest, OpeningAnEntryOpensItOrForgetsAMissingFile)
{
    const QString sExisting = m_cDir.filePath(QStringLiteral("scene.kvx"));
    ASSERT_TRUE(SaveBytes(sExisting, QByteArray("x")));
    const QString sMissing = m_cDir.filePath(QStringLiteral("gone.kvx"));
    // The missing file is listed twice, on both sides of the existing one, to show that every copy
    // of it is removed.
    m_cOpening.RecentFiles() = {sMissing, sExisting, sMissing};

    QAction cEntry;
    cEntry.setData(sExisting);
    RecentFilesMenu::Open(cEntry);
    ASSERT_EQ(m_cOpening.m_aOpened.size(), 1u);
    // The false means that the file is opened and not merged.
    EXPECT_EQ(m_cOpening.m_aOpened[0], std::make_pair(sExisting, false));
    EXPECT_TRUE(s_aStatus.empty());

    cEntry.setData(sMissing);
    RecentFilesMenu::Open(cEntry);
    // The missing file never reaches OpenFile, so the count stays at 1. The user gets an error in
    // the status line instead.
    EXPECT_EQ(m_cOpening.m_aOpened.size(), 1u);
    EXPECT_EQ(m_cOpening.RecentFiles(), QStringList{sExisting});
    ASSERT_EQ(s_aStatus.size(), 1u);
    EXPECT_EQ(s_aStatus[0], std::make_pair(int(Kernel::stError), QStringLiteral("File doesn't exist.")));
}
