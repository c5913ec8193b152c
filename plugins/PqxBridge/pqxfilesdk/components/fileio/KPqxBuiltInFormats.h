#pragma once
/// \file KPqxBuiltInFormats.h
/// The SDK's own formats: the info and create callbacks the registry's built-in registration
/// uses, and the complete registration sets of a 3DS writer and eight motion-capture formats
/// that it leaves out, so that no importer or exporter offers them.

#include "fileio/KPqxIOPluginRegistry.h"

namespace pqxsdk_2012_0 {

/// The native reader and the two native writer batches (PQX 7: binary, ASCII, enciphered; the
/// same for PQX 6) answer the native request; their writer infos also give the version ids,
/// descriptions and labels of positions 0 to 2.
const void *NativeReaderInfo(int pRequest, int pIndex);
const void *Pqx7WriterInfo(int pRequest, int pIndex);
const void *Pqx6WriterInfo(int pRequest, int pIndex);
/// The other formats answer the extension and description requests only; a format's reader
/// and writer share one info.
const void *DxfFormatInfo(int pRequest, int pIndex);
const void *ObjFormatInfo(int pRequest, int pIndex);
const void *Q3dsFormatInfo(int pRequest, int pIndex);
const void *ColladaFormatInfo(int pRequest, int pIndex);

/// Chooses the native reader generation by opening the importer's file (by name, else through
/// its stream) with each generation in turn; with neither, a version-7 reader. Null when no
/// generation accepts the file.
KPqxReader *NativeReaderCreate(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pSubIndex, int pReaderId);
/// Sub-index 0, 1, 2: binary, ASCII, enciphered; null for any other.
KPqxWriter *Pqx7WriterCreate(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pSubIndex, int pWriterId);
KPqxWriter *Pqx6WriterCreate(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pSubIndex, int pWriterId);
/// One batch as the registry's add operations take it.
struct KPqxReaderRegistration
{
    KPqxReaderCreateFunc mCreate;
    KPqxReaderInfoFunc mInfo;
    KPqxOptionsFillerFunc mOptionsFiller;
};
struct KPqxWriterRegistration
{
    KPqxWriterCreateFunc mCreate;
    KPqxWriterInfoFunc mInfo;
    KPqxOptionsFillerFunc mOptionsFiller;
};

/// The sets that are not registered: readers of BVH, HTR, TRC, ASF, AMC, C3D, AOA and MCD;
/// writers of 3DS and the same eight formats, in that order.
inline constexpr int cPqxUnregisteredReaderCount = 8;
inline constexpr int cPqxUnregisteredWriterCount = 9;
extern const KPqxReaderRegistration cPqxUnregisteredReaders[cPqxUnregisteredReaderCount];
extern const KPqxWriterRegistration cPqxUnregisteredWriters[cPqxUnregisteredWriterCount];

} // namespace pqxsdk_2012_0
