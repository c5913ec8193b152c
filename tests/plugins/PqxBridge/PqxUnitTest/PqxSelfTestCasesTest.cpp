// The seven cases of the translator's self-test run through the tester's dispatch with the
// standard material, the paint layers and the shader materials loaded: each passes, logs no
// failed check and gives back every SDK block it took.
#include "PqxSelfTestFixture.h"

#include "PqxBridge/PqxUnitTest/PqxTester.h"

#include "Error.h"
#include "support/DataFolderScope.h"
#include "support/gl/GLTestContext.h"

#include <gtest/gtest.h>

#include <optional>

namespace kalvex::test::pqxselftestcases {

using PqxSelfTestCases = PqxSelfTestFixture;

TEST_F(PqxSelfTestCases, EveryCasePassesAndFreesWhatItMade)
{
    // The flattening case composites on the graphics card.
    KALVEX_REQUIRE_GL_VIEW();
    MakeSelfTestPreferences();
    DataFolderScope cShaders;
    kalvex::PqxTester cTester;

    struct CaseRow
    {
        const char *m_pName;
        /// A line the case writes to the log, or null.
        const char *m_pLogged;
    };
    const CaseRow aRows[] = {
        {"PqxExporter", nullptr},
        {"PqxImportMesh", nullptr},
        {"PqxExportMesh", nullptr},
        {"PqxExporterOpts", nullptr},
        {"PqxExportMaterial", nullptr},
        // The name of the upper layer's file texture.
        {"PqxExportTextureLayer", "Default_TestLayer\n"},
        {"PqxExportFlattenedTextureLayer", nullptr},
    };
    for (const CaseRow &c : aRows)
    {
        SCOPED_TRACE(c.m_pName);
        m_cLog.Clear();
        const long iLive = LiveSdkBlocks();
        try
        {
            cTester.Go(false, QLatin1String(c.m_pName));
        }
        catch (Error *pError)
        {
            ADD_FAILURE() << pError->Message().toStdString();
            pError->Discard();
        }
        EXPECT_FALSE(m_cLog.Text().contains(QLatin1String("UnitTest assert failed"))) << m_cLog.Text().toStdString();
        if (c.m_pLogged)
        {
            EXPECT_TRUE(m_cLog.Text().contains(QLatin1String(c.m_pLogged))) << m_cLog.Text().toStdString();
        }
        EXPECT_EQ(LiveSdkBlocks(), iLive);
    }
}

} // namespace kalvex::test::pqxselftestcases
