#pragma once
/// \file KPqxSubdiv.h
/// A subdivision surface as an ordered list of level meshes, as a node attribute.

#include "geometry/KPqxGeometries.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

/// The level meshes run from the base mesh (entry 0) to the finest (the last entry), with a
/// current level, two level options that are only stored and a smoothness. The meshes are not
/// owned: each entry keeps its mesh with the mesh's serial and hands it out only while the
/// manager still lists that very object, so a mesh destroyed since reads as null.
class KPqxSubdiv : public KPqxObjectOf<KPqxSubdiv, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eSubdiv; }

    /// Stores the three values and makes the level array that many null entries; a negative
    /// count stores 0 and leaves no entries.
    void InitLevels(int pLevelCount, int pOption1, int pOption2);
    int GetLevelCount() const { return mLevelCount; }
    void SetCurrentLevel(int pLevel) { mCurrentLevel = pLevel; }
    int GetCurrentLevel() const { return mCurrentLevel; }
    void SetSmoothness(int pSmoothness) { mSmoothness = pSmoothness; }
    int GetSmoothness() const { return mSmoothness; }
    void SetLevelOption1(int pOption) { mOption1 = pOption; }
    int GetLevelOption1() const { return mOption1; }
    void SetLevelOption2(int pOption) { mOption2 = pOption; }
    int GetLevelOption2() const { return mOption2; }

    /// Nothing outside 0 to level count - 1; else stores the mesh there and makes the index the
    /// current level.
    void SetLevelMesh(int pIndex, KPqxMesh *pMesh);
    /// Null outside the array.
    KPqxMesh *GetLevelMesh(int pIndex) const;
    /// Entry 0; false, with nothing stored, without levels.
    bool SetBaseMesh(KPqxMesh *pMesh);
    KPqxMesh *GetBaseMesh() const;
    /// The last entry; false, with nothing stored, without levels. Also makes
    /// `GetFinestOrBaseMesh` answer the last entry.
    bool SetFinestMesh(KPqxMesh *pMesh);
    KPqxMesh *GetFinestMesh() const;
    /// Null without levels; the last entry once a finest mesh is set, else entry 0.
    KPqxMesh *GetFinestOrBaseMesh() const;

private:
    struct LevelEntry
    {
        KPqxMesh *mMesh;
        uint64_t mSerial;
    };
    static LevelEntry EntryOf(KPqxMesh *pMesh);
    /// The entry's mesh while the manager still lists it with its serial, else null.
    KPqxMesh *Alive(const LevelEntry &pEntry) const;

    KPqxArray<LevelEntry> mLevels;
    LevelEntry mBase{nullptr, 0};
    LevelEntry mFinest{nullptr, 0};
    int mCurrentLevel = 0;
    int mLevelCount = 0;
    int mOption1 = 0, mOption2 = 0;
    int mSmoothness = 0;
};

} // namespace pqxsdk_2012_0
