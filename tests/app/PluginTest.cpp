// The plug-in records that plug-ins construct while they load.
#include "Plugin.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

void Initialise()
{
}

} // namespace

TEST(Plugin, ConstructionAppendsACopyToTheList)
{
    const uint32_t iBefore = Plugin::s_aPlugins.ItemCount();
    Plugin cEmpty;
    EXPECT_EQ(Plugin::s_aPlugins.ItemCount(), iBefore);

    const Plugin cRecord(QStringLiteral("Probe"), QStringLiteral("A probe"), QStringLiteral("Tester"),
                         QStringLiteral("https://example.invalid"), QStringLiteral("today"), &Initialise);
    ASSERT_EQ(Plugin::s_aPlugins.ItemCount(), iBefore + 1);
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
