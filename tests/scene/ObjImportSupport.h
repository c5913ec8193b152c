#pragma once
// What the importer tests share: the levels of one import, deleted with the object; the
// corners of a level's faces; a counter of the levels alive; and progress hooks that record
// the runs and can ask to cancel in a chosen run.

#include "Node.h"
#include "app/ProgressState.h"
#include "objectmodel/StreamHooks.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <vector>

namespace kalvex::test {

/// The levels an importer returned; the test owns them.
struct ImportedLevels
{
    explicit ImportedLevels(QList<XSubdivisionLevel *> aLevels) : m_aLevels(std::move(aLevels)) {}
    ~ImportedLevels() { qDeleteAll(m_aLevels); }
    ImportedLevels(const ImportedLevels &) = delete;
    ImportedLevels &operator=(const ImportedLevels &) = delete;
    qsizetype size() const { return m_aLevels.size(); }
    XSubdivisionLevel &operator[](qsizetype i) const { return *m_aLevels[i]; }

    QList<XSubdivisionLevel *> m_aLevels;
};

/// The vertex indices of every face, in face order.
inline std::vector<std::vector<unsigned>> FaceCorners(const XSubdivisionLevel &cLevel)
{
    std::vector<std::vector<unsigned>> aFaces;
    const bool bQuads = cLevel.Type() == Topology::typeQuad;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        std::vector<unsigned> aCorners;
        for (unsigned k = 0; k < cLevel.SideCount(); ++k)
            aCorners.push_back(bQuads ? cLevel.QuadIndex(f, k) : cLevel.TriangleIndex(f, k));
        aFaces.push_back(aCorners);
    }
    return aFaces;
}

/// Subdivision levels alive in the process.
inline int LevelsAlive()
{
    int n = 0;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        n += dynamic_cast<XSubdivisionLevel *>(pNode) != nullptr;
    return n;
}

/// Records every progress run ("<title> <total> <step>") while it lives and sets the cancel
/// request at the first report of run m_iCancelInRun (1-based; 0 never), or at its start when
/// m_bCancelAtStart: a run whose chunks all fell to other threads reports nothing.
struct ProgressRecorder
{
    ProgressRecorder() : m_cSaved(detail::s_cStreamHooks)
    {
        s_pActive = this;
        detail::s_cStreamHooks.m_pProgressStart = [](const QString &sText, int64_t iTotal, int64_t iStep) {
            s_pActive->m_aRuns << QStringLiteral("%1 %2 %3").arg(sText).arg(iTotal).arg(iStep);
            if (s_pActive->m_bCancelAtStart && s_pActive->m_iCancelInRun == s_pActive->m_aRuns.size())
                detail::s_cProgressState.m_bCancelRequested = true;
        };
        detail::s_cStreamHooks.m_pProgressSet = [](int64_t) {
            if (s_pActive->m_iCancelInRun == s_pActive->m_aRuns.size())
                detail::s_cProgressState.m_bCancelRequested = true;
        };
        detail::s_cStreamHooks.m_pProgressEnd = [] { ++s_pActive->m_iEnds; };
    }
    ~ProgressRecorder()
    {
        detail::s_cStreamHooks = m_cSaved;
        detail::s_cProgressState.m_bCancelRequested = false;
        s_pActive = nullptr;
    }
    ProgressRecorder(const ProgressRecorder &) = delete;
    ProgressRecorder &operator=(const ProgressRecorder &) = delete;

    QStringList m_aRuns;
    int m_iEnds = 0;
    int m_iCancelInRun = 0;
    bool m_bCancelAtStart = false;
    detail::StreamHooks m_cSaved;
    static inline ProgressRecorder *s_pActive = nullptr;
};

} // namespace kalvex::test
