/*
 * Maps a chunk tag to a fixed rank from 0 to 35, where a higher rank stands for an earlier place
 * among chunks. It keeps no state, and tags with the same rank are not ordered against each other
 * by it.
 */
#include "3ds/Tk3dsTags.h"

namespace pqxsdk_2012_0 {

int Tk3dsChunkTagPrecedence(int32_t pTag)
{
    switch (pTag) {
    case NULL_CHUNK: return 35;
    case SMAGIC: return 34;
    case LMAGIC: return 33;
    case M3DMAGIC: return 32;
    case M3D_VERSION: return 31;
    case MDATA: return 30;
    case KFDATA: return 29;
    case COLOR_24: return 28;
    case LIN_COLOR_24: return 27;
    case MESH_VERSION: return 26;
    case MAT_ENTRY: return 25;
    case KFHDR: return 24;
    case MASTER_SCALE: return 23;
    case VIEWPORT_LAYOUT: return 22;
    case LO_SHADOW_BIAS: return 21;
    case SHADOW_MAP_SIZE: return 20;
    case SHADOW_FILTER: return 19;
    case RAY_BIAS: return 18;
    case O_CONSTS: return 17;
    case AMBIENT_LIGHT: return 16;
    case SOLID_BGND: return 15;
    case BIT_MAP: return 14;
    case V_GRADIENT: return 13;
    // The three USE tags tie at 12, below the background definitions at 13 to 15.
    case USE_BIT_MAP:
    case USE_SOLID_BGND:
    case USE_V_GRADIENT: return 12;
    case FOG: return 11;
    case LAYER_FOG: return 10;
    case DISTANCE_CUE: return 9;
    case DEFAULT_VIEW: return 8;
    case NAMED_OBJECT: return 7;
    case KFSEG: return 6;
    case KFCURTIME: return 5;
    // Light nodes have no rank: they gather after every other node.
    case OBJECT_NODE_TAG:
    case CAMERA_NODE_TAG:
    case TARGET_NODE_TAG:
    case L_TARGET_NODE_TAG:
    case SPOTLIGHT_NODE_TAG: return 4;
    case AMBIENT_NODE_TAG: return 3;
    case N_TRI_OBJECT:
    case N_DIRECT_LIGHT:
    case N_CAMERA: return 2;
    case OBJ_HIDDEN: return 1;
    // Unlisted tags share the lowest rank. A tag that needs a place between two neighbouring ranks
    // requires renumbering those on one side.
    default: return 0;
    }
}

} // namespace pqxsdk_2012_0
