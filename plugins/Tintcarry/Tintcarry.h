#pragma once
/// \file Tintcarry.h
/// Paint layers that follow a model to a new UV layout: the exported transfer functions the
/// per-face layout calls, and the helpers they share with the layer transfer.

#include "AxisAlignedBoundingBox.h"
#include "TexelCopy.h"

#include <QtCore/QString>
#include <QtCore/QVector>

#include <vector>

namespace kalvex {

class Layer;
class LayerContainer;
class Material;
class Mesh;
class SubdivisionLevel;
class TexturePool;

/// The paint layers of the material for progress: for every layer stack with n layers,
/// 2 × (n − 1) plus the masks of its layers above the bottom one.
unsigned LayerCount(const Material *pMaterial);

/// Gives every layer (and mask) of the material's layer stacks an allocated tile at each
/// area: a new tile of a bottom layer takes the colour of texel (0, 0) of its first tile,
/// of any other layer transparent black, of a mask its layer's fill. Allocated tiles stay.
void EnsureNewTilesAllocated(Material *pMaterial, QVector<AxisAlignedBoundingBox> &aAreas);

/// Copies the layers and masks of each source channel, tile by tile at the areas, into the
/// target channels of the same name, making missing layers and masks by name.
void TransferPaintLayersToPtexMaterial(Material *pSource, Material *pTarget, unsigned iTileSize,
                                       QVector<AxisAlignedBoundingBox> &aAreas);

/// Bakes the paint layers of the source (old layout) onto the target (new layout) through a
/// map extraction with the multi-layer transfer component. Raises a code-4 error, before
/// the target changes, when the extraction has no such component or the run reports a
/// failure. The scene's active paint layer is restored and the extraction deleted on every
/// exit.
void BakeColorToMeshWithNewUVLayoutUsingBakeworks(SubdivisionLevel *pTarget, SubdivisionLevel *pSource,
                                                  unsigned iTileSize);

/// Moves the paint of a per-face material (name ending in " (ptex)") from the old per-face
/// layout to the new one of the same faces: every face's texel block is resampled from its
/// old place to its new place with the filter.
void BakeColorBetweenMeshesWithPtexUVLayout(SubdivisionLevel *pOld, SubdivisionLevel *pNew, unsigned iTileSize,
                                            TextureFilterType eFilter);

/// Fills the texels around the faces in every paint layer and mask of the material with the
/// edge bleed, marking their tiles dirty; nothing, and no progress, without the bleed's class.
void BleedAllPaintLayers(Mesh *pMesh, Material *pMaterial);

/// Per quad face: the start corner (the one with the smallest texture coordinate, later
/// corners winning ties) and the UV lengths of the edges from corner 0 to 1 and 0 to 3.
void MeasureQuadFaces(const Mesh &cMesh, std::vector<int> &aStartCorners, std::vector<float> &aFirstLengths,
                      std::vector<float> &aSecondLengths);
/// One area per UV tile holding a face's centroid, unordered.
QVector<AxisAlignedBoundingBox> UsedUVTiles(const Mesh &cMesh);
/// The name "u%1_v%2" of the UV tile whose lower corner is (tu, tv), numbered from 1.
QString UVTileName(int tu, int tv);

/// The transfer folder (the temporary folder + "PLTransfer/"), created when missing; the
/// temporary folder itself when it cannot be created. Ends in "/".
QString TransferFolder();
/// Deletes the transfer folder's files whose names begin with the prefix and "_".
void RemoveTransferFiles(const QString &sPrefix);
/// A new layer of the channel from the file or description, with the settings given, made
/// the active layer; null when the channel makes none.
Layer *CreateLayerFromFile(LayerContainer *pChannel, const QString &sPath, const QString &sName, float fTransparency,
                           bool bVisible, int iBlendMode);
/// The file format of the layer's file: the suffix of a path, the fifth field of a
/// description "<…>", "png" for a description without fields.
QString LayerFileExtension(TexturePool *pLayer);

} // namespace kalvex
