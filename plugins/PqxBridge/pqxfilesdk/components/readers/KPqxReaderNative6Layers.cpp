// The version-6 reader's layer elements and layers: values read one by one, converted by the
// container.
#include "readers/KPqxReaderNative6.h"

namespace pqxsdk_2012_0 {

#define KPQX_READER KPqxReaderNative6
#define KPQX_READER_VERSION 6
KPQX_DEFINE_LAYER_READERS(KPQX_LAYER_ELEMENT_KINDS)
KPQX_DEFINE_MESH_EDGE_READERS()
#undef KPQX_READER
#undef KPQX_READER_VERSION

} // namespace pqxsdk_2012_0
