// Writes the seed corpus of the unwrapper target into the folder given as the argument: a
// flatten operation with saved texture coordinates and a status node with two records, as the
// stream writes them.
#include "unwrapper/UnwrapOperation.h"
#include "unwrapper/UnwrapStatus.h"

#include "foundation/Interactivity.h"
#include "objectmodel/XStream.h"

#include <QtCore/QDir>

using namespace kalvex;

namespace {

template <class Record>
bool Write(const QDir &cFolder, const QString &sName, Record &cRecord)
{
    XStream cStream;
    cStream.Open(cFolder.filePath(sName + QStringLiteral(".kvx")), true);
    if (!cStream.IsValid())
        return false;
    cRecord.Serialize(cStream);
    return cStream.Close() && !cStream.m_bError;
}

} // namespace

int main(int argc, char **argv)
{
    detail::SetNonInteractive(true);
    if (argc < 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QDir cFolder(QString::fromLocal8Bit(argv[1]));
    UnwrapOperation cOperation;
    cOperation.m_iMode = 1;
    cOperation.m_iRecord = 2;
    cOperation.m_cBox = AxisAlignedBoundingBox(Vector(-1.5f, -1.5f, 0.0f), Vector(1.5f, 1.5f, 2.0f));
    for (int i = 0; i < 5; ++i)
        cOperation.m_aSavedTCs.Add(TC(0.25f * float(i), 1.0f - 0.25f * float(i)));
    bool bWritten = Write(cFolder, QStringLiteral("operation"), cOperation);
    UnwrapStatus cStatus;
    UnwrapRecord cRecord;
    cRecord.m_fOffsetX = -1.5f;
    cRecord.m_fScaleX = 3.0f;
    cRecord.m_fOffsetY = -1.5f;
    cRecord.m_fScaleY = 3.0f;
    cStatus.AddRecord(cRecord);
    cRecord.m_bLocked = true;
    cStatus.AddRecord(cRecord);
    bWritten &= Write(cFolder, QStringLiteral("status"), cStatus);
    return bWritten ? 0 : 1;
}
