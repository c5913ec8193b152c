// Writes the seed corpus of the geometry target into the folder given as the first argument:
// for versions 5, 6 and 7 in both encodings, with the Shape option on and off, a container
// whose first top-level block is a mesh with points, polygons, edges, subdivision settings,
// an element record of every kind (every texture type, user data, records without block),
// layers that share, default and miss elements, and shapes. With "native" as the second
// argument it writes whole files holding such a mesh for the native read target instead, each
// after the first byte that chooses the reader of its version.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

// Indexed by t in FillMesh, whose loop has its own literal bound of 17; a name added or removed
// here needs that bound changed too. Entry 0 is empty because its records take no type name:
// "LayerElementTexture" and "LayerElementUV".
const char *const cTextureTypes[] = {"", "DiffuseFactor", "Emissive", "EmissiveFactor", "Ambient", "AmbientFactor",
                                     "Specular", "SpecularFactor", "Shininess", "NormalMap", "Bump", "Transparent",
                                     "TransparencyFactor", "Reflection", "ReflectionFactor", "Displacement",
                                     "VectorDisplacement"};

/// Arrays as the version stores them: one typed array in version 7, one value per item before.
struct Writer
{
    // Passed on with every array, so one FillMesh serves both layouts; it has to match the version
    // of the file that holds the block.
    bool mTyped;
    PqxFixtureField &Doubles(PqxFixtureField &pBlock, const char *pName, const std::vector<double> &pValues) const
    {
        return pBlock.Field(pName).Doubles(pValues, mTyped);
    }
    PqxFixtureField &Ints(PqxFixtureField &pBlock, const char *pName, const std::vector<int32_t> &pValues) const
    {
        return pBlock.Field(pName).Ints(pValues, mTyped);
    }
    // Writes the header fields that element records share and returns the record, so that the
    // caller can nest its arrays in it. The record's own number is 0 on every call, even for a
    // second record of the same name.
    PqxFixtureField &Element(PqxFixtureField &pBlock, const std::string &pRecord, int pVersion, const char *pMapping,
                             const char *pReference) const
    {
        PqxFixtureField &lElement = pBlock.Field(pRecord).Int(0);
        lElement.Field("Version").Int(pVersion);
        lElement.Field("Name").String("Element::E");
        lElement.Field("MappingInformationType").String(pMapping);
        lElement.Field("ReferenceInformationType").String(pReference);
        return lElement;
    }
};

// Adds the whole mesh to a block the caller has already placed, keeping what is there. Many arrays
// end in an incomplete tuple or hold indices with no matching item, so a reader meets both good
// and bad values in one mesh.
void FillMesh(PqxFixtureField &pMesh, bool pTyped)
{
    const Writer w{pTyped};
    pMesh.Field("GeometryVersion").Int(124);
    // Fifteen values make five points, so 0 to 4 are the point indices in range for the arrays
    // below.
    w.Doubles(pMesh, "Vertices", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 2, 2});
    // As bitwise complements the negative entries are 3, 4, 0 and 2147483647, while 9 lies past
    // the five points. The last entry is the smallest int32_t, written as a subtraction because
    // 2147483648 alone does not fit an int.
    w.Ints(pMesh, "PolygonVertexIndex", {0, 1, 2, -4, 3, 2, -5, 9, -1, -2147483647 - 1});
    w.Ints(pMesh, "Edges", {0, 1, 2, 3, 5, 9});
    pMesh.Field("Smoothness").Int(2);
    pMesh.Field("PreviewDivisionLevels").Int(-2);
    pMesh.Field("RenderDivisionLevels").Int(3);
    pMesh.Field("DisplaySubdivisions").Int(1);
    pMesh.Field("BoundaryRule").Int(1);
    pMesh.Field("PreserveBorders").Int(1);
    pMesh.Field("PreserveHardEdges").Int(0);
    pMesh.Field("PropagateEdgeHardness").Int(1);
    w.Ints(w.Element(pMesh, "LayerElementMaterial", 101, "ByPolygon", "IndexToDirect"), "Materials", {0, 1, 0, 2});
    PqxFixtureField &lNormals = w.Element(pMesh, "LayerElementNormal", 101, "ByPolygonVertex", "IndexToDirect");
    // Ten values give three normals and one left over, so 7 and -1 in the index array below match
    // none of them.
    w.Doubles(lNormals, "Normals", {0, 0, 1, 0, 1, 0, 1, 0, 0, 0});
    w.Ints(lNormals, "NormalsIndex", {0, 1, 2, 7, -1});
    w.Doubles(w.Element(pMesh, "LayerElementBinormal", 101, "ByVertice", "Direct"), "Binormals", {1, 0, 0});
    w.Doubles(w.Element(pMesh, "LayerElementTangent", 101, "ByVertice", "Index"), "Tangents", {0, 1, 0});
    PqxFixtureField &lColors = w.Element(pMesh, "LayerElementColor", 101, "ByPolygonVertex", "IndexToDirect");
    // Nine values are two colours of four components and one spare value; index 5 below is past
    // both.
    w.Doubles(lColors, "Colors", {1, 0, 0, 1, 0, 1, 0, 1, 0.5});
    w.Ints(lColors, "ColorIndex", {0, 1, 1, 0, 5});
    w.Ints(w.Element(pMesh, "LayerElementPolygonGroup", 101, "ByPolygon", "Index"), "PolygonGroup", {1, 2});
    w.Ints(w.Element(pMesh, "LayerElementSmoothing", 101, "ByPolygon", "Direct"), "Smoothing", {1, 0});
    // A second smoothing record, also numbered 0, that differs from the first in version, mapping
    // and values other than 0 and 1.
    w.Ints(w.Element(pMesh, "LayerElementSmoothing", 102, "ByEdge", "Direct"), "Smoothing", {3, 0, 7});
    w.Ints(w.Element(pMesh, "LayerElementVisibility", 101, "ByEdge", "Direct"), "Visibility", {1, 0});
    w.Doubles(w.Element(pMesh, "LayerElementEdgeCrease", 101, "ByEdge", "Direct"), "EdgeCrease", {0.5, 2});
    w.Doubles(w.Element(pMesh, "LayerElementVertexCrease", 101, "ByVertice", "Direct"), "VertexCrease", {1});
    w.Ints(w.Element(pMesh, "LayerElementHole", 101, "ByPolygon", "Direct"), "Hole", {0, 1});
    PqxFixtureField &lData = w.Element(pMesh, "LayerElementUserData", 101, "ByVertice", "IndexToDirect");
    lData.Field("UserDataId").Int(3);
    const char *const cTypes[] = {"Bool", "Integer", "Float", "Number", "Vector"};
    // Each column gets the same three doubles whatever type it names, so of the indices written
    // after the loop 0 and 2 have a value and 9 has none.
    for (const char *lType : cTypes) {
        PqxFixtureField &lColumn = lData.Field("UserDataArray");
        lColumn.Field("UserDataName").String(lType);
        lColumn.Field("UserDataType").String(lType);
        w.Doubles(lColumn, "UserData", {1, 0, 2});
        if (std::strcmp(lType, "Number") == 0)
            break;
    }
    w.Ints(lData, "UserDataIndex", {0, 2, 9});
    // These two records have a number but no block, unlike the records of the same names above.
    pMesh.Field("LayerElementUserData").Int(1);
    pMesh.Field("LayerElementNormal").Int(2);
    // The references repeated in each layer that has a block. "LayerElementBogus" names a type
    // with no record, and the colour reference has index -1; the loop below adds a texture and a
    // UV reference per type.
    std::vector<std::pair<std::string, int>> lLayerZero = {
        {"LayerElementNormal", 0}, {"LayerElementMaterial", 0}, {"LayerElementUserData", 1},
        {"LayerElementSmoothing", 1}, {"LayerElementBogus", 0}, {"LayerElementColor", -1}};
    for (int t = 0; t < 17; ++t) {
        std::string lTexture = "LayerElement";
        // The suffix varies by entry: 0 gives "LayerElementTexture", 1
        // "LayerElementDiffuseFactorTextures" and 2 "LayerElementEmissive_Textures".
        lTexture.append(cTextureTypes[t]).append(t == 0 ? "Texture" : t == 2 ? "_Textures" : "Textures");
        std::string lUV = "LayerElement";
        lUV.append(t == 0 ? "" : cTextureTypes[t]).append("UV");
        PqxFixtureField &lElement = w.Element(pMesh, lTexture, 101, "AllSame", t % 2 ? "Direct" : "IndexToDirect");
        lElement.Field("BlendMode").String(t % 3 ? "Screen\t" : "Over");
        // Both alphas lie outside 0 to 1. For t = 5 the record is "Direct", with "Screen" and a
        // trailing tab, alpha 1.5 and texture id 5.
        lElement.Field("TextureAlpha").Double(t % 2 ? 1.5 : -0.2);
        w.Ints(lElement, "TextureId", {t});
        PqxFixtureField &lUVs = w.Element(pMesh, lUV, 101, "ByPolygonVertex", "IndexToDirect");
        w.Doubles(lUVs, "UV", {0, 0, 1, 0, 1});
        w.Ints(lUVs, "UVIndex", {0, 1, 3});
        lLayerZero.emplace_back(lTexture, 0);
        // Odd types refer to UV index 1 although their record is numbered 0.
        lLayerZero.emplace_back(lUV, t % 2);
    }
    // The layer numbers skip 2, go negative and repeat 1; number 2 follows after the loop as a
    // layer without a block.
    for (const int lIndex : {0, 1, 3, -1, 1}) {
        PqxFixtureField &lLayer = pMesh.Field("Layer").Int(lIndex);
        lLayer.Field("Version").Int(100);
        for (const auto &[lType, lTypedIndex] : lLayerZero) {
            PqxFixtureField &lReference = lLayer.Field("LayerElement");
            lReference.Field("Type").String(lType);
            lReference.Field("TypedIndex").Int(lTypedIndex);
        }
    }
    pMesh.Field("Layer").Int(2);
    for (const char *lName : {"Shape::Face.Smile", "Frown", "Face.Blink"}) {
        PqxFixtureField &lShape = pMesh.Field("Shape").String(lName);
        // Index 12 is past the five points, and the ten vertex values leave one over after three
        // triples. The normals hold one full triple and two spare values.
        w.Ints(lShape, "Indexes", {0, 4, 12});
        w.Doubles(lShape, "Vertices", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4});
        w.Doubles(lShape, "Normals", {0, 0, 1, 0, 1});
    }
    pMesh.Field("Shape").String("NoBlock");
}

/// A whole file of the version holding one such mesh on a node.
PqxFixtureFile NativeFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    const bool lVersion7 = pVersion >= 7000;
    PqxFixtureField &lDefinitions = lFile.Field("Definitions");
    lDefinitions.Field("Version").Int(100);
    lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(1);
    lDefinitions.Field("ObjectType").String("Geometry").Field("Count").Int(1);
    PqxFixtureField &lObjects = lFile.Field("Objects");
    if (lVersion7) {
        // In version 7 the geometry is an object of its own with id 2, tied to model 1 by the
        // connections below; before that the mesh fields sit directly in the model's block.
        FillMesh(lObjects.Field("Geometry").Long(2).String("Geometry::Mesh").String("Mesh"), true);
        lObjects.Field("Model").Long(1).String("Model::Mesh").String("Mesh").Field("Version").Int(232);
        PqxFixtureField &lConnections = lFile.Field("Connections");
        lConnections.Field("C").String("OO").Long(1).Long(0);
        lConnections.Field("C").String("OO").Long(2).Long(1);
    } else {
        FillMesh(lObjects.Field("Model").String("Model::Mesh").String("Mesh"), false);
    }
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    const bool lNative = argc > 2 && std::strcmp(argv[2], "native") == 0;
    std::vector<std::vector<unsigned char>> lSeeds;
    // Puts the target's choice byte before the container. Empty bytes return false, and main then
    // ends with 1 before any seed is written.
    const auto lAdd = [&](unsigned char pFirst, const std::vector<unsigned char> &pBytes) {
        if (pBytes.empty())
            return false;
        std::vector<unsigned char> lSeed{pFirst};
        lSeed.insert(lSeed.end(), pBytes.begin(), pBytes.end());
        lSeeds.push_back(std::move(lSeed));
        return true;
    };
    for (const int lVersion : {5800, 6100, 7100}) {
        // The same numbering the target reads from bits 0 and 1: 5800 gives 0, 6100 gives 1 and
        // 7100 gives 2.
        const unsigned char lReader = lVersion >= 7000 ? 2 : lVersion >= 6000 ? 1 : 0;
        if (lNative) {
            const PqxFixtureFile lFile = NativeFile(lVersion);
            if (!lAdd(lReader, lFile.Binary()) || !lAdd(lReader, lFile.Text()))
                return 1;
            continue;
        }
        PqxFixtureFile lFile(lVersion);
        // This has to stay the first top-level field, since the target reads only field 0 as the
        // mesh.
        FillMesh(lFile.Field("Geometry"), lVersion >= 7000);
        // Bit 2 set turns the Shape option off, so 7100 gets first bytes 2 and 6. With two
        // encodings this makes twelve seeds, against six in native mode.
        for (const unsigned char lShapeOff : {0, 4})
            if (!lAdd(lReader | lShapeOff, lFile.Binary()) || !lAdd(lReader | lShapeOff, lFile.Text()))
                return 1;
    }
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, lNative ? ".geometry" : "");
}
