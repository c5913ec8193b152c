#pragma once
// What the face visibility and face removal records share: their stream form and the list
// of visible faces that both keep after a change.

#include "Store.h"

class XSubdivisionLevel;

namespace kalvex {
class Stream;
class XGeometry;
} // namespace kalvex

namespace Operations::detail {

/// [level count: int32][level ids: int32 each], then per level its pending face list
/// ("mesh face visibility"): [record count: int32][records: 8 bytes each]. Reading replaces
/// each level's list; the list of a level that no longer exists is read past.
void SerializeLevelFaceLists(kalvex::Stream &cStream, kalvex::Store<int> &aLevelIDs);

/// The list of visible faces (kept only while some face is hidden), and the geometry's
/// visibility when the level is its active level (every face hidden: invisible).
void RebuildVisibleFaces(XSubdivisionLevel &cLevel, kalvex::XGeometry *pGeometry);

/// The level the identifier names in the current scene, or null.
XSubdivisionLevel *LevelOf(int iLevelID);

} // namespace Operations::detail
