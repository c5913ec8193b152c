/*
 * Both public reports go through one helper, which joins prefix and message and adds them as a
 * detail to the manager's user notification; with no manager or no notification, the message is
 * dropped and the caller is not told.
 */
#include "collada/DaeMessages.h"

#include "core/manager/KPqxSdkManager.h"
#include "system/KPqxUserNotification.h"

namespace pqxsdk_2012_0 {

namespace {

void DaeReport(KPqxSdkManager *pManager, const char *pPrefix, const KString &pMessage)
{
    KPqxUserNotification *lNotification = pManager ? pManager->GetUserNotification() : nullptr;
    if (lNotification)
        lNotification->AddDetail(KPqxUserNotification::eReadingOrWritingFile, KString(pPrefix) + pMessage);
}

} // namespace

void DaeReportError(KPqxSdkManager *pManager, const KString &pMessage)
{
    DaeReport(pManager, "ERROR: ", pMessage);
}

void DaeReportWarning(KPqxSdkManager *pManager, const KString &pMessage)
{
    DaeReport(pManager, "Warning: ", pMessage);
}

} // namespace pqxsdk_2012_0
