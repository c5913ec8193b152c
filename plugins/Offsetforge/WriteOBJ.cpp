// A mesh as a small OBJ text file, for looking at the steps of a run in another program.
#include "Offsetforge.h"

#include "Mesh.h"

#include <QtCore/QFile>

#include <cstdio>

namespace kalvex {

void Offsetforge::WriteOBJ(const Mesh &cMesh, const QString &sFileName)
{
    QFile cFile(sFileName);
    if (!cFile.open(QIODevice::WriteOnly))
        return;
    // snprintf returns the full length of the text even when it had to cut it, and that length
    // goes to write, so each line must fit. The longest, a face with eight ten-digit indices,
    // stays below 100 characters.
    char aLine[160];
    for (unsigned i = 0; i < cMesh.VertexCount(); ++i)
    {
        const Vector &p = cMesh.VertexPosition(i);
        cFile.write(aLine, std::snprintf(aLine, sizeof(aLine), "v %g %g %g\n", double(p.x), double(p.y), double(p.z)));
    }
    const bool bTC = cMesh.HasTC();
    if (bTC)
        for (unsigned i = 0; i < cMesh.TCCount(); ++i)
        {
            const TC &t = cMesh.VertexTC(i);
            cFile.write(aLine, std::snprintf(aLine, sizeof(aLine), "vt %g %g\n", double(t.u), double(t.v)));
        }
    // Only quad meshes get face lines; another type ends up as bare vertices and texture
    // coordinates.
    if (cMesh.Type() == Topology::typeQuad)
        for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        {
            int a[4], t[4];
            for (unsigned c = 0; c < 4; ++c)
            {
                // OBJ counts from 1, so vertex 0 is written as 1. Texture indices shift the same
                // way.
                a[c] = int(cMesh.QuadIndex(f, c)) + 1;
                t[c] = bTC ? int(cMesh.QuadTCI(f, c)) + 1 : 0;
            }
            const int n = bTC ? std::snprintf(aLine, sizeof(aLine), "f %d/%d %d/%d %d/%d %d/%d\n", a[0], t[0], a[1], t[1],
                                              a[2], t[2], a[3], t[3])
                              : std::snprintf(aLine, sizeof(aLine), "f %d %d %d %d\n", a[0], a[1], a[2], a[3]);
            cFile.write(aLine, n);
        }
    cFile.close();
}

} // namespace kalvex
