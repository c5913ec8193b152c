// The operations of the four kinds of motion that work on the node index alone: count, list
// names, and delete and copy by position or name (a camera's or spotlight's target goes along).
#include "3ds/Tk3dsMotions.h"

#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsTags.h"

namespace pqxsdk_2012_0 {

// Like the rest of these functions, this adds only the node tag to a shared hierarchy call, so the
// tag alone decides which kind is touched. A camera's target node has a tag of its own and is not
// asked for here.
uint32_t Tk3dsCountCameraMotions(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCountNodes(pDatabase, CAMERA_NODE_TAG);
}

// Tk3dsGetMotionByPosition makes the same listing: it starts from a null list pointer and hands
// the result to Tk3dsReleaseStringList when done.
void Tk3dsListCameraMotionNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **outList)
{
    Tk3dsListNodeNames(pDatabase, CAMERA_NODE_TAG, outList);
}

// The position counts among the nodes of this tag only, so it can't be used with the functions of
// another kind.
void Tk3dsDeleteCameraMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    Tk3dsDeleteNodeByIndex(pDatabase, pIndex, CAMERA_NODE_TAG);
}

void Tk3dsDeleteCameraMotion(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsDeleteNode(pDatabase, pName, CAMERA_NODE_TAG);
}

// The destination comes first and the source second. Both have the same type, so swapped arguments
// would still compile; the position refers to the source.
void Tk3dsCopyCameraMotionByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    Tk3dsCopyNodeByIndex(pDestination, pSource, pIndex, CAMERA_NODE_TAG);
}

void Tk3dsCopyCameraMotion(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    Tk3dsCopyNode(pDestination, pSource, pName, CAMERA_NODE_TAG);
}

// Spotlights and omni lights have separate tags, so neither count includes the other.
uint32_t Tk3dsCountSpotlightMotions(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCountNodes(pDatabase, SPOTLIGHT_NODE_TAG);
}

void Tk3dsListSpotlightMotionNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **outList)
{
    Tk3dsListNodeNames(pDatabase, SPOTLIGHT_NODE_TAG, outList);
}

void Tk3dsDeleteSpotlightMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    Tk3dsDeleteNodeByIndex(pDatabase, pIndex, SPOTLIGHT_NODE_TAG);
}

// The tag goes along with the name, so the request is for a spotlight node of that name and not
// for just any node bearing it.
void Tk3dsDeleteSpotlightMotion(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsDeleteNode(pDatabase, pName, SPOTLIGHT_NODE_TAG);
}

void Tk3dsCopySpotlightMotionByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    Tk3dsCopyNodeByIndex(pDestination, pSource, pIndex, SPOTLIGHT_NODE_TAG);
}

void Tk3dsCopySpotlightMotion(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    Tk3dsCopyNode(pDestination, pSource, pName, SPOTLIGHT_NODE_TAG);
}

// Omni lights are the nodes tagged LIGHT_NODE_TAG; the tag's name does not mean lights in general,
// as spotlights use SPOTLIGHT_NODE_TAG.
uint32_t Tk3dsCountOmniMotions(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCountNodes(pDatabase, LIGHT_NODE_TAG);
}

void Tk3dsListOmniMotionNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **outList)
{
    Tk3dsListNodeNames(pDatabase, LIGHT_NODE_TAG, outList);
}

void Tk3dsDeleteOmniMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    Tk3dsDeleteNodeByIndex(pDatabase, pIndex, LIGHT_NODE_TAG);
}

void Tk3dsDeleteOmniMotion(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsDeleteNode(pDatabase, pName, LIGHT_NODE_TAG);
}

void Tk3dsCopyOmniMotionByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    Tk3dsCopyNodeByIndex(pDestination, pSource, pIndex, LIGHT_NODE_TAG);
}

void Tk3dsCopyOmniMotion(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    Tk3dsCopyNode(pDestination, pSource, pName, LIGHT_NODE_TAG);
}

uint32_t Tk3dsCountObjectMotions(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCountNodes(pDatabase, OBJECT_NODE_TAG);
}

// An object node with an instance name is listed in its joined form: node Wheel with instance Left
// appears as Wheel.Left, which is the form the get by name takes.
void Tk3dsListObjectMotionNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **outList)
{
    Tk3dsListNodeNames(pDatabase, OBJECT_NODE_TAG, outList);
}

void Tk3dsDeleteObjectMotionByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    Tk3dsDeleteNodeByIndex(pDatabase, pIndex, OBJECT_NODE_TAG);
}

void Tk3dsDeleteObjectMotion(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsDeleteNode(pDatabase, pName, OBJECT_NODE_TAG);
}

void Tk3dsCopyObjectMotionByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    Tk3dsCopyNodeByIndex(pDestination, pSource, pIndex, OBJECT_NODE_TAG);
}

// As with the other copies by name, one name serves both databases; there is no argument for
// renaming the copy.
void Tk3dsCopyObjectMotion(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    Tk3dsCopyNode(pDestination, pSource, pName, OBJECT_NODE_TAG);
}

} // namespace pqxsdk_2012_0
