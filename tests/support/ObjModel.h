#pragma once
// A model file read the plain way for tests on real models: positions, faces, and the texture
// coordinates of each face corner, built into level 0 as an import builds it (with the corners'
// texture coordinates and recalculated normals). Only "v", "vt" and "f" lines are read.

#include "Topology.h"
#include "support/TestLevels.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace kalvex::test {

struct ObjModel
{
    PlainMesh m_cMesh;
    std::vector<TC> m_aTCs;
    PolygonList m_aTCCorners; ///< per face the texture coordinate of each corner; empty without
    float m_fSize = 0.0f;     ///< the largest side of the bounding box

    bool Read(const QString &sFileName)
    {
        QFile cFile(sFileName);
        if (!cFile.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        bool bAllTCs = true;
        while (!cFile.atEnd())
        {
            const QStringList aWords = QString::fromLatin1(cFile.readLine()).simplified().split(QLatin1Char(' '));
            if (aWords[0] == QLatin1String("v") && aWords.size() >= 4)
                m_cMesh.m_aPositions.push_back(Vector(aWords[1].toFloat(), aWords[2].toFloat(), aWords[3].toFloat()));
            else if (aWords[0] == QLatin1String("vt") && aWords.size() >= 3)
                m_aTCs.push_back(TC(aWords[1].toFloat(), aWords[2].toFloat()));
            else if (aWords[0] == QLatin1String("f") && aWords.size() >= 4)
            {
                std::vector<uint32_t> aFace, aTCFace;
                for (qsizetype k = 1; k < aWords.size(); ++k)
                {
                    const QStringList aIndices = aWords[k].split(QLatin1Char('/'));
                    aFace.push_back(uint32_t(aIndices[0].toInt() - 1));
                    if (aIndices.size() > 1 && !aIndices[1].isEmpty())
                        aTCFace.push_back(uint32_t(aIndices[1].toInt() - 1));
                    else
                        bAllTCs = false;
                }
                m_cMesh.m_aFaces.push_back(aFace);
                m_aTCCorners.push_back(aTCFace);
            }
        }
        if (!bAllTCs || m_aTCs.empty())
            m_aTCCorners.clear();
        m_fSize = m_cMesh.Size();
        return !m_cMesh.m_aFaces.empty();
    }

    /// Level 0 of the model; the corners get their texture coordinates when the model has them
    /// and is made of triangles or of quads alone (one level face per file face).
    std::unique_ptr<XSubdivisionLevel> Level() const
    {
        auto pLevel = MakeLevel(m_cMesh, QStringLiteral("Model"));
        const unsigned b = m_cMesh.SideCount();
        if (!m_aTCCorners.empty() && b != 0)
        {
            pLevel->SetTCCount(unsigned(m_aTCs.size()));
            pLevel->AddFaceComponent(Topology::compTCI);
            for (unsigned t = 0; t < m_aTCs.size(); ++t)
                pLevel->VertexTC(t) = m_aTCs[t];
            for (unsigned f = 0; f < m_aTCCorners.size(); ++f)
                for (unsigned k = 0; k < b; ++k)
                {
                    if (b == 4)
                        pLevel->SetQuadTCI(f, k, m_aTCCorners[f][k]);
                    else
                        pLevel->SetTriangleTCI(f, k, m_aTCCorners[f][k]);
                }
        }
        pLevel->RecalculateNormals(true);
        return pLevel;
    }
};

} // namespace kalvex::test
