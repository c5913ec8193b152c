// The patch tessellator's B-spline patches against OpenSubdiv's limit surface: a regular face of
// a Catmull-Clark control mesh is the uniform bicubic B-spline patch of its 4 × 4 neighbourhood.
#include "geometryconversion/tessellation/KPqxPatchTessellator.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>
#include <opensubdiv/far/patchMap.h>
#include <opensubdiv/far/patchTableFactory.h>
#include <opensubdiv/far/topologyDescriptor.h>

#include <memory>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;

namespace pqx_tessellation_oracle_test {

namespace osd = OpenSubdiv::Far;

// The empty body adds nothing to the base fixture; the class gives the test its suite name.
class PqxTessellationOracle : public test::CountingMemory
{
};

// Builds one noisy control grid twice, as a quad mesh for OpenSubdiv and as the tessellator's
// control points, then compares positions sample by sample at equal face parameters.
TEST_F(PqxTessellationOracle, BSplinePatchesMatchTheSubdivisionLimitOfTheirGrid)
{
    // The seed sets the noise and also the grid size and step, so failures can be repeated. Seed 1
    // gives 6 x 5 points with step 2, seed 4 gives 6 x 4 with step 1.
    for (unsigned lSeed = 1; lSeed <= 6; ++lSeed) {
        std::mt19937 lRandom(lSeed);
        std::uniform_real_distribution<double> lNoise(-0.4, 0.4);
        const int lNU = 5 + int(lSeed % 3), lNV = 4 + int(lSeed % 4), lStep = 1 + int(lSeed % 4);
        SCOPED_TRACE(testing::Message() << lNU << " x " << lNV << " step " << lStep);
        std::vector<KPqxVector4> lPoints;
        for (int j = 0; j < lNV; ++j)
            for (int i = 0; i < lNU; ++i)
                lPoints.emplace_back(i + lNoise(lRandom), j + lNoise(lRandom), 3 * lNoise(lRandom), 1.0);

        // The same grid as a quad mesh, face (i, j) running along U from its first corner.
        std::vector<int> lSizes, lCorners;
        // Corners run (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1), so the face's u follows i
        // and its v follows j, as in the tessellator. Faces are numbered j * (lNU - 1) + i.
        for (int j = 0; j + 1 < lNV; ++j)
            for (int i = 0; i + 1 < lNU; ++i) {
                lSizes.push_back(4);
                for (int c : {j * lNU + i, j * lNU + i + 1, (j + 1) * lNU + i + 1, (j + 1) * lNU + i})
                    lCorners.push_back(c);
            }
        // The descriptor stores bare pointers, so lSizes and lCorners must stay alive and
        // unchanged until the refiner has been created.
        osd::TopologyDescriptor lDescriptor;
        lDescriptor.numVertices = lNU * lNV;
        lDescriptor.numFaces = int(lSizes.size());
        lDescriptor.numVertsPerFace = lSizes.data();
        lDescriptor.vertIndicesPerFace = lCorners.data();
        OpenSubdiv::Sdc::Options lSchemeOptions;
        // This rule shapes the surface near the mesh border. The faces compared below have a full
        // ring of neighbours, so it does not reach them.
        lSchemeOptions.SetVtxBoundaryInterpolation(OpenSubdiv::Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
        std::unique_ptr<osd::TopologyRefiner> lRefiner(osd::TopologyRefinerFactory<osd::TopologyDescriptor>::Create(
            lDescriptor, osd::TopologyRefinerFactory<osd::TopologyDescriptor>::Options(OpenSubdiv::Sdc::SCHEME_CATMARK,
                                                                                      lSchemeOptions)));
        ASSERT_TRUE(lRefiner);
        osd::PatchTableFactory::Options lPatchOptions(1);
        lPatchOptions.SetEndCapType(osd::PatchTableFactory::Options::ENDCAP_BSPLINE_BASIS);
        // Refinement must come before the patch table, and takes its options from the patch
        // options so that both use the same isolation level.
        lRefiner->RefineAdaptive(lPatchOptions.GetRefineAdaptiveOptions());
        std::unique_ptr<osd::PatchTable> lTable(osd::PatchTableFactory::Create(*lRefiner, lPatchOptions));
        osd::PatchMap lMap(*lTable);

        KPqxPatchTessellator *lTessellator = KPqxPatchTessellator::CreateForTypes(3, 3);
        lTessellator->SetUStep(lStep);
        lTessellator->SetVStep(lStep);
        lTessellator->SetControlPoints(lPoints.data(), lNU, lNV);
        // The vertex counts are read after the steps and the control points are set, because they
        // size the output buffers.
        const int lColumns = lTessellator->GetUVertexCount(), lRows = lTessellator->GetVVertexCount();
        std::vector<KPqxVector4> lVertices(size_t(lColumns * lRows)), lNormals(lVertices.size());
        lTessellator->SetVertexOutput(lVertices.data());
        lTessellator->SetNormalOutput(lNormals.data());
        lTessellator->Tessellate(nullptr);
        // The results lie in the caller's vectors, so the tessellator can go before they are read.
        KPqxPatchTessellator::Destroy(lTessellator);

        // Span (s, t) of the tessellation is face (s + 1, t + 1) of the mesh.
        int lCompared = 0;
        for (int t = 0; t + 4 <= lNV; ++t)
            for (int s = 0; s + 4 <= lNU; ++s)
                for (int sv = 0; sv <= lStep; ++sv)
                    for (int su = 0; su <= lStep; ++su) {
                        const double u = double(su) / lStep, v = double(sv) / lStep;
                        // All faces are quads, so the face number is also the index FindPatch
                        // expects. On the 6 x 5 grid, span (1, 1) is face 2 * 5 + 2 = 12.
                        const int lFace = (t + 1) * (lNU - 1) + (s + 1);
                        const osd::PatchTable::PatchHandle *lHandle = lMap.FindPatch(lFace, u, v);
                        ASSERT_NE(lHandle, nullptr);
                        // Twenty weights are enough for the largest patch basis; a regular
                        // B-spline patch uses 16.
                        double lWeights[20], lDu[20], lDv[20];
                        lTable->EvaluateBasis(*lHandle, u, v, lWeights, lDu, lDv);
                        const osd::ConstIndexArray lCvs = lTable->GetPatchVertices(*lHandle);
                        double lExpected[3] = {};
                        for (int k = 0; k < lCvs.size(); ++k) {
                            // Vertices made by refinement are numbered after the base ones, so a
                            // smaller index can be looked up in lPoints directly.
                            ASSERT_LT(lCvs[k], lNU * lNV) << "a regular patch of the base grid";
                            for (int c = 0; c < 3; ++c)
                                lExpected[c] += lWeights[k] * lPoints[size_t(lCvs[k])][c];
                        }
                        // Neighbouring spans share their border samples, hence lStep and not lStep
                        // + 1 in the index. With step 2, span (1, 1) at su = 1, sv = 0 is row 2,
                        // column 3.
                        const KPqxVector4 &lGot = lVertices[size_t((t * lStep + sv) * lColumns + s * lStep + su)];
                        for (int c = 0; c < 3; ++c)
                            ASSERT_NEAR(lGot[c], lExpected[c], 1e-6) << "face " << lFace << " at " << u << ", " << v;
                        ++lCompared;
                    }
        // Keeps the test from passing with nothing compared.
        EXPECT_GT(lCompared, 0);
    }
}

} // namespace pqx_tessellation_oracle_test
