#pragma once
/// \file DaeMessages.h
/// Messages of the COLLADA code for the user: each goes, once, under the "Reading or writing
/// file." entry of the manager's user notification, prefixed "ERROR: " or "Warning: ".

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxSdkManager;

/// Nothing happens for a null manager or one without user notification.
void DaeReportError(KPqxSdkManager *pManager, const KString &pMessage);
void DaeReportWarning(KPqxSdkManager *pManager, const KString &pMessage);

} // namespace pqxsdk_2012_0
