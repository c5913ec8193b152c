// The parts the libFuzzer targets share: a quiet log, one input file per process that each run
// rewrites, and the clean-up of the nodes a run leaves behind.
#pragma once

#include "LogFile.h"
#include "NURBSCurve.h"
#include "Node.h"
#include "render/XCamera.h"
#include "foundation/Interactivity.h"
#include "objectmodel/LoadedLinkRules.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QVector>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline QString &InputFile()
{
    static QString s_sFile;
    return s_sFile;
}

/// Non-interactive, log to /dev/null, and the input file named from the pattern ("%1" the
/// folder, "%2" the process id) in memory-backed storage when there is some.
inline void SetUp(const QString &sPattern)
{
    kalvex::detail::SetNonInteractive(true);
    // Corruption reports would flood the fuzzer's output.
    static QFile s_cNull(QStringLiteral("/dev/null"));
    static kalvex::utils::LogFile s_cLog(&s_cNull, true);
    const QString sFolder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    InputFile() = sPattern.arg(sFolder).arg(qint64(getpid()));
}

inline void RemoveInputFileAtExit()
{
    std::atexit([] { QFile::remove(InputFile()); });
}

/// False when the input file cannot be written.
inline bool WriteInputFile(const uint8_t *pData, size_t iSize)
{
    QFile cFile(InputFile());
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    cFile.write(reinterpret_cast<const char *>(pData), qint64(iSize));
    return true;
}

inline QSet<kalvex::Node *> ExistingNodes()
{
    QSet<kalvex::Node *> aNodes;
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        aNodes.insert(pNode);
    return aNodes;
}

/// True when every face corner of the mesh names one of its vertices.
template <class Faces>
bool FacesNameOwnVertices(const Faces &cMesh)
{
    const unsigned iSides = cMesh.SideCount();
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < iSides; ++k)
            if ((iSides == 4 ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k)) >= cMesh.VertexCount())
                return false;
    return true;
}

inline void DeleteNodesAfter(const QSet<kalvex::Node *> &aBefore)
{
    // A load hands its nodes over linked: the links it can set are cut first, so that no node
    // takes another along that is deleted on its own too.
    QVector<kalvex::Node *> aNew;
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        if (!aBefore.contains(pNode))
            aNew.push_back(pNode);
    kalvex::detail::CutLoadedLinks(aNew);
    // Owners of nodes that are not nodes of the tree go first: a camera takes its screen layer
    // container (a member) with it, a curve its pressure curve.
    for (;;)
    {
        QSet<const kalvex::Node *> aOwned;
        for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
            if (auto *pCurve = dynamic_cast<kalvex::NURBSCurve *>(pNode))
                aOwned.insert(pCurve->m_pPressureCurve);
        kalvex::Node *pOwner = nullptr;
        for (kalvex::Node *pNode = kalvex::Node::First(); pNode && !pOwner; pNode = pNode->Next())
            if (!aBefore.contains(pNode) && !aOwned.contains(pNode) &&
                (dynamic_cast<kalvex::XCamera *>(pNode) || dynamic_cast<kalvex::NURBSCurve *>(pNode)))
                pOwner = pNode;
        if (!pOwner)
            break;
        delete pOwner;
    }
    for (;;)
    {
        // The oldest first: a node made in another's constructor (a paint layer's own pools,
        // an extraction operation's parts) is younger than its owner, which frees it.
        kalvex::Node *pNew = nullptr;
        for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
            if (!aBefore.contains(pNode) && (!pNew || pNode->ID() < pNew->ID()))
                pNew = pNode;
        // A stencil (or an image or projection plane) takes the image and textures it made
        // with it: stencils go before those.
        static const kalvex::ClassDesc *const s_pStencilClass = kalvex::ClassDesc::ByName(QStringLiteral("Stencil"));
        for (kalvex::Node *pNode = kalvex::Node::First(); pNode && s_pStencilClass; pNode = pNode->Next())
            if (!aBefore.contains(pNode) && pNode->IsKindOf(s_pStencilClass))
            {
                pNew = pNode;
                break;
            }
        if (!pNew)
            return;
        delete pNew; // one at a time: a destructor may take other nodes with it
    }
}

} // namespace fuzz
