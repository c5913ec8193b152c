#pragma once
// The links between subdivision levels that a file sets (a level's finer and coarser level),
// checked before anything follows them: a level's index walks its coarser levels, and a level
// that stores no adjacency reads it through the level below. A level's record checks what it
// can as it is read (a chain that comes back on itself is refused at once, whatever else the
// file holds); the file stream checks the whole set after the load (the rule is added by the
// registration file).
// Thread-safety: GUI thread only.

#include <QtCore/QVector>

class XSubdivisionLevel;
namespace kalvex {
class Node;
}

namespace kalvex::detail {

/// Far above any real chain: each level has four times the faces of the one below.
constexpr unsigned s_iMaxLevelChain = 32;

/// Whether the chain through the level ends within s_iMaxLevelChain levels, followed from it
/// towards the finer and towards the coarser end: false when it comes back on itself.
bool LevelChainEnds(const XSubdivisionLevel &cLevel);

/// Whether the level's adjacency can be read: it stores one, or has no faces, or it has a level
/// below to derive it from (a quad level above quads, a triangle level above any).
bool LevelAdjacencyReadable(const XSubdivisionLevel &cLevel);

/// Among the loaded nodes, every level's finer and coarser level names it back and has the
/// level's tree parent, every chain ends, and every level's adjacency can be read. Answers the
/// index of the first loaded level at fault, or -1 when all are sound.
qsizetype FindLevelLinkFault(const QVector<Node *> &aNodes);

/// Clears the finer and coarser links of the loaded levels, silently.
void CutLevelLinks(const QVector<Node *> &aNodes);

} // namespace kalvex::detail
