#pragma once
/// \file KPqxNativeReaderChoice.h
/// The choice of the native reader generation for an importer's file: each generation in turn
/// opens the file (by name, else through the importer's stream), reports its major version and
/// is ended; the first whose version fits (below 6, 6, 7) gives a new reader of its class. An
/// importer with neither name nor stream gets a version-7 reader without probing. Null when no
/// generation accepts the file. The generations are parameters so that tests can count them.

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReader.h"

namespace pqxsdk_2012_0 {

/// A new reader of the class when a probe of that class opened the file and its major version
/// passes the test; the probe is ended either way.
template <typename Reader>
KPqxReader *ProbeNativeReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pReaderId,
                              const KString &pFileName, KPqxStream *pStream, bool (*pAccepts)(int))
{
    Reader *lProbe = KPqxNew<Reader>(pManager, pImporter, pReaderId);
    if (!lProbe)
        return nullptr;
    const bool lOpened = pFileName.IsEmpty() ? lProbe->FileOpen(pStream) : lProbe->FileOpen(pFileName.BufferConst());
    int lMajor = 0, lMinor = 0, lRevision = 0;
    const bool lKnown = lOpened && lProbe->GetVersion(lMajor, lMinor, lRevision);
    if (lOpened)
        lProbe->FileClose();
    KPqxDelete(lProbe);
    return lKnown && pAccepts(lMajor) ? KPqxNew<Reader>(pManager, pImporter, pReaderId) : nullptr;
}

template <typename Reader5, typename Reader6, typename Reader7>
KPqxReader *ChooseNativeReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pReaderId)
{
    const KString lFileName = pImporter.GetFileName();
    KPqxStream *lStream = lFileName.IsEmpty() ? pImporter.GetStream() : nullptr;
    if (lFileName.IsEmpty() && !lStream)
        return KPqxNew<Reader7>(pManager, pImporter, pReaderId);
    if (KPqxReader *lReader = ProbeNativeReader<Reader5>(pManager, pImporter, pReaderId, lFileName, lStream,
                                                          [](int pMajor) { return pMajor < 6; }))
        return lReader;
    if (KPqxReader *lReader = ProbeNativeReader<Reader6>(pManager, pImporter, pReaderId, lFileName, lStream,
                                                          [](int pMajor) { return pMajor == 6; }))
        return lReader;
    return ProbeNativeReader<Reader7>(pManager, pImporter, pReaderId, lFileName, lStream,
                                      [](int pMajor) { return pMajor == 7; });
}

} // namespace pqxsdk_2012_0
