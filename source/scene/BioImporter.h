#pragma once
// The reader of binary level files (".bio"): every level of the file becomes a new level with
// the header's counts, its positions, texture coordinates and faces. Face references count
// over the whole file and are taken back to the level by the counts of the levels before it;
// a face list too short for its face (or longer than a quad, or a polygon with more triangles
// than the level has left), a reference outside its level, or bytes left after the last level
// (faces the counts leave out) are corruption of the file, and then no level is left. A triangle level's records are polygons, each becoming a
// fan of one plain and further fake triangles.
// Thread-safety: GUI thread only.

#include "scene/Importer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <memory>

namespace kalvex {
class LevelFileBin;
} // namespace kalvex

class BioImporter : public Importer
{
    Q_DECLARE_TR_FUNCTIONS(BioImporter)

public:
    /// Opens the file for reading; "Unable to open file %1" (code 4) reaches the caller.
    explicit BioImporter(const QString &sFileName);
    ~BioImporter() override;

    /// With option 0 the faces take their texture-coordinate references; otherwise they are
    /// left unassigned.
    QList<XSubdivisionLevel *> Import(int32_t iOption) override;

private:
    std::unique_ptr<kalvex::LevelFileBin> m_pFile;
};
