/*
 * Checks the text that error objects write to the log and how their lifetime is handled. Errors
 * are made with new or taken from one shared object, passed around by pointer, and finished with
 * either Report or Discard; no test deletes one itself. A log capture has to exist before Report
 * runs, since the expectations read what it collected.
 */
#include "Error.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using kalvex::Error;

namespace {

struct ReportCase
{
    // Both strings may be null and then print as empty fields, as the first case expects.
    const char *pFunction;
    const char *pFile;
    uint32_t iLine;
    const char *pExpected;
};

class ErrorReport : public testing::TestWithParam<ReportCase>
{
};

} // namespace

TEST_P(ErrorReport, LogsTheReportBlockAndTheBoxAsLogLine)
{
    const ReportCase &c = GetParam();
    kalvex::test::LogCapture cLog;
    (new Error("it broke", Error::ecGeneral, c.pFunction, c.pFile, c.iLine))->Report();
    // Compares the whole log, so any additional line fails: first the report block, then the line
    // that stands for the message box.
    EXPECT_EQ(cLog.Text(), QString::fromUtf8(c.pExpected) + "Error: it broke\n");
}

INSTANTIATE_TEST_SUITE_P(Locations, ErrorReport,
    testing::Values(
        ReportCase{nullptr, nullptr, 0, "Reporting error:\n\tsource: \n\tline: 0\n\tfunction: \n\tmessage: it broke\n"},
        ReportCase{"XScene::Import", "scene/XScene.cpp", 42,
                   "Reporting error:\n\tsource: scene/XScene.cpp\n\tline: 42\n\tfunction: XScene::Import\n\tmessage: it broke\n"}));

TEST(Error, HardwareCodeLogsHardwareLineAndShowsTheDriverWarning)
{
    kalvex::test::LogCapture cLog;
    (new Error("no fbo", Error::ecHardware, nullptr, nullptr, 0))->Report();
    const QString sText = cLog.Text();
    // The message appears twice, in the block and again after the hardware line, while the box
    // shows a general warning.
    EXPECT_TRUE(sText.contains("\tmessage: no fbo\nHardware failure?\nno fbo")) << sText.toStdString();
    EXPECT_TRUE(sText.contains("Error: Warning: Some operations are not supported by the graphics card.")) << sText.toStdString();
}

TEST(Error, PrefixStandsDirectlyBeforeTheMessage)
{
    kalvex::test::LogCapture cLog;
    (new Error("message", Error::ecGeneral, nullptr, nullptr, 0))->Report("Prefix:");
    EXPECT_TRUE(cLog.Text().endsWith("Error: Prefix:message\n"));
}

TEST(Error, SharedOutOfMemoryErrorSurvivesDiscardAndReport)
{
    kalvex::test::LogCapture cLog;
    // Both passes receive the same static object: the first discards it, the second reports it.
    // Neither may destroy it or change its message, or the next out-of-memory error would be
    // unusable.
    for (int i = 0; i < 2; ++i)
    {
        try
        {
            Error::ThrowBadAlloc();
        }
        catch (Error *pError)
        {
            ASSERT_EQ(pError, &Error::s_cBadAlloc);
            EXPECT_EQ(pError->Code(), Error::ecOutOfMemory);
            EXPECT_EQ(pError->Message(), "Not enough memory");
            if (i == 0)
                pError->Discard();
            else
                pError->Report();
        }
    }
    EXPECT_EQ(Error::s_cBadAlloc.Message(), "Not enough memory");
}

TEST(Error, FormatAppendsAndReturnsTheSameObject)
{
    Error *pError = new Error(QString(), Error::ecGeneral, "f", "file.cpp", 7);
    // Returning the same pointer lets calls be chained, each adding to the text so far.
    EXPECT_EQ(pError->Format("one ")->Format("two"), pError);
    EXPECT_EQ(pError->Message(), "one two");
    const Error cCopy(*pError);
    EXPECT_EQ(cCopy.Message(), "one two");
    EXPECT_STREQ(cCopy.Function(), "f");
    EXPECT_EQ(cCopy.Line(), 7u);
    // Only the object made with new is discarded; the copy is a local that ends with its scope.
    pError->Discard();
}

TEST(Error, NotOverriddenNamesOperationAndClass)
{
    Error *pError = Error::NotOverridden("kalvex::Image::VerticalFlip", "MyImage");
    EXPECT_EQ(pError->Code(), Error::ecGeneral);
    EXPECT_EQ(pError->Message(), "Pure virtual function kalvex::Image::VerticalFlip is not overriden in derived class MyImage");
    // The operation's name goes into the message only; the function field stays null.
    EXPECT_EQ(pError->Function(), nullptr);
    pError->Discard();
}
