// Writes the seed corpus of the selection set target into the folder given as the argument:
// sets as the stream writes them (empty, and over two meshes of a few faces).
#include "foundation/Interactivity.h"
#include "mesh/XMesh.h"
#include "objectmodel/XStream.h"
#include "scene/SelectionSet.h"

#include <QtCore/QDir>

#include <functional>

using namespace kalvex;

namespace {

bool Write(const QString &sFile, const std::function<void(SelectionSet &, Mesh &, Mesh &)> &fFill)
{
    SelectionSet cSet(QStringLiteral("Seed"));
    XMesh cQuads(6, 8, 0, 0, true), cTriangles(2, 6, 0, 0, false);
    fFill(cSet, cQuads, cTriangles);
    XStream cStream;
    cStream.Open(sFile, true);
    if (!cStream.IsValid())
        return false;
    cSet.Serialize(cStream);
    return cStream.Close() && !cStream.m_bError;
}

void AddFaces(SelectionSet::MeshInfo &cInfo, std::initializer_list<unsigned> aFaces)
{
    for (unsigned f : aFaces)
        cInfo.m_aFaces.Add(f);
}

} // namespace

int main(int argc, char **argv)
{
    detail::SetNonInteractive(true);
    if (argc < 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QDir cFolder(QString::fromLocal8Bit(argv[1]));
    bool bWritten = Write(cFolder.filePath(QStringLiteral("empty.kvx")), [](SelectionSet &, Mesh &, Mesh &) {});
    bWritten &= Write(cFolder.filePath(QStringLiteral("two.kvx")), [](SelectionSet &cSet, Mesh &cQuads, Mesh &cTriangles) {
        AddFaces(*cSet.AddMesh(&cQuads), {5, 0, 3});
        AddFaces(*cSet.AddMesh(&cTriangles), {1});
    });
    return bWritten ? 0 : 1;
}
