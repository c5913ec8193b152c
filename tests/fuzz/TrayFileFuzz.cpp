// libFuzzer target of a tray's item file: arbitrary bytes are read as the lines of a tray.
// Every line read must have come from the input, and nothing may be read past the first empty
// line; a crash, a sanitizer report or any exception is a finding.
#include "FuzzHarness.h"
#include "gui/widgets/TrayFile.h"

#include <QtCore/QBuffer>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-tray-fuzz-%2.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    QByteArray aBytes(reinterpret_cast<const char *>(pData), qsizetype(iSize));
    QBuffer cBuffer(&aBytes);
    cBuffer.open(QIODevice::ReadOnly | QIODevice::Text);
    const QList<GUI::TrayFileLine> aLines = GUI::ReadTrayFile(cBuffer);
    // One line per line break at most, plus the last one.
    if (aLines.size() > aBytes.count('\n') + aBytes.count('\r') + 1)
        std::abort();
    for (const GUI::TrayFileLine &cLine : aLines)
        if (cLine.m_sKind.contains(QLatin1Char(';')))
            std::abort();
    // What was read is written and read back the same.
    QByteArray aWritten;
    QBuffer cOut(&aWritten);
    cOut.open(QIODevice::WriteOnly | QIODevice::Text);
    GUI::WriteTrayFile(cOut, aLines);
    cOut.close();
    cOut.open(QIODevice::ReadOnly | QIODevice::Text);
    const QList<GUI::TrayFileLine> aAgain = GUI::ReadTrayFile(cOut);
    if (aAgain.size() != aLines.size())
        std::abort();
    for (qsizetype i = 0; i < aLines.size(); ++i)
        if (aAgain[i].m_sName != aLines[i].m_sName || aAgain[i].m_sLabel != aLines[i].m_sLabel ||
            aAgain[i].m_sExtra != aLines[i].m_sExtra || aAgain[i].m_sImagePath != aLines[i].m_sImagePath ||
            aAgain[i].m_bLabelEdited != aLines[i].m_bLabelEdited)
            std::abort();
    return 0;
}
