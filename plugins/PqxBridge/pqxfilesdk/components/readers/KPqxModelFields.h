#pragma once
/// \file KPqxModelFields.h
/// The field groups of model records that the three native readers read alike, each from the
/// current block of the file, leaving the file at that block.

namespace pqxsdk_2012_0 {

class KPqxCharacterLink;
class KPqxFile;
class KPqxNode;

namespace KPqxModelFields {

/// Enters the block of the current field; false, with the file at the current block and the
/// field still open, when it has no block that can be read.
bool EnterFieldBlock(KPqxFile &pFile);
/// Opens the named field and enters its block; false, with the field closed and the file at
/// the current block, when it is absent or has no block that can be read.
bool EnterBlock(KPqxFile &pFile, const char *pName);
/// Leaves the block entered by `EnterBlock` and closes its field.
void LeaveBlock(KPqxFile &pFile);

/// "Version" (100 when absent): below 232 marks the node for the inherit-type fix-up.
void ReadVersion(KPqxFile &pFile, KPqxNode &pNode);
/// The shading mode: 0, then the letter of "Shading" ("W" 1, "F" 2, "Y" 3, "T" 4, "U" 5;
/// another letter 0).
void ReadShading(KPqxFile &pFile, KPqxNode &pNode);
/// Reads past "Hidden" (the newer records take visibility from their properties), then the
/// shading mode.
void ReadHiddenAsPropertyAndShading(KPqxFile &pFile, KPqxNode &pNode);
/// "Culling": "CullingOnCCW" 1, "CullingOnCW" 2, any other text or none 0 (exact case).
void ReadCulling(KPqxFile &pFile, KPqxNode &pNode);
/// "PostTargetRotation" and "UpTargetRotation", three doubles each (zero when absent).
void ReadTargetRotations(KPqxFile &pFile, KPqxNode &pNode);
/// "MultiLayer" (true when absent) and "MultiTake" (0 when absent).
void ReadMultiLayerAndTake(KPqxFile &pFile, KPqxNode &pNode);
/// The "ROTATIONSPACE" block that ends a character link record; without it the link has no
/// rotation space and keeps its other values.
void ReadRotationSpace(KPqxFile &pFile, KPqxCharacterLink &pLink);

} // namespace KPqxModelFields

} // namespace pqxsdk_2012_0
