// A level that subdivision refuses says why: a face that uses one vertex twice, two faces on
// the same corners, or an edge of three faces, with the face to look at. Small files written
// here show each cause; the OBJ files of Debian's assimp-testmodels that are refused name
// theirs.
#include "ObjImportSupport.h"
#include "SceneTestSupport.h"

#include "mesh/NonManifoldCause.h"
#include "scene/ObjImporter.h"

#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Kind = detail::NonManifoldCause::Kind;

/// The refusal a subdivision of the level shows, from the log; empty when the level's faces
/// meet in a way subdivision takes (it is then not subdivided).
QString Refusal(XSubdivisionLevel &cLevel)
{
    cLevel.RecalculateAdjacency(false);
    if (!cLevel.m_bHasTShape)
        return QString();
    LogCapture cLog;
    EXPECT_EQ(cLevel.NextLevel(true), nullptr);
    return cLog.Text();
}

} // namespace

TEST(SubdivisionRefusal, NamesTheCauseAndTheFace)
{
    struct Case
    {
        const char *m_pName;
        const char *m_pObj;
        Kind m_eKind;
        QString m_sRefusal;
    };
    // A strip of two quads, and the same with a third quad on their shared edge.
    const char *pStrip = "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nv 1 0 1\nv 1 1 1\n";
    const Case aCases[] = {
        {"a polygon going round its corners twice", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nf 2 1 5\nf 1 2 3 4 1 2 3 4\n",
         Kind::RepeatedVertex, QStringLiteral("uses vertex 0 at two of its corners")},
        {"two faces on the same corners", nullptr, Kind::SameCorners, QStringLiteral("faces 0 and 2 lie on the same corners")},
        {"three faces on one edge", nullptr, Kind::SharedEdge,
         QStringLiteral("The edge from vertex 1 to vertex 4 of face 0 is one")},
    };
    QTemporaryDir cFolder;
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const QByteArray aThird = c.m_eKind == Kind::SameCorners ? "f 1 2 5 4\n" : "f 2 7 8 5\n";
        const QByteArray aText = c.m_pObj ? QByteArray(c.m_pObj) : QByteArray(pStrip) + "f 1 2 5 4\nf 2 3 6 5\n" + aThird;
        const QString sFile = cFolder.filePath(QStringLiteral("mesh.obj"));
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cFile.write(aText);
        cFile.close();
        SceneFixture cScene;
        const ImportedLevels aLevels(ObjImporter(sFile).Import(0));
        ASSERT_EQ(aLevels.size(), 1);
        aLevels[0].RecalculateAdjacency(false);
        EXPECT_EQ(detail::FindNonManifoldCause(aLevels[0]).m_eKind, c.m_eKind);
        const QString sRefusal = Refusal(aLevels[0]);
        EXPECT_TRUE(sRefusal.contains(c.m_sRefusal)) << sRefusal.toStdString();
    }
}

// Every OBJ file of the package is imported; those that subdivision refuses give the cause of
// the table, and no other file is refused.
TEST(SubdivisionRefusal, RefusedTestModelsNameTheirCause)
{
    const QDir cModels(QStringLiteral("/usr/share/assimp/models/OBJ"));
    ASSERT_TRUE(cModels.exists()) << "scripts/setup installs assimp-testmodels";
    const QMap<QString, QString> aRefused = {
        {QStringLiteral("box_longline.obj"), QStringLiteral("face 2 uses vertex 0 at two of its corners")},
        {QStringLiteral("concave_polygon.obj"), QStringLiteral("faces 30 and 63 lie on the same corners")},
        {QStringLiteral("regr_3429812.obj"), QStringLiteral("faces 0 and 2 lie on the same corners")},
        {QStringLiteral("space_in_material_name.obj"), QStringLiteral("faces 30 and 63 lie on the same corners")},
    };
    QStringList aSeen;
    for (const QString &sName : cModels.entryList({QStringLiteral("*.obj")}, QDir::Files, QDir::Name))
    {
        SCOPED_TRACE(sName.toStdString());
        SceneFixture cScene;
        const ImportedLevels aLevels(ObjImporter(cModels.filePath(sName)).Import(0));
        for (XSubdivisionLevel *pLevel : aLevels.m_aLevels)
        {
            const QString sRefusal = Refusal(*pLevel);
            if (sRefusal.isEmpty())
                continue;
            aSeen << sName;
            ASSERT_TRUE(aRefused.contains(sName)) << sRefusal.toStdString();
            EXPECT_TRUE(sRefusal.contains(aRefused.value(sName))) << sRefusal.toStdString();
            EXPECT_FALSE(sRefusal.contains(QLatin1String("shared by more than two polygons"))) << sRefusal.toStdString();
        }
    }
    EXPECT_EQ(aSeen, aRefused.keys());
}
