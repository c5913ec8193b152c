#pragma once
// A copy of one sculpt layer's per-vertex records of every level, kept by an undo record so
// that a removed or reset layer can be rebuilt from it.

#include "LayerVertexData.h"
#include "Store.h"

#include <vector>

class Layer3D;

namespace kalvex {
class Stream;
class XGeometry;
} // namespace kalvex

namespace Operations {

/// One entry per subdivision level of the geometry (index = level index), each a copy of the
/// layer's finished records on that level. Copying makes exactly one copy of the records,
/// which then moves into the entry list without being copied again.
/// Thread-safety: GUI thread only.
class SculptLayerData
{
public:
    using Records = kalvex::Store<kalvex::LayerVertexData>;

    SculptLayerData() = default;
    SculptLayerData(const SculptLayerData &) = delete;
    SculptLayerData &operator=(const SculptLayerData &) = delete;

    /// Replaces the entries by copies of the layer's records, level 0 upwards. Storing stops
    /// at the first level for which the layer has no data and when memory runs out; the
    /// entries then hold the levels below. Any other error is passed on.
    void StoreFrom(const Layer3D &cLayer, const kalvex::XGeometry &cGeometry);
    /// Gives each level with an entry exactly the entry's records; levels beyond the stored
    /// entries, and levels whose entry is out of vertex order or names a vertex the level
    /// lacks, get an empty record list. Nothing when there are no entries.
    void RestoreInto(Layer3D &cLayer, const kalvex::XGeometry &cGeometry) const;

    /// Entry count, then per entry a record count and the raw 20-byte records. Reading
    /// checks every count against what the stream holds before allocating.
    void Write(kalvex::Stream &cStream) const;
    void Read(kalvex::Stream &cStream);

    void Clear() { m_aEntries.clear(); }
    uint32_t EntryCount() const { return uint32_t(m_aEntries.size()); }
    const Records &Entry(uint32_t iIndex) const { return m_aEntries[iIndex].m_aRecords; }

private:
    /// Appends the records as a new entry, taking them over; false when the list cannot grow.
    bool Append(Records &aRecords);

    /// One level's records, a memory block named "layerdata". (A plain holder: the list
    /// destroys holders, never stores directly.)
    struct LevelEntry
    {
        LevelEntry() : m_aRecords(true, "layerdata") {}
        Records m_aRecords;
    };
    std::vector<LevelEntry> m_aEntries;
};

} // namespace Operations
