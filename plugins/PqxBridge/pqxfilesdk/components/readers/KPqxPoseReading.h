#pragma once
/// \file KPqxPoseReading.h
/// What the three native readers share to read poses, character poses, constraints and
/// selection nodes from the current block of the file.

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxConstraint;
class KPqxFile;
class KPqxIOSettings;
class KPqxNode;
class KPqxPose;
class KPqxScene;
class KPqxSdkManager;
class KPqxSelectionNode;

namespace KPqxPoseReading {

/// Finds the node the current "PoseNode" block names; null adds nothing.
using PoseNodeLookup = std::function<KPqxNode *(KPqxFile &)>;

/// Up to "NbPoseNodes" "PoseNode" blocks, stopping at the first missing one, each adding its
/// node with its matrix to the pose (a node already there keeps its first entry). Version 7
/// reads the matrix as one typed array (at most 16 values, zeros after them; none gives all
/// zeros), the older versions as 16 values (missing ones 0); no "Matrix" gives the identity.
/// Only a rest pose reads "Local". Nothing is added to a null pose.
void ReadPoseNodes(KPqxFile &pFile, KPqxPose *pPose, bool pBindPose, bool pTypedMatrix,
                   const PoseNodeLookup &pNodeOf);

/// Reads the scene stored in the current block into the scene through an importer with the
/// importer settings, as a version-5 file. While it runs, the eight import options of models,
/// materials, textures, shapes, gobos, pivots, animation and global settings are off in the
/// option settings, and with the flag the file is marked as laid out before version 6; both
/// are put back (the mark cleared) whatever the import gives. Character poses nest at most
/// eight deep on a thread: a deeper one is refused. The import's result.
bool ImportEmbeddedScene(KPqxSdkManager &pManager, KPqxIOSettings *pImporterSettings, KPqxIOSettings *pOptionSettings,
                         KPqxFile &pFile, KPqxScene *pScene, bool pMarkLegacy);

/// With "Version" 101 on a parent-child constraint: the "Offset" values into the rotation and
/// translation offsets of the first source whose ".Offset R" property ends its name (or, for
/// the version-5 reader, holds it anywhere). Other constraints and versions read nothing.
void ReadParentChildOffset(KPqxFile &pFile, KPqxConstraint &pConstraint, bool pOffsetAnywhere);

/// "IsTheNodeInSet" and the first "VertexIndexArray", "EdgeIndexArray" and "PolygonIndexArray",
/// appended to the node's lists.
void ReadSelectionNodeFields(KPqxFile &pFile, KPqxSelectionNode &pNode);

} // namespace KPqxPoseReading

} // namespace pqxsdk_2012_0
