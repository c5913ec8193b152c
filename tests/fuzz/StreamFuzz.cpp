// libFuzzer target of the file stream: arbitrary bytes go through Open, ReadContents and
// ReadPointer, the way a scene file is loaded. Corrupt input must end in an Error or a false
// result; a crash, a sanitizer report or any other exception is a finding. The nodes a run
// creates are deleted afterwards, as their owner would.
#include "LogFile.h"
#include "Node.h"
#include "app/Interactivity.h"
#include "objectmodel/XStream.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>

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
    // The stream logs contents listings and corruption; keep them out of the fuzzer's output.
    static QFile s_cNull(QStringLiteral("/dev/null"));
    static kalvex::utils::LogFile s_cLog(&s_cNull, true);
    const QString sFolder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    InputFile() = QStringLiteral("%1/kalvex-stream-fuzz-%2.kvx").arg(sFolder).arg(qint64(getpid()));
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
    kalvex::XStream cStream;
    QSet<kalvex::Node *> aBefore;
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        aBefore.insert(pNode);
    try
    {
        cStream.Open(InputFile(), false);
        if (cStream.IsValid())
        {
            cStream.ReadContents();
            for (int i = 0; i < 4 && !cStream.Eof(); ++i)
                cStream.ReadPointer();
        }
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    DeleteNodesAfter(aBefore);
    return 0;
}
