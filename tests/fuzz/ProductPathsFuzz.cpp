// libFuzzer target of the usage client's product-paths file: arbitrary bytes are the file, read
// for a fixed product and for the path of the file's own first product, then a product is
// scheduled through a whole read-change-save. A schedule that answers true must read back, and
// a product the file listed before must keep its due time; anything else, a crash or a
// sanitizer report is a finding.
#include "FuzzHarness.h"

#include "app/usage/UlgClient.h"
#include "app/usage/UlgProductPaths.h"
#include "app/usage/UlgStaticDisplayDialogLogicWin.h"

#include <QtXml/QDomDocument>

namespace {

QString FirstListedPath(const kalvex::detail::UlgDisplayOptInDialogLogic &cLogic)
{
    QDomDocument cDocument;
    if (!kalvex::detail::UlgLoadProductPaths(cLogic.ProductPathsFile(), cLogic.ProductPathsLock(), cDocument))
        return QString();
    const QDomElement cProduct =
        cDocument.documentElement().firstChildElement(QStringLiteral("Product"));
    return cProduct.attribute(QStringLiteral("path"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The client's folder lies below the per-user data folder: one of the fuzzer's own.
    fuzz::SetUp(QStringLiteral("%1/kalvex-product-paths-fuzz-%2"));
    qputenv("XDG_DATA_HOME", fuzz::InputFile().toUtf8());
    std::atexit([] { QDir(fuzz::InputFile()).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    using namespace kalvex::detail;
    const UlgStaticDisplayDialogLogicWin &cLogic = UlgProcessLogic();
    QDir().mkpath(cLogic.Folder());
    {
        QFile cFile(cLogic.ProductPathsFile());
        if (!cFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        cFile.write(reinterpret_cast<const char *>(pData), qint64(iSize));
    }
    UlgReadNextDisplayDate(QStringLiteral("/fuzz/product"));
    const QString sListed = FirstListedPath(cLogic);
    const int64_t iListedBefore = sListed.isEmpty() ? -2 : UlgReadNextDisplayDate(sListed);

    const QString sProduct = QStringLiteral("/fuzz/product");
    if (!UlgWriteNextDisplayDate(sProduct, 12345))
        return 0;
    if (UlgReadNextDisplayDate(sProduct) != 12345)
        __builtin_trap(); // a schedule reported stored that does not read back
    if (!sListed.isEmpty() && sListed != sProduct && UlgReadNextDisplayDate(sListed) != iListedBefore)
        __builtin_trap(); // another product's due time changed or was lost
    return 0;
}
