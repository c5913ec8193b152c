#pragma once
/// \file KPqxDocumentMetaData.h
/// The "MetaData" block of the native writers' scene information: its version and the six
/// free texts of the document information, empty ones written as empty strings.

namespace pqxsdk_2012_0 {

class KPqxDocumentInfo;
class KPqxFile;

void KPqxWriteMetaDataBlock(KPqxFile &pFile, const KPqxDocumentInfo &pInfo);

} // namespace pqxsdk_2012_0
