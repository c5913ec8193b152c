// The paint layer blend mode of a layered texture's stored mode on import: the inverse of the
// export's table, and modes without counterpart reported and made normal.
#include "../PqxBlendModeTable.h"
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/MaterialImporter.h"

#include <gtest/gtest.h>

namespace kalvex::test {

using MaterialImporterBlendMode = PqxImportFixture;

TEST_F(MaterialImporterBlendMode, EveryExportedModeComesBackAndOthersBecomeNormal)
{
    for (const PqxBlendModeRow &cRow : s_aPqxBlendModeTable)
    {
        if (cRow.m_iPqxMode >= 0)
        {
            EXPECT_EQ(MaterialImporter::BlendModeFromPqx(cRow.m_iPqxMode, m_cData), cRow.m_iApplicationMode)
                << cRow.m_pPqxName;
        }
    }
    EXPECT_TRUE(m_cLog.Text().isEmpty());
    EXPECT_FALSE(m_cData.m_bProblems);

    for (const int iUnknown : {0, 1, 3, 5, 30, -1, 31})
    {
        m_cLog.Clear();
        EXPECT_EQ(MaterialImporter::BlendModeFromPqx(iUnknown, m_cData), 0) << iUnknown;
        EXPECT_EQ(m_cLog.Text(), QStringLiteral("Unknown layered texture blend mode: %1 will be converted to the "
                                                "normal blend mode\n")
                                     .arg(iUnknown));
    }
    EXPECT_TRUE(m_cData.m_bProblems);
}

} // namespace kalvex::test
