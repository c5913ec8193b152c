// The folder-scan thread on real files in temporary folders: what a full scan hands out, the
// thumbnail cache, watch passes, folder changes and the records of undelivered results.
#include "gui/widgets/ImgDirThread.h"
#include "gui/widgets/ImgThreadEvent.h"

#include "ImageStore/ImageStore.h"
#include "Node.h"

#include "../GuiApplication.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace GUI;

namespace {

/// The browser's part: takes the records of append events and of the four signals.
class Receiver : public QObject
{
public:
    // Each unique_ptr takes over the raw record that reaches the receiver. Clearing a list, or
    // deleting the receiver, therefore frees the delivered records, and nothing else may delete
    // them.
    std::vector<std::unique_ptr<ImgInfo>> m_aAppended;
    std::vector<std::unique_ptr<ImgInfo>> m_aAdded;
    std::vector<std::unique_ptr<ImgInfo>> m_aChanged;
    QStringList m_aFolders;
    QStringList m_aDeleted;
    // Any posted custom event that carries no append record is counted here, so the full-scan test
    // can demand zero.
    int m_iOtherEvents = 0;

    // The receiver is the context object of each connection. The slots therefore run in its thread
    // once that thread processes events, and the connections end with the receiver. Signals
    // emitted by the scan thread wait in the queue until then.
    void Connect(ImgDirThread &cThread)
    {
        // itemAdded has two overloads, a record for an image and a path for a folder, so qOverload
        // has to pick one for each connection.
        connect(&cThread, qOverload<ImgInfo *>(&ImgDirThread::itemAdded), this,
                [this](ImgInfo *p) { m_aAdded.emplace_back(p); });
        connect(&cThread, qOverload<QString>(&ImgDirThread::itemAdded), this, [this](const QString &s) { m_aFolders << s; });
        connect(&cThread, &ImgDirThread::itemChanged, this, [this](ImgInfo *p) { m_aChanged.emplace_back(p); });
        connect(&cThread, &ImgDirThread::itemDeleted, this, [this](const QString &s) { m_aDeleted << s; });
    }

protected:
    // Runs while the GUI thread delivers posted events. takeInfo() hands the record over to the
    // list; an append event that never gets here keeps its record and frees it itself.
    void customEvent(QEvent *pEvent) override
    {
        if (auto *pAppend = dynamic_cast<ImgThreadAppendThumbnailEvent *>(pEvent))
            m_aAppended.emplace_back(pAppend->takeInfo());
        else
            ++m_iOtherEvents;
    }
};

// One flat colour survives scaling unchanged, so a test can compare a thumbnail's pixel exactly
// with the colour given here.
QImage Filled(int iWidth, int iHeight, QRgb iColour)
{
    QImage cImage(iWidth, iHeight, QImage::Format_RGB32);
    cImage.fill(iColour);
    return cImage;
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this function but not the
// calling test. An existing file is truncated, which is how a cached thumbnail gets replaced by
// garbage.
void Write(const QString &sPath, const QByteArray &aBytes)
{
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aBytes);
}

// Encodes in memory, so that a test can store the bytes under a foreign suffix or write them out
// piece by piece.
QByteArray Bytes(const QImage &cImage, const char *pFormat)
{
    QByteArray aBytes;
    QBuffer cBuffer(&aBytes);
    cBuffer.open(QIODevice::WriteOnly);
    cImage.save(&cBuffer, pFormat);
    return aBytes;
}

/// A TIFF written by ImageMagick, the independent writer.
void WriteTiff(const QString &sPath, const QString &sGeometry, const QStringList &aLayout = {QStringLiteral("-type"),
                                                                                              QStringLiteral("TrueColor"),
                                                                                              QStringLiteral("-depth"),
                                                                                              QStringLiteral("8")})
{
    // execute() blocks until the tool ends and gives its exit code, or a negative value when it
    // cannot start or crashes, so comparing with 0 covers all three cases. The size has to come
    // before the canvas it applies to, and the layout options follow the canvas.
    ASSERT_EQ(QProcess::execute(QStringLiteral(KALVEX_CONVERT),
                                QStringList{QStringLiteral("-size"), sGeometry, QStringLiteral("xc:orange")} + aLayout +
                                    QStringList{sPath}),
              0);
}

QDir ImageFolder(const QString &sPath)
{
    // The filter keeps folders and unreadable files out of the listing. Sorting by name without
    // regard to case fixes the order the tests expect, for example PIC.JPG after größe.png and
    // h.tga.
    QDir cFolder(sPath, QStringLiteral("*.png *.jpg *.jpeg *.tif *.tiff *.tga *.exr *.PNG *.JPG"), QDir::Name | QDir::IgnoreCase,
                 QDir::Files | QDir::Readable);
    return cFolder;
}

// Keeps the order of arrival, so comparing the result with a list checks the order, gaps and
// duplicates in one go.
QStringList Paths(const std::vector<std::unique_ptr<ImgInfo>> &aRecords)
{
    QStringList a;
    for (const auto &p : aRecords)
        a << p->path;
    return a;
}

class ImgDirThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvex::test::GuiApplication();
        // The concrete image reads the TIFF files.
        [[maybe_unused]] const kalvex::ClassDesc *volatile pImageClass = kalvex::ImageStore::StaticClass();
        ASSERT_TRUE(m_cDir.isValid());
        m_sRoot = m_cDir.path();
    }
    QString File(const QString &sName) const { return m_sRoot + QLatin1Char('/') + sName; }

    /// Starts a thread owned by the receiver on the folder and waits for its full scan.
    ImgDirThread *Start(bool bSave = true, int iExpected = -1)
    {
        // The receiver is the parent and deletes the thread with itself. A test that puts the
        // pointer into a unique_ptr deletes the thread earlier, which takes it off the parent's
        // children. The receiver must therefore not be replaced while such a unique_ptr still
        // holds the thread.
        auto *pThread = new ImgDirThread(m_pReceiver.get());
        // Connected before the thread starts, so no signal can be emitted without a listener.
        m_pReceiver->Connect(*pThread);
        pThread->start();
        // The 100 by 100 box is what the expected thumbnail sizes come from: 400x200 is scaled by
        // a quarter to 100x50.
        pThread->scanFolder(ImageFolder(m_sRoot), 100, 100, bSave);
        // With a negative count the call returns at once, and the test decides itself what to wait
        // for and whether events get delivered meanwhile.
        if (iExpected >= 0)
            WaitForAppends(*pThread, iExpected);
        return pThread;
    }
    void WaitForAppends(ImgDirThread &cThread, int iExpected)
    {
        // Watch mode shows that the full scan is through, but its last events may still be queued.
        // The second wait goes on processing events until the count matches. It asks for equality,
        // so a surplus record makes it time out and fail as well.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cThread.mode() == ImgDirThread::Watch; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return int(m_pReceiver->m_aAppended.size()) == iExpected; }, 5000));
    }

    // Declared before the receiver and therefore destroyed after it, so the folder is removed once
    // the receiver and a thread it still owns are gone.
    QTemporaryDir m_cDir;
    QString m_sRoot;
    // A test can swap in a new receiver to begin another scan with empty lists.
    std::unique_ptr<Receiver> m_pReceiver = std::make_unique<Receiver>();
};

// Ten entries go into the folder and six records must come out. The folder, the two files of plain
// text and the two-channel TIFF are the four that have to drop out without a record or any other
// event.
TEST_F(ImgDirThreadTest, FullScanHandsOutOneRecordPerReadableImageInListingOrder)
{
    ASSERT_TRUE(Filled(400, 200, qRgb(200, 10, 10)).save(File(QStringLiteral("a.png"))));
    ASSERT_TRUE(Filled(100, 60, qRgb(10, 200, 10)).save(File(QStringLiteral("b.png"))));
    ASSERT_TRUE(Filled(50, 40, qRgb(10, 10, 200)).save(File(QStringLiteral("PIC.JPG")), "JPG"));
    ASSERT_TRUE(Filled(30, 20, qRgb(9, 9, 9)).save(File(QStringLiteral("größe.png"))));
    WriteTiff(File(QStringLiteral("d.tif")), QStringLiteral("300x600"));
    ASSERT_TRUE(QDir(m_sRoot).mkdir(QStringLiteral("e.png"))); // a folder, whatever its name
    Write(File(QStringLiteral("f.png")), "no picture at all");
    Write(File(QStringLiteral("g.jpg")), "not readable");
    // Taking all permissions away keeps the file out of a listing of readable files. Its content
    // is plain text as well, so it gives no record even for a user whom permissions do not stop.
    QFile::setPermissions(File(QStringLiteral("g.jpg")), QFileDevice::Permissions());
    // Read by suffix: PNG bytes named as Targa go to the browser's picture, which gives 24 bits
    // per pixel where Qt's reader gives 32.
    Write(File(QStringLiteral("h.tga")), Bytes(Filled(8, 8, qRgb(1, 2, 3)), "PNG"));
    // Two channels are refused by the browser's picture.
    WriteTiff(File(QStringLiteral("i.tif")), QStringLiteral("8x8"),
              {QStringLiteral("-alpha"), QStringLiteral("set"), QStringLiteral("-type"), QStringLiteral("GrayscaleAlpha")});

    std::unique_ptr<ImgDirThread> pThread(Start(true, 6));
    // The wait in Start ends as soon as six records are there. This extra time lets a wrongly
    // posted seventh one arrive before the lists are compared.
    QTest::qWait(100);
    const Receiver &r = *m_pReceiver;
    // An ASSERT, since the loop below reads the records by index and relies on both their number
    // and their order.
    ASSERT_EQ(Paths(r.m_aAppended), QStringList({File(QStringLiteral("a.png")), File(QStringLiteral("b.png")),
                                                 File(QStringLiteral("d.tif")), File(QStringLiteral("größe.png")),
                                                 File(QStringLiteral("h.tga")), File(QStringLiteral("PIC.JPG"))}));
    EXPECT_EQ(r.m_iOtherEvents, 0);
    struct Expected
    {
        int m_iDepth, m_iWidth, m_iHeight;
        QSize m_cThumbnail;
    };
    // One row for each record, in the order asserted above. For 300x600 the height decides:
    // 100/600 turns the width of 300 into 50.
    const Expected aExpected[] = {
        {32, 400, 200, QSize(100, 50)}, // scaled into the box, aspect kept
        {32, 100, 60, QSize(100, 60)},  // fits: an unscaled copy
        {24, 300, 600, QSize(50, 100)}, // the browser's picture's bits per pixel
        {32, 30, 20, QSize(30, 20)},
        {24, 8, 8, QSize(8, 8)},
        {32, 50, 40, QSize(50, 40)},
    };
    for (size_t i = 0; i < std::size(aExpected); ++i)
    {
        SCOPED_TRACE(r.m_aAppended[i]->path.toStdString());
        EXPECT_EQ(r.m_aAppended[i]->depth, aExpected[i].m_iDepth);
        EXPECT_EQ(r.m_aAppended[i]->width, aExpected[i].m_iWidth);
        EXPECT_EQ(r.m_aAppended[i]->height, aExpected[i].m_iHeight);
        ASSERT_NE(r.m_aAppended[i]->thumbnail, nullptr);
        EXPECT_EQ(r.m_aAppended[i]->thumbnail->size(), aExpected[i].m_cThumbnail);
        // A missing or undecodable cache file gives a null image of size 0x0, so the size
        // comparison also proves that the file exists and is a PNG.
        const QImage cCached(ImgDirThread::thumbnailPath(r.m_aAppended[i]->path), "PNG");
        EXPECT_EQ(cCached.size(), aExpected[i].m_cThumbnail) << "saved into .thumbs";
    }
    // The middle of the 100x50 thumbnail, away from any edge effects of scaling.
    EXPECT_EQ(QColor(r.m_aAppended[0]->thumbnail->pixel(50, 25)), QColor(200, 10, 10));
    EXPECT_TRUE(r.m_aFolders.isEmpty()) << "a full scan reports no folders, the cache folder included";
}

TEST_F(ImgDirThreadTest, DamagedFilesAreScannedSafely)
{
    // Each picture truncated at a third and with its middle overwritten: whatever decodes
    // partly comes with a thumbnail, the rest gives no record.
    ASSERT_TRUE(Filled(120, 80, qRgb(50, 60, 70)).save(File(QStringLiteral("whole.png"))));
    ASSERT_TRUE(Filled(120, 80, qRgb(50, 60, 70)).save(File(QStringLiteral("whole.jpg")), "JPG"));
    WriteTiff(File(QStringLiteral("whole.tif")), QStringLiteral("120x80"));
    for (const char *pSuffix : {"png", "jpg", "tif"})
    {
        QFile cWhole(File(QStringLiteral("whole.%1").arg(QLatin1String(pSuffix))));
        ASSERT_TRUE(cWhole.open(QIODevice::ReadOnly));
        // The intact file is read and then removed, so that just its two damaged versions stay in
        // the folder: three suffixes with two files each make six.
        const QByteArray aWhole = cWhole.readAll();
        cWhole.close();
        ASSERT_TRUE(cWhole.remove());
        Write(File(QStringLiteral("cut.%1").arg(QLatin1String(pSuffix))), aWhole.left(aWhole.size() / 3));
        QByteArray aBroken = aWhole;
        // The first and last quarter stay intact, so a decoder gets past the start of the file
        // before it meets the damage. Of 1000 bytes, those from 250 to 749 are replaced, with
        // values that change from byte to byte.
        for (qsizetype i = aBroken.size() / 4; i < aBroken.size() * 3 / 4; ++i)
            aBroken[i] = char(0xA5 ^ i);
        Write(File(QStringLiteral("noise.%1").arg(QLatin1String(pSuffix))), aBroken);
    }
    // No count is given, because how many damaged files still decode depends on the decoders. The
    // test waits for Watch mode instead and then gives the queued events time to arrive.
    std::unique_ptr<ImgDirThread> pThread(Start(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pThread->mode() == ImgDirThread::Watch; }, 10000));
    QTest::qWait(100);
    // At least one of the six files must be rejected, and the loop checks that each accepted one
    // brought a usable picture.
    EXPECT_LT(m_pReceiver->m_aAppended.size(), 6u);
    for (const auto &p : m_pReceiver->m_aAppended)
        EXPECT_TRUE(p->thumbnail && !p->thumbnail->isNull()) << p->path.toStdString();
}

TEST_F(ImgDirThreadTest, CacheFileNamesKeepTheWholeFileName)
{
    // The suffix stays part of the cache name. Without it stone.tif and stone.jpg would share one
    // thumbnail. A bare file name gives a relative .thumbs path.
    const struct
    {
        const char *m_pImage, *m_pCache;
    } aCases[] = {
        {"maps/stone.tif", "maps/.thumbs/stone.tif.png"},
        {"maps/stone.jpg", "maps/.thumbs/stone.jpg.png"},
        {"a.b.jpg", ".thumbs/a.b.jpg.png"},
        {"README", ".thumbs/README.png"},
        {"/abs/x y/pic.PNG", "/abs/x y/.thumbs/pic.PNG.png"},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(ImgDirThread::thumbnailPath(QString::fromUtf8(c.m_pImage)), QString::fromUtf8(c.m_pCache)) << c.m_pImage;
}

TEST_F(ImgDirThreadTest, SecondScanTakesTheCacheUnlessItIsStaleOrBroken)
{
    // The two stones differ only in their suffix and have opposite proportions, 100x50 against
    // 50x100 as thumbnails, so a mixed-up cache file shows in the size.
    ASSERT_TRUE(Filled(400, 200, qRgb(200, 0, 0)).save(File(QStringLiteral("stone.png"))));
    ASSERT_TRUE(Filled(200, 400, qRgb(0, 200, 0)).save(File(QStringLiteral("stone.jpg")), "JPG"));
    ASSERT_TRUE(Filled(64, 64, qRgb(0, 0, 200)).save(File(QStringLiteral("newer.png"))));
    ASSERT_TRUE(Filled(64, 64, qRgb(0, 0, 200)).save(File(QStringLiteral("broken.png"))));
    {
        // The inner scope deletes the first thread before its parent, the receiver, is replaced
        // below. Otherwise the thread would be deleted twice.
        std::unique_ptr<ImgDirThread> pThread(Start(true, 4));
    }
    m_pReceiver = std::make_unique<Receiver>();
    // The image edited after its thumbnail was made, and a cache file that is no PNG.
    const QString sNewer = File(QStringLiteral("newer.png"));
    QFile cNewer(sNewer);
    // setFileTime needs an open file, and ReadWrite opens it without truncating the image. A time
    // one minute ahead is later than the thumbnail's, however coarse the file system's clock is.
    ASSERT_TRUE(cNewer.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cNewer.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    cNewer.close();
    Write(ImgDirThread::thumbnailPath(File(QStringLiteral("broken.png"))), "garbage");

    std::unique_ptr<ImgDirThread> pThread(Start(true, 4));
    const Receiver &r = *m_pReceiver;
    ASSERT_EQ(Paths(r.m_aAppended), QStringList({File(QStringLiteral("broken.png")), File(QStringLiteral("newer.png")),
                                                 File(QStringLiteral("stone.jpg")), File(QStringLiteral("stone.png"))}));
    // Made again: the image's size; from the cache: zeros, and each of the two stones its own.
    EXPECT_EQ(r.m_aAppended[0]->width, 64);
    // A real width proves that the image itself was read again, as a record taken from the cache
    // has zeros there.
    EXPECT_EQ(r.m_aAppended[1]->width, 64);
    for (int i : {2, 3})
    {
        EXPECT_EQ(r.m_aAppended[i]->depth, 0);
        EXPECT_EQ(r.m_aAppended[i]->width, 0);
        EXPECT_EQ(r.m_aAppended[i]->height, 0);
    }
    EXPECT_EQ(r.m_aAppended[2]->thumbnail->size(), QSize(50, 100));
    EXPECT_EQ(r.m_aAppended[3]->thumbnail->size(), QSize(100, 50));
    EXPECT_FALSE(QImage(ImgDirThread::thumbnailPath(File(QStringLiteral("broken.png"))), "PNG").isNull()) << "rewritten";
}

TEST_F(ImgDirThreadTest, WithoutTheSaveFlagNothingIsCached)
{
    ASSERT_TRUE(Filled(400, 200, qRgb(200, 0, 0)).save(File(QStringLiteral("a.png"))));
    // Waiting for the one record makes sure that the image has been handled before the test looks
    // for the cache folder.
    std::unique_ptr<ImgDirThread> pThread(Start(false, 1));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral(".thumbs"))));
}

TEST_F(ImgDirThreadTest, WatchReportsWhatAppearsChangesAndDisappears)
{
    ASSERT_TRUE(Filled(40, 40, qRgb(200, 0, 0)).save(File(QStringLiteral("old.png"))));
    // The start waits for Watch mode, so whatever happens to the folder from here on has to be
    // found by a watch pass and arrives as a signal, not as an append event.
    std::unique_ptr<ImgDirThread> pThread(Start(true, 1));
    const Receiver &r = *m_pReceiver;

    ASSERT_TRUE(QDir(m_sRoot).mkdir(QStringLiteral("sub")));
    // Each change is awaited before the next one is made, so a report can be matched to its cause.
    // A folder comes as a bare path without a record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.m_aFolders == QStringList({File(QStringLiteral("sub"))}); }, 3000));

    ASSERT_TRUE(Filled(300, 150, qRgb(0, 200, 0)).save(File(QStringLiteral("new.png"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(r.m_aAdded.size()) == 1; }, 3000));
    EXPECT_EQ(r.m_aAdded[0]->path, File(QStringLiteral("new.png")));
    EXPECT_EQ(r.m_aAdded[0]->thumbnail->size(), QSize(100, 50));

    // Overwritten between two passes: reported with the new picture, and cached.
    QTest::qWait(200);
    // The new time is set to two seconds after the old one, so the change is visible even if both
    // writes fall into the same tick of the file system's clock.
    const QDateTime cBefore = QFileInfo(File(QStringLiteral("old.png"))).lastModified();
    ASSERT_TRUE(Filled(80, 40, qRgb(0, 0, 250)).save(File(QStringLiteral("old.png"))));
    QFile cOld(File(QStringLiteral("old.png")));
    ASSERT_TRUE(cOld.open(QIODevice::ReadWrite));
    cOld.setFileTime(cBefore.addSecs(2), QFileDevice::FileModificationTime);
    cOld.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(r.m_aChanged.size()) == 1; }, 3000));
    EXPECT_EQ(r.m_aChanged[0]->width, 80);
    EXPECT_EQ(QColor(r.m_aChanged[0]->thumbnail->pixel(1, 1)), QColor(0, 0, 250));
    // 80x40 fits the box, so the cached thumbnail has the image's own size, and 40x40 here would
    // mean the old one was left in place.
    EXPECT_EQ(QImage(ImgDirThread::thumbnailPath(File(QStringLiteral("old.png")))).size(), QSize(80, 40));

    // A file that is no image joins quietly; one written in pieces is reported once, whole.
    Write(File(QStringLiteral("junk.png")), "junk");
    {
        const QByteArray aWhole = Bytes(Filled(256, 256, qRgb(5, 6, 7)), "PNG");
        QFile cGrowing(File(QStringLiteral("growing.png")));
        ASSERT_TRUE(cGrowing.open(QIODevice::WriteOnly));
        const int iPieces = 30;
        for (int i = 0; i < iPieces; ++i)
        {
            // Each piece starts where the one before ended, since both ends come from the same
            // rounded formula. With 1000 bytes, piece 1 covers 33 to 65 and piece 29 ends at 1000,
            // so no byte is lost or written twice.
            const qsizetype iFrom = aWhole.size() * i / iPieces;
            cGrowing.write(aWhole.mid(iFrom, aWhole.size() * (i + 1) / iPieces - iFrom));
            // Without the flush the pieces would gather in QFile's buffer, and the watch passes
            // would not see the file grow. The pauses stretch the writing to at least 90 ms.
            cGrowing.flush();
            QThread::usleep(3000);
        }
    }
    // Searches both lists, because an image may be reported as added or as changed. The pointers
    // still belong to the lists, so the result is to be used at once and not kept.
    const auto Reports = [&r](const QString &sPath) {
        std::vector<const ImgInfo *> a;
        for (const auto *pList : {&r.m_aAdded, &r.m_aChanged})
            for (const auto &p : *pList)
                if (p->path == sPath)
                    a.push_back(p.get());
        return a;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(Reports(File(QStringLiteral("growing.png"))).size()) == 1; }, 3000));
    // Leaves time for a second report of the same file, which the wait above would not have
    // noticed.
    QTest::qWait(200);
    ASSERT_EQ(Reports(File(QStringLiteral("growing.png"))).size(), 1u) << "reported once, whole";
    EXPECT_EQ(Reports(File(QStringLiteral("growing.png")))[0]->width, 256);
    EXPECT_TRUE(Reports(File(QStringLiteral("junk.png"))).empty());

    ASSERT_TRUE(QFile::remove(File(QStringLiteral("new.png"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.m_aDeleted == QStringList({File(QStringLiteral("new.png"))}); }, 3000));
    QTest::qWait(300);
    // A piece that looked settled may have joined as no image; the whole file then shows as
    // changed. Either way each image is reported once.
    EXPECT_EQ(r.m_aAdded.size() + r.m_aChanged.size(), 3u) << "unchanged entries are not reported again";
    EXPECT_EQ(Reports(File(QStringLiteral("old.png"))).size(), 1u);
    EXPECT_EQ(r.m_aFolders.size(), 1) << ".thumbs is never reported";
}

TEST_F(ImgDirThreadTest, NoRecordOfAnOldFolderArrivesAfterScanFolder)
{
    QTemporaryDir cOther;
    ASSERT_TRUE(Filled(16, 16, qRgb(1, 1, 1)).save(cOther.filePath(QStringLiteral("other.png"))));
    // Sixty large images keep the scan busy, so that it is most likely still running when the
    // first record arrives and the folder is changed. The numbers are padded to two digits, p00 to
    // p59.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(Filled(800, 800, qRgb(i, 0, 0)).save(File(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')))));
    std::unique_ptr<ImgDirThread> pThread(Start(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pReceiver->m_aAppended.empty(); }, 5000));
    pThread->scanFolder(ImageFolder(cOther.path()), 100, 100, false);
    // Events already on their way are dropped with their records (the browser checks the
    // scan number for them); nothing of the old folder may be posted after this point.
    QCoreApplication::removePostedEvents(m_pReceiver.get(), ImgThreadAppendThumbnailEvent::s_eType);
    // Frees the records of the old folder that were already delivered, so the count of one below
    // can be met by other.png alone.
    m_pReceiver->m_aAppended.clear();
    WaitForAppends(*pThread, 1);
    QTest::qWait(100);
    EXPECT_EQ(Paths(m_pReceiver->m_aAppended), QStringList({cOther.filePath(QStringLiteral("other.png"))}));
    // The record carries the number of the scan it came from, which must be the thread's current
    // one after the change of folder.
    EXPECT_EQ(m_pReceiver->m_aAppended[0]->scan, pThread->scan());
}

TEST_F(ImgDirThreadTest, StoppingEndsTheThreadAndLosesNoRecord)
{
    {
        // stopAndWait() must also return for a thread whose run loop never began.
        ImgDirThread cNeverStarted(nullptr);
        cNeverStarted.stopAndWait();
        EXPECT_TRUE(cNeverStarted.isFinished() || !cNeverStarted.isRunning());
    }
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Filled(64, 64, qRgb(i, 0, 0)).save(File(QStringLiteral("p%1.png").arg(i))));
    // The receiver goes first with events and signals undelivered: the event's and the
    // thread's destructors free the records (LeakSanitizer checks).
    ImgDirThread *pThread = Start(false, -1);
    // This wait processes events, so records of the full scan may be delivered here. The file
    // written next is found by a watch pass and comes as a signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pThread->mode() == ImgDirThread::Watch; }, 5000));
    ASSERT_TRUE(Filled(64, 64, qRgb(0, 9, 0)).save(File(QStringLiteral("q.png"))));
    // msleep blocks the GUI thread, where qWait would process events and deliver the very signals
    // that have to stay queued for this test.
    QThread::msleep(300); // the watch pass emits; the GUI thread does not deliver
    EXPECT_TRUE(pThread->isRunning());
    m_pReceiver.reset(); // deletes the thread, which stops

    // A full scan whose append events are never delivered.
    m_pReceiver = std::make_unique<Receiver>();
    // The returned pointer is dropped, since the receiver owns the thread. Nothing processes
    // events before the reset, so the append events are still posted when the receiver goes, and
    // Qt deletes them with it.
    Start(false, -1);
    QThread::msleep(300);
    m_pReceiver.reset();
}

TEST_F(ImgDirThreadTest, NodeLookupsOnTheGuiThreadBesideAScan)
{
    // Read by the browser's picture, which makes image nodes; written without a tool, as the
    // thread sanitizer's run cannot start one.
    const QByteArray aPicture = Bytes(Filled(64, 32, qRgb(3, 4, 5)), "PNG");
    for (int i = 0; i < 20; ++i)
        Write(File(QStringLiteral("t%1.tga").arg(i)), aPicture);
    // Declared before the thread's pointer, so the node outlives the thread and exists during all
    // the lookups.
    auto pNode = std::make_unique<kalvex::Node>();
    std::unique_ptr<ImgDirThread> pThread(Start(false));
    int iLookups = 0;
    // The limit on lookups ends the loop even if records fail to arrive. The wait after the loop
    // then collects the rest and decides the test.
    while (m_pReceiver->m_aAppended.size() < 20u && iLookups < 200000)
    {
        kalvex::Node::ByName(QStringLiteral("Node"), QStringLiteral("nothing by this name"));
        // The loop does not return to the event loop by itself. Without this call no append event
        // would be delivered and the count would stay at zero.
        if (++iLookups % 100 == 0)
            QCoreApplication::processEvents();
    }
    WaitForAppends(*pThread, 20);
}

} // namespace
