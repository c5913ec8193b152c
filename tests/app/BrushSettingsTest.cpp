// The tool entries of the settings file through the real entry list and the entry's own
// record: merged into the built-in entries once the whole file was read, and the list left
// as it was when a load fails.
#include "BrushOperation.h"
#include "NURBSCurve.h"
#include "app/SettingsFile.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "preferences/PreferencesFolder.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"
#include "support/RecordingSettings.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kalvex;
using detail::SettingsFile;

namespace {

// The recording services with the built-in brush and curve parts over the real lists.
class EntrySettings : public test::RecordingSettings
{
public:
    int BrushCount() const override { return SettingsServices::BrushCount(); }
    void WriteBrush(Stream &cStream, int iIndex) override { SettingsServices::WriteBrush(cStream, iIndex); }
    bool ReadBrush(Stream &cStream) override { return SettingsServices::ReadBrush(cStream); }
    void CreateSoftBrushes() override { SettingsServices::CreateSoftBrushes(); }
    void SerializeBrushConfigurations(Stream &cStream) override { SettingsServices::SerializeBrushConfigurations(cStream); }
    int CurveCount() const override { return SettingsServices::CurveCount(); }
    void AppendCurve() override { SettingsServices::AppendCurve(); }
    void RemoveLastCurve() override { SettingsServices::RemoveLastCurve(); }
    bool SerializeCurve(Stream &cStream, int iIndex) override { return SettingsServices::SerializeCurve(cStream, iIndex); }
};

struct BrushSettingsTest : test::PreferencesFolder
{
    BrushSettingsTest()
    {
        WriteNeutralTemplate();
        Reset();
        m_pPreferences = std::make_unique<Preferences>();
        m_pPreferences->pathschanged = false;
        const QString sFolder = VersionFolder() + QStringLiteral("/settings");
        QDir().mkpath(sFolder);
        m_pPreferences->settingspath = sFolder;
    }
    ~BrushSettingsTest() override { Reset(); }

    static void Reset()
    {
        Brush::DeleteAll();
        detail::SharedFalloffCurves().clear();
        Brush::s_fGlobalSize = Brush::s_fGlobalScreenSize = 25.0f;
    }
    static Brush *Make(const QString &sID, int iType, float fSize)
    {
        return Brush::Create(-1, sID, sID, QString(), iType, QStringLiteral("sculpting"), QStringLiteral("Sculpting"), 1, fSize,
                             20.0f, true, true, true, false);
    }
    static QStringList Ids()
    {
        QStringList aIds;
        for (const Brush *pEntry : Brush::List())
            aIds << pEntry->StringID();
        return aIds;
    }
    QString SettingsFile() const { return m_pPreferences->settingspath.Value() + QStringLiteral("/settings.sav"); }

    test::ServiceFixture m_cServices;
    EntrySettings m_cSettings;
    std::unique_ptr<Preferences> m_pPreferences;
};

} // namespace

TEST_F(BrushSettingsTest, StoredEntriesMergeIntoTheBuiltInOnes)
{
    Make(QStringLiteral("Known"), 1, 77.0f)->m_iSizeBias = 5;
    Make(QStringLiteral("Class brush"), Brush::s_iClassBrushType, 66.0f);
    Make(QStringLiteral("Added"), 2, 55.0f);
    Brush::s_fGlobalSize = 31.0f;
    SettingsFile::Save(*m_pPreferences);

    // The next start: built-in entries only, with their defaults.
    Reset();
    Make(QStringLiteral("First"), 3, 10.0f);
    Brush *pKnown = Make(QStringLiteral("Known"), 1, 10.0f);
    Brush *pClass = Make(QStringLiteral("Class brush"), Brush::s_iClassBrushType, 10.0f);
    SettingsFile::Load(*m_pPreferences);

    EXPECT_EQ(Ids(), QStringList({"First", "Known", "Class brush", "Added"}));
    EXPECT_EQ(Brush::ByName(QStringLiteral("Known")), pKnown);
    EXPECT_EQ(pKnown->m_fSize, 77.0f);
    EXPECT_EQ(pKnown->m_iSizeBias, 5);
    // A class-brush entry keeps its state from the brush configurations, not from here.
    EXPECT_EQ(pClass->m_fSize, 10.0f);
    EXPECT_EQ(Brush::ByName(QStringLiteral("Added"))->m_fSize, 55.0f);
    EXPECT_EQ(Brush::ByName(QStringLiteral("Added"))->m_iOperationType, 2);
    EXPECT_EQ(Brush::s_fGlobalSize, 31.0f);
}

TEST_F(BrushSettingsTest, SoftBrushEntriesFollowTheStoredOnes)
{
    Make(QStringLiteral("Soft"), 1, 44.0f);
    Make(QStringLiteral("Stored"), 1, 10.0f);
    SettingsFile::Save(*m_pPreferences);

    Reset();
    m_cServices.m_cApplication.SetModeOn(detail::RunMode::SoftBrush, true);
    SettingsFile::Load(*m_pPreferences);
    // The read entries come first; "Soft" is not made again, the other two go to their places.
    EXPECT_EQ(Ids(), QStringList({"Soft", "Soft B", "Scratch", "Stored"}));
    EXPECT_EQ(Brush::ByName(QStringLiteral("Soft"))->m_fSize, 44.0f);
}

TEST_F(BrushSettingsTest, DamagedFileLeavesTheEntriesAsTheyWere)
{
    Make(QStringLiteral("Known"), 1, 77.0f);
    Make(QStringLiteral("Added"), 2, 55.0f)->Falloff().m_sListName = QStringLiteral("DamageMe");
    Brush::s_fGlobalSize = 31.0f;
    SettingsFile::Save(*m_pPreferences);

    // The second entry's falloff curve claims a negative point count.
    QFile cFile(SettingsFile());
    ASSERT_TRUE(cFile.open(QIODevice::ReadWrite));
    QByteArray aBytes = cFile.readAll();
    const qsizetype iName = aBytes.indexOf("DamageMe");
    ASSERT_GT(iName, 0);
    const int32_t iCount = -5;
    std::memcpy(aBytes.data() + iName + 8 + 4, &iCount, 4); // after the name: degree, then count
    cFile.seek(0);
    cFile.write(aBytes);
    cFile.close();

    Reset();
    Brush *pKnown = Make(QStringLiteral("Known"), 1, 10.0f);
    Brush::s_fGlobalSize = 44.0f;
    SettingsFile::Load(*m_pPreferences);
    EXPECT_EQ(Ids(), QStringList({"Known"}));
    EXPECT_EQ(pKnown->m_fSize, 10.0f);
    EXPECT_EQ(Brush::s_fGlobalSize, 44.0f);
}

TEST_F(BrushSettingsTest, FalloffPresetsTakeTheStoredCurves)
{
    // Eight presets and a file of three curves: the first three replaced, the others kept.
    Brush::CreateFalloffPresets();
    detail::FalloffCurveList &aPresets = detail::SharedFalloffCurves();
    aPresets.resize(3);
    for (auto &pCurve : aPresets)
        pCurve->MoveCP(1, Vector(0.25f, 0.75f, 0));
    SettingsFile::Save(*m_pPreferences);

    Reset();
    Brush::CreateFalloffPresets();
    SettingsFile::Load(*m_pPreferences);
    ASSERT_EQ(aPresets.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(aPresets[i]->m_aCPs[1] == Vector(0.25f, 0.75f, 0), i < 3) << i;
}

TEST_F(BrushSettingsTest, BrushStatesFileGoesThroughTheConfigurationStates)
{
    ASSERT_TRUE(BrushOperation::s_aConfigurationStates.isEmpty());
    SettingsFile::Save(*m_pPreferences);
    const QString sStates = m_pPreferences->settingspath.Value() + QStringLiteral("/brushes.sav");
    const QByteArray aWritten = test::LoadBytes(sStates);
    const QByteArray aExpected = test::WrittenBytes([](Stream &cStream) { BrushOperation::SerializeConfigurationStates(cStream); });
    ASSERT_EQ(aExpected, QByteArray(4, '\0'));
    EXPECT_TRUE(aWritten.contains(aExpected));

    // A damaged file is reported and leaves the configurations as they are; so does none.
    ASSERT_TRUE(test::SaveBytes(sStates, test::DataFixture(test::ByteWriter().I32(1000).Data()).Build()));
    test::LogCapture cLog;
    SettingsFile::Load(*m_pPreferences);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Corrupt"))) << cLog.Text().toStdString();
    EXPECT_TRUE(BrushOperation::s_aConfigurationStates.isEmpty());
    QFile::remove(sStates);
    SettingsFile::Load(*m_pPreferences);
    EXPECT_TRUE(BrushOperation::s_aConfigurationStates.isEmpty());
}
