/*
 * Exercises the XML file that maps product paths to due times, through the client's read, write
 * and clear calls and through the document load and save below them. A read gives a time of zero
 * or more, or a negative code: -3 when the file is missing or unreadable, -2 when the path is
 * empty or unlisted, -1 when the product is listed without a due time. Most tests put raw bytes in
 * the file, call the client, and then check the codes or the bytes left behind. The last test
 * covers the data folders and their creation.
 */
#include "UsageFolders.h"

#include "app/usage/UlgClient.h"
#include "app/usage/UlgProductPaths.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

using namespace kalvex::detail;
using kalvex::test::ProductPathsFileName;
using kalvex::test::ReadWholeFile;
using kalvex::test::WriteWholeFile;

using UlgProductPaths = kalvex::test::UsageTest;

TEST_F(UlgProductPaths, MissingFileAndMissingProducts)
{
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/a")), -3);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/b")), -3);
    // An empty path gives -2 even with no file, where a real path gives -3: the path is judged
    // before the file is.
    EXPECT_EQ(UlgReadNextDisplayDate(QString()), -2);
    EXPECT_FALSE(UlgClearNextDisplayDate(QStringLiteral("/a")));
    EXPECT_FALSE(QFile::exists(ProductPathsFileName())); // clearing an unlisted product saves nothing

    // The first write makes the folders (the per-user data folder did not exist either), the
    // root and one product, path first.
    QDir(kalvex::test::UsageTestRoot() + QStringLiteral("/home")).removeRecursively();
    ASSERT_TRUE(UlgWriteNextDisplayDate(QStringLiteral("/a"), 100));
    const QString sText = QString::fromUtf8(ReadWholeFile(ProductPathsFileName()));
    // Anchored at both ends, so an XML declaration before the root or a second product would fail;
    // the attribute order is fixed too.
    EXPECT_TRUE(sText.contains(QRegularExpression(
        QStringLiteral(R"(^<ProductPaths>\s*<Product path="/a" nextDisplayDate="100"\s*/>\s*</ProductPaths>\s*$)"))))
        << qPrintable(sText);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/a")), 100);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/b")), -2);
    EXPECT_EQ(UlgReadNextDisplayDate(QString()), -2);

    // A negative time is refused because negative results are status codes. Both refused writes
    // leave the stored 100 as it was.
    EXPECT_FALSE(UlgWriteNextDisplayDate(QStringLiteral("/a"), -1));
    EXPECT_FALSE(UlgWriteNextDisplayDate(QString(), 5));
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/a")), 100);
}

TEST_F(UlgProductPaths, DueTimeTexts)
{
    struct Case
    {
        const char *m_pAttribute; // the Product element's attributes after its path
        int64_t m_iRead;
    };
    // Leading blanks and a plus sign are skipped and digits are taken up to the first other
    // character, so "12abc" gives 12. Text without digits, a negative number and a number above
    // INT64_MAX all give 0 and are not clamped: 9223372036854775807 is kept, one more reads as 0.
    // Only a missing attribute gives -1.
    const Case aCases[] = {
        {R"(nextDisplayDate="12")", 12},
        {R"(nextDisplayDate="  42")", 42},
        {R"(nextDisplayDate="+7")", 7},
        {R"(nextDisplayDate="12abc")", 12},
        {R"(nextDisplayDate="abc")", 0},
        {R"(nextDisplayDate="")", 0},
        {R"(nextDisplayDate="-5")", 0},
        {R"(nextDisplayDate="9223372036854775807")", INT64_MAX},
        {R"(nextDisplayDate="9223372036854775808")", 0},
        {R"(nextDisplayDate="99999999999999999999999")", 0},
        {R"(other="1")", -1},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pAttribute);
        // The path is the same in each round, so the result depends on the attribute alone.
        WriteWholeFile(ProductPathsFileName(),
                       QByteArray("<ProductPaths><Product path=\"/p\" ") + c.m_pAttribute + "/></ProductPaths>");
        EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/p")), c.m_iRead);
    }
}

TEST_F(UlgProductPaths, UpdatesKeepOrderAndOnlyTheFirstMatchCounts)
{
    // Walked from the first Product on, whatever the later elements' names; one without a path
    // never matches, one before the first Product is never looked at.
    WriteWholeFile(ProductPathsFileName(), R"(<ProductPaths>
  <Other path="/early" nextDisplayDate="1"/>
  <Product nextDisplayDate="2"/>
  <Product path="/dup" nextDisplayDate="3"/>
  <Product path="/dup" nextDisplayDate="4"/>
  <Other path="/late" nextDisplayDate="5"/>
  <Product path="/keep" keep="yes"/>
</ProductPaths>)");
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/early")), -2);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/dup")), 3);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/late")), 5);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/DUP")), -2); // case matters

    // A write to a listed path changes the first match in place, an unlisted path is appended at
    // the end, and a clear removes only the due time. That is why "/late" reads -1 afterwards and
    // not -2: its element is still there.
    ASSERT_TRUE(UlgWriteNextDisplayDate(QStringLiteral("/dup"), 30));
    ASSERT_TRUE(UlgWriteNextDisplayDate(QStringLiteral("/new"), 60));
    ASSERT_TRUE(UlgClearNextDisplayDate(QStringLiteral("/late")));
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/late")), -1);

    QDomDocument cDocument;
    ASSERT_TRUE(UlgLoadProductPaths(ProductPathsFileName(), QStringLiteral("ProductPaths_Mutex"), cDocument));
    QStringList aSeen;
    // Lists every child element, whatever its name, as "tag path time". A missing time shows as
    // "-", to tell it from an empty one, while a missing path shows as nothing, which leaves the
    // two spaces in "Product  2".
    for (QDomElement e = cDocument.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        aSeen << e.tagName() + u' ' + e.attribute(QStringLiteral("path")) + u' '
                     + e.attribute(QStringLiteral("nextDisplayDate"), QStringLiteral("-"));
    EXPECT_EQ(aSeen, QStringList({"Other /early 1", "Product  2", "Product /dup 30", "Product /dup 4", "Other /late -",
                                  "Product /keep -", "Product /new 60"}));
    // Attributes the client does not use must survive a load and save.
    EXPECT_EQ(UlgFindProduct(cDocument, QStringLiteral("/keep")).attribute(QStringLiteral("keep")), QStringLiteral("yes"));
}

TEST_F(UlgProductPaths, PathsAreStoredAsUtf8AndComparedExactly)
{
    // Mixes backslashes, a character outside the 16-bit range, all characters that XML must
    // escape, and a tab.
    const QString sPath = QStringLiteral("C:\\Programme\\Kalvex \u00DCber/\u6587\U0001F600 \"&<'>\t");
    ASSERT_TRUE(UlgWriteNextDisplayDate(sPath, 9));
    // Looks at the raw bytes, since a read through the client would also succeed with another
    // encoding that the parser understands.
    EXPECT_TRUE(ReadWholeFile(ProductPathsFileName()).contains(QStringLiteral("\u00DCber/\u6587\U0001F600").toUtf8()));
    EXPECT_EQ(UlgReadNextDisplayDate(sPath), 9);
    EXPECT_EQ(UlgReadNextDisplayDate(sPath.toLower()), -2);
    // The same path with a space for the tab. An XML parser turns a raw tab in an attribute into a
    // space, so the tab has to be saved as a character reference; otherwise this path would match
    // and the real one would not.
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("C:\\Programme\\Kalvex \u00DCber/\u6587\U0001F600 \"&<'> ")), -2);

    // A file another program wrote in UTF-16, declaration included, is rewritten as UTF-8 that
    // still reads: its declaration does not survive to name the wrong encoding.
    const QString sWide = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                         "<ProductPaths><Product path=\"/wide\" nextDisplayDate=\"3\"/></ProductPaths>");
    // The length 2 is given for the byte order mark, and each UTF-16 code unit counts as two
    // bytes. The mark says low byte first, which is the order utf16() yields on a little-endian
    // host.
    WriteWholeFile(ProductPathsFileName(), QByteArray("\xFF\xFE", 2)
                       + QByteArray(reinterpret_cast<const char *>(sWide.utf16()), sWide.size() * 2));
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/wide")), 3);
    ASSERT_TRUE(UlgWriteNextDisplayDate(sPath, 10));
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/wide")), 3);
    EXPECT_EQ(UlgReadNextDisplayDate(sPath), 10);
}

TEST_F(UlgProductPaths, Utf16FileWithLoneSurrogatesReadsAsUnreadableAndIsReplacedWhole)
{
    // A UTF-16 file can hold half of a surrogate pair, which the parser takes as it comes but
    // which UTF-8 can't carry: such a file reads like one that does not parse, and the next
    // write replaces it whole with a file that reads back.
    const QString sLone(QChar(0xDCDE));
    // One place for each kind of text a document holds: attribute value, attribute name, element
    // name, element text and comment. A check that looked only at attribute values would miss the
    // other four.
    const QString aPlaces[] = {
        QStringLiteral("<Other path=\"/%1\"/>").arg(sLone),
        QStringLiteral("<Product p%1=\"3\"/>").arg(sLone),
        QStringLiteral("<Product%1/>").arg(sLone),
        QStringLiteral("<Other>%1</Other>").arg(sLone),
        QStringLiteral("<!--%1-->").arg(sLone),
    };
    for (const QString &sPlace : aPlaces)
    {
        // The lone surrogate is spelled out for the trace because it has no UTF-8 form to print.
        SCOPED_TRACE(qPrintable(QString(sPlace).replace(sLone, QStringLiteral("\\uDCDE"))));
        const QString sWide = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><ProductPaths>"
                                             "<Product path=\"/listed\" nextDisplayDate=\"7\"/>%1</ProductPaths>")
                                  .arg(sPlace);
        WriteWholeFile(ProductPathsFileName(), QByteArray("\xFF\xFE", 2)
                           + QByteArray(reinterpret_cast<const char *>(sWide.utf16()), sWide.size() * 2));
        // The product itself is well formed and comes before the bad text, yet the whole file
        // counts as unreadable.
        EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/listed")), -3);
        ASSERT_TRUE(UlgWriteNextDisplayDate(QStringLiteral("/new"), 12345));
        EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/new")), 12345);
        // The code moves from -3 to -2: the file can be read again, but the old product went with
        // the replaced content.
        EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/listed")), -2);
    }

    // Nor is such text ever saved: the file stays as it was.
    const QByteArray aBefore = ReadWholeFile(ProductPathsFileName());
    QDomDocument cDocument;
    // Builds the document in memory, so the bad text reaches the save without passing the check
    // made on loading.
    cDocument.appendChild(cDocument.createElement(QStringLiteral("ProductPaths")))
        .appendChild(cDocument.createElement(QStringLiteral("Product")))
        .toElement()
        .setAttribute(QStringLiteral("path"), sLone);
    EXPECT_FALSE(UlgSaveProductPaths(ProductPathsFileName(), QStringLiteral("ProductPaths_Mutex"), cDocument));
    EXPECT_EQ(ReadWholeFile(ProductPathsFileName()), aBefore);
}

TEST_F(UlgProductPaths, UnreadableFileIsReplacedWholeAndUnstorablePathsAreRefused)
{
    // Cut off before its closing tags, so it does not parse although the product's start tag is
    // complete.
    WriteWholeFile(ProductPathsFileName(), "<ProductPaths><Product path=\"/a\" nextDisplayDate=\"1\">");
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/a")), -3);
    ASSERT_TRUE(UlgWriteNextDisplayDate(QStringLiteral("/b"), 2));
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/a")), -2);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/b")), 2);

    // Another root: replaced whole as well.
    WriteWholeFile(ProductPathsFileName(), "<Elsewhere><Product path=\"/a\" nextDisplayDate=\"1\"/></Elsewhere>");
    // This file does parse, so the code is -2 and not -3: products under a root of another name
    // are not counted.
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/a")), -2);
    ASSERT_TRUE(UlgWriteNextDisplayDate(QStringLiteral("/a"), 3));
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/a")), 3);

    // A character no XML document can carry would make every product unreadable.
    const QByteArray aBefore = ReadWholeFile(ProductPathsFileName());
    // A control character, a high surrogate followed by no low one, and the noncharacter U+FFFF.
    // The write has to fail before it touches the file, so the bytes are compared and the product
    // written earlier must still read as 3.
    for (const QString &sBad : {QStringLiteral("/x\x01y"), QString(QChar(0xD800)) + u'z', QStringLiteral("/\uFFFF")})
        EXPECT_FALSE(UlgWriteNextDisplayDate(sBad, 4));
    EXPECT_EQ(ReadWholeFile(ProductPathsFileName()), aBefore);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/a")), 3);
}

// Needs no fixture: the expected folders follow from the environment variables that the global
// test environment sets before the first test.
TEST(UlgFolders, DataFoldersAndFolderCreation)
{
    QString sFolder = QStringLiteral("unchanged");
    ASSERT_TRUE(UlgAppDataFolder(sFolder));
    EXPECT_EQ(sFolder, kalvex::test::UsageTestRoot() + QStringLiteral("/home/data"));
    ASSERT_TRUE(UlgCommonAppDataFolder(sFolder));
    EXPECT_EQ(sFolder, kalvex::test::UsageTestRoot() + QStringLiteral("/common"));
    // The usage folder ends in a slash, so callers append a file name directly; the two data
    // folders above do not.
    EXPECT_EQ(UlgUsageFolder(), kalvex::test::UsageTestRoot() + QStringLiteral("/home/data/Orvantis/Usagelog/"));

    const QString sRoot = kalvex::test::UsageTestRoot() + QStringLiteral("/made");
    EXPECT_FALSE(UlgCreateDirectories(QString()));
    // Missing parents are made on the way and a trailing slash is accepted. A folder that already
    // exists counts as success, so the call can be repeated.
    EXPECT_TRUE(UlgCreateDirectories(sRoot + QStringLiteral("/a/b/c/")));
    EXPECT_TRUE(QFileInfo(sRoot + QStringLiteral("/a/b/c")).isDir());
    EXPECT_TRUE(UlgCreateDirectories(sRoot + QStringLiteral("/a/b")));
    WriteWholeFile(sRoot + QStringLiteral("/file"), "x");
    // An ordinary file in the way fails both as the last part of the path and as a parent.
    EXPECT_FALSE(UlgCreateDirectories(sRoot + QStringLiteral("/file")));
    EXPECT_FALSE(UlgCreateDirectories(sRoot + QStringLiteral("/file/below")));
}
