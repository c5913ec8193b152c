// The links that a geometry's layer stack, its sculpt layers and their level data read from a
// scene file: a sound file loads clean and whole; a file with damaged links is refused with
// the container's corruption message at the entry at fault, and leaves no node behind (run
// under the sanitizer build: nothing is freed twice).
#include "LayeredGeometry.h"

#include "GeometryTestSupport.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A file's contents entries, read from its bytes: class name and start position, in the
/// order of their reference indices.
QVector<std::pair<QString, int64_t>> Entries(const QByteArray &aFile)
{
    QVector<std::pair<QString, int64_t>> aEntries;
    auto Read = [&](qsizetype &iAt, auto tValue) {
        if (iAt + qsizetype(sizeof(tValue)) <= aFile.size())
            std::memcpy(&tValue, aFile.constData() + iAt, sizeof(tValue));
        iAt += sizeof(tValue);
        return tValue;
    };
    qsizetype iAt = 4;
    iAt = qsizetype(Read(iAt, int64_t(0)));
    const int32_t iCount = Read(iAt, int32_t(0));
    for (int32_t i = 0; i < iCount && iAt < aFile.size(); ++i)
    {
        const int32_t iLength = Read(iAt, int32_t(0));
        const QString sClass = QString::fromUtf8(aFile.mid(iAt, iLength));
        iAt += iLength;
        aEntries.push_back({sClass, Read(iAt, int64_t(0))});
        Read(iAt, int64_t(0));
    }
    return aEntries;
}

/// The start positions of a file's contents entries.
QSet<int64_t> EntryStarts(const QByteArray &aFile)
{
    QSet<int64_t> aStarts;
    for (const auto &[sClass, iStart] : Entries(aFile))
        aStarts.insert(iStart);
    return aStarts;
}

/// The structure of a geometry's layers: per layer in stack order, the place of its parent and
/// the number of its entries; the active layer's place.
QString Shape(const XGeometry &g)
{
    QStringList aParts{QStringLiteral("layers %1").arg(g.LayerCount())};
    for (unsigned i = 0; i < g.LayerCount(); ++i)
    {
        const auto *pLayer = dynamic_cast<const Layer3D *>(g.Layer(i));
        int iEntries = 0;
        for (const LayerLevel *pEntry = pLayer ? pLayer->m_pLevelData : nullptr; pEntry; pEntry = pEntry->m_pNext)
            ++iEntries;
        const int iParent = g.Layer(i)->m_pParent ? int(g.LayerIndex(g.Layer(i)->m_pParent)) : -1;
        aParts << QStringLiteral("%1:%2/%3").arg(i).arg(iParent).arg(pLayer ? iEntries : -1);
    }
    aParts << QStringLiteral("active %1").arg(g.ActiveLayer() ? int(g.LayerIndex(g.ActiveLayer())) : -1);
    return aParts.join(QLatin1Char(' '));
}

/// A layered geometry, written to a file.
struct LayeredFile : GeometryFixture
{
    explicit LayeredFile(unsigned iLevels) { m_cLayers = BuildLayeredGeometry(*m_pGeometry, iLevels); }

    QString Write(const QString &sName) const
    {
        const QString sFile = m_cDir.filePath(sName);
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(m_pGeometry);
        EXPECT_TRUE(cStream.Close());
        return sFile;
    }

    QTemporaryDir m_cDir;
    LayeredGeometry m_cLayers;
};

/// What a load ended in.
struct LoadResult
{
    bool m_bRefused = false;  ///< an Error was raised
    QString m_sMessage;
    bool m_bClean = false;    ///< no error, and the stream reports no failed or skipped content
    QString m_sShape;         ///< the loaded geometry's structure, when one was loaded
    bool m_bContentsEmpty = false;
};

LoadResult Load(const QString &sFile)
{
    LoadResult cResult;
    NodeSweep cSweep;
    LogCapture cLog;
    XStream cStream;
    try
    {
        cStream.Open(sFile, false);
        const bool bRead = cStream.ReadContents();
        // The file's first reference names the geometry: as any reader that expects a class,
        // this one takes a stored node of another class for damage.
        Node *pRoot = cStream.ReadPointer();
        auto *pGeometry = dynamic_cast<XGeometry *>(pRoot);
        if (pRoot && !pGeometry)
            cStream.ReportCorruption();
        if (pGeometry)
            cResult.m_sShape = Shape(*pGeometry);
        cResult.m_bClean = bRead && cStream.IsValid();
    }
    catch (Error *pError)
    {
        cResult.m_bRefused = true;
        cResult.m_sMessage = pError->Message();
        pError->Discard();
    }
    cResult.m_bContentsEmpty = cStream.Contents().isEmpty();
    return cResult;
}

} // namespace

TEST(LayerLinkCheck, SoundFileLoadsCleanAndWhole)
{
    LayeredFile f(1);
    const QString sFile = f.Write(QStringLiteral("sound.kvx"));
    const QString sShape = Shape(*f.m_pGeometry);
    EXPECT_EQ(sShape.toStdString(), "layers 3 0:-1/1 1:-1/1 2:0/1 active 1");

    NodeSweep cSweep;
    LogCapture cLog;
    XStream cStream;
    cStream.Open(sFile, false);
    EXPECT_TRUE(cStream.ReadContents()) << cLog.Text().toStdString();
    EXPECT_TRUE(cStream.IsValid());
    auto *pGeometry = dynamic_cast<XGeometry *>(cStream.ReadPointer());
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(Shape(*pGeometry).toStdString(), sShape.toStdString());
    // The level names the geometry as its parent.
    ASSERT_NE(pGeometry->GetLowestLevel(), nullptr);
    EXPECT_EQ(pGeometry->GetLowestLevel()->Parent(), pGeometry);
    for (unsigned i = 0; i < pGeometry->LayerCount(); ++i)
    {
        EXPECT_EQ(dynamic_cast<Layer3D *>(pGeometry->Layer(i))->m_pGeometry, pGeometry);
        EXPECT_NO_THROW(pGeometry->Layer(i)->CheckValidity());
    }
}

TEST(LayerLinkCheck, DamagedLinksAreRefusedAtTheirEntryAndNothingIsKept)
{
    const struct
    {
        const char *m_pWhat;
        std::function<void(LayeredFile &)> m_fDamage;
    } aCases[] = {
        {"two layers share one level-data list", [](LayeredFile &f) { f.m_cLayers.m_pB->m_pLevelData = f.m_cLayers.m_pA->m_pLevelData; }},
        {"an entry in two lists",
         [](LayeredFile &f) { f.m_cLayers.m_pB->m_pLevelData->m_pNext = f.m_cLayers.m_pA->m_pLevelData->m_pNext; }},
        {"an entry list that loops",
         [](LayeredFile &f) { f.m_cLayers.m_pA->m_pLevelData->m_pNext->m_pNext = f.m_cLayers.m_pA->m_pLevelData; }},
        {"an entry that names another layer", [](LayeredFile &f) { f.m_cLayers.m_pA->m_pLevelData->m_pLayer = f.m_cLayers.m_pB; }},
        {"two entries for one level",
         [](LayeredFile &f) { f.m_cLayers.m_pA->m_pLevelData->m_pLevel = f.m_cLayers.m_pA->m_pLevelData->m_pNext->m_pLevel; }},
        {"a sibling list that loops",
         [](LayeredFile &f) {
             f.m_cLayers.m_pB->m_pNext = f.m_cLayers.m_pA;
             f.m_cLayers.m_pA->m_pPrevious = f.m_cLayers.m_pB;
         }},
        {"next and previous disagree", [](LayeredFile &f) { f.m_cLayers.m_pB->m_pPrevious = f.m_cLayers.m_pC; }},
        {"a layer both a sibling and a child", [](LayeredFile &f) { f.m_cLayers.m_pB->m_pFirstChild = f.m_cLayers.m_pC; }},
        {"a child that names another parent", [](LayeredFile &f) { f.m_cLayers.m_pC->m_pParent = f.m_cLayers.m_pB; }},
        {"a layer that names no geometry", [](LayeredFile &f) { f.m_cLayers.m_pC->m_pGeometry = nullptr; }},
        {"a first layer with a parent", [](LayeredFile &f) { f.m_cLayers.m_pA->m_pParent = f.m_cLayers.m_pC; }},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pWhat);
        LayeredFile f(2);
        // The damage is written, then taken back, so that the test's own objects go soundly.
        const LayeredGeometry &l = f.m_cLayers;
        struct Saved
        {
            Layer3D *m_pLayer;
            XLayer *m_pNext, *m_pPrevious, *m_pFirstChild, *m_pParent;
            LayerLevel *m_pLevelData;
            XGeometry *m_pGeometry;
            std::vector<std::tuple<LayerLevel *, LayerLevel *, Layer3D *, XSubdivisionLevel *>> m_aEntries;
        };
        std::vector<Saved> aSaved;
        for (Layer3D *p : {l.m_pA, l.m_pB, l.m_pC})
        {
            Saved s{p, p->m_pNext, p->m_pPrevious, p->m_pFirstChild, p->m_pParent, p->m_pLevelData, p->m_pGeometry, {}};
            for (LayerLevel *e = p->m_pLevelData; e; e = e->m_pNext)
                s.m_aEntries.emplace_back(e, e->m_pNext, e->m_pLayer, e->m_pLevel);
            aSaved.push_back(s);
        }
        cCase.m_fDamage(f);
        const QString sFile = f.Write(QStringLiteral("damaged.kvx"));
        for (const Saved &s : aSaved)
        {
            s.m_pLayer->m_pNext = s.m_pNext;
            s.m_pLayer->m_pPrevious = s.m_pPrevious;
            s.m_pLayer->m_pFirstChild = s.m_pFirstChild;
            s.m_pLayer->m_pParent = s.m_pParent;
            s.m_pLayer->m_pLevelData = s.m_pLevelData;
            s.m_pLayer->m_pGeometry = s.m_pGeometry;
            for (const auto &[e, pNext, pLayer, pLevel] : s.m_aEntries)
            {
                e->m_pNext = pNext;
                e->m_pLayer = pLayer;
                e->m_pLevel = pLevel;
            }
        }

        const int iNodes = NodeCount();
        const LoadResult cResult = Load(sFile);
        ASSERT_TRUE(cResult.m_bRefused);
        const QString sPrefix = QStringLiteral("Corrupt stream file %1 at ").arg(sFile);
        ASSERT_TRUE(cResult.m_sMessage.startsWith(sPrefix)) << cResult.m_sMessage.toStdString();
        EXPECT_TRUE(EntryStarts(LoadBytes(sFile)).contains(cResult.m_sMessage.mid(sPrefix.size()).toLongLong()))
            << "the position of an entry: " << cResult.m_sMessage.toStdString();
        EXPECT_TRUE(cResult.m_bContentsEmpty);
        EXPECT_EQ(NodeCount(), iNodes) << "no loaded node is kept";
    }
}

TEST(LayerLinkCheck, StackReferenceToANodeThatIsNoLayerIsRefused)
{
    // A file written without an active layer first differs from the sound one where the
    // active layer's reference is stored.
    LayeredFile f(1);
    const QString sSound = f.Write(QStringLiteral("sound.kvx"));
    XLayer *pActive = f.m_pGeometry->m_pActiveLayer;
    ASSERT_NE(pActive, nullptr);
    f.m_pGeometry->m_pActiveLayer = nullptr;
    const QByteArray aOther = LoadBytes(f.Write(QStringLiteral("other.kvx")));
    f.m_pGeometry->m_pActiveLayer = pActive;
    const QByteArray aSound = LoadBytes(sSound);
    ASSERT_EQ(aOther.size(), aSound.size());
    qsizetype iReference = 0;
    while (iReference < aSound.size() && aSound[iReference] == aOther[iReference])
        ++iReference;
    const QVector<std::pair<QString, int64_t>> aEntries = Entries(aSound);
    qsizetype iGeometryEntry = -1;
    for (qsizetype i = 0; i < aEntries.size(); ++i)
        if (aEntries[i].first == QLatin1String("XGeometry"))
            iGeometryEntry = i;
    ASSERT_GE(iGeometryEntry, 0);

    for (const char *pClass : {"XGeometry", "XSubdivisionLevel", "LayerLevel"})
    {
        SCOPED_TRACE(pClass);
        int32_t iTarget = -1;
        for (qsizetype i = 0; i < aEntries.size() && iTarget < 0; ++i)
            if (aEntries[i].first == QLatin1String(pClass))
                iTarget = int32_t(i);
        ASSERT_GE(iTarget, 0);
        // The reference is a 32-bit index into the contents entries; it names a stored node
        // that is not a layer.
        QByteArray aBytes = aSound;
        std::memcpy(aBytes.data() + iReference, &iTarget, sizeof(iTarget));
        const QString sFile = f.m_cDir.filePath(QStringLiteral("damaged.kvx"));
        ASSERT_TRUE(SaveBytes(sFile, aBytes));
        const int iNodes = NodeCount();
        const LoadResult cResult = Load(sFile);
        ASSERT_TRUE(cResult.m_bRefused);
        EXPECT_EQ(cResult.m_sMessage, QStringLiteral("Corrupt stream file %1 at %2").arg(sFile).arg(aEntries[iGeometryEntry].second));
        EXPECT_TRUE(cResult.m_bContentsEmpty);
        EXPECT_EQ(NodeCount(), iNodes) << "no loaded node is kept";
    }
}

TEST(LayerLinkCheck, ClassTableReadWithADamagedLengthIsRefused)
{
    LayeredFile f(1);
    const QByteArray aSound = LoadBytes(f.Write(QStringLiteral("sound.kvx")));
    // The class table follows the header: a count, then per class its name and file version.
    const auto Int = [&](qsizetype iAt) {
        int32_t iValue = 0;
        std::memcpy(&iValue, aSound.constData() + iAt, sizeof(iValue));
        return iValue;
    };
    qsizetype iLast = 268 + 4;
    for (int32_t i = 1; i < Int(268); ++i)
        iLast += 4 + Int(iLast) + 4;
    // A longer name of the last class would take the first bytes of the data after the table
    // for its own, or those of the stored nodes.
    for (const int32_t iGrowth : {32, 1024})
    {
        SCOPED_TRACE(iGrowth);
        QByteArray aBytes = aSound;
        const int32_t iLength = Int(iLast) + iGrowth;
        std::memcpy(aBytes.data() + iLast, &iLength, sizeof(iLength));
        const QString sFile = f.m_cDir.filePath(QStringLiteral("damaged.kvx"));
        ASSERT_TRUE(SaveBytes(sFile, aBytes));
        const int iNodes = NodeCount();
        const LoadResult cResult = Load(sFile);
        ASSERT_TRUE(cResult.m_bRefused);
        EXPECT_TRUE(cResult.m_sMessage.startsWith(QStringLiteral("Corrupt stream file %1 at ").arg(sFile)))
            << cResult.m_sMessage.toStdString();
        EXPECT_EQ(NodeCount(), iNodes) << "no loaded node is kept";
    }
}

namespace {

// The structure the mutation run compares: the active layer is named by one reference that
// nothing else in the file repeats, so damage that makes it name another layer of the same
// stack leaves a sound file of that other choice; whether there is an active layer still counts.
QString ComparedShape(QString sShape)
{
    static const QRegularExpression s_cActive(QStringLiteral("active [0-9]+$"));
    return sShape.replace(s_cActive, QStringLiteral("active (a layer)"));
}

} // namespace

// Bounded mutation run over a layered geometry's file: every load ends in an Error, in a load
// that says it is not clean, or in a clean load of the very structure that was written. It
// holds whatever the size of the class table, which every file lists whole, and so whichever
// bytes the run happens to hit.
TEST(LayerLinkCheck, NoMutantLoadsAnotherStructureAsClean)
{
    LayeredFile f(1);
    const QString sSound = f.Write(QStringLiteral("sound.kvx"));
    const QString sShape = ComparedShape(Shape(*f.m_pGeometry));
    const QByteArray aSeed = LoadBytes(sSound);
    constexpr qsizetype s_iHeader = 268;
    ASSERT_GT(aSeed.size(), s_iHeader);

    std::mt19937 cRandom(2612);
    int iRefused = 0, iPartial = 0, iClean = 0;
    for (int iRun = 0; iRun < 1500; ++iRun)
    {
        QByteArray aBytes = aSeed;
        const int iEdits = 1 + int(cRandom() % 3);
        for (int i = 0; i < iEdits; ++i)
        {
            const qsizetype iAt = s_iHeader + qsizetype(cRandom() % uint32_t(aBytes.size() - s_iHeader));
            if (cRandom() % 2)
                aBytes[iAt] = char(aBytes[iAt] ^ (1 << (cRandom() % 8)));
            else
                aBytes[iAt] = char(cRandom());
        }
        const QString sFile = f.m_cDir.filePath(QStringLiteral("mutant%1.kvx").arg(iRun));
        ASSERT_TRUE(SaveBytes(sFile, aBytes));
        const LoadResult cResult = Load(sFile);
        QFile::remove(sFile);
        if (cResult.m_bRefused)
            ++iRefused;
        else if (!cResult.m_bClean)
            ++iPartial;
        else
        {
            ++iClean;
            EXPECT_EQ(ComparedShape(cResult.m_sShape).toStdString(), sShape.toStdString()) << "run " << iRun;
        }
    }
    EXPECT_GT(iRefused, 0);
    EXPECT_GT(iClean, 0);
    std::printf("mutants: %d refused, %d partial, %d clean\n", iRefused, iPartial, iClean);
}
