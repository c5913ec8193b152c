/*
 * Writes preferences to a settings file, loads them into a fresh node and compares, for old
 * layouts, the current layout, damaged files and run modes that must not touch the file. The node
 * holds the values and registered variables, while m_cSettings supplies and receives what lies
 * outside it: brushes, curves, window placement, viewport record and side files. The node's
 * settingspath selects the file, so it has to be right before a save or load. Tests take the
 * values as text before a load and compare them afterwards. Default values such as a gridsize of
 * 20 serve as the sign that nothing was taken from a file.
 */
#include "app/SettingsFile.h"

#include "app/SettingsFixtureWriter.h"
#include "objectmodel/SettingsServices.h"
#include "objectmodel/StreamTestSupport.h"
#include "preferences/PreferencesFolder.h"
#include "support/LogCapture.h"
#include "support/RecordingSettings.h"
#include "support/ServiceFixture.h"

#include "gui/GuiApplication.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>

#include <cstring>
#include <memory>
#include <utility>

#include <sys/stat.h>

using namespace kalvex;
using detail::SettingsFile;

namespace {

// The versions of the checked-in fixture files.
constexpr int s_aFixtureVersions[] = {88, 119, 125, 130, 299, 300, 301, 305, 310, 325, 336};

// The version is padded to three digits: 88 gives settings-088.sav, 336 gives settings-336.sav.
QString FixturePath(int iVersion)
{
    return QStringLiteral(KALVEX_SETTINGS_FIXTURES "/settings-%1.sav").arg(iVersion, 3, 10, QLatin1Char('0'));
}

// A file that cannot be opened reads as empty, so a missing fixture shows up as a difference in
// the comparison and not as an error of its own.
QByteArray ReadBytes(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

// Returns nothing because ASSERT_TRUE needs a void function. A failure there ends this helper but
// not the calling test, which goes on with the file as it was. The file is closed on return, so a
// load that follows sees the complete bytes.
void WriteBytes(const QString &sFile, const QByteArray &aBytes)
{
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) << sFile.toStdString();
    cFile.write(aBytes);
}

// Every attribute's plain text, by key.
QHash<QString, QString> Values(const Preferences &cPreferences)
{
    // Variables of the same name in different categories share one entry here, and the later one
    // in the list wins. The round-trip test therefore counts such variables separately.
    QHash<QString, QString> aValues;
    for (const Attribute *pAttribute = cPreferences.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
        aValues.insert(pAttribute->ID(), pAttribute->AsString(0));
    return aValues;
}

struct SettingsFileTest : test::PreferencesFolder
{
    SettingsFileTest() { WriteNeutralTemplate(); }

    /// A node as a later start builds it (its settings folder exists, no first run).
    std::unique_ptr<Preferences> MakeNode()
    {
        // With pathschanged set, a load keeps the folders chosen in this run and ignores those in
        // the file, so it is cleared here for tests that expect the stored folders.
        auto pPreferences = std::make_unique<Preferences>();
        pPreferences->pathschanged = false;
        return pPreferences;
    }
    // Follows the present value of settingspath. A load can replace that value, after which the
    // same call names another file; tests that reuse a node set the folder again first.
    QString SettingsPath(const Preferences &cPreferences) const
    {
        return cPreferences.settingspath.Value() + QStringLiteral("/settings.sav");
    }
    /// The settings folder of the nodes of a test.
    QString SettingsFolder() const { return VersionFolder() + QStringLiteral("/settings"); }
    /// A node with distinct values and the fixtures' two registered variables; with
    /// bSavable its settings folder is the real one, so that it can be saved.
    std::unique_ptr<Preferences> MakeSource(bool bSavable = false)
    {
        // The order matters: SetDistinctValues also replaces the settings folder, so the real one
        // can be put back only after it.
        auto pSource = MakeNode();
        test::SetDistinctValues(*pSource);
        if (bSavable)
            pSource->settingspath = SettingsFolder();
        // Loading nodes register FixtureVariable with 0, so 42 there proves that it was read.
        // GoneVariable is registered here alone and plays the part of an entry whose owner is no
        // longer present.
        pSource->RegisterIntegerVariable(QStringLiteral("FixtureVariable"), QStringLiteral("Tests"), QStringLiteral("Fixture"),
                                         QStringLiteral("Tests"), 42);
        pSource->RegisterIntegerVariable(QStringLiteral("GoneVariable"), QStringLiteral("Tests"), QStringLiteral("Gone"),
                                         QStringLiteral("Tests"), 7);
        return pSource;
    }

    test::ServiceFixture m_cServices;
    // Set its members before a save to choose what is written, and call Reset() before a load to
    // tell what came from the file from what was there already. It is declared after m_cServices,
    // so it is built later and destroyed first.
    test::RecordingSettings m_cSettings;
};

} // namespace

// Run with KALVEX_WRITE_SETTINGS_FIXTURES set to write the fixture files again.
TEST_F(SettingsFileTest, CheckedInFixturesAreWhatTheWriterMakes)
{
    const auto pSource = MakeSource();
    for (int iVersion : s_aFixtureVersions)
    {
        // The class version -1 makes a file without a class table; the round-trip test asks for
        // class version 4 instead.
        const QByteArray aBytes = test::WriteSettingsFixture(*pSource, iVersion, -1).m_aFile;
        if (qEnvironmentVariableIsSet("KALVEX_WRITE_SETTINGS_FIXTURES"))
            WriteBytes(FixturePath(iVersion), aBytes);
        // When the variable is set, the file has just been written from the same bytes, and this
        // confirms that the write succeeded. Otherwise it compares the checked-in file, so a
        // change to the writer or to the distinct values shows up here.
        EXPECT_EQ(ReadBytes(FixturePath(iVersion)), aBytes) << iVersion;
    }
}

TEST_F(SettingsFileTest, OlderFilesAreReadByTheirLayout)
{
    // The curve part does not simply grow with the version: 119 and 130 hold 4 + 2 * (4 + 84) =
    // 180 bytes of the obsolete form, 88 and 125 hold none, and from 299 on it is 4 + 2 * 4 = 12
    // bytes of records.
    const struct
    {
        int m_iVersion;
        QSet<int> m_aRows;      ///< the version-dependent rows the table names
        int64_t m_iCurveBytes;  ///< what follows the viewport record
        bool m_bCurveRecords;   ///< curves read as records (not obsolete)
    } aCases[] = {
        {88, {14, 22, 29}, 0, false},
        {119, {14, 22, 29, 44}, 4 + 2 * (4 + 3 * 7 * 4), false},
        {125, {22, 29, 44}, 0, false},
        {130, {22, 29, 44}, 4 + 2 * (4 + 3 * 7 * 4), false},
        {299, {22, 29, 66}, 4 + 2 * 4, true},
        {300, {}, 4 + 2 * 4, true},
        {301, {68}, 4 + 2 * 4, true},
        {305, {68, 69}, 4 + 2 * 4, true},
        {310, {68, 69, 70}, 4 + 2 * 4, true},
        {325, {68, 72}, 4 + 2 * 4, true},
        {336, {1, 68, 72}, 4 + 2 * 4, true},
    };
    const auto pSource = MakeSource();
    for (const auto &cCase : aCases)
    {
        const int v = cCase.m_iVersion;
        SCOPED_TRACE(v);
        const test::SettingsFixture cFixture = test::WriteSettingsFixture(*pSource, v, -1);
        // Limits the comparison to the rows this table is about. Row 2 is in the mask but in no
        // case, so the check also demands that none of these versions writes it.
        const QSet<int> aTableRows{1, 2, 14, 22, 29, 44, 66, 68, 69, 70, 72};
        EXPECT_EQ(cFixture.m_aRows & aTableRows, cCase.m_aRows);
        EXPECT_EQ(cFixture.m_iCurveBytes, cCase.m_iCurveBytes);

        auto pNode = MakeNode();
        // Must be registered before the load: in these files, which have no class table, an entry
        // that the node does not know is dropped.
        pNode->RegisterIntegerVariable(QStringLiteral("FixtureVariable"), QStringLiteral("Tests"), QStringLiteral("Fixture"),
                                       QStringLiteral("Tests"), 0);
        WriteBytes(SettingsPath(*pNode), ReadBytes(FixturePath(v)));
        const QHash<QString, QString> aBefore = Values(*pNode);
        const QHash<QString, QString> aSource = Values(*pSource);
        // Without this, the brushes and records of the previous version would still be there and
        // could satisfy the checks.
        m_cSettings.Reset();
        test::LogCapture cLog;
        SettingsFile::Load(*pNode);
        EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Corrupt"))) << cLog.Text().toStdString();

        // Every key the version stores has the stored value; every other key is untouched.
        QHash<QString, QString> aExpected = aBefore;
        for (const QString &sKey : cFixture.m_aKeys)
            aExpected[sKey] = aSource.value(sKey);
        // From here on come the keys whose loaded value differs from the stored one or depends on
        // the version. Video memory is on after a load, whatever the file says.
        aExpected[QStringLiteral("usevideomemory")] = QStringLiteral("true");
        // Versions up to 305 end with 1, and 310, 325 and 336 with 90000, in place of the source's
        // value.
        aExpected[QStringLiteral("minutestoalarm")] = v < 306 ? QStringLiteral("1") : QStringLiteral("90000");
        // Version 88 lies below the limit and keeps the entry worked out above; the fixtures from
        // 119 on expect 7.
        if (v >= 92)
            aExpected[QStringLiteral("extsubdivlow")] = v < 115 ? QStringLiteral("1") : QStringLiteral("7");
        // Registered variables are taken from files above version 312: 325 and 336 give the stored
        // 42, while 310 and older leave the 0 from the registration.
        aExpected[QStringLiteral("FixtureVariable")] = v > 312 ? QStringLiteral("42") : QStringLiteral("0");
        const QHash<QString, QString> aAfter = Values(*pNode);
        // Goes through the expected keys, so an additional key in the node would not be noticed
        // here; GoneVariable is therefore looked up on its own below.
        for (auto it = aExpected.cbegin(); it != aExpected.cend(); ++it)
            EXPECT_EQ(aAfter.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        // Without a class table the type of an unknown entry is unknown: it is dropped.
        EXPECT_EQ(pNode->AttributeByID(QStringLiteral("GoneVariable")), nullptr);
        EXPECT_EQ(pNode->m_bFlatLighting, v > 335);
        // Has to be an ASSERT, since the next line reads the third item.
        ASSERT_EQ(pNode->m_aMirrorPositions.ItemCount(), 3u);
        EXPECT_EQ(pNode->m_aMirrorPositions[2], kalvex::Vector(0.0f, 4.0f, 0.5f));

        // The records after the body start where the layout says.
        EXPECT_EQ(m_cSettings.m_aReadBrushes, std::vector<int32_t>(std::begin(test::s_iFixtureBrushes), std::end(test::s_iFixtureBrushes)));
        // Files before version 300 carry one material record ahead of the viewport record. If it
        // were not consumed, the viewport marker checked next would be read from the wrong place.
        EXPECT_EQ(m_cSettings.m_aMaterialRecords.size(), v < 300 ? 1u : 0u);
        EXPECT_EQ(m_cSettings.m_aViewPortRecords, std::vector<int32_t>{test::RecordingSettings::s_iViewPortRecord});
        // An untouched placement is maximized, as the tests of damaged files expect, so false
        // shows that the stored placement arrived.
        EXPECT_FALSE(m_cSettings.m_cPlacement.m_bMaximized);
        EXPECT_EQ(m_cSettings.m_cPlacement.m_iHeight, 44);
        EXPECT_EQ(m_cSettings.m_iBytesAfterViewPort, cCase.m_iCurveBytes);
        if (cCase.m_bCurveRecords)
            EXPECT_EQ(m_cSettings.m_aCurves, std::vector<int32_t>(std::begin(test::s_iFixtureCurves), std::end(test::s_iFixtureCurves)));
        else
            EXPECT_TRUE(m_cSettings.m_aCurves.empty());
        EXPECT_EQ(m_cSettings.m_iConfigurationReads, 0) << "no brushes.sav in the folder";
    }
}

TEST_F(SettingsFileTest, RoundTripWritesTheCurrentLayoutByteForByte)
{
    auto pSource = MakeSource(true);
    // The value 2 is the index of the third item, "c". The items are added to this node alone,
    // which matters when the variable is loaded elsewhere.
    auto *pEnum = pSource->RegisterEnumVariable(QStringLiteral("Mode"), QStringLiteral("Plug"), QStringLiteral("Mode"),
                                                QStringLiteral("Plug"), 2);
    pEnum->AddItem(QStringLiteral("a"));
    pEnum->AddItem(QStringLiteral("b"));
    pEnum->AddItem(QStringLiteral("c"));
    pSource->RegisterBoolVariable(QStringLiteral("Hidden"), QStringLiteral("Plug"), QStringLiteral("Hidden"), QStringLiteral("Plug"), true)
        ->SetVisible(false);
    pSource->RegisterColorVariable(QStringLiteral("Tint"), QStringLiteral("Plug"), QStringLiteral("Tint"), QStringLiteral("Plug"),
                                   kalvex::Color(1.0f, 0.5f, 0.0f, 1.0f));
    pSource->RegisterVectorVariable(QStringLiteral("Axis"), QStringLiteral("Plug"), QStringLiteral("Axis"), QStringLiteral("Plug"),
                                    kalvex::Vector(1.0f, 2.0f, 3.0f));
    pSource->RegisterStringVariable(QStringLiteral("Name"), QStringLiteral("Plug"), QStringLiteral("Name"), QStringLiteral("Plug"),
                                    QStringLiteral("x \"y\""));
    pSource->RegisterFloatVariable(QStringLiteral("Weight"), QStringLiteral("Plug"), QStringLiteral("Weight"), QStringLiteral("Plug"),
                                   0.25f);
    // The same name in another category is another variable.
    pSource->RegisterIntegerVariable(QStringLiteral("FixtureVariable"), QStringLiteral("Other"), QStringLiteral("Fixture"),
                                     QStringLiteral("Other"), 5);
    m_cSettings.m_aBrushes = {7, 8, 9};
    m_cSettings.m_aCurves = {31, 32};
    m_cSettings.m_cPlacement = {false, 1, 2, 300, 400};
    SettingsFile::Save(*pSource);
    // A save leaves video memory on, whatever it was.
    EXPECT_TRUE(pSource->usevideomemory.Value());
    // The save has just changed this value in pSource, and the expected body further down is made
    // from pSource, so it is set before that comparison.
    pSource->usevideomemory = false;

    const QByteArray aFile = ReadBytes(SettingsPath(*pSource));
    ASSERT_GE(aFile.size(), 4);
    XStream cStream;
    cStream.Open(SettingsPath(*pSource), false);
    ASSERT_TRUE(cStream.IsValid());
    EXPECT_EQ(cStream.Version(), 505);
    EXPECT_EQ(cStream.ClassVersion(Preferences::StaticClass()), 4);
    // Once opened, the stream stands at the start of the body. Its position serves to cut the body
    // out of the file, without the header before it or the records after it.
    const qsizetype iBodyStart = qsizetype(cStream.CurrentPosition());
    cStream.Close();
    const test::SettingsFixture cExpected = test::WriteSettingsFixture(*pSource, 505, 4);
    EXPECT_EQ(aFile.mid(iBodyStart, cExpected.m_aBody.size()), cExpected.m_aBody);

    // A node without the plug-ins' registrations gets every value back and keeps the
    // unknown variables with their stored types and visibility.
    auto pNode = MakeNode();
    // Only the variable of category "Tests" is registered. Its namesake in "Other" and the
    // variables of "Plug" have to be created from the file.
    pNode->RegisterIntegerVariable(QStringLiteral("FixtureVariable"), QStringLiteral("Tests"), QStringLiteral("Fixture"),
                                   QStringLiteral("Tests"), 0);
    m_cSettings.Reset();
    SettingsFile::Load(*pNode);
    const QHash<QString, QString> aSource = Values(*pSource);
    const QHash<QString, QString> aLoaded = Values(*pNode);
    for (const QString &sKey : cExpected.m_aKeys)
        if (sKey != QLatin1String("usevideomemory"))
        {
            EXPECT_EQ(aLoaded.value(sKey).toStdString(), aSource.value(sKey).toStdString()) << sKey.toStdString();
        }
    EXPECT_TRUE(pNode->m_bFlatLighting);
    EXPECT_EQ(m_cSettings.m_aReadBrushes, (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(m_cSettings.m_aCurves, (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(m_cSettings.m_cPlacement.m_iWidth, 300);
    // The save above also made brushes.sav, so the configurations are read once; the fixtures of
    // older versions have no such file beside them and expect 0.
    EXPECT_EQ(m_cSettings.m_iConfigurationReads, 1);

    const auto *pMode = pNode->AttributeByID(QStringLiteral("Mode"));
    ASSERT_NE(pMode, nullptr);
    // Nothing registered the items of the enumeration in this node, so the variable comes back as
    // a plain integer attribute that keeps the index 2.
    EXPECT_EQ(dynamic_cast<const AttributeEnumeration *>(pMode), nullptr);
    EXPECT_EQ(dynamic_cast<const AttributeInstance<int> &>(*pMode).Value(), 2);
    EXPECT_FALSE(pNode->AttributeByID(QStringLiteral("Hidden"))->Visible());
    EXPECT_EQ(pNode->AttributeByID(QStringLiteral("Tint"))->Type(), Attribute::atColor);
    EXPECT_EQ(pNode->AttributeByID(QStringLiteral("Axis"))->AsString(0), "1 2 3");
    EXPECT_EQ(pNode->AttributeByID(QStringLiteral("Name"))->AsString(0), "x \"y\"");
    EXPECT_EQ(pNode->AttributeByID(QStringLiteral("Weight"))->AsString(0), pSource->AttributeByID(QStringLiteral("Weight"))->AsString(0));
    // Equal counts show that the registered FixtureVariable was filled in place and not added a
    // second time.
    EXPECT_EQ(pNode->m_aRegisteredVariables.ItemCount(), pSource->m_aRegisteredVariables.ItemCount());
    unsigned iFixtureVariables = 0;
    for (const Attribute *pVariable : pNode->m_aRegisteredVariables)
        if (pVariable->ID() == QLatin1String("FixtureVariable"))
            ++iFixtureVariables;
    EXPECT_EQ(iFixtureVariables, 2u);

    // Written back as they came, the kept variables survive another start.
    SettingsFile::Save(*pNode);
    // Registers nothing at all, so "Mode" can only come from the file that pNode wrote without
    // knowing the plug-in's enumeration.
    auto pThird = MakeNode();
    SettingsFile::Load(*pThird);
    ASSERT_NE(pThird->AttributeByID(QStringLiteral("Mode")), nullptr);
    EXPECT_EQ(pThird->AttributeByID(QStringLiteral("Mode"))->AsString(0), "2");
}

TEST_F(SettingsFileTest, FoldersChosenInThisRunStay)
{
    auto pNode = MakeNode();
    WriteBytes(SettingsPath(*pNode), ReadBytes(FixturePath(336)));
    // MakeNode cleared the flag, so it is set again before the load, which decides by it whether
    // stored folders are taken.
    pNode->pathschanged = true;
    const QHash<QString, QString> aBefore = Values(*pNode);
    SettingsFile::Load(*pNode);
    for (const char *pKey : {"settingspath", "logpath", "temppath", "defaultstampdir", "defaultstencildir"})
        EXPECT_EQ(pNode->AttributeByID(QLatin1String(pKey))->AsString(0), aBefore.value(QLatin1String(pKey))) << pKey;
    // These two folders are not among the protected ones. Their fixture values also prove that the
    // file was read, so the five unchanged folders are no result of a failed load.
    EXPECT_EQ(pNode->defaulticondir.Value(), "/fixture/defaulticondir");
    EXPECT_EQ(pNode->defaultkvxdir.Value(), "/fixture/defaultkvxdir");
}

TEST_F(SettingsFileTest, BrushCountAboveTheLimitIsACorruptFile)
{
    // The limit belongs to the load: the save writes 257 brushes as well, and the load then
    // refuses the count before it reads a single brush.
    const struct
    {
        int m_iBrushes;
        bool m_bLoads;
    } aCases[] = {{256, true}, {257, false}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iBrushes);
        auto pSource = MakeNode();
        // The body comes before the brushes, so it has been read when the count 257 is found. The
        // default 20 afterwards, and not 77, shows that the values already read were taken back.
        pSource->gridsize = 77;
        m_cSettings.m_aBrushes.assign(size_t(cCase.m_iBrushes), 5);
        SettingsFile::Save(*pSource);

        auto pNode = MakeNode();
        m_cSettings.m_aReadBrushes.clear();
        test::LogCapture cLog;
        SettingsFile::Load(*pNode);
        EXPECT_EQ(m_cSettings.m_aReadBrushes.size(), cCase.m_bLoads ? 256u : 0u);
        EXPECT_EQ(pNode->gridsize.Value(), cCase.m_bLoads ? 77 : 20);
        EXPECT_EQ(cLog.Text().contains(QStringLiteral("Kalvex::LoadSettings: Corrupt settings file")), !cCase.m_bLoads)
            << cLog.Text().toStdString();
        // Start-up goes on: the brush configurations are still read.
        EXPECT_EQ(m_cSettings.m_iConfigurationReads, 1);
        // Reset() is not called in this loop, so without this the second case would count 2 reads.
        m_cSettings.m_iConfigurationReads = 0;
    }
}

TEST_F(SettingsFileTest, DamagedFileLeavesThePreferencesAsTheyWere)
{
    auto pSource = MakeSource(true);
    SettingsFile::Save(*pSource);
    const QByteArray aFile = ReadBytes(SettingsPath(*pSource));

    // The rollback must not depend on the temporary folder: it may be full or gone.
    for (bool bTemporaryFolder : {true, false})
    {
        SCOPED_TRACE(bTemporaryFolder ? "with a temporary folder" : "without a temporary folder");
        auto pNode = MakeNode();
        const QHash<QString, QString> aBefore = Values(*pNode);
        // Variables created from the file before the cut have to be removed again as well, which
        // the comparison of the count at the end checks.
        const unsigned iVariables = pNode->m_aRegisteredVariables.ItemCount();
        // Cut inside the registered variables, far into the body.
        WriteBytes(SettingsPath(*pNode), aFile.left(aFile.indexOf("GoneVariable") + 4));
        // TMPDIR belongs to the whole process, so it is put back before the checks. An unset
        // variable and an empty one read the same through qgetenv, hence the separate flag.
        const bool bWasSet = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray aTemporary = qgetenv("TMPDIR");
        if (!bTemporaryFolder)
            qputenv("TMPDIR", QByteArray("/nonexistent/kalvex-temporary-folder"));
        test::LogCapture cLog;
        SettingsFile::Load(*pNode);
        if (bWasSet)
            qputenv("TMPDIR", aTemporary);
        else
            qunsetenv("TMPDIR");
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Corrupt"))) << cLog.Text().toStdString();
        EXPECT_EQ(Values(*pNode), aBefore);
        EXPECT_EQ(pNode->m_aRegisteredVariables.ItemCount(), iVariables);
        // The placement stands after the body, so a load that fails inside the body must leave it
        // maximized.
        EXPECT_TRUE(m_cSettings.m_cPlacement.m_bMaximized);
    }
}

TEST_F(SettingsFileTest, CurvesBeyondTheFileAreKeptOnlyForShortLists)
{
    // The limit lies between 7 and 8 stored curves. With 7 stored and 9 present, the first 7 are
    // replaced and the last 2 stay; with 8 stored and 9 present, the ninth is dropped. A shorter
    // present list grows to the stored length: 2 become 5.
    const struct
    {
        int m_iStored;
        int m_iBefore;
        int m_iAfter;
    } aCases[] = {{9, 10, 9}, {5, 10, 10}, {7, 9, 9}, {8, 9, 8}, {5, 2, 5}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iStored);
        auto pNode = MakeNode();
        m_cSettings.m_aCurves.assign(size_t(cCase.m_iStored), 100);
        SettingsFile::Save(*pNode);
        // The save has taken the stored curves, valued 100, so the same list can now play the
        // present ones, valued 1. The value of an entry then tells where it came from.
        m_cSettings.m_aCurves.assign(size_t(cCase.m_iBefore), 1);
        SettingsFile::Load(*pNode);
        ASSERT_EQ(int(m_cSettings.m_aCurves.size()), cCase.m_iAfter);
        for (int i = 0; i < cCase.m_iAfter; ++i)
            EXPECT_EQ(m_cSettings.m_aCurves[size_t(i)], i < cCase.m_iStored ? 100 : 1) << i;
    }
}

TEST_F(SettingsFileTest, SaveWritesTheSideFilesThroughTemporarySiblings)
{
    auto pNode = MakeNode();
    m_cSettings.m_aRecentFiles = {QStringLiteral("/a/one.kvx"), QStringLiteral("/b/two.kvx")};
    m_cSettings.m_sStyleSheet = QStringLiteral("QWidget { color: red; }");
    SettingsFile::Save(*pNode);
    const QDir cFolder(pNode->settingspath.Value());
    // Lists the whole folder, so a temporary sibling left behind by the save would appear as an
    // additional name.
    EXPECT_EQ(cFolder.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("brushes.sav"), QStringLiteral("recent.sav"), QStringLiteral("settings.sav")}));
    EXPECT_EQ(m_cSettings.m_iConfigurationWrites, 1);

    XStream cRecent;
    cRecent.Open(cFolder.filePath(QStringLiteral("recent.sav")), false);
    ASSERT_TRUE(cRecent.IsValid());
    // The list starts with its count, followed by the paths in their order.
    EXPECT_EQ(cRecent.ReadInt(), 2);
    QString sFirst;
    QString sSecond;
    cRecent >> sFirst >> sSecond;
    EXPECT_EQ(sFirst, "/a/one.kvx");
    EXPECT_EQ(sSecond, "/b/two.kvx");
    cRecent.Close();

    // Test mode also keeps the style sheet.
    m_cServices.m_cApplication.SetModeOn(detail::RunMode::Test, true);
    SettingsFile::Save(*pNode);
    QFile cStyle(cFolder.filePath(QStringLiteral("default.style")));
    ASSERT_TRUE(cStyle.open(QIODevice::ReadOnly));
    EXPECT_EQ(cStyle.readAll(), "QWidget { color: red; }");

    // A failed write keeps the previous file and leaves no temporary behind.
    const QByteArray aPrevious = ReadBytes(cFolder.filePath(QStringLiteral("settings.sav")));
    // Brushes and grid size now differ from the saved file, so a write that reached it in spite of
    // the failure would change its bytes.
    m_cSettings.m_aBrushes = {1};
    m_cSettings.m_bFailWrites = true;
    pNode->gridsize = 5;
    SettingsFile::Save(*pNode);
    EXPECT_EQ(ReadBytes(cFolder.filePath(QStringLiteral("settings.sav"))), aPrevious);
    // The three files of the first save and default.style; a fifth would be a leftover temporary.
    EXPECT_EQ(cFolder.entryList(QDir::Files).size(), 4);
}

TEST_F(SettingsFileTest, ScriptAndExtractionModesLeaveTheSettingsAlone)
{
    for (const detail::RunMode eMode :
         {detail::RunMode::Benchmark, detail::RunMode::SaveBenchmark, detail::RunMode::SaveTest, detail::RunMode::MapExtraction})
    {
        SCOPED_TRACE(int(eMode));
        auto pSource = MakeNode();
        pSource->gridsize = 61;
        // Removes the file of the previous mode, so that the final check depends on the save of
        // this round.
        QFile::remove(SettingsPath(*pSource));
        SettingsFile::Save(*pSource);
        auto pNode = MakeNode();

        // Switched on after the first save, which needs the normal mode to put 61 into the file.
        m_cServices.m_cApplication.SetModeOn(eMode, true);
        m_cSettings.Reset();
        // The node still has the default 20. A load that went ahead would bring 61 into it, and a
        // save that went ahead would put 20 into the file, where pCheck would find it.
        SettingsFile::Save(*pNode);
        SettingsFile::Load(*pNode);
        m_cServices.m_cApplication.SetModeOn(eMode, false);
        EXPECT_EQ(pNode->gridsize.Value(), 20);
        EXPECT_EQ(m_cSettings.m_iPlacementsApplied, 0);
        EXPECT_EQ(m_cSettings.m_iConfigurationReads + m_cSettings.m_iConfigurationWrites, 0);
        auto pCheck = MakeNode();
        SettingsFile::Load(*pCheck);
        EXPECT_EQ(pCheck->gridsize.Value(), 61) << "the file was not written over";
    }
}

TEST_F(SettingsFileTest, ObsoleteAndMissingFilesAreNotRead)
{
    auto pNode = MakeNode();
    // The version is the number in the first four bytes, here 50 on a little-endian machine. Such
    // a file is too old to read but not damaged, so it stays under its name, unlike a file of
    // version 0.
    QByteArray aOld(64, '\0');
    aOld[0] = 50;
    WriteBytes(SettingsPath(*pNode), aOld);
    test::LogCapture cLog;
    SettingsFile::Load(*pNode);
    EXPECT_TRUE(QFile::exists(SettingsPath(*pNode))) << "left alone";
    EXPECT_EQ(pNode->gridsize.Value(), 20);
    EXPECT_TRUE(m_cSettings.m_cPlacement.m_bMaximized);

    QFile::remove(SettingsPath(*pNode));
    // Differs from the default 20, so it also shows that a missing file does not set the
    // preferences back.
    pNode->gridsize = 3;
    SettingsFile::Load(*pNode);
    EXPECT_EQ(pNode->gridsize.Value(), 3);
    // One for each of the two loads so far: the placement is applied even when no settings were
    // read.
    EXPECT_EQ(m_cSettings.m_iPlacementsApplied, 2);

    // A FIFO in the file's place is not opened: the start would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsPath(*pNode)).constData(), 0600), 0);
    SettingsFile::Load(*pNode);
    EXPECT_EQ(pNode->gridsize.Value(), 3);
    QFile::remove(SettingsPath(*pNode));
}

TEST_F(SettingsFileTest, OldFileWithoutAMaterialClassStopsAfterTheBrushes)
{
    // The built-in services know no class "IBLMaterial".
    struct WithoutMaterial : test::RecordingSettings
    {
        // Goes past the recording version to the built-in one, which reports the missing class and
        // ends the load at this point. The records of this load arrive in cSettings, not in the
        // fixture's m_cSettings.
        bool ReadObsoleteMaterial(Stream &cStream) override { return detail::SettingsServices::ReadObsoleteMaterial(cStream); }
    } cSettings;
    auto pNode = MakeNode();
    WriteBytes(SettingsPath(*pNode), ReadBytes(FixturePath(299)));
    test::LogCapture cLog;
    SettingsFile::Load(*pNode);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("no class reads the material record of version 299"))) << cLog.Text().toStdString();
    EXPECT_EQ(pNode->gridsize.Value(), 23) << "the body was read";
    EXPECT_EQ(cSettings.m_aReadBrushes.size(), 2u);
    // The placement and the viewport record lie behind the material, whose length is unknown
    // without its class, so they are not reached. The body and brushes read before it are kept,
    // unlike after a corrupt file.
    EXPECT_TRUE(cSettings.m_cPlacement.m_bMaximized);
    EXPECT_TRUE(cSettings.m_aViewPortRecords.empty());
}

TEST_F(SettingsFileTest, DoubleClickIntervalFollowsThePreferenceAfterLoading)
{
    QApplication &cApplication = test::GuiApplication();
    auto pNode = MakeNode();
    pNode->doubleclick = 345;
    SettingsFile::Save(*pNode);
    EXPECT_EQ(cApplication.doubleClickInterval(), 345);
    // Changed after the save, so the interval expected below is the node's 456 and not the 345
    // that was in force when the file was written.
    pNode->doubleclick = 456;
    SettingsFile::Load(*pNode);
    EXPECT_EQ(cApplication.doubleClickInterval(), 456);
}

// Without a viewport the file still holds the record it expects there: that of a view as
// built; reading takes exactly the fields of the file's version.
TEST(SettingsServices, BuiltInViewPortRecordIsThatOfANewView)
{
    detail::SettingsServices cBuiltIn;
    EXPECT_EQ(test::WrittenBytes([&](Stream &cStream) { EXPECT_TRUE(cBuiltIn.SerializeViewPort(cStream)); }).toHex(),
              QByteArray("0101000001010100000101"));
    // Pairs of file version and record length in bytes. The 11 of version 505 match the 22 hex
    // digits above.
    for (const auto &[iVersion, iBytes] : {std::pair{505, 11}, std::pair{200, 18}, std::pair{120, 12}})
    {
        // The number behind the zeros is the probe: it reads back as 0x55 only if the record took
        // exactly iBytes. One byte less or more would shift it.
        test::OpenFixture cFile(test::DataFixture(test::ByteWriter().Zeros(iBytes).I32(0x55).Data(), iVersion));
        EXPECT_TRUE(cBuiltIn.SerializeViewPort(cFile.m_cStream));
        EXPECT_EQ(cFile.m_cStream.ReadInt(), 0x55) << iVersion;
    }
}

// Damaged copies of every layout: each load ends (reported or not) without a crash, and the
// node stays usable. Run under the sanitizers by the sanitizer build.
TEST_F(SettingsFileTest, MutatedFilesNeverCrashTheLoad)
{
    std::vector<QByteArray> aSeeds;
    // Eleven fixtures and the current layout added below make 12 seeds; with 60 rounds each, that
    // is 720 loads, 20 of each kind of damage per seed.
    for (int iVersion : s_aFixtureVersions)
        aSeeds.push_back(ReadBytes(FixturePath(iVersion)));
    {
        auto pSource = MakeSource(true);
        m_cSettings.m_aBrushes = {1, 2};
        m_cSettings.m_aCurves = {3, 4};
        SettingsFile::Save(*pSource);
        aSeeds.push_back(ReadBytes(SettingsPath(*pSource)));
    }
    // One node takes all the loads, so that harm done by one of them can show in a later one or in
    // the save at the end.
    auto pNode = MakeNode();
    // The fixed seed makes the damage the same in each run, so a failure can be repeated.
    QRandomGenerator cRandom(2105);
    test::LogCapture cLog; // keeps the reports out of the test output
    for (const QByteArray &aSeed : aSeeds)
        for (int iRound = 0; iRound < 60; ++iRound)
        {
            QByteArray aBytes = aSeed;
            switch (iRound % 3)
            {
            case 0: // a few bytes changed
                for (int i = 0; i < 4; ++i)
                    aBytes[cRandom.bounded(aBytes.size())] = char(cRandom.bounded(256));
                break;
            case 1: // cut short
                // The bound is exclusive: at least one byte is lost, and possibly all of them.
                aBytes.truncate(cRandom.bounded(aBytes.size()));
                break;
            default: // a count or length made huge or negative
            {
                // Keeps the four bytes inside the file; the seed must be longer than 4 bytes for
                // the bound to be positive.
                const qsizetype iAt = cRandom.bounded(aBytes.size() - 4);
                // One half gives 0 to -999. The other has bit 28 set, so its positive values are
                // at least 268435456; with the top bit set as well they turn negative.
                const int32_t iValue = cRandom.bounded(2) ? -int32_t(cRandom.bounded(1000)) : int32_t(cRandom.generate() | 0x10000000u);
                // Copied bytewise because iAt need not be a multiple of 4.
                std::memcpy(aBytes.data() + iAt, &iValue, 4);
                break;
            }
            }
            // A loaded file may have named another settings folder.
            pNode->settingspath = SettingsFolder();
            WriteBytes(SettingsPath(*pNode), aBytes);
            m_cSettings.Reset();
            SettingsFile::Load(*pNode);
        }
    pNode->settingspath = SettingsFolder();
    pNode->gridsize = 12;
    SettingsFile::Save(*pNode);
    // Differs from the saved 12, so the value checked below has to come from the file.
    pNode->gridsize = 0;
    SettingsFile::Load(*pNode);
    EXPECT_EQ(pNode->gridsize.Value(), 12);
    EXPECT_TRUE(pNode->usevideomemory.Value());
}

TEST_F(SettingsFileTest, DamagedFilesAreReportedOnceAndKeptAside)
{
    auto pSource = MakeSource(true);
    SettingsFile::Save(*pSource);
    const QString sSettings = SettingsPath(*pSource);
    const QString sBrushes = SettingsFolder() + QStringLiteral("/brushes.sav");
    // Sound copies of both files, from which the cases are made and the folder is restored before
    // each of them.
    const QByteArray aSettings = ReadBytes(sSettings), aBrushes = ReadBytes(sBrushes);
    // The version takes the first four bytes of the file; the position of the contents table
    // follows in the next eight.
    const auto WithVersion = [](QByteArray aBytes, int32_t iVersion) {
        std::memcpy(aBytes.data(), &iVersion, 4);
        return aBytes;
    };
    struct Case
    {
        const char *m_pWhat;
        bool m_bBrushes; ///< the damaged file is brushes.sav (else settings.sav)
        QByteArray m_aBytes;
    };
    const auto WithTablePosition = [](QByteArray aBytes, int64_t iPosition) {
        std::memcpy(aBytes.data() + 4, &iPosition, 8);
        return aBytes;
    };
    int64_t iTable = 0;
    std::memcpy(&iTable, aSettings.constData() + 4, 8);
    // These 12 cases and the 24 cuts below make 36. A table that is off by a single byte already
    // counts as damage, and so does a file without a byte, which is not treated like a missing
    // one.
    std::vector<Case> aCases = {
        {"settings of version 0", false, WithVersion(aSettings, 0)},
        {"settings whose contents table lies one byte early", false, WithTablePosition(aSettings, iTable - 1)},
        {"settings whose contents table lies one byte late", false, WithTablePosition(aSettings, iTable + 1)},
        {"settings whose contents table lies at the start", false, WithTablePosition(aSettings, 0)},
        {"settings whose contents table lies beyond the end", false, WithTablePosition(aSettings, aSettings.size() + 8)},
        {"settings of a negative version", false, WithVersion(aSettings, -5)},
        {"settings of a version beyond this program's", false, WithVersion(aSettings, Stream::s_iCurrentVersion + 1)},
        {"settings without a byte", false, QByteArray()},
        {"settings cut inside the body", false, aSettings.left(aSettings.size() / 2)},
        {"brush states of version 0", true, WithVersion(aBrushes, 0)},
        {"brush states cut short", true, aBrushes.left(aBrushes.size() - 2)},
        {"brush states without a byte", true, QByteArray()},
    };
    // Every cut of the settings file's last 24 bytes, and of its middle.
    for (int iCut = 1; iCut <= 24; ++iCut)
        aCases.push_back({"settings cut short", false, aSettings.chopped(iCut)});
    for (const Case &c : aCases)
    {
        // The size tells the 24 cuts apart, since they share one description.
        SCOPED_TRACE(testing::Message() << c.m_pWhat << ", " << c.m_aBytes.size() << " bytes");
        const QString sFile = c.m_bBrushes ? sBrushes : sSettings;
        // Both files are made sound before one is replaced, so damage from the previous case
        // cannot add a second report.
        WriteBytes(sSettings, aSettings);
        WriteBytes(sBrushes, aBrushes);
        WriteBytes(sFile, c.m_aBytes);
        // A copy kept by the previous case would otherwise stand in for the one this load has to
        // make.
        QFile::remove(sFile + QStringLiteral(".damaged"));
        auto pNode = MakeNode();
        pNode->settingspath = SettingsFolder();
        test::LogCapture cLog;
        SettingsFile::Load(*pNode);
        const QString sMessage = QStringLiteral("settings file %1 is damaged; defaults are used, the damaged file is kept as %1.damaged").arg(sFile);
        // One message shown (the log also holds the report's record of it).
        EXPECT_EQ(cLog.Text().count(QStringLiteral("Error: ") + sMessage), 1) << cLog.Text().toStdString();
        // The other file is sound and must not be reported along with the damaged one.
        EXPECT_FALSE(cLog.Text().contains(QStringLiteral(" is damaged; defaults are used, the damaged file is kept as %1.damaged")
                                              .arg(c.m_bBrushes ? sSettings : sBrushes)));
        // The damaged file was moved and not copied, so its name is free for the next save.
        EXPECT_FALSE(QFile::exists(sFile));
        // The next save writes a new file beside the damaged one, which stays as it was.
        SettingsFile::Save(*pNode);
        EXPECT_TRUE(QFile::exists(sFile));
        EXPECT_EQ(ReadBytes(sFile + QStringLiteral(".damaged")), c.m_aBytes);
    }

    // Sound files load without a word of damage.
    WriteBytes(sSettings, aSettings);
    WriteBytes(sBrushes, aBrushes);
    auto pNode = MakeNode();
    // A new capture, so that the reports of the cases above do not count against the sound files.
    test::LogCapture cLog;
    SettingsFile::Load(*pNode);
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("damaged"))) << cLog.Text().toStdString();
    EXPECT_TRUE(QFile::exists(sSettings) && QFile::exists(sBrushes));
}
