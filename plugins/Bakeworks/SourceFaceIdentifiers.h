#pragma once
// The per-face identifiers of the sources, set aside for the length of an extraction run.

#include "LevelList.h"

#include <vector>

namespace kalvex {

class SubdivisionLevel;

/// Removes the per-face identifiers from every source level that holds them, and gives them
/// back (zeroed, as a new component starts) when it goes: at the end of the run, however the
/// run ended. The face walks of the tools mark visited faces in these identifiers. A level
/// that left the list meanwhile (it was destroyed) is not touched again.
class SourceFaceIdentifiers
{
public:
    explicit SourceFaceIdentifiers(const LevelList &cSources);
    ~SourceFaceIdentifiers();
    SourceFaceIdentifiers(const SourceFaceIdentifiers &) = delete;
    SourceFaceIdentifiers &operator=(const SourceFaceIdentifiers &) = delete;

    /// Gives the identifiers back now; nothing more happens when it goes.
    void Restore();

private:
    const LevelList &m_cSources;
    std::vector<SubdivisionLevel *> m_aRemoved; ///< the levels whose identifiers were removed
};

} // namespace kalvex
