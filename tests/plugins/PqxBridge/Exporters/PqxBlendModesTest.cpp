// The layered texture's blend mode of each paint layer blend mode, the line for a mode without
// counterpart, and the temporary pool that lends its mixer; and the way back on import.
#include "../PqxBlendModeTable.h"
#include "ChannelExportFixture.h"

#include "PqxBridge/Importers/MaterialImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"

#include "TextureMixer.h"
#include "support/ClassRegistryScope.h"

#include <gtest/gtest.h>

namespace kalvex::test::pqxblendmodes {

namespace {

/// Names its modes "mode <n>".
class NamingBlendMixer : public TextureMixer
{
public:
    // The number is part of the name, so the logged line shows which mode the mixer was asked
    // about.
    QString BlendModeName(int iMode) override { return QStringLiteral("mode %1").arg(iMode); }
};

/// A pool that counts its live instances and lends the test's mixer, or none.
class CountedMixerPool : public TexturePool
{
public:
    CountedMixerPool() { ++s_iLive; }
    // The factory returns the pool as a Node, and the virtual destructor keeps the count right
    // when it is deleted through a base pointer.
    ~CountedMixerPool() override { --s_iLive; }
    TextureMixer *Mixer() const override { return s_pMixer; }

    static Node *CreateCounted(unsigned) { return new CountedMixerPool(); }

    static inline int s_iLive = 0;
    // Borrowed from the running test, where the mixer is a local variable; null makes a pool
    // without a mixer.
    static inline TextureMixer *s_pMixer = nullptr;
};

} // namespace

using PqxBlendModes = ChannelExportFixture;

TEST_F(PqxBlendModes, EveryMixerModeMapsByTheTableAndOthersBecomeOverWithOneLine)
{
    struct ModeRow
    {
        int m_iMode;
        int m_iExpected;
        QString m_sName; ///< empty: mapped, no line
    };
    // A table row with a negative PQX mode has no counterpart: it expects mode 4 and a line with
    // the application's name for the mode. Any other row expects its own PQX mode and no line.
    std::vector<ModeRow> aRows;
    for (const PqxBlendModeRow &cRow : s_aPqxBlendModeTable)
        aRows.push_back({cRow.m_iApplicationMode, cRow.m_iPqxMode < 0 ? 4 : cRow.m_iPqxMode,
                         cRow.m_iPqxMode < 0 ? QString::fromLatin1(cRow.m_pApplicationName) : QString()});
    // The two values just outside the range 0 to 26. They have no name, so their line has nothing
    // between the colon and "is not supported".
    aRows.push_back({-1, 4, QString()});
    aRows.push_back({27, 4, QString()});
    for (const ModeRow &cRow : aRows)
    {
        m_cLog.Clear();
        // The context is shared by all rows, so the flag must be cleared or one unmapped mode
        // would mark every later row.
        m_pContext->m_bProblems = false;
        EXPECT_EQ(TextureChannelExporterBase::ToPqxBlendMode(cRow.m_iMode, *m_pContext), cRow.m_iExpected) << cRow.m_iMode;
        // An empty name alone does not mean a mapped mode, since -1 and 27 have none either; the
        // range is therefore tested as well.
        const bool bUnmapped = cRow.m_iMode < 0 || cRow.m_iMode > 26 || !cRow.m_sName.isEmpty();
        const QString sLine =
            QStringLiteral("Paint Layer Blend Mode: %1 is not supported in PQX, it will be converted to the Normal "
                           "blend mode.\n")
                .arg(cRow.m_sName);
        EXPECT_EQ(m_cLog.Text(), bUnmapped ? sLine : QString()) << cRow.m_iMode;
        EXPECT_EQ(m_pContext->m_bProblems, bUnmapped) << cRow.m_iMode;
    }
}

TEST_F(PqxBlendModes, TheTemporaryPoolGoesOnEveryWayOutAndWithoutMixerEveryModeIsOver)
{
    // Declared before cCounted, so it ends after the class description is gone.
    ClassRegistryScope cScope;
    const ClassDesc cCounted(TexturePool::StaticClass(), TexturePool::StaticClass(), QStringLiteral("CountedMixerPool"),
                             QStringLiteral("Counted Mixer Pool"), &CountedMixerPool::CreateCounted, 100, 0);
    NamingBlendMixer cMixer;
    CountedMixerPool::s_pMixer = &cMixer;
    // Mode 12 takes the way that logs a name from the mixer, while -1 and 27 fall outside the mode
    // range. After each call the live count must be back at 0.
    for (const int iMode : {0, 3, 12, -1, 27})
    {
        m_cLog.Clear();
        TextureChannelExporterBase::ToPqxBlendMode(iMode, *m_pContext);
        EXPECT_EQ(CountedMixerPool::s_iLive, 0) << iMode;
        if (iMode == 12)
        {
            EXPECT_EQ(m_cLog.Text(), QStringLiteral("Paint Layer Blend Mode: mode 12 is not supported in PQX, it will be "
                                                    "converted to the Normal blend mode.\n"));
        }
    }
    // Without a mixer, even mode 12, which logged a line above, gives 4 with no line and no
    // problem flag.
    CountedMixerPool::s_pMixer = nullptr;
    m_cLog.Clear();
    m_pContext->m_bProblems = false;
    for (const int iMode : {3, 12, -1})
    {
        EXPECT_EQ(TextureChannelExporterBase::ToPqxBlendMode(iMode, *m_pContext), 4) << iMode;
        EXPECT_EQ(CountedMixerPool::s_iLive, 0) << iMode;
    }
    // Neither log nor flag is cleared inside the loop, so these two checks cover all three calls.
    EXPECT_EQ(m_cLog.Text(), QString());
    EXPECT_FALSE(m_pContext->m_bProblems);
}

TEST_F(PqxBlendModes, ImportedModesComeBackAsTheMixerModesTheyStandForAndOthersBecomeNormal)
{
    PqxImportData cData;
    for (const PqxBlendModeRow &cRow : s_aPqxBlendModeTable)
    {
        // Rows without a PQX mode have nothing to come back from and are skipped.
        if (cRow.m_iPqxMode >= 0)
        {
            EXPECT_EQ(MaterialImporter::BlendModeFromPqx(cRow.m_iPqxMode, cData), cRow.m_iApplicationMode)
                << cRow.m_pPqxName;
        }
    }
    EXPECT_TRUE(m_cLog.Text().isEmpty());
    // Must come before the unknown modes, which use the same import data and leave its flag set.
    EXPECT_FALSE(cData.m_bProblems);

    // Each of these falls back to mode 0, and its line gives the number as received: 30 logs
    // "Unknown layered texture blend mode: 30 will be converted to the normal blend mode".
    for (const int iUnknown : {0, 1, 3, 5, 30, -1, 31})
    {
        m_cLog.Clear();
        EXPECT_EQ(MaterialImporter::BlendModeFromPqx(iUnknown, cData), 0) << iUnknown;
        EXPECT_EQ(m_cLog.Text(), QStringLiteral("Unknown layered texture blend mode: %1 will be converted to the "
                                                "normal blend mode\n")
                                     .arg(iUnknown));
    }
    EXPECT_TRUE(cData.m_bProblems);
}

} // namespace kalvex::test::pqxblendmodes
