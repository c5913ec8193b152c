// The curvature estimator on analytic surfaces, and its Jacobi solver beside Eigen; CGAL's jet
// fitting is printed beside it on a noisy sphere as a second opinion.
#include "PickstrokeMeshes.h"

#include "Pickstroke/CurvatureTensorEstimator.h"

#include "Error.h"
#include "subdivision/XSubdivisionLevel.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <CGAL/Monge_via_jet_fitting.h>
#include <CGAL/Simple_cartesian.h>

#include <climits>
#include <cmath>
#include <iostream>
#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

struct Result
{
    Vector m_cNormal, m_cMin, m_cMax;
    double m_fMin = 0.0, m_fMax = 0.0, m_fNormal = 0.0;
    std::vector<unsigned> m_aFaces;
};

/// Gathers from the face and estimates at its corner.
Result EstimateAt(XSubdivisionLevel &cLevel, unsigned iFace, unsigned iCorner, const AxisAlignedBoundingBox &cBox)
{
    CurvatureTensorEstimator e(&cLevel, iFace, iCorner, cBox);
    cLevel.EnumerateFaces(iFace, &e, false);
    Result r;
    e.Estimate(r.m_cNormal, r.m_cMin, r.m_cMax, r.m_fMin, r.m_fMax, r.m_fNormal);
    r.m_aFaces.assign(e.Faces().begin(), e.Faces().end());
    return r;
}

/// The vertex-based face of the middle band at segment 0.
unsigned EquatorFace(unsigned k, unsigned m)
{
    return (m / 2 - 1) * k;
}

} // namespace

// A flat patch facing along an axis: every dihedral angle is 0, the tensor is zero.
TEST(CurvatureTensorEstimator, FlatPatchGivesZeroValuesAndTheAxes)
{
    auto pLevel = MakeLevel(Grid(4, 4));
    const Result r = EstimateAt(*pLevel, 5, 0, BoxForRadius(2.0f));
    EXPECT_GT(r.m_aFaces.size(), 4u);
    EXPECT_EQ(r.m_fMin, 0.0);
    EXPECT_EQ(r.m_fMax, 0.0);
    EXPECT_EQ(r.m_fNormal, 0.0);
    EXPECT_EQ(r.m_cNormal, Vector(1, 0, 0));
    EXPECT_EQ(r.m_cMax, Vector(0, 1, 0));
    EXPECT_EQ(r.m_cMin, Vector(0, 0, 1));
}

// On a sphere of radius R the normal is radial and both curvatures approach 1/R: the error of
// the finest tessellation is below that of the coarsest and below the bound measured once
// (0.0175 at 96 × 48 with a gathering radius of R / 4).
TEST(CurvatureTensorEstimator, SphereCurvaturesApproachOneOverTheRadius)
{
    const float R = 2.0f;
    std::vector<double> aErrors;
    for (unsigned k : {24u, 48u, 96u})
    {
        const unsigned m = k / 2;
        auto pLevel = MakeLevel(QuadSphere(R, k, m));
        const unsigned f = EquatorFace(k, m);
        const Result r = EstimateAt(*pLevel, f, 0, BoxForRadius(0.5f));
        const Vector cRadial = pLevel->QuadVertexPosition(f, 0).Normalized();
        EXPECT_NEAR(std::fabs(r.m_cNormal | cRadial), 1.0, 1e-3) << k;
        const double fError = std::max(std::fabs(std::fabs(r.m_fMin) * R - 1.0), std::fabs(std::fabs(r.m_fMax) * R - 1.0));
        std::cout << "sphere R " << R << ", " << k << " x " << m << ": curvatures " << r.m_fMin << ", " << r.m_fMax
                  << ", relative error " << fError << ", normal value " << r.m_fNormal << "\n";
        aErrors.push_back(fError);
    }
    EXPECT_LT(aErrors.back(), aErrors.front());
    EXPECT_LT(aErrors.back(), 0.02);
}

// On a cylinder of radius R: the greatest value approaches 1/R, the least stays near 0, and
// the direction of least curvature lies along the axis.
TEST(CurvatureTensorEstimator, CylinderHasOneCurvatureAlongTheAxis)
{
    const float R = 1.5f;
    auto pLevel = MakeLevel(Cylinder(R, 64, 40, 0.15f));
    const Result r = EstimateAt(*pLevel, 20 * 64, 0, BoxForRadius(0.6f));
    std::cout << "cylinder R " << R << ": values " << r.m_fMin << ", " << r.m_fMax << "\n";
    EXPECT_NEAR(std::fabs(r.m_fMax) * R, 1.0, 0.02);
    EXPECT_NEAR(r.m_fMin, 0.0, 0.02 / R);
    EXPECT_NEAR(std::fabs(r.m_cMin.z), 1.0, 1e-3);
}

// Two quads hinged along the y axis: the second bending away from the first's normal is a
// convex bend (positive), towards it a concave one (negative). A lone quad's open sides add
// nothing.
TEST(CurvatureTensorEstimator, BendsAreSignedAndOpenSidesAddNothing)
{
    for (float fSide : {1.0f, -1.0f})
    {
        PlainMesh c;
        c.m_aPositions = {Vector(-1, 0, 0), Vector(0, 0, 0), Vector(0, 1, 0), Vector(-1, 1, 0), Vector(1, 0, 0),
                          Vector(1, 1, 0)};
        c.m_aFaces = {{0, 1, 2, 3}, {1, 4, 5, 2}};
        auto pLevel = MakeLevel(c);
        // Below the first face's plane when fSide is 1: away from its normal.
        const float fNormalZ = pLevel->FaceNormal(0).z > 0.0f ? 1.0f : -1.0f;
        pLevel->SetVertexPosition(4, Vector(1, 0, -0.5f * fSide * fNormalZ));
        pLevel->SetVertexPosition(5, Vector(1, 1, -0.5f * fSide * fNormalZ));
        const Result r = EstimateAt(*pLevel, 0, 1, BoxForRadius(5.0f));
        ASSERT_EQ(r.m_aFaces.size(), 2u);
        EXPECT_EQ(r.m_fMax > 0.0, fSide > 0.0f) << fSide << ": " << r.m_fMax;
        EXPECT_NEAR(std::fabs(r.m_cMin.y), 1.0, 1e-5) << "the hinge's direction";
    }
    PlainMesh cLone;
    cLone.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 1), Vector(0, 1, 0)};
    cLone.m_aFaces = {{0, 1, 2, 3}};
    auto pLone = MakeLevel(cLone);
    const Result r = EstimateAt(*pLone, 0, 0, BoxForRadius(5.0f));
    EXPECT_EQ(r.m_fMin, 0.0);
    EXPECT_EQ(r.m_fMax, 0.0);
}

// A strip whose second and third faces rise far above the first, and whose fourth comes back
// near it: the far faces stop the fill, so the near fourth face is not reached.
TEST(CurvatureTensorEstimator, FarFacesAreNeitherGatheredNorCrossed)
{
    PlainMesh c;
    c.m_aPositions = {Vector(0, 0, 0),    Vector(0, 1, 0),    Vector(1, 0, 0),      Vector(1, 1, 0),
                      Vector(1, 0, 50),   Vector(1, 1, 50),   Vector(0.2f, 0, 0.2f), Vector(0.2f, 1, 0.2f),
                      Vector(0.8f, 0, 0.2f), Vector(0.8f, 1, 0.2f)};
    c.m_aFaces = {{0, 2, 3, 1}, {2, 4, 5, 3}, {4, 6, 7, 5}, {6, 8, 9, 7}};
    auto pLevel = MakeLevel(c);
    CurvatureTensorEstimator e(pLevel.get(), 0, 0, BoxForRadius(1.5f));
    ASSERT_TRUE(e.Tester(pLevel.get(), 3)) << "the fourth face lies within the radius";
    CurvatureTensorEstimator cFill(pLevel.get(), 0, 0, BoxForRadius(1.5f));
    pLevel->EnumerateFaces(0, &cFill, false);
    EXPECT_EQ(std::vector<unsigned>(cFill.Faces().begin(), cFill.Faces().end()), std::vector<unsigned>({0}));
}

TEST(CurvatureTensorEstimator, AreasAndRadii)
{
    PlainMesh c;
    c.m_aPositions = {Vector(0, 0, 0), Vector(2, 0, 0), Vector(3, 1, 0), Vector(1, 1, 0)};
    c.m_aFaces = {{0, 1, 2, 3}};
    auto pLevel = MakeLevel(c);
    CurvatureTensorEstimator e(pLevel.get(), 0, 0, BoxForRadius(5.0f));
    pLevel->EnumerateFaces(0, &e, false);
    EXPECT_NEAR(e.GatheredArea(), 2.0, 1e-6) << "a parallelogram counts exactly its area";

    // Nothing gathered: no division by the zero area, the flat case's values and axes.
    CurvatureTensorEstimator cNothing(pLevel.get(), 0, 0, BoxForRadius(5.0f));
    Vector n, a, b;
    double f0 = -1.0, f1 = -1.0, f2 = -1.0;
    cNothing.Estimate(n, a, b, f0, f1, f2);
    EXPECT_EQ(f0, 0.0);
    EXPECT_EQ(f1, 0.0);
    EXPECT_EQ(f2, 0.0);
    EXPECT_EQ(n, Vector(1, 0, 0));
    EXPECT_EQ(a, Vector(0, 0, 1));
    EXPECT_EQ(b, Vector(0, 1, 0));

    const AxisAlignedBoundingBox cLarge(Vector(0, 0, 0), Vector(500, 500, 500));
    const AxisAlignedBoundingBox cSmall(Vector(0, 0, 0), Vector(10, 10, 10));
    EXPECT_FLOAT_EQ(CurvatureTensorEstimator(pLevel.get(), 0, 0, cLarge).Radius(), 8.660254f);
    EXPECT_FLOAT_EQ(CurvatureTensorEstimator(pLevel.get(), 0, 0, cSmall).Radius(), 0.1732051f);
}

// Seeded random symmetric 3 × 3 matrices: the eigenvalues equal Eigen's, the eigenvectors
// equal up to sign, both sorted by magnitude.
TEST(CurvatureTensorEstimator, JacobiAgreesWithEigen)
{
    std::mt19937 cRandom(20261218);
    std::uniform_real_distribution<double> cValue(-2.0, 2.0);
    for (int iCase = 0; iCase < 200; ++iCase)
    {
        Eigen::Matrix3d M;
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j)
                M(i, j) = M(j, i) = cValue(cRandom);
        double a[4][4] = {}, v[4][4] = {}, d[4] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                a[i + 1][j + 1] = M(i, j);
        int iRotations = 0;
        CurvatureTensorEstimator::jacobi(a, 3, d, v, iRotations);

        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> cSolver(M);
        std::vector<int> aOrder = {0, 1, 2};
        std::sort(aOrder.begin(), aOrder.end(), [&](int x, int y) {
            return std::fabs(cSolver.eigenvalues()(x)) < std::fabs(cSolver.eigenvalues()(y));
        });
        const double fScale = std::fabs(cSolver.eigenvalues()(aOrder[2]));
        for (int k = 0; k < 3; ++k)
        {
            const int e = aOrder[size_t(k)];
            ASSERT_NEAR(d[k + 1], cSolver.eigenvalues()(e), 1e-9 * fScale) << iCase << " value " << k;
            const Eigen::Vector3d w(v[1][k + 1], v[2][k + 1], v[3][k + 1]);
            EXPECT_NEAR(std::fabs(w.dot(cSolver.eigenvectors().col(e))), 1.0, 1e-9) << iCase << " vector " << k;
        }
    }
}

TEST(CurvatureTensorEstimator, FailingVectorAllocationRaisesTheError)
{
    try
    {
        double *p = CurvatureTensorEstimator::vector_double(1, LONG_MAX / 2);
        CurvatureTensorEstimator::free_vector_double(p, 1, LONG_MAX / 2);
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("allocation failure in vector()"));
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_STREQ(pError->Function(), "CurvatureTensorEstimator::vector_double");
        pError->Discard();
    }
}

// A second opinion: CGAL's second-order jet fitting on the same noisy sphere, printed.
TEST(CurvatureTensorEstimator, NoisySphereBesideJetFitting)
{
    const float R = 2.0f;
    PlainMesh c = QuadSphere(R, 96, 48);
    std::mt19937 cRandom(7);
    std::normal_distribution<float> cNoise(0.0f, 0.002f);
    for (Vector &p : c.m_aPositions)
        p = p * (1.0f + cNoise(cRandom));
    auto pLevel = MakeLevel(c);
    const unsigned f = EquatorFace(96, 48);
    const Result r = EstimateAt(*pLevel, f, 0, BoxForRadius(0.5f));

    using K = CGAL::Simple_cartesian<double>;
    using Fitting = CGAL::Monge_via_jet_fitting<K>;
    const Vector cCentre = pLevel->QuadVertexPosition(f, 0);
    std::vector<K::Point_3> aPoints;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        if ((pLevel->VertexPosition(v) - cCentre).Length() <= 0.5f)
            aPoints.emplace_back(pLevel->VertexPosition(v).x, pLevel->VertexPosition(v).y, pLevel->VertexPosition(v).z);
    ASSERT_GE(aPoints.size(), 6u);
    Fitting cFitting;
    const Fitting::Monge_form cForm = cFitting(aPoints.begin(), aPoints.end(), 2, 2);
    std::cout << "noisy sphere R " << R << " (1/R = " << 1.0 / R << "): estimator " << r.m_fMin << ", " << r.m_fMax
              << "; jet fitting over " << aPoints.size() << " points " << cForm.principal_curvatures(0) << ", "
              << cForm.principal_curvatures(1) << "\n";
    EXPECT_TRUE(std::isfinite(r.m_fMin) && std::isfinite(r.m_fMax));
}
