// The window-free pieces of movie recording: encoder look-up and arguments, output and
// temporary file names, frame sizes and the fitting of grabbed pictures into frames.
#include "app/MovieEncoding.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace kalvex::detail {
namespace {

// Checks the free functions of movie recording against literal results, so that a changed name,
// argument or rounding shows at once. Touch() makes the empty files that the temporary name search
// and the encoder look-up then meet on disk, with owner read and write permission unless the
// caller asks for an executable. The files lie in QTemporaryDir folders that are removed with
// their test. The encoder test also changes PATH and the current directory, which belong to the
// whole process, and sets both again at its end.
void Touch(const QString &sPath, QFileDevice::Permissions ePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
{
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.close();
    cFile.setPermissions(ePermissions);
}

TEST(MovieEncoding, OutputAndTemporaryNames)
{
    struct Case
    {
        const char *m_pChosen, *m_pFormat, *m_pOutput;
    };
    // The ending is added unless the name already ends in exactly that format, case included:
    // "clip.MP4" gains ".mp4", and "b.flv" saved as swf keeps both endings.
    const Case aCases[] = {{"clip", "mp4", "clip.mp4"},
                           {"clip.MP4", "mp4", "clip.MP4.mp4"},
                           {"clip.mp4", "mp4", "clip.mp4"},
                           {"/a/b.flv", "swf", "/a/b.flv.swf"}};
    for (const Case &c : aCases)
        EXPECT_EQ(MovieOutputPath(QString::fromUtf8(c.m_pChosen), QString::fromUtf8(c.m_pFormat)), QString::fromUtf8(c.m_pOutput));
    EXPECT_EQ(MovieFormat(3), QStringLiteral("mov"));
    // An index past the last movie format gives an empty string instead of failing.
    EXPECT_TRUE(MovieFormat(4).isEmpty());

    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    // The first free name wins. The unnumbered one comes first and the numbers start at 2, so
    // there is no "temp1".
    EXPECT_EQ(TemporaryMoviePath(cFolder.path()), cFolder.filePath(QStringLiteral("temp")));
    Touch(cFolder.filePath(QStringLiteral("temp")));
    EXPECT_EQ(TemporaryMoviePath(cFolder.path()), cFolder.filePath(QStringLiteral("temp2")));
    Touch(cFolder.filePath(QStringLiteral("temp2")));
    EXPECT_EQ(TemporaryMoviePath(cFolder.path()), cFolder.filePath(QStringLiteral("temp3")));
}

TEST(MovieEncoding, ArgumentsAreAListWithQualityPerFormat)
{
    const QStringList aH264 = EncoderArguments(QStringLiteral("/tmp/rec"), QStringLiteral("mp4"), 15, 320, 240,
                                               QStringLiteral("/out/temp"));
    // ffmpeg applies an option to the file that follows it: the first "-r" is the rate at which
    // the pictures are read, the second the rate of the movie. The order of the list therefore
    // matters.
    EXPECT_EQ(aH264, (QStringList{"-nostdin", "-r", "15", "-i", "/tmp/rec/frame_%05d.png", "-f", "mp4", "-c:v", "libx264", "-crf",
                                  "18", "-pix_fmt", "yuv420p", "-r", "15", "-s", "320x240", "/out/temp"}));
    const QStringList aFlash = EncoderArguments(QStringLiteral("/tmp/rec"), QStringLiteral("flv"), 30, 1280, 720,
                                                QStringLiteral("/out/a name; rm -rf x"));
    // The output path stays a single list entry, without quotes, despite its blanks and semicolon.
    // The flv format takes a quality scale in place of the codec and pixel format options of mp4.
    EXPECT_EQ(aFlash, (QStringList{"-nostdin", "-r", "30", "-i", "/tmp/rec/frame_%05d.png", "-f", "flv", "-q:v", "2", "-r", "30",
                                   "-s", "1280x720", "/out/a name; rm -rf x"}));
}

TEST(MovieEncoding, EncoderBesideTheProgramOrOnAbsoluteSearchPathsOnly)
{
    QTemporaryDir cApplication;
    QTemporaryDir cOther;
    ASSERT_TRUE(cApplication.isValid() && cOther.isValid());
    const QByteArray aPath = qgetenv("PATH");
    Touch(cOther.filePath(QStringLiteral("ffmpeg")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A relative entry, even one that leads to a program, is never searched.
    QDir::setCurrent(cOther.path());
    // "." now leads to the ffmpeg made above, so an empty answer shows that the entry was skipped
    // and not that the program was absent.
    qputenv("PATH", QByteArray("."));
    EXPECT_TRUE(FindEncoder(cApplication.path()).isEmpty());
    qputenv("PATH", QFile::encodeName(cOther.path()));
    EXPECT_EQ(FindEncoder(cApplication.path()), cOther.filePath(QStringLiteral("ffmpeg")));
    // PATH still names the other folder. With a program in both places, the one in the application
    // folder must win.
    Touch(cApplication.filePath(QStringLiteral("ffmpeg")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(FindEncoder(cApplication.path()), cApplication.filePath(QStringLiteral("ffmpeg")));
    qputenv("PATH", aPath);
    // The other folder is deleted when the test returns, so the process must not stay in it.
    QDir::setCurrent(QDir::tempPath());
}

TEST(MovieEncoding, FramesAreEvenAndLetterboxed)
{
    // Odd sides go down to the next even number, and 2 is the least: 321 gives 320, while 1, 0 and
    // negative sides give 2.
    for (const auto &[iSide, iEven] : {std::pair{321, 320}, {240, 240}, {1, 2}, {0, 2}, {-4, 2}})
        EXPECT_EQ(EvenMovieSide(iSide), iEven) << iSide;

    QImage cWide(40, 10, QImage::Format_RGB32);
    cWide.fill(Qt::red);
    // 40 × 10 into 20 × 20: scaled to 20 × 5, placed at y = (20 − 5) / 2 = 7.
    const QImage cFrame = FitMovieFrame(cWide, 20, 20);
    ASSERT_EQ(cFrame.size(), QSize(20, 20));
    // The red band covers the five rows 7 to 11. The four probes sit on both sides of its two
    // borders, so a shift by a single row fails.
    EXPECT_EQ(cFrame.pixelColor(10, 6), QColor(Qt::black));
    EXPECT_EQ(cFrame.pixelColor(10, 7), QColor(Qt::red));
    EXPECT_EQ(cFrame.pixelColor(10, 11), QColor(Qt::red));
    EXPECT_EQ(cFrame.pixelColor(10, 12), QColor(Qt::black));
    // A picture of the frame's proportions is only scaled.
    EXPECT_EQ(FitMovieFrame(QImage(40, 30, QImage::Format_RGB32), 20, 15).size(), QSize(20, 15));

    QTemporaryDir cFolder;
    EXPECT_TRUE(SaveMovieFrame(cWide, cFolder.filePath(QStringLiteral("frame_00001.png")), 20, 20));
    EXPECT_EQ(QImage(cFolder.filePath(QStringLiteral("frame_00001.png"))).size(), QSize(20, 20));
    // The folder "missing" is not made on the way; the failure comes back as the return value.
    EXPECT_FALSE(SaveMovieFrame(cWide, cFolder.filePath(QStringLiteral("missing/frame_00001.png")), 20, 20));
}

} // namespace
} // namespace kalvex::detail
