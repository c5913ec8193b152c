#pragma once
// The four temporary files of a subdivision level: a vertex file, a vertex index file, a face
// file and a face index file, named from a prefix "<temporary folder>/tmp<level id>" plus
// "v", "vi", "f" or "fi", the instance suffix and ".tmp". They hold per-vertex and per-face
// records of the level that are not part of its mesh; scene files carry their content.
//
// Several levels may name the same prefix (a level that takes over another's data through a
// transfer stream takes its prefix too; two levels outside any scene share "tmp-1"). A
// process-wide count of the levels naming each prefix decides when the files go: the last
// level to let go of a prefix removes its four files.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

class LevelTempFiles
{
public:
    enum FileKind
    {
        fkVertex = 0,
        fkVertexIndex = 1,
        fkFace = 2,
        fkFaceIndex = 3
    };

    /// "%1/tmp%2": the folder and the level id in decimal (−1 for a level outside any scene).
    static QString Prefix(const QString &sFolder, int iLevelID);
    /// The prefix, "v", "vi", "f" or "fi", the instance suffix and ".tmp".
    static QString FileName(const QString &sPrefix, FileKind eKind);

    /// Opens the four files in order for reading and writing: a missing one is created empty,
    /// an existing one keeps its content. Stops at the first that does not open; true when
    /// all four opened.
    static bool CreateFiles(const QString &sPrefix);

    /// One more level names the prefix (an empty prefix is not counted).
    static void Acquire(const QString &sPrefix);
    /// One level fewer names it; when none is left its four files are removed. An empty
    /// prefix, or one nobody acquired, removes nothing.
    static void Release(const QString &sPrefix);
    /// How many levels name the prefix.
    static int UseCount(const QString &sPrefix);
};

} // namespace kalvex::detail
