// The version-5 reader's layer elements and layers (files laid out with definitions):
// materials, normals, colours, polygon groups and the diffuse textures and UVs.
#include "readers/KPqxReaderNative5.h"

namespace pqxsdk_2012_0 {

#define KPQX_READER KPqxReaderNative5
#define KPQX_READER_VERSION 5
KPQX_DEFINE_LAYER_READERS(KPQX_LAYER_ELEMENT_KINDS_VERSION5)
#undef KPQX_READER
#undef KPQX_READER_VERSION

} // namespace pqxsdk_2012_0
