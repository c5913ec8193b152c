/*
 * Writes small environment files into a temporary folder, has ReadEnvironmentFile read them from
 * there, and checks the process's variables and the text sent to standard error. The variables
 * belong to the whole process, so the parsing test unsets its own names before and after.
 */
#include "app/EnvironmentFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex::detail;

namespace {

// Writes the file, reads it into the environment and returns what went to standard error.
std::string ReadFile(const QTemporaryDir &cFolder, const QByteArray &aContent)
{
    QFile cFile(cFolder.filePath(QStringLiteral("KalvexConfig.env")));
    // ASSERT macros return without a value, so a helper that returns a string has to use EXPECT
    // here.
    EXPECT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aContent);
    // Closing flushes the buffered bytes, so the reader sees the whole content.
    cFile.close();
    testing::internal::CaptureStderr();
    ReadEnvironmentFile(cFolder.path());
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(EnvironmentFile, LinesSetVariablesSkipCommentsAndRefuseWhatIsNoAssignment)
{
    QTemporaryDir cFolder;
    const char *aNames[] = {"KALVEX_ENVTEST_DATA", "KALVEX_ENVTEST_EMPTY", "KALVEX_ENVTEST_EQUALS", "KALVEX_ENVTEST_HASH"};
    for (const char *pName : aNames)
        qunsetenv(pName);
    // The last line has no line end, so the end of the file must finish a line too.
    const std::string sErrors = ReadFile(cFolder, "  # KALVEX_ENVTEST_HASH=1\n"
                                                  "  \n"
                                                  "\n"
                                                  " KALVEX_ENVTEST_DATA=/x \r\n"
                                                  "KALVEX_ENVTEST_EMPTY=\n"
                                                  "KALVEX_ENVTEST_EQUALS=a=b\n"
                                                  "no assignment\n"
                                                  "=nameless");
    // Blanks around the line and the carriage return are gone: " KALVEX_ENVTEST_DATA=/x \r" gives
    // "/x".
    EXPECT_EQ(qgetenv("KALVEX_ENVTEST_DATA"), QByteArray("/x"));
    EXPECT_TRUE(qEnvironmentVariableIsSet("KALVEX_ENVTEST_EMPTY"));
    EXPECT_EQ(qgetenv("KALVEX_ENVTEST_EMPTY"), QByteArray());
    // Only the first equals sign separates, so the value keeps the second one.
    EXPECT_EQ(qgetenv("KALVEX_ENVTEST_EQUALS"), QByteArray("a=b"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("KALVEX_ENVTEST_HASH"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("no assignment"));
    // The two messages follow each other without a line break, in the order of the lines.
    EXPECT_EQ(sErrors, "Failed to set environment variable: no assignment, from KalvexConfig.env"
                       "Failed to set environment variable: =nameless, from KalvexConfig.env");
    for (const char *pName : aNames)
        qunsetenv(pName);
}

TEST(EnvironmentFile, MissingFileIsReportedOnStandardError)
{
    QTemporaryDir cFolder;
    testing::internal::CaptureStderr();
    ReadEnvironmentFile(cFolder.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open KalvexConfig.env environment file");
}
