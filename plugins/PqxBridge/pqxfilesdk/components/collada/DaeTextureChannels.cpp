/*
 * Answers a channel's name and layer element type from one table, so the two stay paired. Both
 * lookups test the index first and answer a fixed value outside the table.
 */
#include "collada/DaeTextureChannels.h"

#include "geometry/KPqxLayerElement.h"

namespace pqxsdk_2012_0 {

namespace {

struct DaeTextureChannel
{
    const char *mName;
    int mType;
};

// The row's position is the channel index that callers pass, so moving a row changes the meaning
// of that index in both lookups.
constexpr DaeTextureChannel cDaeTextureChannels[cDaeTextureChannelCount] = {
    {"ambient", KPqxLayerElement::eAMBIENT_TEXTURES},       {"diffuse", KPqxLayerElement::eDIFFUSE_TEXTURES},
    {"emission", KPqxLayerElement::eEMISSIVE_TEXTURES},     {"reflective", KPqxLayerElement::eREFLECTION_TEXTURES},
    {"specular", KPqxLayerElement::eSPECULAR_TEXTURES},     {"transparent", KPqxLayerElement::eTRANSPARENT_TEXTURES},
};

} // namespace

const char *DaeTextureChannelName(int pChannel)
{
    return pChannel >= 0 && pChannel < cDaeTextureChannelCount ? cDaeTextureChannels[pChannel].mName : "INVALID";
}

int DaeTextureChannelType(int pChannel)
{
    return pChannel >= 0 && pChannel < cDaeTextureChannelCount ? cDaeTextureChannels[pChannel].mType : -1;
}

} // namespace pqxsdk_2012_0
