// The plug-in records that plug-ins construct while they load.
#include "Kernel.h"
#include "Plugin.h"
#include "support/MemoryLimit.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

void Initialise()
{
}

} // namespace

TEST(Plugin, ConstructionAppendsACopyToTheList)
{
    // The list is static and other tests add to it too, so positions are counted from the size
    // found here and not from 0. The default-constructed record after it must leave that size
    // alone.
    const uint32_t iBefore = Plugin::s_aPlugins.ItemCount();
    Plugin cEmpty;
    EXPECT_EQ(Plugin::s_aPlugins.ItemCount(), iBefore);

    const Plugin cRecord(QStringLiteral("Probe"), QStringLiteral("A probe"), QStringLiteral("Tester"),
                         QStringLiteral("https://example.invalid"), QStringLiteral("today"), &Initialise);
    ASSERT_EQ(Plugin::s_aPlugins.ItemCount(), iBefore + 1);
    // The new entry sits at the old count. Its address differs from that of cRecord, so the list
    // holds its own copy.
    const Plugin &cListed = Plugin::s_aPlugins[iBefore];
    EXPECT_NE(&cListed, &cRecord);
    EXPECT_EQ(cListed.m_sName, QStringLiteral("Probe"));
    EXPECT_EQ(cListed.m_sDescription, QStringLiteral("A probe"));
    EXPECT_EQ(cListed.m_sAuthor, QStringLiteral("Tester"));
    EXPECT_EQ(cListed.m_sURL, QStringLiteral("https://example.invalid"));
    EXPECT_EQ(cListed.m_sBuildTime, QStringLiteral("today"));
    EXPECT_EQ(cListed.m_pInitialize, &Initialise);
    EXPECT_TRUE(cListed.m_sFolder.isEmpty());
    EXPECT_TRUE(cListed.m_sVersion.isEmpty());
}

TEST(Plugin, VersionAndFolderAreFoundByExactName)
{
    const uint32_t iFirst = Plugin::s_aPlugins.ItemCount();
    // Each record is a temporary that is gone at the end of its statement; only the list entries
    // remain. "twin" differs from "Twin" in case alone, and the third is an exact duplicate of the
    // first.
    for (const char *pName : {"Twin", "twin", "Twin"})
        Plugin(QString::fromUtf8(pName), QString(), QString(), QString(), QString(), nullptr);
    ASSERT_EQ(Plugin::s_aPlugins.ItemCount(), iFirst + 3);
    Plugin::s_aPlugins[iFirst].m_sFolder = QStringLiteral("/first");
    Plugin::s_aPlugins[iFirst + 2].m_sFolder = QStringLiteral("/third");

    // The version goes to both records named "Twin", at iFirst and iFirst + 2, and passes over
    // "twin" between them.
    Plugin::SetVersion(QStringLiteral("Twin"), QStringLiteral("2.1"));
    EXPECT_EQ(Plugin::s_aPlugins[iFirst].m_sVersion, QStringLiteral("2.1"));
    EXPECT_TRUE(Plugin::s_aPlugins[iFirst + 1].m_sVersion.isEmpty());
    EXPECT_EQ(Plugin::s_aPlugins[iFirst + 2].m_sVersion, QStringLiteral("2.1"));

    // The directory comes from the first match, "/first" and not "/third". This holds only while
    // no earlier test has listed a "Twin". An unknown name gives an empty string.
    EXPECT_EQ(Kernel()->PluginDirectory(QStringLiteral("Twin")), QStringLiteral("/first"));
    EXPECT_EQ(Kernel()->PluginDirectory(QStringLiteral("Nobody")), QString());
}

TEST(Plugin, RecordThatTheListCannotTakeIsDroppedSilently)
{
    // Records are added until the list must grow, which the memory limit refuses.
    test::MemoryLimitAbove cLimit(0);
    const uint32_t iBefore = Plugin::s_aPlugins.ItemCount();
    bool bDropped = false;
    // The bound of 4096 ends the loop even if growth is never refused. A count that stays the same
    // after a construction is the sign of a dropped record.
    for (int i = 0; i < 4096 && !bDropped; ++i)
    {
        const uint32_t iCount = Plugin::s_aPlugins.ItemCount();
        Plugin(QStringLiteral("Filler"), QString(), QString(), QString(), QString(), nullptr);
        bDropped = Plugin::s_aPlugins.ItemCount() == iCount;
    }
    EXPECT_TRUE(bDropped);
    EXPECT_GE(Plugin::s_aPlugins.ItemCount(), iBefore);
}
