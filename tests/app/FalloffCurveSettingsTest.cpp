// The falloff curves of the settings file through the real shared list and the curve's own
// record, and the list left as it was when a load fails.
#include "NURBSCurve.h"
#include "app/SettingsFile.h"
#include "brush/FalloffCurves.h"
#include "preferences/PreferencesFolder.h"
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

// The recording services with the built-in curve part over the shared list.
class ListSettings : public test::RecordingSettings
{
public:
    // The qualified calls go straight to the SettingsServices versions, past whatever
    // RecordingSettings does in these four functions.
    int CurveCount() const override { return SettingsServices::CurveCount(); }
    void AppendCurve() override { SettingsServices::AppendCurve(); }
    void RemoveLastCurve() override { SettingsServices::RemoveLastCurve(); }
    bool SerializeCurve(Stream &cStream, int iIndex) override { return SettingsServices::SerializeCurve(cStream, iIndex); }
};

// Gives each test an empty shared curve list and a settings folder of its own.
struct FalloffCurveSettingsTest : test::PreferencesFolder
{
    FalloffCurveSettingsTest()
    {
        WriteNeutralTemplate();
        // The list outlives a single test, so curves left by another one would change the counts
        // expected here.
        detail::SharedFalloffCurves().clear();
        m_pPreferences = std::make_unique<Preferences>();
        m_pPreferences->pathschanged = false;
        const QString sFolder = VersionFolder() + QStringLiteral("/settings");
        QDir().mkpath(sFolder);
        m_pPreferences->settingspath = sFolder;
    }
    // This body runs before the members are destroyed, so the curves are released while the
    // services still exist.
    ~FalloffCurveSettingsTest() override { detail::SharedFalloffCurves().clear(); }

    // Adds a degree 3 curve to the end of the shared list, which owns it. The reference stays
    // valid when the list grows, since only the owning pointers move, but not after the curve is
    // removed.
    static NURBSCurve &Append(std::initializer_list<Vector> aPoints)
    {
        auto pCurve = std::make_unique<NURBSCurve>(3, false);
        pCurve->m_bPrecalculate = true;
        for (const Vector &cPoint : aPoints)
            pCurve->AddCP(cPoint, -1);
        detail::SharedFalloffCurves().push_back(std::move(pCurve));
        return *detail::SharedFalloffCurves().back();
    }

    QString SettingsFile() const { return m_pPreferences->settingspath.Value() + QStringLiteral("/settings.sav"); }

    test::ServiceFixture m_cServices;
    ListSettings m_cSettings;
    std::unique_ptr<Preferences> m_pPreferences;
};

} // namespace

TEST_F(FalloffCurveSettingsTest, SavedCurvesComeBackIntoTheSameCurves)
{
    NURBSCurve &cFirst = Append({{0, 1, 0}, {0.3f, 1, 0}, {0.7f, 0, 0}, {1, 0, 0}});
    Append({{0, 1, 0}, {0.5f, 0.5f, 0}, {0.6f, 0.2f, 0}, {1, 0, 0}});
    SettingsFile::Save(*m_pPreferences);

    // The point and the list length both change after the save, so the load has to restore a value
    // in one curve and append the other.
    cFirst.MoveCP(1, Vector(0.3f, 0.1f, 0));
    detail::SharedFalloffCurves().pop_back();
    SettingsFile::Load(*m_pPreferences);

    detail::FalloffCurveList &aList = detail::SharedFalloffCurves();
    ASSERT_EQ(aList.size(), 2u);
    // The same address shows that the load read into the existing curve instead of replacing it,
    // so pointers held elsewhere stay usable.
    EXPECT_EQ(aList[0].get(), &cFirst);
    EXPECT_EQ(cFirst.m_aCPs[1], Vector(0.3f, 1, 0));
    // The precalculated table is filled again after loading, for the kept curve as well as the
    // appended one.
    EXPECT_EQ(cFirst.m_aPrecalc.ItemCount(), 2000u);
    EXPECT_EQ(aList[1]->GetDegree(), 3);
    EXPECT_EQ(aList[1]->m_aCPs[1], Vector(0.5f, 0.5f, 0));
    EXPECT_EQ(aList[1]->m_aPrecalc.ItemCount(), 2000u);
}

TEST_F(FalloffCurveSettingsTest, ADamagedFileLeavesTheListAsItWas)
{
    Append({{0, 1, 0}, {0.3f, 1, 0}, {0.7f, 0, 0}, {1, 0, 0}});
    // The name gives the second record a byte pattern that can be searched for in the file.
    Append({{0, 1, 0}, {0.5f, 0.5f, 0}, {0.6f, 0.2f, 0}, {1, 0, 0}}).m_sListName = QStringLiteral("Second");
    SettingsFile::Save(*m_pPreferences);

    // A point count in the second curve's record that its points do not have: the first
    // curve reads, the second is corrupt. The record starts with its list name; the degree
    // and the count follow it.
    QFile cFile(SettingsFile());
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    QByteArray aBytes = cFile.readAll();
    cFile.close();
    // Four length bytes, lowest first, hold 6, then come the six letters. The size of 10 must be
    // passed because the text contains zero bytes, at which a plain C string would end.
    const QByteArray aName = QByteArray("\x06\x00\x00\x00Second", 10);
    const qsizetype iAt = aBytes.indexOf(aName);
    ASSERT_GE(iAt, 0);
    const int32_t iCount = 99;
    // Skips the 10 bytes of the name and the 4 of the degree, so the count at iAt + 14 becomes 99
    // while the curve has four points.
    std::memcpy(aBytes.data() + iAt + aName.size() + 4, &iCount, 4);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cFile.write(aBytes);
    cFile.close();

    NURBSCurve &cFirst = *detail::SharedFalloffCurves()[0];
    // Now the list differs from the file: the saved y of this point is 1. A load that kept the
    // first curve it read would bring the 1 back.
    cFirst.MoveCP(1, Vector(0.3f, 0.1f, 0));
    // A third curve, absent from the file, shows whether the failed load shortened the list to the
    // two saved ones.
    Append({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
    SettingsFile::Load(*m_pPreferences);

    const detail::FalloffCurveList &aList = detail::SharedFalloffCurves();
    ASSERT_EQ(aList.size(), 3u);
    EXPECT_EQ(cFirst.m_aCPs[1], Vector(0.3f, 0.1f, 0));
    EXPECT_EQ(aList[2]->m_aCPs[3], Vector(3, 3, 0));
}
