/*
 * Checks the hash helper against known SHA-256 digests in upper-case hex, and that the machine
 * identifier comes from a constant text, so it is the same on every machine.
 */
#include "app/usage/UlgMachineId.h"

#include <gtest/gtest.h>

using namespace kalvex::detail;

TEST(UlgMachineId, StandardDigestsAndAnIdentifierOfNothingAboutTheMachine)
{
    struct Case
    {
        QByteArray m_aBytes;
        const char *m_pDigest;
    };
    const Case aCases[] = {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
    };
    for (const Case &c : aCases)
    {
        // Starts with text in it, so a digest appended to the old content instead of replacing it
        // would fail.
        QString sHex = QStringLiteral("replaced");
        UlgHashHex(c.m_aBytes.constData(), size_t(c.m_aBytes.size()), sHex);
        EXPECT_EQ(sHex, QString::fromLatin1(c.m_pDigest));
    }

    // The digest of "UNKNOWN|UNKNOWN|UNKNOWN" as UTF-16 code units, low byte first.
    EXPECT_EQ(UlgMachineId(), QStringLiteral("3D8BE59142E1CAAFD8209D9A8EEE8B7AAA7C1DC91E93ABA04694CA647655010F"));
    QStringList aIds{QStringLiteral("kept")};
    // Adds nothing and clears nothing: the entry already there must survive.
    UlgAdapterIds(aIds);
    EXPECT_EQ(aIds, QStringList{QStringLiteral("kept")});
}
