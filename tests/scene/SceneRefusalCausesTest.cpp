// Damaged scene files that the loader refuses, each for the cause it names: a first word that
// is no version, a class table that cannot be read, a transformation flag that is no flag, and
// contents entries whose data overlaps or runs past the data. The open scene stays as it was.
#include "Error.h"
#include "scene/SceneFileMutants.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/SceneLoadSupport.h"
#include "support/SceneTreeSignature.h"

#include <functional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// One entry of the file's contents table.
struct StoredEntry
{
    QString m_sClass;
    qsizetype m_iNameAt = 0; ///< where its name's length is stored
    int64_t m_iPosition = 0;
    int64_t m_iLength = 0;
};

QVector<StoredEntry> StoredEntries(const QByteArray &aFile)
{
    QVector<StoredEntry> aEntries;
    qsizetype iAt = qsizetype(ValueAt<int64_t>(aFile, 4));
    const int32_t iCount = ValueAt<int32_t>(aFile, iAt);
    iAt += 4;
    for (int32_t i = 0; i < iCount; ++i)
    {
        StoredEntry cEntry;
        cEntry.m_iNameAt = iAt;
        const int32_t iName = ValueAt<int32_t>(aFile, iAt);
        cEntry.m_sClass = QString::fromUtf8(aFile.mid(iAt + 4, iName));
        cEntry.m_iPosition = ValueAt<int64_t>(aFile, iAt + 4 + iName);
        cEntry.m_iLength = ValueAt<int64_t>(aFile, iAt + 4 + iName + 8);
        aEntries.push_back(cEntry);
        iAt += 4 + iName + 16;
    }
    return aEntries;
}

qsizetype FirstEntryOf(const QVector<StoredEntry> &aEntries, const QString &sClass)
{
    for (qsizetype i = 0; i < aEntries.size(); ++i)
        if (aEntries[i].m_sClass == sClass)
            return i;
    return -1;
}

// Where an entry's position and length are stored in the table.
qsizetype PositionAt(const QByteArray &aFile, const StoredEntry &cEntry)
{
    return cEntry.m_iNameAt + 4 + ValueAt<int32_t>(aFile, cEntry.m_iNameAt);
}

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
    const qsizetype iTransformation = FirstEntryOf(aEntries, QStringLiteral("XTransformation"));
    ASSERT_GT(iTransformation, 0);
    const StoredEntry &cTransformation = aEntries[iTransformation];
    ASSERT_LT(iTransformation + 1, aEntries.size());
    const StoredEntry &cNext = aEntries[iTransformation + 1];
    ASSERT_EQ(cNext.m_iPosition, cTransformation.m_iPosition + cTransformation.m_iLength) << "entries follow each other";
    // The transformation's record begins with its five flags, each 0 or 1.
    for (qsizetype i = 0; i < 5; ++i)
        ASSERT_LE(uint8_t(aSound[qsizetype(cTransformation.m_iPosition) + i]), 1u);
    const int64_t iTable = ValueAt<int64_t>(aSound, 4);
    const int32_t iClasses = ValueAt<int32_t>(aSound, 268);
    const int32_t iFirstName = ValueAt<int32_t>(aSound, 272);

    const QString sNoSceneFile = QStringLiteral("It is not a Kalvex scene file.");
    const QString sDamaged = QStringLiteral("The file is damaged: ");
    struct Case
    {
        QString m_sWhat;
        std::function<void(QByteArray &)> m_fDamage;
        QStringList m_aCause; ///< texts the refusal holds
    };
    const auto Version = [](int32_t iWord) { return [iWord](QByteArray &a) { Put(a, 0, iWord); }; };
    const Case aCases[] = {
        {QStringLiteral("version word 0"), Version(0), {sNoSceneFile}},
        {QStringLiteral("version word 1"), Version(1), {sNoSceneFile}},
        {QStringLiteral("version word -1"), Version(-1), {sNoSceneFile}},
        {QStringLiteral("version word -2"), Version(-2), {sNoSceneFile}},
        {QStringLiteral("version word 0x80000000"), Version(int32_t(0x80000000u)), {sNoSceneFile}},
        {QStringLiteral("a 1-byte file"), [](QByteArray &a) { a.truncate(1); }, {sNoSceneFile}},
        {QStringLiteral("class table short by one"), [&](QByteArray &a) { Put(a, 268, iClasses - 1); },
         {sDamaged + QStringLiteral("its data does not begin where its class table ends")}},
        {QStringLiteral("first class name one byte longer"), [&](QByteArray &a) { Put(a, 272, iFirstName + 1); },
         {sDamaged, QStringLiteral("of its class table")}},
        {QStringLiteral("transformation flags FF FF FF 7F"),
         [&](QByteArray &a) { Put(a, qsizetype(cTransformation.m_iPosition), uint32_t(0x7FFFFFFF)); },
         {sDamaged + QStringLiteral("its XTransformation node (contents entry %1, at byte %2) cannot be read")
                         .arg(iTransformation)
                         .arg(cTransformation.m_iPosition),
          QStringLiteral("a flag at byte %1 holds 255, which is neither 0 nor 1").arg(cTransformation.m_iPosition)}},
        {QStringLiteral("an entry whose data starts inside the one before"),
         [&](QByteArray &a) { Put(a, PositionAt(a, cNext), cNext.m_iPosition - 1); },
         {sDamaged + QStringLiteral("the data of its %1 node (contents entry %2) overlaps that of its XTransformation node "
                                    "(contents entry %3)")
                         .arg(cNext.m_sClass)
                         .arg(iTransformation + 1)
                         .arg(iTransformation)}},
        {QStringLiteral("an entry whose data runs into the next"),
         [&](QByteArray &a) { Put(a, PositionAt(a, cTransformation) + 8, cTransformation.m_iLength + 1); },
         {sDamaged, QStringLiteral("overlaps")}},
        {QStringLiteral("an entry whose data runs past the end"),
         [&](QByteArray &a) { Put(a, PositionAt(a, cNext) + 8, iTable - cNext.m_iPosition + 1); },
         {sDamaged + QStringLiteral("the data of its %1 node (contents entry %2, %3 bytes from byte %4) runs past the end "
                                    "of the data")
                         .arg(cNext.m_sClass)
                         .arg(iTransformation + 1)
                         .arg(iTable - cNext.m_iPosition + 1)
                         .arg(cNext.m_iPosition)}},
    };

    XScene *pOpen = &f.Scene();
    AddNamedGeometry(*pOpen, Grid(2, 2), QStringLiteral("Kept"));
    const QString sOpen = SceneTreeSignature(*pOpen);
    const QString sFile = f.Path(QStringLiteral("damaged.kvx"));
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_sWhat.toStdString());
        QByteArray aBytes = aSound;
        cCase.m_fDamage(aBytes);
        ASSERT_NE(aBytes, aSound);
        ASSERT_TRUE(WriteFileBytes(sFile, aBytes));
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
