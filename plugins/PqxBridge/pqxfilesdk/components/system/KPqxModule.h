#pragma once
/// \file KPqxModule.h
/// The SDK's one wrapper of loadable modules (shared libraries): the plug-in loaders and the
/// format registry open modules, look their entries up and close them through it. Paths are
/// UTF-8 and handed to the system loader as they are: loading the module a host names is the
/// point, so no path is refused beyond a null or empty one.

namespace pqxsdk_2012_0 {

/// Loads the module with every symbol resolved now and kept local to it; null for a null or
/// empty path and when loading fails (`KPqxModuleError` then says why).
void *KPqxLoadModule(const char *pPath);
/// The address of the named export; null for a null handle, a null or empty name and a
/// missing export.
void *KPqxModuleEntry(void *pModule, const char *pName);
/// Unloads the module; false for a null handle and a failed unload.
bool KPqxFreeModule(void *pModule);
/// The system loader's text on the last failure of this thread, once; null when there is none.
const char *KPqxModuleError();

} // namespace pqxsdk_2012_0
