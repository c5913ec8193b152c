// Levels in a file of several nodes, as a scene file holds its geometries: chains of levels
// written and read back, each level with temporary files of its own, and damaged links
// between levels refused before anything walks them.

#include "mesh/GeometryTestSupport.h"
#include "objectmodel/StreamTestSupport.h"
#include "subdivision/LevelLinkCheck.h"
#include "subdivision/LevelTempFiles.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;
// Another name: the temporary-file test names its fixture LevelTempFiles.
using TempFilesOfLevel = detail::LevelTempFiles;

namespace {

// Each kind is written for every source level and compared after loading.
constexpr TempFilesOfLevel::FileKind s_aFileKinds[4] = {TempFilesOfLevel::fkVertex, TempFilesOfLevel::fkVertexIndex,
                                                        TempFilesOfLevel::fkFace, TempFilesOfLevel::fkFaceIndex};

/// Numbers levels as the scene does (level index + geometry identifier × 256, scene 0), so
/// that a loaded level's files are named from its new identifier.
class NumberingScene : public RecordingScene
{
public:
    // Installs itself for its own lifetime and keeps what was installed before. Scopes must
    // therefore nest: the last one made has to go first, or the wrong services are put back.
    NumberingScene() : m_pPrevious(detail::SceneServices::Install(this)) {}
    ~NumberingScene() override { detail::SceneServices::Install(m_pPrevious); }
    // Level 1 of geometry 3 gets 1 + 3 × 256 = 769. Numbers stay distinct between geometries as
    // long as a level index is below 256. A level outside any geometry gets -1.
    int LevelID(const SubdivisionLevel *pLevel) const override
    {
        const Geometry *pGeometry = pLevel->Geometry();
        return pGeometry ? int(pLevel->Index()) + pGeometry->GeometryID() * 256 : -1;
    }

private:
    detail::SceneServices *m_pPrevious;
};

/// Two levels of the 2 × 2 grid (4 and 16 quads) under a geometry of its own.
XGeometry *TwoLevelGeometry()
{
    auto *pGeometry = new XGeometry();
    // release() gives up the smart pointer's hold on the level as it is handed to the geometry.
    pGeometry->AddLevel(MakeLevel(Grid(2, 2)).release(), false);
    // Makes the 16-quad level. An ASSERT cannot be used here, since it returns without a value and
    // this function returns a pointer.
    EXPECT_TRUE(pGeometry->GetLowestLevel()->MapNextLevel(true));
    return pGeometry;
}

/// The levels of a geometry, lowest first.
std::vector<XSubdivisionLevel *> Levels(const XGeometry &cGeometry)
{
    std::vector<XSubdivisionLevel *> aLevels;
    // The limit of eight ends the walk even if the links run in a circle.
    for (XSubdivisionLevel *p = cGeometry.GetLowestLevel(); p && aLevels.size() < 8; p = p->NextLevel(false))
        aLevels.push_back(p);
    return aLevels;
}

QString Write(const QString &sFile, std::initializer_list<Node *> aRoots)
{
    XStream cStream;
    cStream.Open(sFile, true);
    // The order of the roots matters: the reader gets them back from ReadPointer in this order.
    for (Node *pRoot : aRoots)
        cStream.WritePointer(pRoot);
    EXPECT_TRUE(cStream.Close());
    return sFile;
}

} // namespace

TEST(LevelsInFiles, TwoGeometriesOfTwoLevelsComeBackWithFilesOfTheirOwn)
{
    GeometryFixture f;
    // Declared after the fixture, so it is removed first and the services installed before it
    // return while the fixture still exists.
    NumberingScene cScene;
    std::unique_ptr<XGeometry> aSources[2] = {std::unique_ptr<XGeometry>(TwoLevelGeometry()),
                                              std::unique_ptr<XGeometry>(TwoLevelGeometry())};
    QStringList aSourcePrefixes;
    for (int g = 0; g < 2; ++g)
        for (XSubdivisionLevel *pLevel : Levels(*aSources[g]))
        {
            aSourcePrefixes << pLevel->TempFileBase();
            for (TempFilesOfLevel::FileKind eKind : s_aFileKinds)
            {
                QFile cFile(TempFilesOfLevel::FileName(pLevel->TempFilePrefix(), eKind));
                ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
                // The text names geometry, level and kind, so all 2 × 2 × 4 = 16 files differ and
                // a file restored to the wrong level or kind fails the byte comparison.
                cFile.write(QStringLiteral("geometry %1 level %2 file %3").arg(g).arg(pLevel->Index()).arg(eKind).toUtf8());
            }
        }
    const QString sFile = Write(f.m_cTemp.filePath(QStringLiteral("two.kvx")), {aSources[0].get(), aSources[1].get()});

    NodeSweep cSweep;
    LogCapture cLog;
    XStream cStream;
    cStream.Open(sFile, false);
    EXPECT_TRUE(cStream.ReadContents()) << cLog.Text().toStdString();
    EXPECT_TRUE(cStream.IsValid());
    QStringList aLoadedPrefixes;
    for (int g = 0; g < 2; ++g)
    {
        SCOPED_TRACE(g);
        // Roots arrive as they were written, so geometry g is compared with source g. The cast
        // gives null for a node of another type.
        auto *pGeometry = dynamic_cast<XGeometry *>(cStream.ReadPointer());
        ASSERT_NE(pGeometry, nullptr);
        const std::vector<XSubdivisionLevel *> aLevels = Levels(*pGeometry);
        const std::vector<XSubdivisionLevel *> aSourceLevels = Levels(*aSources[g]);
        // Must hold before aLevels[1] is used below.
        ASSERT_EQ(aLevels.size(), 2u);
        EXPECT_EQ(aLevels[1]->LevelBelow(), aLevels[0]);
        EXPECT_EQ(aLevels[1]->Parent(), pGeometry);
        for (unsigned i = 0; i < 2; ++i)
        {
            XSubdivisionLevel &cLevel = *aLevels[i];
            EXPECT_EQ(cLevel.FaceCount(), aSourceLevels[i]->FaceCount());
            EXPECT_EQ(cLevel.VertexCount(), aSourceLevels[i]->VertexCount());
            EXPECT_EQ(cLevel.m_aCCPositions.ItemCount(), aSourceLevels[i]->m_aCCPositions.ItemCount());
            // Named from the level's new identifier, used by this level alone.
            EXPECT_EQ(cLevel.TempFilePrefix(), TempFilesOfLevel::Prefix(QDir::tempPath(), int(i) + pGeometry->GeometryID() * 256));
            EXPECT_EQ(TempFilesOfLevel::UseCount(cLevel.TempFilePrefix()), 1);
            aLoadedPrefixes << cLevel.TempFilePrefix();
            // The sources are still alive here, so the loaded files are compared with the
            // originals and not with a remembered copy.
            for (TempFilesOfLevel::FileKind eKind : s_aFileKinds)
                EXPECT_EQ(LoadBytes(TempFilesOfLevel::FileName(cLevel.TempFilePrefix(), eKind)),
                          LoadBytes(TempFilesOfLevel::FileName(aSourceLevels[i]->TempFilePrefix(), eKind)));
        }
    }
    aLoadedPrefixes.removeDuplicates();
    // Two geometries of two levels need four different prefixes; a shared one would have been
    // dropped as a duplicate.
    EXPECT_EQ(aLoadedPrefixes.size(), 4);
    for (const QString &sPrefix : std::as_const(aLoadedPrefixes))
        EXPECT_FALSE(aSourcePrefixes.contains(sPrefix)) << sPrefix.toStdString();
}

TEST(LevelsInFiles, DamagedLinksBetweenLevelsAreRefusedAndNothingIsKept)
{
    // Each case damages the links of a three-level geometry G (L0, L1, L2), a two-level
    // geometry H (H0, H1) or two levels outside any geometry (M0, M1) as they are written;
    // the links are put back before the test's own objects go.
    struct Links
    {
        XSubdivisionLevel *L0, *L1, *L2, *H0, *H1, *M0, *M1;
    };
    // Sets one end of a link only. A consistent link needs Finer on the coarser level and Coarser
    // on the finer one, which lets a case break a single direction.
    const auto Finer = [](XSubdivisionLevel *p, XSubdivisionLevel *pTo) { p->m_pNextLevel.SetValue(pTo, Attribute::tfSilent); };
    const auto Coarser = [](XSubdivisionLevel *p, XSubdivisionLevel *pTo) { p->m_pPrevLevel.SetValue(pTo, Attribute::tfSilent); };
    const struct
    {
        const char *m_pWhat;
        std::function<void(const Links &)> m_fDamage;
    } aCases[] = {
        {"a level that is its own finer level", [&](const Links &l) { Finer(l.L1, l.L1); }},
        {"finer levels that run in a circle", [&](const Links &l) { Finer(l.L2, l.L0); }},
        {"two levels each the other's finer and coarser level",
         [&](const Links &l) {
             // Each finer link is answered by a matching coarser link, so comparing the two ends
             // of each link finds nothing wrong. Only following the chain shows that it never
             // ends.
             Finer(l.M0, l.M1), Coarser(l.M1, l.M0);
             Finer(l.M1, l.M0), Coarser(l.M0, l.M1);
         }},
        {"a finer level that names another coarser one", [&](const Links &l) { Finer(l.L0, l.L2); }},
        {"a finer level in another geometry",
         [&](const Links &l) {
             // The two ends agree here as well, so what remains wrong is that L2 and H1 belong to
             // different geometries.
             Finer(l.L2, l.H1), Coarser(l.H1, l.L2);
             // Without this H1 would be the finer level of both H0 and L2, which is a different
             // kind of damage.
             Finer(l.H0, nullptr);
         }},
        {"a level above quads with no level below to read its adjacency from",
         [&](const Links &l) { Finer(l.L0, nullptr), Coarser(l.L1, nullptr); }},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pWhat);
        GeometryFixture f;
        f.Build(Grid(1, 1), 3);
        std::unique_ptr<XGeometry> pH(TwoLevelGeometry());
        auto pM0 = MakeLevel(Grid(1, 1)), pM1 = MakeLevel(Grid(1, 1));
        const Links l{f.Level(0), f.Level(1), f.Level(2), pH->GetLowestLevel(), pH->GetLowestLevel()->NextLevel(false),
                      pM0.get(), pM1.get()};
        std::vector<std::pair<XSubdivisionLevel *, std::pair<SubdivisionLevel *, SubdivisionLevel *>>> aSaved;
        // Both links of all seven levels are saved, whichever of them the case changes, so
        // restoring needs no knowledge of the case.
        for (XSubdivisionLevel *p : {l.L0, l.L1, l.L2, l.H0, l.H1, l.M0, l.M1})
        {
            p->TempFileBase();
            aSaved.push_back({p, {p->m_pNextLevel.Value(), p->m_pPrevLevel.Value()}});
        }
        cCase.m_fDamage(l);
        // M0 and M1 are roots of their own because no geometry leads to them.
        const QString sFile = Write(f.m_cTemp.filePath(QStringLiteral("damaged.kvx")), {f.m_pGeometry, pH.get(), l.M0, l.M1});
        // Done before the file is read, so the error expected there cannot skip it.
        for (const auto &[p, aLinks] : aSaved)
        {
            p->m_pNextLevel.SetValue(aLinks.first, Attribute::tfSilent);
            p->m_pPrevLevel.SetValue(aLinks.second, Attribute::tfSilent);
        }

        NodeSweep cSweep;
        LogCapture cLog;
        XStream cStream;
        // Taken once the test's own nodes exist, so any later difference comes from nodes the read
        // created.
        const int iNodes = NodeCount();
        // Stays empty if nothing is thrown, which makes the prefix check below fail; a file that
        // loads quietly does not pass.
        QString sMessage;
        try
        {
            cStream.Open(sFile, false);
            cStream.ReadContents();
        }
        catch (Error *pError)
        {
            // Errors are thrown as pointers, so the text is copied out before the error is
            // discarded.
            sMessage = pError->Message();
            pError->Discard();
        }
        // Only the beginning is compared, since what follows can differ from case to case.
        EXPECT_TRUE(sMessage.startsWith(QStringLiteral("Corrupt stream file %1 at ").arg(sFile))) << sMessage.toStdString();
        EXPECT_TRUE(cStream.Contents().isEmpty());
        EXPECT_EQ(NodeCount(), iNodes) << "no loaded node is kept";
    }
}
