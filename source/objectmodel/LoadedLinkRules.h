#pragma once
// The checks that a file stream runs over the links its nodes read from a file, before
// anything follows them. The tree links of TreeNode are always checked; classes of later
// folders that read owning links of their own (sculpt layers, their level data) add a rule
// at start-up, from the registration file.
// Thread-safety: rules are added during static initialisation; checks run on the GUI thread.

#include <QtCore/QSet>
#include <QtCore/QVector>

namespace kalvex {
class Node;
}

namespace kalvex::detail {

/// One family of links read from a file.
struct LoadedLinkRule
{
    /// The index of the first node whose links are unsound (a second owner, a list or chain
    /// that loops, links that disagree, a target of the wrong class), or -1 when all are sound.
    qsizetype (*m_pFindFault)(const QVector<Node *> &aNodes) = nullptr;
    /// Clears every such link of the nodes, silently, so that each can be deleted on its own.
    void (*m_pCut)(const QVector<Node *> &aNodes) = nullptr;
};

/// Adds a rule; false when the table is full.
bool AddLoadedLinkRule(const LoadedLinkRule &cRule);
/// The first fault any rule finds among the nodes just loaded (their index), or -1.
qsizetype FindLoadedLinkFault(const QVector<Node *> &aNodes);
/// Cuts the links of every rule among the nodes.
void CutLoadedLinks(const QVector<Node *> &aNodes);

/// The nodes as a set, for a rule that asks whether a link names one of them.
QSet<const Node *> LoadedNodeSet(const QVector<Node *> &aNodes);

/// For elements given with the index of their owner (-1 for none), the index of an element
/// on a chain of owners that comes back to itself, or -1. Linear in the number of elements.
qsizetype FindOwnerLoop(const QVector<qsizetype> &aOwners);

} // namespace kalvex::detail
