#pragma once

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxProperty;

/// Writes a blob property's value: its size, then a block holding its bytes in one
/// "BinaryData" field, split into the lines a text file allows.
void KPqxWriteBlobValue(KPqxFile &pFile, const KPqxProperty &pProperty);

} // namespace pqxsdk_2012_0
