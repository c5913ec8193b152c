#include "GpuhitFixture.h"

#include "MeshChange.h"
#include "TransformationPalette.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

using namespace kalvex;

namespace {

/// Draws every face of its mesh in the colour of one identifier and decodes it into the face
/// and vertex the test sets: the picker then refines whatever the test asks for.
class EncodingRenderer : public KVMeshRenderer
{
    KALVEX_DECLARE_CLASS(EncodingRenderer)

public:
    unsigned RenderData(const Selector *, unsigned iFirstID, const Camera *) override
    {
        auto &gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
        const Mesh &cMesh = *RenderedMesh();
        gl.glColor4ub(GLubyte(iFirstID), GLubyte(iFirstID >> 8), GLubyte(iFirstID >> 16), GLubyte(iFirstID >> 24));
        gl.glBegin(GL_QUADS);
        for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                const Vector &p = cMesh.QuadVertexPosition(f, k);
                gl.glVertex3f(p.x, p.y, p.z);
            }
        gl.glEnd();
        return iFirstID + 1;
    }
    void DecodeData(unsigned, unsigned &outFace, unsigned &outVertex) override
    {
        outFace = s_iFace;
        outVertex = s_iVertex;
    }
    static inline unsigned s_iFace = Gpuhit::s_iNoIndex;
    static inline unsigned s_iVertex = Gpuhit::s_iNoIndex;
};

ClassDesc EncodingRenderer::s_cMyClass(MeshRenderer::StaticClass(), MeshRenderer::StaticClass(), "EncodingRenderer",
                                       "Encoding Renderer", &EncodingRenderer::CreateInstances, -1, 0);

/// A palette with one bone: the mesh counts as posed.
class OneBonePalette : public TransformationPalette
{
public:
    int TransformationCount() const override { return 1; }
};

struct EncodingFixture : test::PickFixture
{
    EncodingFixture() { detail::SetMeshRendererClass(EncodingRenderer::StaticClass()); }
    void Decode(unsigned iFace, unsigned iVertex)
    {
        EncodingRenderer::s_iFace = iFace;
        EncodingRenderer::s_iVertex = iVertex;
    }
};


} // namespace

// A face whose ray misses it (the pixel shows another face of the same identifier) still
// answers a point on that face: the ray's crossing with its plane, clamped into it.
TEST(GpuhitRefine, FaceMissedByTheRayGivesItsNearestPoint)
{
    KALVEX_REQUIRE_VIEW();
    EncodingFixture f;
    // 4 × 4 quads of side 15 from (−30, −30); face 0 spans (−30…−15, −30…−15).
    XGeometry *pGeometry = f.Add(test::PlacedSquare(4, 60.0f, Vector(0.0f, 0.0f, 0.0f)));
    f.Decode(0, Gpuhit::s_iNoIndex);
    SurfacePoint cPoint;
    ASSERT_TRUE(f.PickAt(Vector(22.5f, -22.5f, 0.0f), cPoint)) << "over face 3";
    EXPECT_EQ(cPoint.Mesh(), pGeometry->GetLowestLevel());
    EXPECT_EQ(cPoint.FaceIndex(), 0u);
    EXPECT_NEAR(cPoint.FaceCoordinates().x, 1.0f, 1e-5f) << "clamped to the side nearest the ray";
    EXPECT_NEAR(cPoint.FaceCoordinates().y, 0.5f, 0.1f);
    EXPECT_NEAR(cPoint.LocalPosition().x, -15.0f, 1e-3f);
    EXPECT_NEAR(cPoint.LocalPosition().y, -22.5f, 2.0f);
}

// During an edit the face is taken as it was before it, as the ray test takes it: a face the
// edit carried off gives its nearest point on the face where it was, not where it is now.
TEST(GpuhitRefine, FaceMissedDuringAnEditGivesItsNearestPointWhereItWas)
{
    KALVEX_REQUIRE_VIEW();
    EncodingFixture f;
    XGeometry *pGeometry = f.Add(test::PlacedSquare(4, 60.0f, Vector(0.0f, 0.0f, 0.0f)));
    XSubdivisionLevel *pLevel = test::SceneFixture::Level(*pGeometry, 0);
    std::unique_ptr<MeshChange> pChange(pLevel->StartChange());
    ASSERT_NE(pChange, nullptr);
    for (unsigned k = 0; k < 4; ++k)
    {
        const unsigned v = pLevel->QuadIndex(0, k);
        pChange->Add(v, 0);
        pLevel->SetVertexPosition(v, pLevel->VertexPosition(v) + Vector(20.0f, 0.0f, 10.0f));
    }
    f.Decode(0, Gpuhit::s_iNoIndex);
    SurfacePoint cPoint;
    ASSERT_TRUE(f.PickAt(Vector(22.5f, -22.5f, 0.0f), cPoint)) << "over face 3";
    EXPECT_EQ(cPoint.FaceIndex(), 0u);
    EXPECT_NEAR(cPoint.FaceCoordinates().x, 1.0f, 1e-5f);
    EXPECT_NEAR(cPoint.LocalPosition().x, -15.0f, 1e-3f);
    EXPECT_NEAR(cPoint.LocalPosition().y, -22.5f, 2.0f);
    EXPECT_NEAR(cPoint.LocalPosition().z, 0.0f, 1e-3f);
    pChange->Finish(false, false);
}

// A vertex-only identifier takes the highest-numbered face that uses the vertex; a vertex the
// mesh does not have misses. Two quads that share only vertex 2 cannot walk to each other.
TEST(GpuhitRefine, VertexOnlyIdentifierUsesTheHighestFaceOfTheVertex)
{
    KALVEX_REQUIRE_VIEW();
    EncodingFixture f;
    test::PlainMesh cBowTie;
    cBowTie.m_aPositions = {{-40, -40, 0}, {0, -40, 0}, {0, 0, 0}, {-40, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
    cBowTie.m_aFaces = {{0, 1, 2, 3}, {2, 4, 5, 6}};
    XGeometry *pGeometry = f.Add(cBowTie);
    pGeometry->AddChild(new OneBonePalette(), false);

    f.Decode(Gpuhit::s_iNoIndex, 2);
    SurfacePoint cPoint;
    ASSERT_TRUE(f.PickAt(Vector(-20.0f, -20.0f, 0.0f), cPoint));
    EXPECT_EQ(cPoint.FaceIndex(), 1u) << "the vertex's highest face, though the pixel shows face 0";
    f.Decode(Gpuhit::s_iNoIndex, 7);
    EXPECT_FALSE(f.PickAt(Vector(-20.0f, -20.0f, 0.0f), cPoint)) << "vertex beyond the map";
}

// On a posed mesh the point is the pixel's position at the vertex's depth, with the vertex's
// normal, flag and face coordinates 0 and ray parameter 0.5; the face walks from the vertex's
// face towards it, at most 10 moves along a strip of 20 quads.
TEST(GpuhitRefine, PosedVertexWalksAtMostTenFaces)
{
    KALVEX_REQUIRE_VIEW();
    EncodingFixture f;
    test::PlainMesh cStrip = test::Grid(20, 1); // face i spans x i…i + 1
    for (Vector &p : cStrip.m_aPositions)
        p = Vector(p.x * 10.0f - 100.0f, p.y * 10.0f, 0.0f);
    XGeometry *pGeometry = f.Add(cStrip);
    pGeometry->AddChild(new OneBonePalette(), false);
    const XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    f.Decode(Gpuhit::s_iNoIndex, 0); // vertex 0 belongs to face 0 only

    const struct
    {
        unsigned iShown;   ///< the face under the pixel
        unsigned iAnswer;  ///< the face the walk ends on
    } aCases[] = {{0, 0}, {5, 5}, {10, 10}, {12, 10}, {19, 10}};
    for (const auto &c : aCases)
    {
        SurfacePoint cPoint;
        const Vector cShown = test::Centre(*pLevel, c.iShown);
        ASSERT_TRUE(f.PickAt(cShown, cPoint)) << c.iShown;
        EXPECT_EQ(cPoint.FaceIndex(), c.iAnswer) << "pixel over face " << c.iShown;
        EXPECT_LT((cPoint.LocalPosition() - cShown).Length(), 3.0f);
        EXPECT_EQ(cPoint.LocalNormal(), pLevel->VertexNormal(0));
        EXPECT_FALSE(cPoint.m_bBackFace);
        EXPECT_EQ(cPoint.FaceCoordinates(), Vector(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(cPoint.m_fSegmentFraction, 0.5f);
    }
}

// On an unposed mesh the faces around the vertex are tried along the ray; when none is hit,
// the ray's crossing with the vertex's plane is taken on the face around the vertex whose
// centre lies nearest the ray; a vertex without normal then misses.
TEST(GpuhitRefine, UnposedVertexTriesItsFacesThenItsPlane)
{
    KALVEX_REQUIRE_VIEW();
    EncodingFixture f;
    // 4 × 4 quads of side 15; vertex 12 is the centre (0, 0), used by faces 5, 6, 9 and 10.
    XGeometry *pGeometry = f.Add(test::PlacedSquare(4, 60.0f, Vector(0.0f, 0.0f, 0.0f)));
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    f.Decode(Gpuhit::s_iNoIndex, 12);

    SurfacePoint cPoint;
    ASSERT_TRUE(f.PickAt(Vector(-6.0f, 4.0f, 0.0f), cPoint));
    EXPECT_EQ(cPoint.FaceIndex(), 9u) << "the face around the vertex that the ray meets";
    EXPECT_LT((cPoint.LocalPosition() - Vector(-6.0f, 4.0f, 0.0f)).Length(), 2.0f);

    ASSERT_TRUE(f.PickAt(Vector(-26.0f, -24.0f, 0.0f), cPoint)) << "over face 0, off the vertex's faces";
    EXPECT_EQ(cPoint.FaceIndex(), 5u) << "face 5's centre (−7.5, −7.5) lies nearest the ray";
    EXPECT_LT((cPoint.LocalPosition() - Vector(-26.0f, -24.0f, 0.0f)).Length(), 2.0f) << "on the plane z = 0";
    EXPECT_EQ(cPoint.LocalNormal(), pLevel->VertexNormal(12));
    EXPECT_EQ(cPoint.FaceCoordinates(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_GT(cPoint.m_fSegmentFraction, 0.0f);
    EXPECT_LT(cPoint.m_fSegmentFraction, 1.0f);

    // A ray parallel to the vertex's plane never crosses it.
    const auto [x, y] = f.Window(Vector(-26.0f, -24.0f, 0.0f));
    const float fNX = 2.0f * (x + 0.5f) / float(test::s_iViewWidth) - 1.0f;
    const float fNY = 1.0f - 2.0f * (y + 0.5f) / float(test::s_iViewHeight);
    const Vector cRay = f.Camera()->UnProject(Vector(fNX, fNY, 1.0f)) - f.Camera()->UnProject(Vector(fNX, fNY, 0.0f));
    pLevel->SetVertexNormal(12, (cRay & Vector(0.0f, 0.0f, 1.0f)).Normalized());
    EXPECT_FALSE(f.Pick(x, y, cPoint)) << "a ray in the plane";

    pLevel->SetVertexNormal(12, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(f.Pick(x, y, cPoint)) << "no plane without a normal";
}
