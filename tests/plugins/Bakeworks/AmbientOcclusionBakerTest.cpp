/*
 * Checks that the old ambient occlusion operation still loads and replays. The record tests write
 * a stream by hand at a chosen file version, reopen it and let a fresh baker serialize from it,
 * then compare the baker's state and the final stream position. The command test sends script
 * lines to a baker that records its runs instead of baking.
 */
#include "MapperRecords.h"

#include "Bakeworks/AmbientOcclusionBaker.h"
#include "Bakeworks/Component.h"

#include "interaction/ScriptHost.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The ten settings of the old operation as its records hold them.
void WriteOldSettings(Stream &o, int32_t iQuality)
{
    // The order and the exact types are the record's layout: the reader takes the values by
    // position, so a changed width would shift all that follow.
    QString sFile = QStringLiteral("/maps/ao.tif");
    o << iQuality << int32_t(2048) << int32_t(512) << true << 0.75f << 1.5f << 0.002f;
    o << sFile << true << false;
}

class RecordingBaker : public AmbientOcclusionBaker
{
public:
    bool Execute(bool bInteractive) override
    {
        // True only if the run is both silent and interactive, so one entry checks two conditions.
        m_aRuns.push_back(SilentMode() && bInteractive);
        return true;
    }
    std::vector<bool> m_aRuns; ///< silent each time
};

} // namespace

TEST(AmbientOcclusionBaker, OldRecordsWithoutTheOcclusionComponentKeepTheUsualComponents)
{
    EXPECT_EQ(AmbientOcclusionBaker::StaticClass()->DisplayName(), QStringLiteral("Old Ambient Occlusion Baker"));
    EXPECT_EQ(AmbientOcclusionBaker::StaticClass()->FileVersion(), 0);
    // The versions lie on both sides of two limits: 367 stores nothing, 371 the settings alone,
    // 372 and 377 the node and then the settings.
    for (int iVersion : {367, 371, 372, 377})
    {
        AmbientOcclusionBaker cBaker;
        const int iComponents = cBaker.ComponentCount();
        VersionedStream cStream(iVersion, -1, -1);
        TreeNode cStored;
        cStored.SetName(QStringLiteral("Stored Baker"));
        if (iVersion > 371)
            cStored.TreeNode::Serialize(cStream);
        if (iVersion > 367)
            WriteOldSettings(cStream, 2);
        cStream.Reopen(false);
        cBaker.Serialize(cStream);
        // Ending exactly at the last byte shows that the baker read neither too little nor too
        // much for this version.
        EXPECT_EQ(cStream.CurrentPosition(), uint64_t(cStream.Bytes().size())) << iVersion;
        EXPECT_EQ(cBaker.Name(), iVersion > 371 ? QStringLiteral("Stored Baker")
                                                : QStringLiteral("Extract Ambient Occlusion #1"))
            << iVersion;
        // The written 2 differs from the 1 that remains when no settings are stored, so a skipped
        // read would show.
        EXPECT_EQ(cBaker.m_iQuality, iVersion > 367 ? 2 : 1) << iVersion;
        EXPECT_EQ(cBaker.ComponentCount(), iComponents);
        for (Component *pComponent : cBaker.m_aComponents)
            EXPECT_FALSE(pComponent->m_bEnabled.Value()) << iVersion;
    }
}

TEST(AmbientOcclusionBaker, NewRecordsLoadAsAnExtractionOperation)
{
    auto pTarget = MakeLevel(Grid(1, 1));
    AmbientOcclusionBaker cBaker;
    VersionedStream cStream(390, 1, 0);
    OperationRecord cRecord;
    cRecord.m_aTargets = {pTarget.get()};
    cRecord.m_bHigh = true;
    cRecord.m_pGenerator = cBaker.m_pTangentGenerator.Value();
    WriteRecord(cStream, cRecord);
    cStream.Reopen(false);
    cBaker.Serialize(cStream);
    EXPECT_EQ(cStream.CurrentPosition(), uint64_t(cStream.Bytes().size()));
    EXPECT_EQ(cBaker.TargetMesh(0, 0), pTarget.get());
    EXPECT_TRUE(cBaker.m_bHighLimitSurface.Value());
    // The new record carries no old settings, so the quality stays at the same 1 as after version
    // 367.
    EXPECT_EQ(cBaker.m_iQuality, 1);
}

TEST(AmbientOcclusionBaker, BothOldAndNewCommandLinesReplayIt)
{
    RecordingBaker cBaker;
    const QString sName = cBaker.Name();
    GUI::ScriptHost::Current().NextCommand(QStringLiteral("aobaking \"%1\"").arg(sName));
    GUI::ScriptHost::Current().NextCommand(QStringLiteral("mapextraction \"%1\"").arg(sName));
    GUI::ScriptHost::Current().NextCommand(QStringLiteral("aobaking \"another\""));
    // Three commands but two entries: both command words reach the baker by its name, and the line
    // naming another operation does not run it.
    EXPECT_EQ(cBaker.m_aRuns, (std::vector<bool>{true, true}));
    EXPECT_FALSE(cBaker.SilentMode());
    GUI::ScriptHost::Current().NextCommand(QString());
}
