// Damaged copies of a saved scene: every change to what the container records about its own
// structure (class table, class versions, node lengths, entry positions, the file's end) is
// either refused, keeping the open scene, or loads the same node tree as the sound file.
#include "Error.h"
#include "mesh/Layer3D.h"
#include "render/XLight.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/SceneLoadSupport.h"
#include "scene/SelectionSet.h"
#include "support/SceneTreeSignature.h"

#include <cstdio>
#include <functional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// A scene of two geometries (one of three levels with two sculpt layers), a light and a
// selection set, saved through the container.
QByteArray SoundScene(CurrentSceneFixture &f, const QString &sFile)
{
    XScene &cScene = f.Scene();
    XGeometry *pBody = AddNamedGeometry(cScene, Cube(), QStringLiteral("Body"), 3);
    AddNamedGeometry(cScene, Grid(2, 2), QStringLiteral("Floor"));
    Layer3D *pFirst = pBody->CreateSculptLayer(nullptr, nullptr);
    pBody->CreateSculptLayer(pFirst, nullptr);
    cScene.AddLight(new XLight());
    SelectionSet *pSet = cScene.FindOrCreateSelectionSet(QStringLiteral("Side"), false);
    pSet->AddMesh(pBody->GetLowestLevel())->m_aFaces.Add(1);
    WriteSceneFile(cScene, sFile);
    return FileBytes(sFile);
}

template <class T>
void Put(QByteArray &aBytes, qsizetype iOffset, T tValue)
{
    if (iOffset >= 0 && iOffset + qsizetype(sizeof(T)) <= aBytes.size())
        std::memcpy(aBytes.data() + iOffset, &tValue, sizeof(T));
}

struct Mutant
{
    QString m_sWhat;
    QByteArray m_aBytes;
    bool m_bTooNew = false; ///< a class version above what this program writes
};

// Every structural mutation of the file: the header's positions, each class-table name and
// version, the count fields, each contents entry's name, position and length, and the end.
std::vector<Mutant> StructuralMutants(const QByteArray &aSound)
{
    std::vector<Mutant> aMutants;
    const auto Add = [&](const QString &sWhat, const std::function<void(QByteArray &)> &Change) {
        QByteArray aBytes = aSound;
        Change(aBytes);
        aMutants.push_back({sWhat, aBytes});
    };
    const auto AddValue = [&](const QString &sWhat, qsizetype iAt, auto tValue) {
        Add(sWhat, [&](QByteArray &a) { Put(a, iAt, tValue); });
    };
    const int64_t iTable = ValueAt<int64_t>(aSound, 4);
    const int64_t iThumbnail = ValueAt<int64_t>(aSound, 12);
    for (int64_t iValue : {iTable - 1, iTable + 1, int64_t(0), int64_t(aSound.size())})
        AddValue(QStringLiteral("table position %1").arg(iValue), 4, iValue);
    for (int64_t iValue : {iThumbnail - 1, iThumbnail + 1, int64_t(aSound.size()), int64_t(1) << 40, int64_t(20)})
        AddValue(QStringLiteral("thumbnail position %1").arg(iValue), 12, iValue);

    // Class table: count, then per class a name (length, bytes) and a version.
    qsizetype iAt = 268;
    const int32_t iClasses = ValueAt<int32_t>(aSound, iAt);
    for (int32_t iValue : {iClasses - 1, iClasses + 1})
        AddValue(QStringLiteral("class count %1").arg(iValue), iAt, iValue);
    iAt += 4;
    for (int32_t c = 0; c < iClasses; ++c)
    {
        const int32_t iLength = ValueAt<int32_t>(aSound, iAt);
        const qsizetype iName = iAt + 4, iVersionAt = iName + iLength;
        const int32_t iVersion = ValueAt<int32_t>(aSound, iVersionAt);
        const QString sName = QString::fromLatin1(aSound.mid(iName, iLength));
        Add(QStringLiteral("class %1 name").arg(sName), [&](QByteArray &a) { a[iName] = char(a[iName] ^ 0x20); });
        AddValue(QStringLiteral("class %1 name length").arg(sName), iAt, iLength + 1);
        for (int32_t iValue : {iVersion + 1, iVersion - 1, int32_t(-1), int32_t(0x7fffffff)})
            if (iValue != iVersion)
            {
                AddValue(QStringLiteral("class %1 version %2").arg(sName).arg(iValue), iVersionAt, iValue);
                aMutants.back().m_bTooNew = iValue > iVersion && ClassDesc::ByName(sName);
            }
        iAt = iVersionAt + 4;
    }

    // Contents table: count, then per entry a name, its position and its length.
    iAt = qsizetype(iTable);
    const int32_t iEntries = ValueAt<int32_t>(aSound, iAt);
    for (int32_t iValue : {iEntries - 1, iEntries + 1})
        AddValue(QStringLiteral("entry count %1").arg(iValue), iAt, iValue);
    iAt += 4;
    for (int32_t e = 0; e < iEntries; ++e)
    {
        const int32_t iLength = ValueAt<int32_t>(aSound, iAt);
        const qsizetype iName = iAt + 4, iPositionAt = iName + iLength, iLengthAt = iPositionAt + 8;
        const int64_t iPosition = ValueAt<int64_t>(aSound, iPositionAt);
        const int64_t iSize = ValueAt<int64_t>(aSound, iLengthAt);
        Add(QStringLiteral("entry %1 name").arg(e), [&](QByteArray &a) { a[iName] = char(a[iName] ^ 0x20); });
        for (int64_t iValue : {iPosition - 1, iPosition + 1, int64_t(0), iTable})
            AddValue(QStringLiteral("entry %1 position %2").arg(e).arg(iValue), iPositionAt, iValue);
        for (int64_t iValue : {iSize - 1, iSize + 1, int64_t(0)})
            if (iValue != iSize)
                AddValue(QStringLiteral("entry %1 length %2").arg(e).arg(iValue), iLengthAt, iValue);
        iAt = iLengthAt + 8;
    }

    for (int iCut = 1; iCut <= 8; ++iCut)
        Add(QStringLiteral("cut by %1").arg(iCut), [&](QByteArray &a) { a.chop(iCut); });
    for (int iExtra : {1, 8})
        Add(QStringLiteral("%1 bytes appended").arg(iExtra), [&](QByteArray &a) { a.append(QByteArray(iExtra, '\0')); });
    return aMutants;
}

} // namespace

TEST(SceneFileMutation, EveryStructuralMutationIsRefusedOrLoadsTheSameTree)
{
    CurrentSceneFixture f;
    SceneFileHookScope cHooks;
    cHooks.m_aToWrite = {{QStringLiteral("Tray"), QStringLiteral("Front"), QStringLiteral("Front"), QStringLiteral("Camera"),
                          QByteArray("picture"), QString(), true}};
    const QString sSoundFile = f.Path(QStringLiteral("sound.kvx"));
    const QByteArray aSound = SoundScene(f, sSoundFile);
    ASSERT_FALSE(aSound.isEmpty());

    Scene::LoadData cData;
    ASSERT_TRUE(f.Scene().LoadFile(sSoundFile, cData, QString(), true));
    const QString sExpected = SceneTreeSignature(f.Scene());
    ASSERT_TRUE(sExpected.contains(QStringLiteral("layers 2"))) << sExpected.toStdString();
    ASSERT_TRUE(sExpected.contains(QStringLiteral("lights 1"))) << sExpected.toStdString();
    ASSERT_TRUE(sExpected.contains(QStringLiteral("sets 1"))) << sExpected.toStdString();

    const std::vector<Mutant> aMutants = StructuralMutants(aSound);
    const QString sFile = f.Path(QStringLiteral("mutant.kvx"));
    int iRefused = 0, iSame = 0;
    for (const Mutant &cMutant : aMutants)
    {
        SCOPED_TRACE(cMutant.m_sWhat.toStdString());
        ASSERT_TRUE(WriteFileBytes(sFile, cMutant.m_aBytes));
        XScene *pBefore = XScene::Current();
        const QString sBefore = SceneTreeSignature(*pBefore);
        cHooks.m_aRead.clear();
        bool bLoaded = false;
        QString sError;
        try
        {
            Scene::LoadData cMutantData;
            bLoaded = pBefore->LoadFile(sFile, cMutantData, QString(), true);
        }
        catch (Error *pError)
        {
            sError = pError->Message();
            pError->Discard();
        }
        if (cMutant.m_bTooNew)
        {
            EXPECT_TRUE(sError.startsWith(QStringLiteral("File version is too new or is corrupt"))) << sError.toStdString();
        }
        if (!bLoaded)
        {
            ++iRefused;
            ASSERT_EQ(XScene::Current(), pBefore) << "a refused file keeps the open scene";
            EXPECT_EQ(SceneTreeSignature(*pBefore), sBefore);
            EXPECT_TRUE(cHooks.m_aRead.isEmpty()) << "a refused file adds no bookmark";
            continue;
        }
        ++iSame;
        EXPECT_EQ(cHooks.m_aRead.size(), 1);
        EXPECT_EQ(SceneTreeSignature(f.Scene()).toStdString(), sExpected.toStdString());
        EXPECT_FALSE(f.Scene().FileName().isEmpty()) << "a load taken as that file is a clean one";
    }
    std::printf("scene mutants: %zu, refused %d, loaded the same tree %d\n", aMutants.size(), iRefused, iSame);
}
