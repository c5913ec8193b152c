#pragma once
/// \file KPqxFileVersion.h
/// File format version numbers: thousands are the major version, hundreds the minor one and
/// the last two digits the revision (7305 is 7.3.5).

namespace pqxsdk_2012_0 {

/// The version the SDK writes.
constexpr int cPqxFileFormatVersion = 7200;

inline void KPqxSplitFileVersion(int pVersion, int &pMajor, int &pMinor, int &pRevision)
{
    pMajor = pVersion / 1000;
    pMinor = (pVersion % 1000) / 100;
    pRevision = pVersion % 100;
}

} // namespace pqxsdk_2012_0
