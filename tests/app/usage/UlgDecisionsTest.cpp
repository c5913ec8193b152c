#include "UsageFolders.h"

#include "app/usage/UlgClient.h"
#include "app/usage/UlgRegistry.h"
#include "app/usage/UlgStaticDisplayDialogLogicWin.h"

using namespace kalvex::detail;

namespace {

int64_t s_iDecisionNow = 0;

int64_t DecisionClock()
{
    return s_iDecisionNow;
}

constexpr int64_t s_iStart = 1'700'000'000;
constexpr int64_t s_iTwoDays = 2 * 86'400; // the release kind's default waiting time

class UlgDecisions : public kalvex::test::UsageTest
{
protected:
    void SetUp() override
    {
        UsageTest::SetUp();
        s_iDecisionNow = s_iStart;
    }
    static void Machine(const char16_t *pName, uint32_t iValue)
    {
        ASSERT_TRUE(UlgGetSettingWriteDword(0, QString::fromUtf16(pName), iValue));
    }
    static void User(const char16_t *pName, uint32_t iValue)
    {
        ASSERT_TRUE(UlgGetSettingWriteDword(1, QString::fromUtf16(pName), iValue));
    }
    static std::optional<QString> UserText(const char16_t *pName)
    {
        QString sText;
        if (!UlgGetSettingReadString(1, QString::fromUtf16(pName), sText))
            return std::nullopt;
        return sText;
    }
    static std::optional<uint64_t> UserQword(const char16_t *pName)
    {
        uint64_t iValue = 0;
        if (!UlgGetSettingReadQword(1, QString::fromUtf16(pName), iValue))
            return std::nullopt;
        return iValue;
    }
    const QString m_sProduct = QStringLiteral("/opt/kalvex/1.0");
};

} // namespace

TEST_F(UlgDecisions, PolicyAnswersAndCaching)
{
    struct Case
    {
        const char *m_pWhat;
        int m_iEnabled;     // -1: missing
        int m_iRePrompted;  // -1: missing
        int m_iOptedIn;     // release kind
        int m_iActiveNotification;
        bool m_bDue;
        bool m_bActive;
    };
    const Case aCases[] = {
        {"switched off, even opted in", 0, 1, 1, 1, false, false},
        {"switched off, never asked", 0, -1, 0, 1, false, false},
        {"never asked: due at once", -1, -1, 0, 1, true, true},
        {"asked back with 0 counts as never asked", 1, 0, 0, 0, true, true},
        {"asked, opted in", 1, 1, 1, 1, false, true},
        {"asked, notification off", -1, 1, 0, 0, false, false},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        SetUp();
        if (c.m_iEnabled >= 0)
            Machine(u"UsagelogEnabled", uint32_t(c.m_iEnabled));
        if (c.m_iRePrompted >= 0)
            User(u"UsagelogRePrompted", uint32_t(c.m_iRePrompted));
        User(u"UsagelogOptIn", uint32_t(c.m_iOptedIn));
        Machine(u"ActiveNotification", uint32_t(c.m_iActiveNotification));
        UlgStaticDisplayDialogLogicWin cLogic(&DecisionClock);
        EXPECT_EQ(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct), c.m_bDue);
        EXPECT_EQ(cLogic.IsActive(UlgReleaseKind::Release, m_sProduct), c.m_bActive);
        // Due at once means before any schedule was written.
        EXPECT_FALSE(QFile::exists(kalvex::test::ProductPathsFileName()));
    }

    // The first decision stands for the life of the object, whatever is asked later.
    SetUp();
    User(u"UsagelogRePrompted", 1);
    User(u"UsagelogOptInBeta", 1);
    UlgStaticDisplayDialogLogicWin cLogic(&DecisionClock);
    EXPECT_TRUE(cLogic.IsActive(UlgReleaseKind::Beta, m_sProduct));
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct)); // two days to go
    EXPECT_TRUE(cLogic.IsActive(UlgReleaseKind::Release, m_sProduct));
    // A number that names no kind is never opted in nor due.
    UlgStaticDisplayDialogLogicWin cOther(&DecisionClock);
    EXPECT_FALSE(cOther.IsOptedIn(UlgReleaseKind(3)));
    EXPECT_FALSE(cOther.IsNotificationDue(UlgReleaseKind(-1), m_sProduct));
}

TEST_F(UlgDecisions, ProductScheduleListsTheProductOnTheFirstCheck)
{
    User(u"UsagelogRePrompted", 1);
    User(u"NotificationRemindOn", 0); // the reminder values play no part in this schedule
    UlgStaticDisplayDialogLogicWin cLogic(&DecisionClock);
    // Release kind: the first check lists it two days ahead and is not due yet.
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct));
    EXPECT_EQ(UlgReadNextDisplayDate(m_sProduct), s_iStart + s_iTwoDays);
    s_iDecisionNow = s_iStart + s_iTwoDays - 1;
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct));
    s_iDecisionNow = s_iStart + s_iTwoDays;
    EXPECT_TRUE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct));
    EXPECT_EQ(UlgReadNextDisplayDate(m_sProduct), s_iStart + s_iTwoDays); // checking changes nothing

    // Beta kind, no waiting by default: the first check records now and is due.
    const QString sBeta = QStringLiteral("/opt/kalvex/2.0-beta");
    EXPECT_TRUE(cLogic.IsNotificationDue(UlgReleaseKind::Beta, sBeta));
    EXPECT_EQ(UlgReadNextDisplayDate(sBeta), s_iDecisionNow);

    // Listed without a due time: not due.
    ASSERT_TRUE(UlgClearNextDisplayDate(m_sProduct));
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct));
    // The machine's waiting time applies.
    Machine(u"ActiveNotificationWaitTimeBetaFirstStartup", 3);
    const QString sPreview = QStringLiteral("/opt/kalvex/3.0-preview");
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Preview, sPreview));
    EXPECT_EQ(UlgReadNextDisplayDate(sPreview), s_iDecisionNow + 3 * 86'400);
}

TEST_F(UlgDecisions, UserScheduleKeepsTheKindsDueTimeInTheUserHive)
{
    User(u"UsagelogRePrompted", 1);
    Machine(u"ProductSpecificNotification", 0);
    UlgStaticDisplayDialogLogicWin cLogic(&DecisionClock);

    // Without the displayed date: only the kind's text is written.
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct));
    EXPECT_EQ(UserText(u"ActiveNotificationNextDisplayDate"), QString::number(s_iStart + s_iTwoDays));
    EXPECT_FALSE(UserQword(u"ActiveNotificationDisplayedDate"));
    EXPECT_FALSE(QFile::exists(kalvex::test::ProductPathsFileName()));
    s_iDecisionNow = s_iStart + s_iTwoDays;
    EXPECT_TRUE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct));

    // The preview kind reads its reminder under its own name and its due time under the beta
    // kind's; with the displayed date present, both are written.
    ASSERT_TRUE(UlgGetSettingWriteQword(1, QStringLiteral("ActiveNotificationDisplayedDate"), 0));
    Machine(u"ActiveNotificationWaitTimeBetaFirstStartup", 1);
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Preview, m_sProduct));
    const int64_t iDue = s_iDecisionNow + 86'400;
    EXPECT_EQ(UserText(u"ActiveNotificationNextDisplayDateBeta"), QString::number(iDue));
    EXPECT_EQ(UserQword(u"ActiveNotificationDisplayedDate"), uint64_t(iDue));
    User(u"NotificationRemindOnPreview", 0);
    s_iDecisionNow = iDue;
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Preview, m_sProduct));
    EXPECT_TRUE(cLogic.IsNotificationDue(UlgReleaseKind::Beta, m_sProduct));

    // The later of the two due times counts, and a text that is no number counts as none.
    ASSERT_TRUE(UlgGetSettingWriteQword(1, QStringLiteral("ActiveNotificationDisplayedDate"), uint64_t(iDue + 10)));
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Beta, m_sProduct));
    ASSERT_TRUE(UlgGetSettingWriteString(1, QStringLiteral("ActiveNotificationNextDisplayDate"), QStringLiteral("soon")));
    EXPECT_FALSE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct)); // iDue + 10 still ahead
    s_iDecisionNow = iDue + 10;
    EXPECT_TRUE(cLogic.IsNotificationDue(UlgReleaseKind::Release, m_sProduct));
}
