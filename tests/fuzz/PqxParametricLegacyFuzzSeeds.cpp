// Writes the seed corpus of the parametric-and-legacy target into the folder given as the first
// argument: for versions 5, 6 and 7 in both encodings, a container whose top-level fields hold a
// NURBS object, a NURBS surface, a patch, a NURBS curve, a line, a trimmed surface and a legacy
// mesh with normals, groups, colours, textures, geometry layers and UVs. With "native" as the
// second argument it writes whole files of those geometries under models for the native read
// target instead, each after the first byte that chooses the reader of its version.
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

// Describes a 2 by 2 control grid under the field names of both the NURBS object and the NURBS
// surface, because the target offers each record to every reader. pArrays is passed on with each
// number list, while short fixed values such as orders and dimensions are written one by one.
void FillGrid(PqxFixtureField &pRecord, bool pArrays)
{
    pRecord.Field("NurbVersion").Int(200);
    pRecord.Field("NurbOrder").Int(2).Int(2);
    pRecord.Field("NurbsSurfaceOrder").Int(2).Int(2);
    pRecord.Field("Form").String("Closed").String("Open");
    pRecord.Field("SurfaceDisplay").Int(4).Int(8).Int(8);
    pRecord.Field("Step").Int(4).Int(4);
    pRecord.Field("Dimensions").Int(2).Int(2);
    // Sixteen doubles make the four points of the grid at four values each; the last point, 1 1 0
    // 0, ends in a zero fourth value where the others have 1.
    pRecord.Field("Points").Doubles({0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0}, pArrays);
    pRecord.Field("MultiplicityU").Ints({1, 1}, pArrays);
    pRecord.Field("MultiplicityV").Ints({1, 1, 1}, pArrays);
    // U, whose form is Closed, has five knots. V, which is Open, has four: two points plus order
    // 2.
    pRecord.Field("KnotVectorU").Doubles({0, 0, 0, 1, 1}, pArrays);
    pRecord.Field("KnotVectorV").Doubles({0, 0, 1, 1}, pArrays);
    pRecord.Field("FlipNormals").Int(1);
}

void FillPatch(PqxFixtureField &pRecord, bool pArrays)
{
    pRecord.Field("PatchType").String("BSpline").String("Linear");
    pRecord.Field("Dimensions").Int(3).Int(3);
    // Six doubles make only two points of three coordinates, while 3 by 3 dimensions announce
    // nine, so a reader meets a list shorter than its dimensions.
    pRecord.Field("Points").Doubles({1, 2, 3, 4, 5, 6}, pArrays);
    pRecord.Field("Closed").Int(1).Int(0);
    pRecord.Field("UCapped").Int(0).Int(1);
    pRecord.Field("VCapped").Int(1).Int(1);
}

// One record serves both kinds: the curve uses order, form and knots, the line the point indices.
// Twelve doubles are three rational points of four values, which with order 2 matches the five
// knots.
void FillCurveAndLine(PqxFixtureField &pRecord, bool pArrays)
{
    pRecord.Field("Order").Int(2);
    pRecord.Field("Form").String("Open");
    pRecord.Field("Dimension").Int(3);
    pRecord.Field("Rational").Int(1);
    pRecord.Field("Points").Doubles({0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 1}, pArrays);
    pRecord.Field("KnotVector").Doubles({0, 0, 0.5, 1, 1}, pArrays);
    // A negative entry is the complement of an index, as at the polygon ends of the legacy mesh:
    // -3 is 2, -4 is 3 and -9 is 8. The last lies past any point that twelve doubles can hold.
    pRecord.Field("PointsIndex").Ints({0, 1, -3, 2, -4, -9}, pArrays);
}

// A unit square of four vertices split into two triangles. The other lists are sized against those
// four vertices, two polygons and six corners, so changing the shape means resizing them too.
void FillLegacyMesh(PqxFixtureField &pRecord)
{
    pRecord.Field("GeometryVersion").Int(120);
    pRecord.Field("Vertices").Doubles({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, false);
    // The last corner of each polygon is stored complemented, ~2 being -3 and ~3 being -4, which
    // gives the triangles 0 1 2 and 0 2 3.
    pRecord.Field("PolygonVertexIndex").Ints({0, 1, ~2, 0, 2, ~3}, false);
    pRecord.Field("Normals").Doubles(std::vector<double>(12, 0.5), false);
    pRecord.Field("PolygonGroup").Ints({1, 2}, false);
    PqxFixtureField &lColours = pRecord.Field("VertexColorInfo");
    lColours.Field("MappingInformationType").String("ByVertice");
    lColours.Field("Colors").Doubles(std::vector<double>(16, 0.25), false);
    lColours.Field("ColorIndex").Ints({0, 1, 2, 3}, false);
    pRecord.Field("Material").String("Material::M");
    for (const char *lName : {"Texture::A", "Texture::B"})
        pRecord.Field("Texture").String(lName);
    PqxFixtureField &lInfo = pRecord.Field("GeometryLayer").Field("LayerTextureInfo");
    lInfo.Field("TextureMode").Int(6);
    lInfo.Field("TextureId").Ints({1, 0}, false);
    lInfo.Field("UVMode").Int(8);
    lInfo.Field("UVCount").Int(2);
    lInfo.Field("UV").Doubles({0, 0, 1, 1}, false);
    // One entry per polygon corner, six in all. Index 5 is out of range on purpose of coverage:
    // the four doubles above hold just two UV pairs.
    lInfo.Field("UVId").Ints({0, 1, 5, 0, 1, 1}, false);
    pRecord.Field("MaterialAssignation").String("ByPolygon");
    pRecord.Field("TextureMode").String("ByPolygon");
    pRecord.Field("Materials").Ints({0, 0}, false);
    // One id per polygon. With two Texture fields in the record, 3 is past the list whether ids
    // count from zero or from one.
    pRecord.Field("TextureId").Ints({3, 1}, false);
    PqxFixtureField &lUVs = pRecord.Field("GeometryUVInfo");
    lUVs.Field("MappingInformationType").String("ByPolygon");
    lUVs.Field("TextureUV").Doubles({0, 0, 1, 0, 1, 1}, false);
    lUVs.Field("TextureVertexIndex").Ints({0, 1, 2, 0, 2, 1}, false);
}

// The target walks top-level fields by index and tries every reader on each, so the field names
// here are only labels and each record also reaches readers of other kinds.
PqxFixtureFile RecordsFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    const bool lArrays = pVersion >= 7000;
    FillGrid(lFile.Field("Grid"), lArrays);
    FillPatch(lFile.Field("Patch"), lArrays);
    FillCurveAndLine(lFile.Field("Curve"), lArrays);
    FillLegacyMesh(lFile.Field("LegacyMesh"));
    // Each dimension fits an int, but their product is 2 to the power 60, far beyond 32 bits, and
    // no points follow to back it.
    lFile.Field("Hostile").Field("Dimensions").Int(1 << 30).Int(1 << 30);
    return lFile;
}

/// A whole file of the version with its parametric geometries under models.
PqxFixtureFile NativeFile(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    const bool lArrays = pVersion >= 7000;
    if (pVersion >= 7000) {
        const char *const cKinds[] = {"Nurb", "NurbsSurface", "Patch", "NurbsCurve", "Line", "TrimNurbsSurface",
                                      "Boundary"};
        PqxFixtureField &lDefinitions = lFile.Field("Definitions");
        lDefinitions.Field("Version").Int(100);
        lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(7);
        lDefinitions.Field("ObjectType").String("Geometry").Field("Count").Int(7);
        PqxFixtureField &lObjects = lFile.Field("Objects");
        // Links are gathered while the records are built and written after the loop, which puts
        // the connections behind the objects.
        std::vector<std::pair<int64_t, int64_t>> lLinks;
        int64_t lId = 1;
        for (const char *lKind : cKinds) {
            lObjects.Field("Model").Long(lId).String("Model::M").String("Null");
            PqxFixtureField &lGeometry = lObjects.Field("Geometry").Long(lId + 1).String("Geometry::G").String(lKind);
            // Every geometry gets all three field sets whatever its kind, so names such as Points
            // and Dimensions occur more than once in a record, the grid's first.
            FillGrid(lGeometry, lArrays);
            FillPatch(lGeometry, lArrays);
            FillCurveAndLine(lGeometry, lArrays);
            // Each pair is source, then destination. Models take odd ids and geometries the
            // following even ones: 1 links to 0 and 2 to 1, then 3 to 0 and 4 to 3. No record has
            // id 0.
            lLinks.emplace_back(lId, 0);
            lLinks.emplace_back(lId + 1, lId);
            lId += 2;
        }
        PqxFixtureField &lConnections = lFile.Field("Connections");
        for (const auto &[lSource, lDestination] : lLinks)
            lConnections.Field("C").String("OO").Long(lSource).Long(lDestination);
        return lFile;
    }
    // Here the geometry fields sit directly in the model record, and connections go by name
    // instead of id, so the names below must match those of the records.
    if (pVersion >= 6000) {
        PqxFixtureField &lDefinitions = lFile.Field("Definitions");
        lDefinitions.Field("Version").Int(100);
        lDefinitions.Field("ObjectType").String("Model").Field("Count").Int(2);
        PqxFixtureField &lObjects = lFile.Field("Objects");
        FillGrid(lObjects.Field("Model").String("Model::N").String("Nurb"), false);
        FillPatch(lObjects.Field("Model").String("Model::P").String("Patch"), false);
        PqxFixtureField &lConnections = lFile.Field("Connections");
        for (const char *lName : {"Model::N", "Model::P"})
            lConnections.Field("Connect").String("OO").String(lName).String("Model::Scene");
        return lFile;
    }
    // Below 6000 the models are top-level fields with no definitions, objects or connections, and
    // the kind is given by a Type field inside the record.
    PqxFixtureField &lNurb = lFile.Field("Model").String("Model::N");
    lNurb.Field("Type").String("Nurb");
    FillGrid(lNurb, false);
    PqxFixtureField &lMesh = lFile.Field("Model").String("Model::Mesh");
    FillLegacyMesh(lMesh);
    return lFile;
}

} // namespace

int main(int argc, char **argv)
{
    // Both builders take just a version and return a whole file, so either can serve the same
    // writing code.
    return fuzz::WriteRecordOrNativeSeeds(argc, argv, RecordsFile, NativeFile, ".parametric");
}
