/*
 * Tests the registry calls, which keep typed values per hive in settings files, and the table of
 * settings built on them. A value is stored as text, with a prefix such as "dword:" for the
 * numbers, and reads back only through the reader of its own type. The tests write through one
 * call and read through the others, or put text straight into a hive's file, to show that a failed
 * read reports false and leaves its output alone. The table's settings then turn each such failure
 * into a default.
 */
#include "UsageFolders.h"

#include "app/usage/UlgRegistry.h"
#include "app/usage/UlgSettings.h"

using namespace kalvex::detail;

namespace {

const QString s_sUser = QStringLiteral("HKEY_CURRENT_USER");
const QString s_sMachine = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString s_sKey = QStringLiteral("Software\\Orvantis\\Usagelog");

/// What each reader makes of a value: whether it read it, and what it read.
struct ReadAll
{
    // The outputs first: they are initialised before the reads write them.
    uint32_t m_iDword = 0xDEADBEEF;
    // A recognisable start value, so an output that a failed read has cleared or partly written
    // shows up.
    uint64_t m_iQword = 0xDEADBEEF;
    QString m_sString = QStringLiteral("untouched");
    bool m_bDword;
    bool m_bQword;
    bool m_bString;

    // Runs all three readers on one value, so a single object shows which type accepts it.
    ReadAll(const QString &sHive, const QString &sName)
        : m_bDword(UlgReadDword(sHive, s_sKey, sName, m_iDword)), m_bQword(UlgReadQword(sHive, s_sKey, sName, m_iQword)),
          m_bString(UlgReadString(sHive, s_sKey, sName, m_sString))
    {
    }
};

} // namespace

using UlgRegistry = kalvex::test::UsageTest;

TEST_F(UlgRegistry, EachValueReadsBackOnlyAsItsOwnTypeAndOnlyInItsHive)
{
    // Above the signed 32-bit maximum of 2147483647, so storing or parsing it as a signed number
    // would fail.
    ASSERT_TRUE(UlgWriteDword(s_sUser, s_sKey, QStringLiteral("d"), 4'000'000'000u));
    // This is 1099511627776, which does not fit in 32 bits, so a value cut to a DWORD would not
    // compare equal.
    ASSERT_TRUE(UlgWriteQword(s_sUser, s_sKey, QStringLiteral("q"), 1ull << 40));
    // An unquoted comma splits an INI value into a list, so the text has to come back as one
    // piece.
    ASSERT_TRUE(UlgWriteString(s_sUser, s_sKey, QStringLiteral("s"), QStringLiteral("text, with comma")));
    ASSERT_TRUE(UlgWriteDword(s_sMachine, s_sKey, QStringLiteral("m"), 0));

    const ReadAll cDword(s_sUser, QStringLiteral("d"));
    EXPECT_TRUE(cDword.m_bDword);
    EXPECT_EQ(cDword.m_iDword, 4'000'000'000u);
    EXPECT_FALSE(cDword.m_bQword); // a DWORD is no QWORD
    EXPECT_FALSE(cDword.m_bString);
    EXPECT_EQ(cDword.m_iQword, 0xDEADBEEFu); // a failed read leaves its output alone
    EXPECT_EQ(cDword.m_sString, QStringLiteral("untouched"));

    const ReadAll cQword(s_sUser, QStringLiteral("q"));
    EXPECT_FALSE(cQword.m_bDword);
    EXPECT_TRUE(cQword.m_bQword);
    EXPECT_EQ(cQword.m_iQword, 1ull << 40);
    EXPECT_FALSE(cQword.m_bString);

    const ReadAll cString(s_sUser, QStringLiteral("s"));
    EXPECT_FALSE(cString.m_bDword);
    EXPECT_FALSE(cString.m_bQword);
    EXPECT_TRUE(cString.m_bString);
    EXPECT_EQ(cString.m_sString, QStringLiteral("text, with comma"));

    // The hives are apart: the machine's value is not the user's and the user's not the machine's.
    EXPECT_TRUE(ReadAll(s_sMachine, QStringLiteral("m")).m_bDword);
    EXPECT_FALSE(ReadAll(s_sUser, QStringLiteral("m")).m_bDword);
    EXPECT_FALSE(ReadAll(s_sMachine, QStringLiteral("d")).m_bDword);
}

TEST_F(UlgRegistry, MissingNamesUnknownHivesAndSelectorsFailAtOnce)
{
    struct Case
    {
        QString m_sHive;
        QString m_sKey;
        QString m_sName;
    };
    // Each row spoils one part of a valid triple: an empty hive, key or name, an unknown hive, or
    // a hive name in the wrong case, since hive names match exactly.
    const Case aCases[] = {
        {QString(), s_sKey, QStringLiteral("v")},
        {s_sUser, QString(), QStringLiteral("v")},
        {s_sUser, s_sKey, QString()},
        {QStringLiteral("HKEY_NOWHERE"), s_sKey, QStringLiteral("v")},
        {QStringLiteral("hkey_current_user"), s_sKey, QStringLiteral("v")},
        // Known names without storage on this platform.
        {QStringLiteral("HKEY_CLASSES_ROOT"), s_sKey, QStringLiteral("v")},
        {QStringLiteral("HKEY_CURRENT_CONFIG"), s_sKey, QStringLiteral("v")},
        {QStringLiteral("HKEY_USERS"), s_sKey, QStringLiteral("v")},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(qPrintable(c.m_sHive + u'|' + c.m_sKey + u'|' + c.m_sName));
        uint32_t iDword = 0;
        uint64_t iQword = 0;
        QString sText;
        EXPECT_FALSE(UlgWriteDword(c.m_sHive, c.m_sKey, c.m_sName, 1));
        EXPECT_FALSE(UlgWriteQword(c.m_sHive, c.m_sKey, c.m_sName, 1));
        EXPECT_FALSE(UlgWriteString(c.m_sHive, c.m_sKey, c.m_sName, QStringLiteral("x")));
        EXPECT_FALSE(UlgReadDword(c.m_sHive, c.m_sKey, c.m_sName, iDword));
        EXPECT_FALSE(UlgReadQword(c.m_sHive, c.m_sKey, c.m_sName, iQword));
        EXPECT_FALSE(UlgReadString(c.m_sHive, c.m_sKey, c.m_sName, sText));
    }
    // The name is recognised even though reads and writes under it fail: knowing a hive and having
    // storage for it are separate matters.
    EXPECT_EQ(UlgHiveFromName(QStringLiteral("HKEY_USERS")), UlgHive::Users);
    EXPECT_EQ(UlgHiveFromName(QStringLiteral("HKEY_LOCAL_MACHINE")), UlgHive::LocalMachine);

    // The selector forms: 0 the machine, 1 the user, nothing else.
    uint32_t iValue = 0;
    EXPECT_TRUE(UlgGetSettingWriteDword(0, QStringLiteral("v"), 10));
    EXPECT_TRUE(UlgGetSettingWriteDword(1, QStringLiteral("v"), 11));
    EXPECT_FALSE(UlgGetSettingWriteDword(2, QStringLiteral("v"), 12));
    EXPECT_FALSE(UlgGetSettingReadDword(2, QStringLiteral("v"), iValue));
    EXPECT_FALSE(UlgGetSettingReadDword(-1, QStringLiteral("v"), iValue));
    // Reading through the full hive names shows where selectors 0 and 1 lead, and that the refused
    // 12 overwrote neither 10 nor 11.
    ASSERT_TRUE(UlgReadDword(s_sMachine, s_sKey, QStringLiteral("v"), iValue));
    EXPECT_EQ(iValue, 10u);
    ASSERT_TRUE(UlgReadDword(s_sUser, s_sKey, QStringLiteral("v"), iValue));
    EXPECT_EQ(iValue, 11u);
}

TEST_F(UlgRegistry, StringWithoutTextDeletesTheValue)
{
    const QString sName = QStringLiteral("s");
    // No text and an empty text are different requests: std::nullopt deletes and reports whether
    // there was a value, while QString() stores an empty value that reads back successfully.
    EXPECT_FALSE(UlgWriteString(s_sUser, s_sKey, sName, std::nullopt)); // nothing to delete
    ASSERT_TRUE(UlgWriteString(s_sUser, s_sKey, sName, QString()));    // an empty text is a value
    QString sText = QStringLiteral("x");
    ASSERT_TRUE(UlgReadString(s_sUser, s_sKey, sName, sText));
    EXPECT_TRUE(sText.isEmpty());
    EXPECT_TRUE(UlgWriteString(s_sUser, s_sKey, sName, std::nullopt));
    EXPECT_FALSE(UlgReadString(s_sUser, s_sKey, sName, sText));
    // The value is already gone after the delete above, so a second delete reports false.
    EXPECT_FALSE(UlgWriteString(s_sUser, s_sKey, sName, std::nullopt));

    // A stored text ends at its first NUL.
    ASSERT_TRUE(UlgWriteString(s_sUser, s_sKey, sName, QStringLiteral("head") + QChar(0) + QStringLiteral("tail")));
    ASSERT_TRUE(UlgReadString(s_sUser, s_sKey, sName, sText));
    EXPECT_EQ(sText, QStringLiteral("head"));
}

TEST_F(UlgRegistry, StoredTextsThatAreNoNumberOfTheirTypeReadAsMissing)
{
    // Writes to the user hive's file directly, because the client's own writers could not produce
    // these malformed texts.
    const std::unique_ptr<QSettings> pFile = kalvex::test::UsageHiveFile(QSettings::UserScope);
    // No digits, letters, a sign, a blank, one more than the 32-bit maximum of 4294967295, no
    // prefix, and the prefix of the other type. The match is strict: nothing is skipped, wrapped
    // or clamped.
    const char *const aDwords[] = {"dword:", "dword:abc", "dword:-1", "dword: 5", "dword:4294967296", "5", "qword:5"};
    for (const char *pText : aDwords)
    {
        SCOPED_TRACE(pText);
        pFile->setValue(QStringLiteral("Software/Orvantis/Usagelog/UsagelogEnabled"), QString::fromLatin1(pText));
        // Puts the pending change into the file before the client reads it.
        pFile->sync();
        uint32_t iValue = 7;
        EXPECT_FALSE(UlgReadDword(s_sUser, s_sKey, QStringLiteral("UsagelogEnabled"), iValue));
        EXPECT_EQ(iValue, 7u);
    }
    // One more than the 64-bit maximum of 18446744073709551615, so it must fail and not wrap to 0.
    pFile->setValue(QStringLiteral("Software/Orvantis/Usagelog/q"), QStringLiteral("qword:18446744073709551616"));
    pFile->sync();
    uint64_t iQword = 0;
    EXPECT_FALSE(UlgReadQword(s_sUser, s_sKey, QStringLiteral("q"), iQword));
}

TEST_F(UlgRegistry, SettingsOfTheTableFallBackToTheirDefaults)
{
    // Missing: the table's defaults.
    EXPECT_EQ(UlgSettingOrDefault(UlgSettings::Enabled), 1u);
    EXPECT_EQ(UlgSettingOrDefault(UlgSettings::WaitTimeRelease), 2u);
    EXPECT_EQ(UlgSettingOrDefault(UlgSettings::WaitTimeBeta), 0u);
    EXPECT_EQ(UlgSettingOrDefault(UlgSettings::RemindOn[2]), 1u);
    EXPECT_FALSE(UlgReadSetting(UlgSettings::RePrompted));
    // Of another type: the same. A DWORD stored as a string, a QWORD stored as a DWORD.
    ASSERT_TRUE(UlgGetSettingWriteString(0, QStringLiteral("UsagelogEnabled"), QStringLiteral("0")));
    // The displayed date is read as a QWORD from the user hive, so a DWORD under its name counts
    // as missing.
    ASSERT_TRUE(UlgGetSettingWriteDword(1, QStringLiteral("ActiveNotificationDisplayedDate"), 5));
    // Had the string "0" been converted to a number, this would be 0; the default 1 shows that the
    // type was checked.
    EXPECT_EQ(UlgSettingOrDefault(UlgSettings::Enabled), 1u);
    EXPECT_FALSE(UlgReadSetting(UlgSettings::DisplayedDate));
    // The policy lives in the machine hive: the same name in the user hive changes nothing.
    ASSERT_TRUE(UlgGetSettingWriteDword(1, QStringLiteral("UsagelogEnabled"), 0));
    EXPECT_EQ(UlgSettingOrDefault(UlgSettings::Enabled), 1u);
    // Replaces the string stored under this name earlier with a DWORD, so the type now fits and
    // the 0 takes effect over the default.
    ASSERT_TRUE(UlgGetSettingWriteDword(0, QStringLiteral("UsagelogEnabled"), 0));
    EXPECT_EQ(UlgSettingOrDefault(UlgSettings::Enabled), 0u);
}
