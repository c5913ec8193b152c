#pragma once
// The check of the links that layer stacks, layers and their level data read from a scene
// file, run by the file stream after a load (the rule is added by the registration file).

#include <QtCore/QVector>

namespace kalvex {
class Node;
}

namespace kalvex::detail {

/// Among the loaded nodes and the layers and level data they reach (the old layouts make
/// child layers while reading), every owned object has one owner: a stack owns its first
/// layer, a layer its next sibling, its first child and its first level-data entry, an entry
/// the entry after it. No chain of owners loops; next and previous name each other; a first
/// child has no previous sibling and names its parent, and each sibling names the same
/// parent; a first layer has neither; the active and first layer references of a stack name
/// layers (or nothing); the active layer of a stack is in that stack; a sculpt
/// layer that names a geometry is in that geometry's stack; an entry that names a layer is in
/// that layer's list. Answers the index of the loaded node at fault (or through which the
/// faulty object was reached), or -1 when all is sound.
qsizetype FindLayerLinkFault(const QVector<Node *> &aNodes);

/// Clears those links, and the references into the layers (active, mirror, lock, a level's
/// active entry), so that each loaded node deletes only itself and what the load made for it
/// alone (the child layers of old layouts and their level data stay with their owner).
void CutLayerLinks(const QVector<Node *> &aNodes);

} // namespace kalvex::detail
