#pragma once
// Giving a geometry a new material of a registered material class, or one of the scene's
// materials, from its object menu: the lists the menu offers, what a choice does, and the
// per-face copy of a material that geometries painted through the generated per-face
// layout use. The lists are built as plain data, so that both the marking-menu form and
// the plain pop-up form (and tests) take them from one place.
// Thread-safety: GUI thread only.

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

namespace kalvex {
class AxisAlignedBoundingBox;
class ClassDesc;
class Geometry;
class Material;
} // namespace kalvex

namespace GUI {

/// Suffix of the per-face copy of a material.
inline constexpr char s_pPtexSuffix[] = " (ptex)";
/// Plain-menu data of the new-material entries (plus the class number) and of the
/// existing-material entries (plus the material's index).
inline constexpr int s_iNewMaterialData = 0x2000;
inline constexpr int s_iExistingMaterialData = 0x3000;

/// One entry of the material lists: a marking-menu item (name, label, parent) or a plain
/// menu action (label, data); a separator has an empty label.
struct MaterialMenuItem
{
    QString m_sName;   ///< marking-menu item name; empty in the plain form
    QString m_sLabel;  ///< the text shown
    QString m_sParent; ///< marking-menu parent item; empty in the plain form
    int m_iData = 0;   ///< plain-form action data
    bool IsSeparator() const { return m_sLabel.isEmpty(); }
};

/// The new-material entries and the classes they stand for, by class number.
struct NewMaterialList
{
    QList<MaterialMenuItem> m_aItems;
    QMap<int, const kalvex::ClassDesc *> m_aClasses;
};

/// Every registered class derived from `Material` (not `Material` itself), in registry
/// order; a class's index in this list is its class number.
QList<const kalvex::ClassDesc *> MaterialClasses();
/// The name of the current item of the "defaultmaterial" preference (empty without one).
QString DefaultMaterialClassName();

/// The new-material entries: the default class first (followed by a separator in the plain
/// form), then every other class that is not hidden, labelled with display names.
NewMaterialList NewMaterialEntries(bool bRadial, const QString &sDefaultClass);
/// The scene's materials the geometry may take, newest first: only per-face copies (or
/// materials without one) for a geometry with the per-face layout, no per-face copies for
/// the others.
QList<MaterialMenuItem> ExistingMaterialEntries(const kalvex::Geometry *pGeometry, bool bRadial);

/// Whether the geometry's lowest level carries the per-face layout ("isptexuvlayout").
bool HasPtexLayout(const kalvex::Geometry *pGeometry);
/// Whether the geometry's lowest level is painted per face (status 2).
bool IsPaintedPerFace(const kalvex::Geometry *pGeometry);

/// Gives the geometry a new material of class number iNumber from the list; a number not in
/// the list does nothing. The radial form of a geometry painted per face also adds the
/// plain-named twin to the scene. Answers the assigned material (null: none).
kalvex::Material *AssignNewMaterial(kalvex::Geometry *pGeometry, const NewMaterialList &cList, int iNumber, bool bRadial);
/// Gives the geometry the scene's material with index iIndex, its per-face copy for a
/// geometry painted per face (made when missing). When no copy can be made nothing is
/// assigned and the status line says so. Answers the assigned material (null: none).
kalvex::Material *AssignExistingMaterial(kalvex::Geometry *pGeometry, int iIndex);

/// A new material of the material's class named with the per-face suffix, holding the
/// material's attribute values, added to the scene; null for a material that is already a
/// per-face copy, or when the class makes no material with as many texture channels.
kalvex::Material *PtexMaterialCopy(kalvex::Material *pMaterial);

/// Most UV tiles `CreateMissingTiles` fills; a larger (or non-finite) box fills none.
inline constexpr int s_iMaxMissingTiles = 10000;

/// Gives every tiled layer of the material's layer stacks (and their child layers) pixels in
/// each UV tile of the box that has a tile without pixels: the bottom layer's first pixel
/// colour for the bottom layer, transparent black above it. Tiles with pixels stay. Answers
/// the number of tiles created.
int CreateMissingTiles(kalvex::Material *pMaterial, const kalvex::AxisAlignedBoundingBox &cUVBox);

} // namespace GUI

namespace kalvex::detail {

/// The first number `UniqueName` does not try any more (9999999 in the program); answers
/// the previous one. Tests lower it to reach the exhausted case.
int SetUniqueNameLimit(int iLimit);

} // namespace kalvex::detail
