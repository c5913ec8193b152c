// Writes the seed corpus of the selection set target into the folder given as the argument:
// sets as the stream writes them (empty, and over two meshes of a few faces).
#include "FuzzSeedFiles.h"
#include "mesh/XMesh.h"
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
    return fuzz::WriteRecordFile(sFile, cSet);
}

void AddFaces(SelectionSet::MeshInfo &cInfo, std::initializer_list<unsigned> aFaces)
{
    for (unsigned f : aFaces)
        cInfo.m_aFaces.Add(f);
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    bool bWritten = Write(cFolder->filePath(QStringLiteral("empty.kvx")), [](SelectionSet &, Mesh &, Mesh &) {});
    bWritten &= Write(cFolder->filePath(QStringLiteral("two.kvx")), [](SelectionSet &cSet, Mesh &cQuads, Mesh &cTriangles) {
        AddFaces(*cSet.AddMesh(&cQuads), {5, 0, 3});
        AddFaces(*cSet.AddMesh(&cTriangles), {1});
    });
    return bWritten ? 0 : 1;
}
