#pragma once
/// \file KPqxLogMessageKinds.h
/// The process-wide kinds of log messages, each a name with the label its messages carry.

namespace pqxsdk_2012_0 {

/// Stores the label under the name (a name given again takes the new label).
void KPqxRegisterLogMessageKind(const char *pKindName, const char *pLabel);
void KPqxRemoveLogMessageKind(const char *pKindName);
/// The label of the kind, or null.
const char *KPqxGetLogMessageKindLabel(const char *pKindName);
/// The ten kinds of the SDK ("KPqxLogMsg" "LOG" and the rest), in their order.
void KPqxRegisterBuiltInLogMessageKinds();
void KPqxRemoveBuiltInLogMessageKinds();

} // namespace pqxsdk_2012_0
