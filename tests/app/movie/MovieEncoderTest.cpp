// The encoder run end to end with the system's ffmpeg and ffprobe: each movie format comes
// out with its codec, size and every frame, the frames stay for the caller, and a failing
// encoder leaves the existing movie file untouched.
#include "app/MovieEncoder.h"
#include "app/MovieEncoding.h"
#include "app/MovieFrameStore.h"

#include "gui/GuiApplication.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <optional>

namespace kalvex::detail {
namespace {

// Starts out as a failure, so a run that never reports back cannot pass for a success.
struct Outcome
{
    bool m_bSuccess = false;
    QString m_sError;
};

// Turns the encoder's asynchronous run into a blocking call: it starts the job, spins a local
// event loop until Finished arrives or a minute has passed, and returns what the signal carried.
Outcome Encode(MovieEncoder &cEncoder, const MovieEncoder::Job &cJob)
{
    std::optional<Outcome> cOutcome;
    QEventLoop cLoop;
    // Connected before Start() so that no signal is missed. With the loop as context the
    // connection ends when this function returns, so a later run of the same encoder cannot write
    // to these dead locals.
    QObject::connect(&cEncoder, &MovieEncoder::Finished, &cLoop, [&](bool bSuccess, const QString &sError) {
        cOutcome = Outcome{bSuccess, sError};
        cLoop.quit();
    });
    QTimer::singleShot(60000, &cLoop, &QEventLoop::quit);
    cEncoder.Start(cJob);
    // Finished may already have come during Start(). The quit() would then have had no loop to
    // stop, and exec() would wait for the timer.
    if (!cOutcome)
        cLoop.exec();
    EXPECT_TRUE(cOutcome.has_value()) << "the encoder did not finish";
    return cOutcome.value_or(Outcome{});
}

// "key=value" lines of ffprobe about the first video stream, frames counted.
QMap<QString, QString> Probe(const QString &sMovie)
{
    QProcess cProbe;
    cProbe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                             "stream=codec_name,width,height,r_frame_rate,nb_read_frames", "-of",
                                             "default=noprint_wrappers=1", sMovie});
    // If ffprobe fails to run, the output is empty and so is the map; the callers' comparisons
    // then fail on empty strings.
    cProbe.waitForFinished(60000);
    QMap<QString, QString> aValues;
    // Splits at the first equals sign: "width=320" is stored as "width" with the value "320".
    for (const QString &sLine : QString::fromUtf8(cProbe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        aValues.insert(sLine.section(QLatin1Char('='), 0, 0), sLine.section(QLatin1Char('='), 1));
    return aValues;
}

// Gives each test its own temporary folder with 15 stored frames, and skips the test where the
// tools are missing.
class MovieEncoderRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::GuiApplication();
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
        ASSERT_TRUE(m_cStore.Create(m_cTemp.path(), QDateTime::currentDateTime()));
        QImage cPicture(640, 480, QImage::Format_RGB32);
        for (int i = 0; i < 15; ++i)
        {
            // Each frame gets its own colour, from red 0 and blue 255 in the first to red 224 and
            // blue 31 in the last.
            cPicture.fill(QColor(i * 16, 128, 255 - i * 16));
            // The pictures are 640 by 480 but are stored for 320 by 240, the size the job names
            // and the probe must report.
            m_cStore.AddFrame(cPicture, 320, 240);
        }
        // The encoder reads the frames from the folder, so they must be there before a test starts
        // it.
        m_cStore.WaitForFrames();
    }

    MovieEncoder::Job JobFor(const QString &sFormat, const QString &sProgram) const
    {
        // The output path carries no extension; the tests expect the format's name to be appended,
        // as in "clip.mp4".
        return {sProgram, m_cStore.Folder(), sFormat, 15, 320, 240, m_cTemp.filePath(QStringLiteral("clip"))};
    }

    // Declared before the store, so it is destroyed after it and the folder outlives its user.
    QTemporaryDir m_cTemp;
    MovieFrameStore m_cStore;
};

TEST_F(MovieEncoderRun, EveryFormatHoldsAllFramesAtSizeAndRate)
{
    // The result serves both as the program to run and in the expected log line, so the check does
    // not depend on where ffmpeg is installed.
    const QString sEncoder = FindEncoder(QStringLiteral("/nonexistent"));
    const struct
    {
        const char *m_pFormat;
        const char *m_pCodec;
    } aCases[] = {{"mp4", "h264"}, {"flv", "flv1"}, {"swf", "flv1"}, {"mov", "h264"}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pFormat);
        // Must exist before the encoder starts, and is new for each format, because the command is
        // expected at the very beginning of the text.
        test::LogCapture cLog;
        MovieEncoder cEncoder;
        const Outcome cOutcome = Encode(cEncoder, JobFor(QString::fromLatin1(c.m_pFormat), sEncoder));
        ASSERT_TRUE(cOutcome.m_bSuccess) << cOutcome.m_sError.toStdString();
        const QString sMovie = m_cTemp.filePath(QStringLiteral("clip.") + QString::fromLatin1(c.m_pFormat));
        EXPECT_EQ(cEncoder.OutputPath(), sMovie);
        EXPECT_FALSE(QFile::exists(cEncoder.TemporaryPath()));
        EXPECT_TRUE(cLog.Text().startsWith(QStringLiteral("Executing ffmpeg command: %1 -nostdin -r 15 -i ").arg(sEncoder)));
        const QMap<QString, QString> aProbe = Probe(sMovie);
        EXPECT_EQ(aProbe.value(QStringLiteral("codec_name")), QString::fromLatin1(c.m_pCodec));
        EXPECT_EQ(aProbe.value(QStringLiteral("width")), QStringLiteral("320"));
        EXPECT_EQ(aProbe.value(QStringLiteral("height")), QStringLiteral("240"));
        EXPECT_EQ(aProbe.value(QStringLiteral("r_frame_rate")), QStringLiteral("15/1"));
        EXPECT_EQ(aProbe.value(QStringLiteral("nb_read_frames")), QStringLiteral("15"));
    }
    // The encoder leaves the frames to the caller.
    EXPECT_TRUE(QFile::exists(m_cStore.FramePath(15)));
}

TEST_F(MovieEncoderRun, FailingEncoderKeepsTheOldMovieAndTheFrames)
{
    // Stands in for the encoder: its loop leaves the last argument in "last", and that is the file
    // it writes to before exiting with 1.
    const QString sScript = m_cTemp.filePath(QStringLiteral("failing-encoder"));
    QFile cScript(sScript);
    ASSERT_TRUE(cScript.open(QIODevice::WriteOnly));
    // Writes a partial output and complains, as an encoder that gives up does.
    cScript.write("#!/bin/sh\nfor last; do :; done\necho partial > \"$last\"\necho 'first line' >&2\necho 'Conversion failed!' >&2\nexit 1\n");
    // Closed before it is run, so that the whole text is on disk and the system does not refuse to
    // execute a file still open for writing.
    cScript.close();
    cScript.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The very path a successful mp4 job would write, so an early overwrite would show up in the
    // content check below.
    const QString sMovie = m_cTemp.filePath(QStringLiteral("clip.mp4"));
    QFile cOld(sMovie);
    ASSERT_TRUE(cOld.open(QIODevice::WriteOnly));
    cOld.write("old movie");
    cOld.close();

    MovieEncoder cEncoder;
    const Outcome cOutcome = Encode(cEncoder, JobFor(QStringLiteral("mp4"), sScript));
    EXPECT_FALSE(cOutcome.m_bSuccess);
    // Both lines of the script's error output are expected, without the final line break.
    EXPECT_EQ(cOutcome.m_sError, QStringLiteral("first line\nConversion failed!"));
    EXPECT_FALSE(QFile::exists(cEncoder.TemporaryPath()));
    ASSERT_TRUE(cOld.open(QIODevice::ReadOnly));
    EXPECT_EQ(cOld.readAll(), QByteArray("old movie"));
    EXPECT_TRUE(QFile::exists(m_cStore.FramePath(1)));

    // A program that cannot start fails the same way.
    const Outcome cMissing = Encode(cEncoder, JobFor(QStringLiteral("mp4"), m_cTemp.filePath(QStringLiteral("no-such-program"))));
    // The same encoder object is used again after its failure. The error only has to be non-empty
    // here, since no script supplies a known text.
    EXPECT_FALSE(cMissing.m_bSuccess);
    EXPECT_FALSE(cMissing.m_sError.isEmpty());
}

} // namespace
} // namespace kalvex::detail
