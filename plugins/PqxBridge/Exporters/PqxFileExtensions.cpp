/*
 * Builds the list of file types for the exporter and the importer, appending to the caller's list
 * without clearing it. The fixed "pqx" entry needs no SDK; only in test mode is the SDK manager
 * fetched, and thus created if need be, to add the formats of its registry.
 */
#include "PqxFileExtensions.h"

#include "PqxSdkManager.h"

#include "Kernel.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIOPluginRegistry.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

/// The image format the exporters' file types carry when they write no image.
constexpr enum Image::Format s_eNoImageFormat = static_cast<enum Image::Format>(8);

} // namespace

void PqxFileExtensions(QList<FileExtension> &outList, PqxFileSide eSide)
{
    outList.append(FileExtension(QStringLiteral("pqx"),
                                 QCoreApplication::translate("QObject", "Orvantis PQX ") + QStringLiteral("(*.pqx)"),
                                 s_eNoImageFormat));
    if (!Kernel()->IsTestModeOn())
        return;
    // Without a manager or registry the list simply keeps its "pqx" entry.
    const pqxsdk_2012_0::KPqxSdkManager *pManager = PqxSdkManager();
    const pqxsdk_2012_0::KPqxIOPluginRegistry *pRegistry = pManager ? pManager->GetIOPluginRegistry() : nullptr;
    if (!pRegistry)
        return;
    const bool bWriters = eSide == PqxFileSide::writers;
    const int iCount = bWriters ? pRegistry->WriterCount() : pRegistry->ReaderCount();
    for (int i = 0; i < iCount; ++i)
    {
        const char *pExtension = bWriters ? pRegistry->WriterExtension(i) : pRegistry->ReaderExtension(i);
        const char *pDescription = bWriters ? pRegistry->WriterDescription(i) : pRegistry->ReaderDescription(i);
        const QString sExtension = QString::fromUtf8(pExtension);
        // The lower-case copy serves the comparison only: "PQX" is left out as already listed,
        // while an extension such as "DAE" is appended in its own spelling.
        const QString sLower = sExtension.toLower();
        if (sLower == QLatin1String("pqx") || sLower == QLatin1String("obj"))
            continue;
        outList.append(FileExtension(sExtension, QString::fromUtf8(pDescription), s_eNoImageFormat));
    }
}

} // namespace kalvex
