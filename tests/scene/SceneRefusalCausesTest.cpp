// Damaged scene files that the loader refuses, each for the cause it names: a first word that
// is no version, a class table that cannot be read, a transformation flag that is no flag, and
// contents entries whose data overlaps or runs past the data. The open scene stays as it was.
#include "Error.h"
#include "scene/SceneRefusalCases.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/SceneLoadSupport.h"
#include "support/SceneTreeSignature.h"

using namespace kalvex;
using namespace kalvex::test;

namespace {

// A plain load of the file into the open scene; the refusal is the text of the error it
// raised and of the boxes it showed.
QString LoadRefusal(CurrentSceneFixture &f, const QString &sFile, bool &outLoaded)
{
    QString sText;
    outLoaded = false;
    f.m_cServices.m_cApplication.m_aMessageBoxes.clear();
    try
    {
        Scene::LoadData cData(false, -1, 0);
        outLoaded = f.Scene().LoadFile(sFile, cData, QString(), true);
    }
    catch (Error *pError)
    {
        sText = pError->Message();
        pError->Discard();
    }
    for (const auto &cBox : f.m_cServices.m_cApplication.m_aMessageBoxes)
        sText += QLatin1Char('\n') + cBox.m_sText;
    return sText;
}

} // namespace

TEST(SceneRefusalCauses, EachDamagedFileIsRefusedForTheCauseItNames)
{
    CurrentSceneFixture f;
    const QString sSoundFile = f.Path(QStringLiteral("sound.kvx"));
    {
        // A geometry of two levels below its transformation, saved through the container.
        auto *pStored = new XScene();
        AddNamedGeometry(*pStored, Cube(), QStringLiteral("Body"), 2);
        WriteSceneFile(*pStored, sSoundFile);
        delete pStored;
    }
    const QByteArray aSound = FileBytes(sSoundFile);
    const QVector<StoredEntry> aEntries = StoredEntries(aSound);
    ASSERT_GE(aEntries.size(), 3);
    // The geometry's transformation comes right after the scene, and its record begins with
    // its five flags, each 0 or 1; the geometry's data follows the transformation's.
    ASSERT_EQ(aEntries[1].m_sClass, QStringLiteral("XTransformation"));
    for (qsizetype i = 0; i < 5; ++i)
        ASSERT_LE(uint8_t(aSound[qsizetype(aEntries[1].m_iPosition) + i]), 1u);
    ASSERT_EQ(aEntries[2].m_iPosition, aEntries[1].m_iPosition + aEntries[1].m_iLength);
    const std::vector<RefusalCase> aCases = RefusalCases(aSound);
    ASSERT_EQ(aCases.size(), 12u);

    XScene *pOpen = &f.Scene();
    AddNamedGeometry(*pOpen, Grid(2, 2), QStringLiteral("Kept"));
    const QString sOpen = SceneTreeSignature(*pOpen);
    const QString sFile = f.Path(QStringLiteral("damaged.kvx"));
    for (const RefusalCase &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_sWhat.toStdString());
        ASSERT_NE(cCase.m_aBytes, aSound);
        ASSERT_TRUE(WriteFileBytes(sFile, cCase.m_aBytes));
        bool bLoaded = true;
        const QString sRefusal = LoadRefusal(f, sFile, bLoaded);
        EXPECT_FALSE(bLoaded);
        ASSERT_EQ(XScene::Current(), pOpen) << "a refused file keeps the open scene";
        EXPECT_EQ(SceneTreeSignature(*pOpen), sOpen);
        for (const QString &sCause : cCase.m_aCause)
            EXPECT_TRUE(sRefusal.contains(sCause)) << sRefusal.toStdString() << "\nlacks: " << sCause.toStdString();
        EXPECT_FALSE(sRefusal.contains(QStringLiteral("newer version"))) << sRefusal.toStdString();
        EXPECT_FALSE(sRefusal.contains(QStringLiteral("Kalvex v1"))) << sRefusal.toStdString();
    }

    // The sound file itself loads.
    bool bLoaded = false;
    EXPECT_TRUE(LoadRefusal(f, sSoundFile, bLoaded).isEmpty());
    EXPECT_TRUE(bLoaded);
}

// A version of the first release is said to be one, and a newer release's version is said
// with the number read from the file.
TEST(SceneRefusalCauses, OldAndNewerVersionsAreSaidWithTheirNumbers)
{
    CurrentSceneFixture f;
    const QString sFile = f.Path(QStringLiteral("versions.kvx"));
    XScene *pOpen = &f.Scene();
    for (const auto &[iVersion, sCause] :
         {std::pair{2, QStringLiteral("Cannot open .kvx files from Kalvex v1!")},
          std::pair{299, QStringLiteral("Cannot open .kvx files from Kalvex v1!")},
          std::pair{506, QStringLiteral("It was written by a newer version of Kalvex (file version 506; this version reads up to 505).")},
          std::pair{10001, QStringLiteral("It is not a Kalvex scene file.")}})
    {
        SCOPED_TRACE(iVersion);
        QByteArray aBytes(300, '\0');
        Put(aBytes, 0, int32_t(iVersion));
        ASSERT_TRUE(WriteFileBytes(sFile, aBytes));
        bool bLoaded = true;
        const QString sRefusal = LoadRefusal(f, sFile, bLoaded);
        EXPECT_FALSE(bLoaded);
        EXPECT_EQ(XScene::Current(), pOpen);
        EXPECT_TRUE(sRefusal.contains(sCause)) << sRefusal.toStdString();
    }
}
