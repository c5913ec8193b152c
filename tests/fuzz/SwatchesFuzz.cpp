// The swatch file reader over arbitrary bytes: every colour it keeps has its components in
// range, and a bad file leaves nothing half made (ASan and UBSan watch the rest). Warnings
// go to the log, as in every non-interactive run.
#include "FuzzHarness.h"

#include "gui/brushes/Swatches.h"

#include <QtWidgets/QApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-swatches-fuzz-%2.xml"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int s_iArgc = 1;
    static char s_aName[] = "fuzz_swatches";
    static char *s_aArgv[] = {s_aName, nullptr};
    static QApplication s_cApplication(s_iArgc, s_aArgv);
    // The reader's debug lines would flood the fuzzer's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    Swatches cSwatches;
    cSwatches.loadSwatches(fuzz::InputFile());
    for (const Colour *pColour : cSwatches.colours())
        for (double d : {pColour->r, pColour->g, pColour->b})
            if (!(d >= 0.0 && d <= 1.0))
                std::abort();
    if (cSwatches.labels().size() != cSwatches.colours().size())
        std::abort();
    return 0;
}
