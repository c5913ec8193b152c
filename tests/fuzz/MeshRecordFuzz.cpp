// libFuzzer target of the mesh stream record: arbitrary bytes are opened as a stream file and
// read as one mesh record, the way a scene, undo or level record carries a mesh. A damaged
// record must end in an Error or a memory-shortage report with an empty mesh; a crash, a
// sanitizer report, any other exception or a half-read mesh is a finding.
#include "LogFile.h"
#include "Node.h"
#include "app/Interactivity.h"
#include "mesh/XMesh.h"
#include "objectmodel/XStream.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString &InputFile()
{
    static QString s_sFile;
    return s_sFile;
}

void DeleteNodesAfter(const QSet<kalvex::Node *> &aBefore)
{
    for (;;)
    {
        kalvex::Node *pNew = nullptr;
        for (kalvex::Node *pNode = kalvex::Node::First(); pNode && !pNew; pNode = pNode->Next())
            if (!aBefore.contains(pNode))
                pNew = pNode;
        if (!pNew)
            return;
        delete pNew; // one at a time: a destructor may take other nodes with it
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    kalvex::detail::SetNonInteractive(true);
    static QFile s_cNull(QStringLiteral("/dev/null"));
    static kalvex::utils::LogFile s_cLog(&s_cNull, true);
    const QString sFolder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    InputFile() = QStringLiteral("%1/kalvex-mesh-fuzz-%2.kvx").arg(sFolder).arg(qint64(getpid()));
    std::atexit([] { QFile::remove(InputFile()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    {
        QFile cFile(InputFile());
        if (!cFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        cFile.write(reinterpret_cast<const char *>(pData), qint64(iSize));
    }
    QSet<kalvex::Node *> aBefore;
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        aBefore.insert(pNode);
    {
        kalvex::XStream cStream;
        XMesh cMesh;
        bool bFailed = false;
        try
        {
            cStream.Open(InputFile(), false);
            if (cStream.IsValid())
                cMesh.Serialize(cStream);
            bFailed = cStream.m_bError;
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
            bFailed = true;
        }
        if (bFailed && (cMesh.FaceCount() != 0 || cMesh.VertexCount() != 0))
            std::abort();
        // A record read in full names only vertices it has.
        for (unsigned f = 0; !bFailed && f < cMesh.FaceCount(); ++f)
            for (unsigned k = 0; k < cMesh.SideCount(); ++k)
                if ((cMesh.SideCount() == 4 ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k)) >= cMesh.VertexCount())
                    std::abort();
    }
    DeleteNodesAfter(aBefore);
    return 0;
}
