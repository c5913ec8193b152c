/*
 * Writes small shader files into a temporary folder, loads them through CgFile and compares the
 * resulting text, the item count and the log with what is expected. The path of a test runs from
 * ShaderFolder::Write, which scrambles the bytes if given a key name, to the CgFile constructor,
 * which reads at once, and on to TextOf. CgFile does not throw when a file cannot be loaded: the
 * failure shows as a null Text() and a false Open(). The last test reads the shaders the build
 * wrote instead, so it depends on the source and output directories set at compile time.
 */
#include "CgFile.h"
#include "foundation/MemoryAccount.h"
#include "render/CgCode.h"

#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using kalvex::CgFile;

namespace {

// A folder of shader files for one test; ".bin" names can be written scrambled as the build
// tool writes them.
class ShaderFolder
{
public:
    QString Path(const QString &sName) const { return m_cDir.filePath(sName); }
    QString Folder() const { return m_cDir.path(); }

    // The text is taken by value because CgCode scrambles it in place, and the caller's copy is
    // still needed as the expected result. A failed ASSERT_TRUE leaves only this method, not the
    // test that called it.
    void Write(const QString &sName, QByteArray aText, const char *pKeyName = nullptr) const
    {
        if (pKeyName)
            kalvex::detail::CgCode(pKeyName, aText.data(), size_t(aText.size()));
        const QString sPath = Path(sName);
        // Names may contain folders, such as "deeper/folders/y.bin", and QFile does not create
        // them.
        QDir().mkpath(QFileInfo(sPath).absolutePath());
        QFile cFile(sPath);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed when cFile goes out of scope, so the bytes are on disk before a test
        // opens the same path for reading.
        cFile.write(aText);
    }

private:
    QTemporaryDir m_cDir;
};

// Null text and empty text both come back as an empty array. Tests that must tell them apart look
// at Text() or the item count directly.
QByteArray TextOf(const CgFile &cFile)
{
    return cFile.Text() ? QByteArray(cFile.Text()) : QByteArray();
}

// Holds the memory limit at what is registered now and restores "no limit" after.
struct NoMemoryLeft
{
    // With the limit equal to the current total, any further registered block goes over it.
    // Whatever a test needs must therefore be set up before this object.
    NoMemoryLeft() { kalvex::detail::SetMemoryLimit(kalvex::detail::RegisteredMemoryTotal()); }
    ~NoMemoryLeft() { kalvex::detail::SetMemoryLimit(~uint64_t(0)); }
};

} // namespace

TEST(CgFile, EmptyFileIsOneZeroByte)
{
    ShaderFolder cFolder;
    for (const char *pName : {"empty.bin", "empty.cg"})
    {
        cFolder.Write(QString::fromLatin1(pName), QByteArray());
        const CgFile cFile(cFolder.Path(QString::fromLatin1(pName)));
        // The terminating zero counts as an item, so an empty file has one item while a file that
        // failed to load has none. The assertion also guards the access to Text()[0] below.
        ASSERT_EQ(cFile.Buffer().ItemCount(), 1u) << pName;
        EXPECT_EQ(cFile.Text()[0], '\0') << pName;
    }
}

TEST(CgFile, UnscramblesExactlyTheBinNamesKeyedByTheirBaseName)
{
    // Each file holds the text as the tool would store it under that name: scrambled with the
    // key name given, or plain. Reading it must give the text back in every case.
    struct Case
    {
        const char *pName;
        const char *pKeyName; // null: stored plain, must not be unscrambled
    };
    // Only the last ".bin" is removed to form the key, so "x.cg.bin" is keyed by "x.cg", and
    // folders are left out, so "deeper/folders/y.bin" is keyed by "y". The suffix is compared with
    // case: "x.BIN" is read as plain text.
    const Case aCases[] = {
        {"x.bin", "x"},
        {"x.cg.bin", "x.cg"},
        {"x.cgfx.bin", "x.cgfx"},
        {"x.BIN", nullptr},
        {"x.cg", nullptr},
        {"x.cgfx", nullptr},
        {"deeper/folders/y.bin", "y"},
    };
    const QByteArray aText("uniform mat4 m;\nvoid main() { gl_Position = m * gl_Vertex; }\n");
    ShaderFolder cFolder;
    for (const Case &c : aCases)
    {
        // Each case is written just before it is read. Where the file system ignores case, "x.BIN"
        // overwrites "x.bin", which does no harm in this order.
        cFolder.Write(QString::fromLatin1(c.pName), aText, c.pKeyName);
        const CgFile cFile(cFolder.Path(QString::fromLatin1(c.pName)));
        EXPECT_EQ(TextOf(cFile), aText) << c.pName;
        EXPECT_EQ(cFile.Buffer().ItemCount(), uint32_t(aText.size()) + 1) << c.pName;
    }
}

TEST(CgFile, ScramblingChangesTheTextAndDependsOnTheName)
{
    QByteArray aText("void main() { gl_FragColor = vec4(1.0); }\n");
    QByteArray aOne = aText;
    QByteArray aOther = aText;
    kalvex::detail::CgCode("one", aOne.data(), size_t(aOne.size()));
    kalvex::detail::CgCode("two", aOther.data(), size_t(aOther.size()));
    EXPECT_NE(aOne, aText);
    EXPECT_NE(aOne, aOther);
    // Scrambling is its own inverse: a second pass with the same key name restores the text, so
    // one function serves both writing and reading.
    kalvex::detail::CgCode("one", aOne.data(), size_t(aOne.size()));
    EXPECT_EQ(aOne, aText);
}

TEST(CgFile, RelativeAndAbsolutePathsReadTheSameText)
{
    ShaderFolder cFolder;
    const QByteArray aText("float f;\n");
    cFolder.Write(QStringLiteral("Shaders/r.bin"), aText, "r");
    const QString sPrevious = QDir::currentPath();
    // The current directory belongs to the whole process, so the previous one is saved first and
    // set again as soon as both files are loaded. Some platforms also refuse to remove the
    // temporary folder while it is the current one.
    ASSERT_TRUE(QDir::setCurrent(cFolder.Folder()));
    const CgFile cRelative(QStringLiteral("Shaders/r.bin"));
    const CgFile cAbsolute(cFolder.Path(QStringLiteral("Shaders/r.bin")));
    QDir::setCurrent(sPrevious);
    EXPECT_EQ(TextOf(cRelative), aText);
    EXPECT_EQ(TextOf(cAbsolute), aText);
}

TEST(CgFile, ExpandsQuotedIncludesAnywhereAndLeavesOtherFormsAlone)
{
    struct Case
    {
        const char *pTop;
        const char *pExpected;
    };
    // Only the exact characters from #include to the closing quote are replaced, with no regard
    // for comments or line starts. Two directives side by side therefore give "AB" with nothing
    // between them.
    const Case aCases[] = {
        {"#include \"a.cg\"\nmid\n#include \"b.cg\"", "A\nmid\nB"},
        {"// see #include \"a.cg\" here\n", "// see A here\n"},
        {"#include <a.cg>\n# include \"a.cg\"\n#Include \"a.cg\"\n", "#include <a.cg>\n# include \"a.cg\"\n#Include \"a.cg\"\n"},
        {"x #include \"a.cg\"#include \"b.cg\" y", "x AB y"},
        // A name without its closing quote, or a marker cut off by the end, ends the scan.
        {"abc #include \"a.cg", "abc #include \"a.cg"},
        {"abc #include \"", "abc #include \""},
        {"abc #includ", "abc #includ"},
    };
    ShaderFolder cFolder;
    cFolder.Write(QStringLiteral("a.cg"), "A");
    cFolder.Write(QStringLiteral("b.cg"), "B");
    for (const Case &c : aCases)
    {
        cFolder.Write(QStringLiteral("top.cg"), c.pTop);
        const CgFile cFile(cFolder.Path(QStringLiteral("top.cg")));
        EXPECT_EQ(TextOf(cFile), QByteArray(c.pExpected)) << c.pTop;
        // The buffer is sized for the expanded text, not for the file: "x AB y" has 6 characters
        // and gives 7 items.
        EXPECT_EQ(cFile.Buffer().ItemCount(), uint32_t(qstrlen(c.pExpected)) + 1) << c.pTop;
    }
}

TEST(CgFile, NestedIncludesResolveAgainstTheTopFilesFolder)
{
    ShaderFolder cFolder;
    cFolder.Write(QStringLiteral("top.bin"), "1 #include \"sub/middle.bin\" 4\n", "top");
    cFolder.Write(QStringLiteral("sub/middle.bin"), "2 #include \"leaf.cg\"", "middle");
    cFolder.Write(QStringLiteral("leaf.cg"), "3");
    // A decoy: "leaf.cg" is named inside "sub/middle.bin", and a lookup relative to that file
    // would find this text instead of "3". The included ".bin" is also unscrambled with its own
    // key "middle", not with that of the top file.
    cFolder.Write(QStringLiteral("sub/leaf.cg"), "wrong folder");
    const CgFile cFile(cFolder.Path(QStringLiteral("top.bin")));
    EXPECT_EQ(TextOf(cFile), QByteArray("1 2 3 4\n"));
}

TEST(CgFile, MissingIncludeStaysAndIsLoggedOnce)
{
    ShaderFolder cFolder;
    cFolder.Write(QStringLiteral("a.cg"), "A");
    // The valid include after the missing one shows that the scan goes on past a directive it
    // could not replace.
    cFolder.Write(QStringLiteral("top.cg"), "x #include \"missing.cg\" y #include \"a.cg\"\n");
    kalvex::test::LogCapture cLog;
    const CgFile cFile(cFolder.Path(QStringLiteral("top.cg")));
    EXPECT_EQ(TextOf(cFile), QByteArray("x #include \"missing.cg\" y A\n"));
    EXPECT_EQ(cLog.Text().count(QLatin1Char('\n')), 1) << cLog.Text().toStdString();
    EXPECT_TRUE(cLog.Text().contains(QLatin1String("\"missing.cg\""))) << cLog.Text().toStdString();
}

TEST(CgFile, SelfIncludeStopsAtTheNestingLimitWithOneLogLine)
{
    ShaderFolder cFolder;
    // "ping.cg" alternates with "pong.cg", so the limit has to count nesting levels; noticing that
    // a file names itself would not be enough.
    for (const char *pName : {"self.cg", "ping.cg"})
    {
        cFolder.Write(QStringLiteral("self.cg"), "s #include \"self.cg\"\n");
        cFolder.Write(QStringLiteral("ping.cg"), "p #include \"pong.cg\"\n");
        cFolder.Write(QStringLiteral("pong.cg"), "q #include \"ping.cg\"\n");
        kalvex::test::LogCapture cLog;
        const CgFile cFile(cFolder.Path(QString::fromLatin1(pName)));
        ASSERT_NE(cFile.Text(), nullptr) << pName;
        // One level of text per nesting level, the last directive left in place: 33 texts.
        EXPECT_EQ(TextOf(cFile).count("\n"), CgFile::s_iMaxIncludeDepth + 1) << pName;
        // The innermost text keeps its directive and newline, and each enclosing text adds its own
        // newline behind it. With a limit of 2 the end would be the directive, its newline and two
        // more.
        EXPECT_TRUE(TextOf(cFile).endsWith(".cg\"\n" + QByteArray(CgFile::s_iMaxIncludeDepth, '\n'))) << pName;
        EXPECT_EQ(cLog.Text().count(QLatin1Char('\n')), 1) << pName << cLog.Text().toStdString();
    }
}

TEST(CgFile, CopyingTransfersTheContent)
{
    ShaderFolder cFolder;
    cFolder.Write(QStringLiteral("a.cg"), "A text");
    cFolder.Write(QStringLiteral("b.cg"), "B");
    CgFile cSource(cFolder.Path(QStringLiteral("a.cg")));
    // Copying hands over the buffer instead of duplicating it, so the source is left without text
    // and with a count of 0. Code that still needs the source's text must open it again.
    CgFile cCopy(cSource);
    EXPECT_EQ(TextOf(cCopy), QByteArray("A text"));
    EXPECT_EQ(cSource.Text(), nullptr);
    EXPECT_EQ(cSource.Buffer().ItemCount(), 0u);

    CgFile cAssigned(cFolder.Path(QStringLiteral("b.cg")));
    cAssigned = cCopy;
    EXPECT_EQ(TextOf(cAssigned), QByteArray("A text"));
    EXPECT_EQ(cCopy.Text(), nullptr);
    EXPECT_EQ(cCopy.Buffer().ItemCount(), 0u);
    // The copy keeps the name: opening it again reads the file anew.
    EXPECT_TRUE(cCopy.Open());
    EXPECT_EQ(TextOf(cCopy), QByteArray("A text"));
}

TEST(CgFile, UnreadableOrRefusedFileGivesNoText)
{
    ShaderFolder cFolder;
    cFolder.Write(QStringLiteral("a.cg"), "A text");
    // Two ways to fail on opening: a name that does not exist, and a folder, which cannot be read
    // as a file.
    for (const QString &sName : {cFolder.Path(QStringLiteral("missing.bin")), cFolder.Folder()})
    {
        CgFile cFile(sName);
        EXPECT_EQ(cFile.Text(), nullptr) << sName.toStdString();
        EXPECT_FALSE(cFile.Open()) << sName.toStdString();
        EXPECT_EQ(cFile.Buffer().ItemCount(), 0u);
    }
    kalvex::test::LogCapture cLog; // the refusal logs the block list
    // The file is readable, so the limit alone can cause the failure. Being declared after the log
    // capture, the limit is lifted before the capture is destroyed.
    NoMemoryLeft cLimit;
    CgFile cFile(cFolder.Path(QStringLiteral("a.cg")));
    EXPECT_EQ(cFile.Text(), nullptr);
    EXPECT_FALSE(cFile.Open());
}

TEST(CgFile, ShippedShadersReadBackAsTheirSources)
{
    // Each ".bin" the build wrote reads back as its GLSL source with every include of a
    // shipped ".bin" replaced by that file's source, expanded the same way, from the folder of
    // the file that is read.
    const QDir cSources(QStringLiteral(KALVEX_SHADER_SOURCE_DIR));
    const QDir cOutput(QStringLiteral(KALVEX_OUTPUT_DIR));
    // The function calls itself for each include, which is why it is a std::function captured by
    // reference. It passes cFolder on unchanged, since nested names are looked up from the top
    // file's folder.
    const std::function<QByteArray(const QDir &, const QString &)> Expanded = [&](const QDir &cFolder, const QString &sName) {
        QFile cSource(cFolder.filePath(sName));
        EXPECT_TRUE(cSource.open(QIODevice::ReadOnly)) << sName.toStdString();
        QByteArray aText = cSource.readAll();
        static const QRegularExpression s_cInclude(QStringLiteral("#include \"([^\"]+)\\.bin\""));
        for (QRegularExpressionMatch m = s_cInclude.match(QString::fromUtf8(aText)); m.hasMatch();
             m = s_cInclude.match(QString::fromUtf8(aText)))
            aText.replace(m.captured(0).toUtf8(), Expanded(cFolder, m.captured(1) + QStringLiteral(".glsl")));
        return aText;
    };
    int iFiles = 0;
    for (const QString &sFolder : {QStringLiteral("."), QStringLiteral("FilterRequirementShaders")})
        for (const QString &sName : QDir(cSources.filePath(sFolder)).entryList({QStringLiteral("*.glsl")}))
        {
            const QByteArray aExpected = Expanded(QDir(cSources.filePath(sFolder)), sName);
            // completeBaseName() drops only the last suffix, so a source "a.cg.glsl" would belong
            // to "a.cg.bin".
            const QString sBin = QStringLiteral("Shaders/%1/%2.bin").arg(sFolder, QFileInfo(sName).completeBaseName());
            const CgFile cFile(cOutput.filePath(sBin));
            EXPECT_EQ(TextOf(cFile), aExpected) << sBin.toStdString();
            ++iFiles;
        }
    // A missing folder gives an empty list and the loops would then compare nothing. The fixed
    // count catches that, and must be changed when a shader is added or removed.
    EXPECT_EQ(iFiles, 14);
}
