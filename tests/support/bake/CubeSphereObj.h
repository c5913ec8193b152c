#pragma once
// A cube-sphere as OBJ text: each of the six sides an n × n grid of quads pushed onto the unit
// sphere, with a UV island of its own (a third of the width and half the height of the unit
// tile, with a margin). A wave > 0 moves the radius by that share, as
// sin(f·π·x) sin(f·π·y) of the direction (f the frequency).

#include <QtCore/QByteArray>

#include <cmath>
#include <map>
#include <tuple>

namespace kalvex::test {

inline QByteArray CubeSphereObj(int n, double fWave, double fFrequency = 3.0)
{
    QByteArray sVertices, sUVs, sFaces;
    std::map<std::tuple<int, int, int>, int> aIndex;
    int iUVs = 0;
    auto Vertex = [&](int a, int b, int c) {
        const auto cKey = std::make_tuple(a, b, c);
        if (auto it = aIndex.find(cKey); it != aIndex.end())
            return it->second;
        const double x = a / double(n) * 2 - 1, y = b / double(n) * 2 - 1, z = c / double(n) * 2 - 1;
        const double l = std::sqrt(x * x + y * y + z * z);
        const double r = 1.0 + fWave * std::sin(fFrequency * x / l * 3.14159) * std::sin(fFrequency * y / l * 3.14159);
        sVertices += "v " + QByteArray::number(r * x / l, 'g', 9) + " " + QByteArray::number(r * y / l, 'g', 9) + " " +
                     QByteArray::number(r * z / l, 'g', 9) + "\n";
        const int iIndex = int(aIndex.size()) + 1;
        return aIndex[cKey] = iIndex;
    };
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        for (int iSign = 0; iSign < 2; ++iSign)
        {
            const int iSide = iAxis * 2 + iSign;
            const double u0 = (iSide % 3) / 3.0 + 0.01, v0 = (iSide / 3) / 2.0 + 0.01;
            const double du = (1.0 / 3.0 - 0.02) / n, dv = (0.5 - 0.02) / n;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                {
                    const int aUV[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                    sFaces += "f";
                    for (int k = 0; k < 4; ++k)
                    {
                        const int u = aUV[iSign ? k : 3 - k][0], v = aUV[iSign ? k : 3 - k][1];
                        int q[3];
                        q[iAxis] = iSign ? n : 0;
                        q[(iAxis + 1) % 3] = u;
                        q[(iAxis + 2) % 3] = v;
                        sUVs += "vt " + QByteArray::number(u0 + u * du, 'g', 9) + " " + QByteArray::number(v0 + v * dv, 'g', 9) + "\n";
                        sFaces += " " + QByteArray::number(Vertex(q[0], q[1], q[2])) + "/" + QByteArray::number(++iUVs);
                    }
                    sFaces += "\n";
                }
        }
    return sVertices + sUVs + sFaces;
}

} // namespace kalvex::test
