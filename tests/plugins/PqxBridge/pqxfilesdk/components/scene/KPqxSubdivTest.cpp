// Subdivision surfaces: the level array, its base and finest entries, the meshes it hands
// out, and meshes destroyed since they were stored.
#include "scene/KPqxSubdiv.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_subdiv_test {

// Treats a subdivision surface as an array of mesh entries that InitLevels must size before
// anything can be stored. The base mesh goes into entry 0 and the finest into the last one, where
// they can also be read by index. The surface refers to its meshes without owning them, so the
// tests destroy each side first in turn: the meshes survive the surface, and a destroyed mesh
// reads as null.
class PqxSubdiv : public ManagedObjects
{
};

TEST_F(PqxSubdiv, LevelsAndTheMeshesTheyHold)
{
    KPqxSubdiv *lSubdiv = KPqxSubdiv::Create(mManager, "subdiv");
    ASSERT_NE(lSubdiv, nullptr);
    EXPECT_EQ(lSubdiv->GetAttributeType(), 19);
    EXPECT_EQ(mManager->FindClassByPqxFileType("Geometry", "Subdiv"), KPqxSubdiv::ClassId);
    // No levels exist yet, so these getters have to cope with an empty array.
    EXPECT_EQ(lSubdiv->GetBaseMesh(), nullptr);
    EXPECT_EQ(lSubdiv->GetFinestOrBaseMesh(), nullptr);

    lSubdiv->InitLevels(3, 0, 3);
    EXPECT_EQ(lSubdiv->GetLevelCount(), 3);
    EXPECT_EQ(lSubdiv->GetLevelOption1(), 0);
    EXPECT_EQ(lSubdiv->GetLevelOption2(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lSubdiv->GetLevelMesh(i), nullptr) << i;

    KPqxMesh *lBase = KPqxMesh::Create(mManager, "base");
    KPqxMesh *lMiddle = KPqxMesh::Create(mManager, "middle");
    KPqxMesh *lFinest = KPqxMesh::Create(mManager, "finest");
    lSubdiv->SetLevelMesh(2, lMiddle);
    EXPECT_EQ(lSubdiv->GetLevelMesh(2), lMiddle);
    // Storing a mesh also makes its level the current one.
    EXPECT_EQ(lSubdiv->GetCurrentLevel(), 2);
    // The current level is moved away from 2 so that a store at a wrong index would show. With
    // three levels the valid indices are 0 to 2, and 3 and -1 lie just outside.
    lSubdiv->SetCurrentLevel(1);
    lSubdiv->SetLevelMesh(3, lBase);
    lSubdiv->SetLevelMesh(-1, lBase);
    EXPECT_EQ(lSubdiv->GetCurrentLevel(), 1) << "out of range changes nothing";
    EXPECT_EQ(lSubdiv->GetLevelMesh(-1), nullptr);
    EXPECT_EQ(lSubdiv->GetLevelMesh(3), nullptr);

    ASSERT_TRUE(lSubdiv->SetBaseMesh(lBase));
    EXPECT_EQ(lSubdiv->GetLevelMesh(0), lBase);
    EXPECT_EQ(lSubdiv->GetBaseMesh(), lBase);
    // Entry 2 already holds lMiddle, yet the base is returned: filling the last entry by index
    // does not make its mesh the finest one.
    EXPECT_EQ(lSubdiv->GetFinestOrBaseMesh(), lBase) << "no finest mesh set yet";
    ASSERT_TRUE(lSubdiv->SetFinestMesh(lFinest));
    EXPECT_EQ(lSubdiv->GetLevelMesh(2), lFinest);
    EXPECT_EQ(lSubdiv->GetFinestMesh(), lFinest);
    EXPECT_EQ(lSubdiv->GetFinestOrBaseMesh(), lFinest);

    lSubdiv->SetSmoothness(2);
    EXPECT_EQ(lSubdiv->GetSmoothness(), 2);
    lSubdiv->Destroy();
    EXPECT_TRUE(IsListed(lBase) && IsListed(lFinest)) << "the meshes are not the surface's";
}

TEST_F(PqxSubdiv, ADestroyedMeshReadsAsNull)
{
    KPqxSubdiv *lSubdiv = KPqxSubdiv::Create(mManager, "subdiv");
    lSubdiv->InitLevels(2, 0, 3);
    KPqxMesh *lBase = KPqxMesh::Create(mManager, "base");
    KPqxMesh *lFinest = KPqxMesh::Create(mManager, "finest");
    lSubdiv->SetBaseMesh(lBase);
    lSubdiv->SetFinestMesh(lFinest);

    lFinest->Destroy();
    EXPECT_EQ(lSubdiv->GetFinestMesh(), nullptr);
    EXPECT_EQ(lSubdiv->GetLevelMesh(1), nullptr);
    // There is no return to the base once a finest mesh was set and then destroyed, although the
    // base is still alive, as the next line shows.
    EXPECT_EQ(lSubdiv->GetFinestOrBaseMesh(), nullptr);
    EXPECT_EQ(lSubdiv->GetBaseMesh(), lBase);

    // A new mesh may take the old one's address; the entry still reads as null.
    KPqxMesh *lNext = KPqxMesh::Create(mManager, "next");
    (void)lNext;
    // Comparing addresses alone could take lNext for the destroyed mesh.
    EXPECT_EQ(lSubdiv->GetFinestMesh(), nullptr);
    lBase->Destroy();
    EXPECT_EQ(lSubdiv->GetBaseMesh(), nullptr);
}

TEST_F(PqxSubdiv, WithoutLevelsNothingIsStored)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    // A negative count is treated like zero and leaves no levels, so both setters that return a
    // result must return false.
    for (int lCount : {0, -2}) {
        KPqxSubdiv *lSubdiv = KPqxSubdiv::Create(mManager, "subdiv");
        lSubdiv->InitLevels(lCount, 1, 2);
        EXPECT_EQ(lSubdiv->GetLevelCount(), 0) << lCount;
        EXPECT_FALSE(lSubdiv->SetBaseMesh(lMesh));
        EXPECT_FALSE(lSubdiv->SetFinestMesh(lMesh));
        // This setter's result is not looked at, so the getters below have to show that nothing
        // was stored.
        lSubdiv->SetLevelMesh(0, lMesh);
        EXPECT_EQ(lSubdiv->GetBaseMesh(), nullptr);
        EXPECT_EQ(lSubdiv->GetFinestMesh(), nullptr);
        EXPECT_EQ(lSubdiv->GetFinestOrBaseMesh(), nullptr);
    }

    // New levels drop the old entries; a copy takes no levels.
    KPqxSubdiv *lSubdiv = KPqxSubdiv::Create(mManager, "levels");
    lSubdiv->InitLevels(2, 0, 3);
    lSubdiv->SetBaseMesh(lMesh);
    KPqxSubdiv *lCopy = KPqxSubdiv::Create(mManager, "copy");
    // The source has two levels and a base mesh at this point, so the count of 0 in the copy does
    // not come from an empty source.
    lCopy->Copy(*lSubdiv);
    EXPECT_EQ(lCopy->GetLevelCount(), 0);
    lSubdiv->InitLevels(4, 0, 3);
    EXPECT_EQ(lSubdiv->GetBaseMesh(), nullptr);
    EXPECT_EQ(lSubdiv->GetLevelMesh(3), nullptr);
}

} // namespace pqx_subdiv_test
