/*
 * Checks the defaults of the stamp and mirror settings, that a mirror mode is read back as it was
 * set, and that copies are independent of their source.
 */
#include "MirrorConfiguration.h"
#include "StampConfiguration.h"

#include <gtest/gtest.h>

using namespace kalvex;

TEST(StampConfiguration, DefaultsAndCopies)
{
    const StampConfiguration cDefault;
    EXPECT_EQ(cDefault.ToText(), "0 1 0 0 0 0 0 0 0 0 0.35 0.4 0.4 0");
    StampConfiguration cCopy = cDefault;
    cCopy.m_sFileName = "dab.png";
    StampConfiguration cAssigned;
    cAssigned = cCopy;
    EXPECT_EQ(cAssigned.m_sFileName, "dab.png");
    EXPECT_FLOAT_EQ(cAssigned.m_fRotateJitter, 0.35f);
    // Equality does not go by content: a fresh copy, and even the object itself, compares as
    // different.
    EXPECT_FALSE(cAssigned == cCopy);
    EXPECT_TRUE(cAssigned != cAssigned);
}

TEST(MirrorConfiguration, ModesRoundTrip)
{
    const MirrorConfiguration cDefault;
    EXPECT_TRUE(cDefault.m_bLocal);
    EXPECT_EQ(cDefault.m_iPlaneCount, 0);
    ASSERT_EQ(cDefault.m_aNormals.ItemCount(), 1u);
    ASSERT_EQ(cDefault.m_aPositions.ItemCount(), 1u);
    EXPECT_EQ(cDefault.MirrorMode(), 0);
    for (int iMode = 0; iMode <= 7; ++iMode)
    {
        MirrorConfiguration cConfiguration;
        cConfiguration.SetMirrorMode(iMode);
        EXPECT_EQ(cConfiguration.MirrorMode(), iMode);
        // Setting a mode also sets the flag, which ends on only for 4, 5 and 6. A default
        // configuration has it on in mode 0; SetMirrorMode(0) turns it off.
        EXPECT_EQ(cConfiguration.m_bLocal, iMode >= 4 && iMode <= 6) << iMode;
    }
}

TEST(MirrorConfiguration, CopiesAreIndependent)
{
    MirrorConfiguration cSource;
    cSource.SetMirrorMode(2);
    cSource.m_aPositions[0] = Vector(1, 2, 3);
    MirrorConfiguration cCopy(cSource);
    MirrorConfiguration cAssigned;
    cAssigned = cSource;
    // Would change the source too if the copy shared its array.
    cCopy.m_aPositions[0] = Vector(9, 9, 9);
    EXPECT_EQ(cSource.m_aPositions[0], Vector(1, 2, 3));
    EXPECT_EQ(cAssigned.m_aPositions[0], Vector(1, 2, 3));
    EXPECT_EQ(cAssigned.MirrorMode(), 2);
    EXPECT_EQ(cSource.m_aNormals.ItemCount(), 1u);
}
