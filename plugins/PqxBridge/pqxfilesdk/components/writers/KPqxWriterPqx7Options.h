#pragma once
/// \file KPqxWriterPqx7Options.h
/// The export options of the version-7 writer live under one path in the exporter's I/O
/// settings.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

inline constexpr const char *cPqx7OptionPath = "Export|AdvOptGrp|Pqx|";

/// The full path of the option.
inline KString KPqxPqx7Option(const char *pName)
{
    KString lPath = cPqx7OptionPath;
    lPath += pName;
    return lPath;
}

} // namespace pqxsdk_2012_0
