// Zip archives: what we write is what Info-ZIP and python's zipfile read (deflated at level
// 9, dated, no extras), archives they write extract right, hostile names never leave the
// target folder, damaged entries fail without leaving partial files, and a failed write
// never touches the previous archive.
#include "image/ArchiveFile.h"

#include "FileTools.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;
using test::RunPython;
using test::RunTool;

namespace {

// Each test puts its input files into a temporary folder of its own, lets ArchiveFile write or
// extract there, and judges the result with independent tools or by looking at the disk. Archives
// to extract come from python's zipfile, and archives written by ArchiveFile are read back by
// unzip, zipinfo and python. A writer goes through Create or Open, then AddFile, then Close, and
// its file is looked at only after Close or the destructor. A reader goes through Open, then
// EntryName or ExtractAll, with Failure giving the reason afterwards.
class ArchiveFiles : public testing::Test
{
protected:
    QString Path(const QString &sName) const { return m_cDir.filePath(sName); }

    // Makes missing parent folders first. The helper returns void because ASSERT_TRUE needs that;
    // a failed assertion leaves only this helper, and the calling test runs on.
    static void Write(const QString &sFile, const QByteArray &aBytes)
    {
        QDir().mkpath(QFileInfo(sFile).path());
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        // The bytes reach the disk when cFile is destroyed at the end of the helper, so callers
        // can use the file at once.
        cFile.write(aBytes);
    }

    // A file that cannot be opened reads as empty, so this cannot tell a missing file from an
    // empty one; Tree and QFileInfo::exists check for presence.
    static QByteArray Read(const QString &sFile)
    {
        QFile cFile(sFile);
        return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
    }

    /// An archive written by python's zipfile: (name, content) pairs, content null for none.
    void PythonArchive(const QString &sArchive, const QStringList &aNamesAndContents)
    {
        // With -c, sys.argv[1] is the archive, and the rest alternates: for a, 1, b, 2 the slice
        // from 2 gives the names a and b, the slice from 3 the contents 1 and 2. An empty list
        // gives a valid archive without entries.
        RunPython(QStringLiteral("import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                 "    for name, data in zip(sys.argv[2::2], sys.argv[3::2]):\n"
                                 "        z.writestr(zipfile.ZipInfo(name), data)\n"),
                  QStringList{sArchive} + aNamesAndContents);
    }

    /// Every file and folder below the folder, relative, sorted.
    static QStringList Tree(const QString &sFolder)
    {
        QStringList aFound;
        QDir cRoot(sFolder);
        // A std::function, because the lambda has to call itself by name. QDir::System also lists
        // links whose target is gone.
        std::function<void(const QString &)> fWalk = [&](const QString &sPath) {
            for (const QFileInfo &cEntry : QDir(sPath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            {
                // isDir() follows links, so the link check is what keeps the walk inside the
                // folder. A linked folder is listed like a file, as "away", while a real one gets
                // a slash, as "d/".
                const bool bFolder = cEntry.isDir() && !cEntry.isSymLink();
                aFound << cRoot.relativeFilePath(cEntry.filePath()) + (bFolder ? QStringLiteral("/") : QString());
                if (bFolder)
                    fWalk(cEntry.filePath());
            }
        };
        fWalk(sFolder);
        // The order of a directory listing is not fixed; expected lists must be sorted the same
        // way.
        aFound.sort();
        return aFound;
    }

    // Made anew for each test and deleted with its contents afterwards, so tests can reuse file
    // names.
    QTemporaryDir m_cDir;
};

} // namespace

// Writes one text and one binary entry, has three independent readers check them, then reopens the
// archive to add a third entry.
TEST_F(ArchiveFiles, WrittenEntriesAreDeflatedAtLevel9DatedWithoutExtrasOrComments)
{
    QByteArray aText;
    for (int i = 0; i < 2000; ++i)
        aText += "line " + QByteArray::number(i % 17) + "\n";
    QByteArray aBinary(10000, '\0'); // spans several 4096-byte copy pieces
    // Varied bytes that do not simply repeat: i = 1 gives 7919 >> 3 = 989 = 0x3DD, of which the
    // char keeps 0xDD. The largest product, about 79 million, fits an int.
    for (int i = 0; i < aBinary.size(); ++i)
        aBinary[i] = char((i * 7919) >> 3);
    Write(Path(QStringLiteral("a.txt")), aText);
    Write(Path(QStringLiteral("b.bin")), aBinary);
    // Create has to replace this file although it cannot be read as a zip.
    Write(Path(QStringLiteral("out.zip")), "an old file that is no archive");

    {
        ArchiveFile cArchive;
        ASSERT_TRUE(cArchive.Create(Path(QStringLiteral("out.zip"))));
        EXPECT_TRUE(cArchive.AddFile(Path(QStringLiteral("a.txt")), QStringLiteral("a.txt")));
        EXPECT_TRUE(cArchive.AddFile(Path(QStringLiteral("b.bin")), QStringLiteral("sub/b.bin")));
        EXPECT_TRUE(cArchive.Close());
    }
    const QString sArchive = Path(QStringLiteral("out.zip"));
    // unzip -t decompresses each entry and compares its CRC; RunTool turns a nonzero exit code
    // into a test failure.
    RunTool(KALVEX_UNZIP, {QStringLiteral("-tq"), sArchive});
    const QString sZipinfo = RunTool(KALVEX_ZIPINFO, {QStringLiteral("-v"), sArchive}).Text();
    // zipinfo prints this line once per entry, hence 2. The spaces are part of its layout and must
    // match exactly.
    EXPECT_EQ(sZipinfo.count(QStringLiteral("compression method:                             deflated")), 2) << sZipinfo.toStdString();
    // The sub-type is read from the entry's flag bits, so this checks what the writer recorded and
    // not how small the data became.
    EXPECT_EQ(sZipinfo.count(QStringLiteral("compression sub-type (deflation):               maximum")), 2);
    // The script prints one JSON object. Data, extras and comments travel as hex because raw bytes
    // would not survive the text output, and infolist() keeps the archive's order, on which the
    // index loop below relies.
    const QString sEntries =
        RunPython(QStringLiteral("import sys, zipfile, json, datetime\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "age = lambda t: abs((datetime.datetime(*t) - datetime.datetime.now()).total_seconds())\n"
                                 "print(json.dumps({'comment': z.comment.hex(), 'entries': [\n"
                                 "    {'name': i.filename, 'method': i.compress_type, 'age': age(i.date_time),\n"
                                 "     'extra': i.extra.hex(), 'comment': i.comment.hex(), 'attributes': i.external_attr,\n"
                                 "     'flags': i.flag_bits & 1, 'data': z.read(i).hex()} for i in z.infolist()]}))\n"),
                  {sArchive})
            .Text();
    const QJsonObject cArchiveInfo = QJsonDocument::fromJson(sEntries.toUtf8()).object();
    EXPECT_EQ(cArchiveInfo[QStringLiteral("comment")].toString(), QString());
    const QJsonArray aEntries = cArchiveInfo[QStringLiteral("entries")].toArray();
    // Output that is no JSON ends up as an empty array, so this stops the test before the loop
    // indexes it.
    ASSERT_EQ(aEntries.size(), 2);
    const QByteArray aExpected[2] = {aText, aBinary};
    for (int i = 0; i < 2; ++i)
    {
        const QJsonObject cEntry = aEntries[i].toObject();
        EXPECT_EQ(cEntry[QStringLiteral("name")].toString(), i == 0 ? QStringLiteral("a.txt") : QStringLiteral("sub/b.bin"));
        // 8 is the zip format's number for deflate.
        EXPECT_EQ(cEntry[QStringLiteral("method")].toInt(), 8);
        // Dated with the file's time: written just now.
        EXPECT_LT(cEntry[QStringLiteral("age")].toDouble(), 86400.0);
        EXPECT_EQ(cEntry[QStringLiteral("extra")].toString(), QString());
        EXPECT_EQ(cEntry[QStringLiteral("comment")].toString(), QString());
        EXPECT_EQ(cEntry[QStringLiteral("attributes")].toInt(), 0);
        EXPECT_EQ(cEntry[QStringLiteral("flags")].toInt(), 0); // not encrypted
        EXPECT_EQ(QByteArray::fromHex(cEntry[QStringLiteral("data")].toString().toLatin1()), aExpected[i]);
    }

    // Adding after the archive was completed adds to it.
    ArchiveFile cAgain;
    ASSERT_TRUE(cAgain.Open(sArchive));
    EXPECT_TRUE(cAgain.AddFile(Path(QStringLiteral("a.txt")), QStringLiteral("c.txt")));
    EXPECT_TRUE(cAgain.Close());
    // The two old entries must still be there, in their order, with the new one after them.
    EXPECT_EQ(RunPython(QStringLiteral("import sys, zipfile\nprint(' '.join(zipfile.ZipFile(sys.argv[1]).namelist()))"),
                        {sArchive})
                  .Text(),
              QStringLiteral("a.txt sub/b.bin c.txt"));
}

// Covers the edges of an archive's index: no entries at all, positions just outside it, a very
// long name, and files without an index.
TEST_F(ArchiveFiles, CreateOverAnArchiveGivesAnEmptyOneAndEntryNamesFollowTheIndex)
{
    const QString sArchive = Path(QStringLiteral("one.zip"));
    Write(Path(QStringLiteral("x")), "x");
    // -j drops the folder part, so the archive holds a single entry x, which must be gone after
    // Create.
    RunTool(KALVEX_ZIP, {QStringLiteral("-jq"), sArchive, Path(QStringLiteral("x"))});
    {
        ArchiveFile cArchive;
        ASSERT_TRUE(cArchive.Create(sArchive));
        // Closing without any AddFile must still write a valid archive, since python opens it
        // next.
        EXPECT_TRUE(cArchive.Close());
    }
    EXPECT_EQ(RunPython(QStringLiteral("import sys, zipfile\nprint(len(zipfile.ZipFile(sys.argv[1]).namelist()))"), {sArchive}).Text(),
              QStringLiteral("0"));

    // A name longer than the 511 bytes a fixed buffer would hold comes back whole.
    const QString sLong = QString(300, QLatin1Char('a')) + QLatin1Char('/') + QString(250, QLatin1Char('b'));
    // Mode 'w' replaces the empty archive, so one.zip now has exactly one entry.
    PythonArchive(sArchive, {QStringLiteral("only.txt"), QStringLiteral("1")});
    // The name is 300 + 1 + 250 = 551 bytes long.
    const QString sLongArchive = Path(QStringLiteral("long.zip"));
    PythonArchive(sLongArchive, {sLong, QStringLiteral("2")});
    struct Case
    {
        QString m_sArchive;
        int m_iIndex;
        QString m_sName; // null: none
    };
    // With one entry only index 0 is valid; 1 is the first position past the end and -1 the last
    // before the start.
    const Case aCases[] = {
        {sArchive, 0, QStringLiteral("only.txt")}, {sArchive, 1, QString()}, {sArchive, -1, QString()}, {sLongArchive, 0, sLong}};
    for (const Case &c : aCases)
    {
        ArchiveFile cArchive;
        ASSERT_TRUE(cArchive.Open(c.m_sArchive));
        const QString sName = cArchive.EntryName(c.m_iIndex);
        // A null QString equals an empty one, so the comparison below could not tell "no entry"
        // from an entry with an empty name.
        EXPECT_EQ(sName.isNull(), c.m_sName.isNull()) << c.m_iIndex;
        EXPECT_EQ(sName, c.m_sName) << c.m_iIndex;
    }

    // Telling archives from other files, and an empty archive extracts nothing.
    Write(Path(QStringLiteral("plain.scene")), QByteArray(100, 'k'));
    ArchiveFile cPlain;
    EXPECT_FALSE(cPlain.Open(Path(QStringLiteral("plain.scene"))));
    EXPECT_FALSE(cPlain.Open(Path(QStringLiteral("missing.zip"))));
    PythonArchive(Path(QStringLiteral("empty.zip")), {});
    const QString sTarget = Path(QStringLiteral("empty"));
    QDir().mkpath(sTarget);
    ArchiveFile cEmpty;
    ASSERT_TRUE(cEmpty.Open(Path(QStringLiteral("empty.zip"))));
    EXPECT_TRUE(cEmpty.ExtractAll(sTarget));
    EXPECT_EQ(Tree(sTarget), QStringList());
}

// Mixes entries that try to leave the target with ordinary ones, then checks the target, the
// folder its links point to, and the places where escaped files would land.
TEST_F(ArchiveFiles, ExtractionWritesOnlyInsideTheFolderAndMakesTheFoldersOfItsFiles)
{
    // Outside the target: a folder and a file that links inside the target point to.
    const QString sTarget = Path(QStringLiteral("target"));
    // A sibling of the target, so anything written through a link shows up here.
    const QString sOutside = Path(QStringLiteral("outside"));
    QDir().mkpath(sTarget);
    QDir().mkpath(sOutside);
    Write(sOutside + QStringLiteral("/kept"), "outside");
    // Without the links the "away/x" and "linked" entries would be ordinary files and prove
    // nothing, so failing to make them ends the test.
    ASSERT_TRUE(QFile::link(sOutside, sTarget + QStringLiteral("/away")));
    ASSERT_TRUE(QFile::link(sOutside + QStringLiteral("/kept"), sTarget + QStringLiteral("/linked")));
    // 200 + 1 + 200 + 1 + 150 = 552 bytes in total, yet each part is short enough for a file name.
    // The whole path must therefore extract, unlike the 300-letter single name in the next test.
    const QString sLong = QString(200, QLatin1Char('l')) + QLatin1Char('/') + QString(200, QLatin1Char('m')) +
                          QLatin1Char('/') + QString(150, QLatin1Char('n'));

    // Names ending in a slash with empty content are folder entries.
    const QString sArchive = Path(QStringLiteral("hostile.zip"));
    PythonArchive(sArchive, {QStringLiteral("../x"), QStringLiteral("up"),                  // leaves by ..
                             QStringLiteral("a/../../x"), QStringLiteral("up"),             // leaves through a folder
                             QStringLiteral("/abs/x"), QStringLiteral("absolute"),          // absolute
                             QStringLiteral("away/x"), QStringLiteral("through a link"),    // a linked folder
                             QStringLiteral("linked"), QStringLiteral("over a link"),       // a linked file
                             QStringLiteral("d/"), QString(),                               // folder, then its file
                             QStringLiteral("d/f.txt"), QStringLiteral("in d"),
                             QStringLiteral("e/g.txt"), QStringLiteral("no folder e"),      // e is made
                             sLong.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/'), QString(),
                             sLong.section(QLatin1Char('/'), 0, 1) + QLatin1Char('/'), QString(),
                             sLong, QStringLiteral("long"),
                             QStringLiteral("top.txt"), QStringLiteral("top")});
    ArchiveFile cArchive;
    ASSERT_TRUE(cArchive.Open(sArchive));
    // True although five entries are not written: names that would leave the target are skipped
    // and do not count as failures, and the entries after them still extract.
    EXPECT_TRUE(cArchive.ExtractAll(sTarget));

    const QString sL = sLong.section(QLatin1Char('/'), 0, 0);
    const QString sM = sLong.section(QLatin1Char('/'), 0, 1);
    // "away" and "linked" are the links themselves, unchanged. There is no "a/" and no "abs/", so
    // a refused entry leaves no folder behind and an absolute name is not moved into the target.
    QStringList aExpected{QStringLiteral("away"), QStringLiteral("d/"), QStringLiteral("d/f.txt"), QStringLiteral("e/"),
                          QStringLiteral("e/g.txt"), sL + QLatin1Char('/'),
                          sM + QLatin1Char('/'), sLong, QStringLiteral("linked"), QStringLiteral("top.txt")};
    aExpected.sort();
    // Joined into one string so that a mismatch prints both whole lists.
    EXPECT_EQ(Tree(sTarget).join(QLatin1Char('|')).toStdString(), aExpected.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(Read(sTarget + QStringLiteral("/d/f.txt")), QByteArray("in d"));
    EXPECT_EQ(Read(sTarget + QLatin1Char('/') + sLong), QByteArray("long"));
    EXPECT_EQ(Tree(sOutside), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(Read(sOutside + QStringLiteral("/kept")), QByteArray("outside"));
    // Both "../x" and "a/../../x" lead from the target to this path.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs/x")));
}

// Archives that cannot be extracted whole are refused with the reason, naming the entry:
// names the file system cannot hold, and archives that would expand beyond the limits
// (checked on the recorded sizes, before anything is written).
TEST_F(ArchiveFiles, EntriesThatCannotBeWrittenAndBombsFailTheExtractionWithTheReason)
{
    // 304 bytes as a single name, above the 255 that common file systems allow.
    const QString sLongName = QString(300, QLatin1Char('x')) + QStringLiteral(".txt");
    const struct
    {
        const char *m_pCase;
        const char *m_pScript; ///< writes the archive sys.argv[1] with zipfile as z
        // Only the beginning of the reason; the limits that may follow it are not fixed here.
        QString m_sFailure;
        // What the target must hold after the failure.
        QStringList m_aWritten;
    } aCases[] = {
        {"long name",
         "z.writestr('first.txt', 'first')\n"
         "z.writestr('x' * 300 + '.txt', 'long')\n"
         "z.writestr('last.txt', 'never reached')\n",
         QStringLiteral("Entry %1 cannot be extracted: File name too long").arg(sLongName),
         {QStringLiteral("first.txt")}},
        {"bomb",
         "z.writestr('small.txt', 'small')\n"
         "z.writestr('zeros', bytes(40 << 20))\n",
         QStringLiteral("Entry zeros expands to 40 MiB from "),
         {}},
        // Recorded sizes of 3 GiB each (the central directory's field at 24 from its
        // signature); the data stays small.
        {"too large",
         "z.writestr('a', 'a' * 1000)\n"
         "z.writestr('b', 'b' * 1000)\n"
         "z.close()\n"
         "b = bytearray(open(sys.argv[1], 'rb').read())\n"
         "i = b.find(b'PK\\x01\\x02')\n"
         "while i >= 0:\n"
         "    b[i + 24:i + 28] = (3 << 30).to_bytes(4, 'little')\n"
         "    b[i + 20:i + 24] = (100 << 20).to_bytes(4, 'little')\n"
         "    i = b.find(b'PK\\x01\\x02', i + 4)\n"
         "open(sys.argv[1], 'wb').write(b)\n",
         QStringLiteral("The archive expands to 6144 MiB, more than the "),
         {}},
    };
    // The bomb's 40 << 20 zero bytes shrink to a tiny fraction of that. The "too large" entries
    // record 3072 MiB from 100 MiB, a modest ratio of about 31, so it is their sum that fails: 2 *
    // 3072 = 6144 MiB, which no longer fits 32 bits.
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pCase);
        const QString sArchive = Path(QString::fromLatin1(c.m_pCase) + QStringLiteral(".zip"));
        // The "too large" script closes z itself, because the central directory it patches is
        // written only on closing; the second close appended here then does nothing.
        RunPython(QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n") +
                      QString::fromLatin1(c.m_pScript) + QStringLiteral("z.close()\n"),
                  {sArchive});
        const QString sTarget = Path(QString::fromLatin1(c.m_pCase));
        QDir().mkpath(sTarget);
        ArchiveFile cArchive;
        // Opening succeeds in each case; the refusal has to come from ExtractAll.
        ASSERT_TRUE(cArchive.Open(sArchive));
        EXPECT_FALSE(cArchive.ExtractAll(sTarget));
        EXPECT_TRUE(cArchive.Failure().startsWith(c.m_sFailure)) << cArchive.Failure().toStdString();
        // Entries are extracted in order up to the first failure, and files finished before it
        // stay: the long name leaves first.txt but never reaches last.txt. The size limits leave
        // nothing.
        EXPECT_EQ(Tree(sTarget), c.m_aWritten);
    }
    // A sound archive clears the reason.
    const QString sGood = Path(QStringLiteral("good.zip"));
    PythonArchive(sGood, {QStringLiteral("a/b/c.txt"), QStringLiteral("c")});
    ArchiveFile cGood;
    ASSERT_TRUE(cGood.Open(sGood));
    // The folder "bomb" exists and is empty after the loop above. The archive has no entries for
    // a/ or a/b/, so both are made on the way.
    ASSERT_TRUE(cGood.ExtractAll(Path(QStringLiteral("bomb"))));
    EXPECT_EQ(cGood.Failure(), QString());
    EXPECT_EQ(Read(Path(QStringLiteral("bomb/a/b/c.txt"))), QByteArray("c"));
}

TEST_F(ArchiveFiles, DamagedEntryFailsAndRemovesItsPartialFile)
{
    // Stored entries keep their bytes readable, so one byte of the second entry's data can
    // be changed without touching its headers: its CRC no longer matches.
    const QString sArchive = Path(QStringLiteral("damaged.zip"));
    // The data is 6 * 2000 = 12000 bytes and the flipped bit lies at offset 5000, well past the
    // first 4096 bytes. The archive is read back only after the with block has closed it.
    RunPython(QStringLiteral("import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_STORED) as z:\n"
                             "    z.writestr('first.txt', 'good data')\n"
                             "    z.writestr('second.txt', 'MARKER' * 2000)\n"
                             "    z.writestr('third.txt', 'never reached')\n"
                             "b = bytearray(open(sys.argv[1], 'rb').read())\n"
                             "b[b.index(b'MARKER') + 5000] ^= 1\n"
                             "open(sys.argv[1], 'wb').write(b)\n"),
              {sArchive});
    const QString sTarget = Path(QStringLiteral("out"));
    QDir().mkpath(sTarget);
    ArchiveFile cArchive;
    ASSERT_TRUE(cArchive.Open(sArchive));
    EXPECT_FALSE(cArchive.ExtractAll(sTarget));
    // first.txt was complete and stays, second.txt is removed, and third.txt is not reached.
    EXPECT_EQ(Tree(sTarget), QStringList{QStringLiteral("first.txt")});
}

// One failed AddFile spoils the whole writer: later calls fail too, and neither Close nor the
// destructor may replace the archive on disk.
TEST_F(ArchiveFiles, FailedAddLeavesThePreviousArchiveUntouched)
{
    const QString sArchive = Path(QStringLiteral("scene.zip"));
    PythonArchive(sArchive, {QStringLiteral("scene"), QStringLiteral("previous scene")});
    const QByteArray aPrevious = Read(sArchive);
    Write(Path(QStringLiteral("good")), "good");
    QDir().mkpath(Path(QStringLiteral("folder")));
    // Two sources that cannot be read as a file: one that does not exist and one that is a folder.
    for (const QString &sSource : {Path(QStringLiteral("missing")), Path(QStringLiteral("folder"))})
    {
        {
            ArchiveFile cArchive;
            ASSERT_TRUE(cArchive.Create(sArchive));
            // Succeeds first, so the failure comes when the new archive already has an entry.
            EXPECT_TRUE(cArchive.AddFile(Path(QStringLiteral("good")), QStringLiteral("good")));
            EXPECT_FALSE(cArchive.AddFile(sSource, QStringLiteral("bad"))) << sSource.toStdString();
            // Refused although its source is fine; otherwise a caller could end up with an archive
            // that silently lacks an entry.
            EXPECT_FALSE(cArchive.AddFile(Path(QStringLiteral("good")), QStringLiteral("later")));
            EXPECT_FALSE(cArchive.Close());
        }
        {
            ArchiveFile cArchive; // closed by its destructor after the failure
            ASSERT_TRUE(cArchive.Create(sArchive));
            EXPECT_FALSE(cArchive.AddFile(sSource, QStringLiteral("bad")));
        }
        EXPECT_EQ(Read(sArchive), aPrevious);
        // The pattern also matches longer names beginning with scene.zip, so a temporary file left
        // beside the archive would show up.
        EXPECT_EQ(QDir(m_cDir.path()).entryList({QStringLiteral("scene.zip*")}, QDir::Files), QStringList{QStringLiteral("scene.zip")});
    }
    // A writer that cannot be created reports so at once.
    ArchiveFile cNowhere;
    // Create does not make missing folders, and AddFile on the unopened writer has to return
    // false.
    EXPECT_FALSE(cNowhere.Create(Path(QStringLiteral("no/such/folder/a.zip"))));
    EXPECT_FALSE(cNowhere.AddFile(Path(QStringLiteral("good")), QStringLiteral("good")));
}
