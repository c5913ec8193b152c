#pragma once
/// \file KPqxPatchTessellator.h
/// Evaluates a patch surface (a grid of control points with one of five uniform cubic, quadratic
/// or linear bases per direction) into a regular grid of vertices with normals, and records for
/// every vertex how much each control point contributes to it.

#include "core/math/KPqxVector.h"

#include <cstddef>

namespace pqxsdk_2012_0 {

class KPqxIndexWeightTable;
using KPqxWeightTable = KPqxIndexWeightTable;

/// Output grid: row-major, U fastest (vertex = row × U count + column); a closed direction has
/// no repeated seam row or column. Control points and outputs are borrowed; only x, y and z of
/// the outputs are written. Basis values and their products are computed once per parameter set
/// and kept, so re-tessellating new control points of the same counts (blend-shape targets)
/// costs only the evaluation. A direction with fewer control points than two or than its order,
/// a step below 1 or no basis has the vertex count 0, and then nothing is tessellated.
class KPqxPatchTessellator
{
public:
    /// Allocated with the SDK allocator; null when it fails (nothing configured then).
    static KPqxPatchTessellator *CreateForTypes(int pUType, int pVType);
    static KPqxPatchTessellator *Create();
    static KPqxPatchTessellator *CreateDefault() { return Create(); }
    /// Runs the virtual destructor and gives the block back; null is ignored.
    static void Destroy(KPqxPatchTessellator *pTessellator);
    static void Release(KPqxPatchTessellator *pTessellator) { Destroy(pTessellator); }
    static void Free(KPqxPatchTessellator *pTessellator) { Destroy(pTessellator); }
    static void Delete(KPqxPatchTessellator *pTessellator) { Destroy(pTessellator); }
    /// The allocator helpers: a block given back unless null; an array of n 32-bit integers
    /// (null for a negative n or without memory).
    static void FreeBlock(void *pBlock);
    static int *AllocateIntegers(int pCount);

    virtual ~KPqxPatchTessellator();
    /// Tables when the parameters changed, poles when the control points changed, then the
    /// evaluation and, with a table, the weights of every vertex.
    virtual void Tessellate(KPqxWeightTable *pTable);
    /// True when the last tessellation wrote every vertex (and every weight asked for): false
    /// when a direction cannot be tessellated, an output is missing or memory ran out.
    bool LastTessellationComplete() const { return mComplete; }
    virtual void SetUClosed(int pClosed);
    virtual void SetVClosed(int pClosed);
    virtual void SetUStep(int pStep);
    virtual void SetVStep(int pStep);
    virtual bool IsUStartPole();
    virtual bool IsUEndPole();
    virtual bool IsVStartPole();
    virtual bool IsVEndPole();
    virtual void SetVertexOutput(KPqxVector4 *pVertices);
    virtual int GetUVertexCount();
    virtual int GetVVertexCount();
    virtual void SetNormalOutput(KPqxVector4 *pNormals);
    virtual void SetUCardinalTension(double pTension);
    virtual void SetVCardinalTension(double pTension);
    virtual void SetControlPoints(const KPqxVector4 *pPoints, int pUCount, int pVCount);
    virtual void SetArray(int pKind, double *pArray);
    virtual void BuildUSamples();
    virtual void BuildVSamples();
    virtual void BuildProducts();
    virtual void BuildUDerivativeProducts();
    virtual void BuildVDerivativeProducts();
    virtual void BuildWeightFunction();
    virtual void Evaluate();
    virtual void BuildWeightTable(KPqxWeightTable *pTable);
    /// Index = (position − base, in doubles) / stride; weight = product × multiplier, or the
    /// product alone without multipliers.
    virtual void CollectWeights(const double *pBase, const double *const pPositions[16], int pStride,
                                const double pProducts[16], const double *pMultipliers, int outIndices[16],
                                double outWeights[16]);
    /// Every weight that is not exactly zero goes into the table as (index, vertex, weight).
    virtual void AddWeights(KPqxWeightTable *pTable, const double pWeights[16], const int pIndices[16], int pVertex);

    void SetUOrder(int pOrder);
    void SetVOrder(int pOrder);
    void SetUStride(int pStride);
    void SetVStride(int pStride);
    /// 16 doubles row by row: row i holds the t³, t², t and 1 coefficients of basis function i.
    void SetUBasis(const double pMatrix[16]);
    void SetVBasis(const double pMatrix[16]);
    /// Types 0 "Bezier", 1 "BezierQuadric", 2 "Cardinal", 3 "BSpline", 4 "Linear": basis, order,
    /// stride, then step 4; any other type changes nothing.
    void SetUPatchType(int pType);
    void SetVPatchType(int pType);
    void DetectPoles();
    void FixPoleNormals();
    bool GetUClosed() const { return mU.mClosed == 1; }
    bool GetVClosed() const { return mV.mClosed == 1; }
    int GetUStep() const { return mU.mStep; }
    int GetVStep() const { return mV.mStep; }

    /// The stored cardinal basis of type 2 is the basis of tension 1.
    static void CardinalBasis(double pTension, double outMatrix[16]);

protected:
    struct Direction
    {
        int mClosed = 0;
        int mOrder = 4;
        int mStride = 1;
        int mStep = 4;
        bool mHasBasis = false;
        double mBasis[4][4] = {};
        double mDerivative[4][3] = {};
        double mTension = 0.0;
        int mCachedCount = 0;
        int mPointCount = 0;
        // Sample tables: mSampleCount samples of four values (and four derivatives) each.
        double *mSamples = nullptr;
        double *mDerivatives = nullptr;
        int mSampleCount = 0;
        bool IsClosed() const { return mClosed == 1; }
    };
    /// What the tables and tangent buffers were built for; any difference rebuilds them.
    struct BuiltFor
    {
        int mPoints[2] = {-1, -1};
        int mOrders[2] = {-1, -1};
        int mSteps[2] = {-1, -1};
        int mClosed[2] = {-1, -1};
        int mCounts[2] = {-1, -1};
        bool operator==(const BuiltFor &) const = default;
    };

    KPqxPatchTessellator() = default;
    KPqxPatchTessellator(const KPqxPatchTessellator &) = delete;
    KPqxPatchTessellator &operator=(const KPqxPatchTessellator &) = delete;

    /// Spans of the direction for its counts, 0 when it cannot be tessellated.
    static int PatchSpanCount(const Direction &pDirection);
    static void SetBasis(Direction &pDirection, const double pMatrix[16]);
    static bool SetPatchType(Direction &pDirection, int pType);
    static void FreeSamples(Direction &pDirection);
    BuiltFor CurrentParameters();
    /// Vertex (column, row) gets the position, both tangents and the normal Tv × Tu.
    void WriteVertex(int pVertex, const double pPosition[3], const double pTu[3], const double pTv[3]);
    bool OutputsReady();
    static double *AllocateDoubles(size_t pCount);
    /// Whether every table the evaluation reads was built.
    virtual bool TablesReady() const;

    Direction mU, mV;
    const KPqxVector4 *mControlPoints = nullptr;
    KPqxVector4 *mVertices = nullptr;
    KPqxVector4 *mNormals = nullptr;
    // Product tables of (gU + 1) × (gV + 1) records of 16 doubles.
    double *mProducts = nullptr;
    double *mUProducts = nullptr;
    double *mVProducts = nullptr;
    // Tangent buffers: three doubles per output vertex each.
    double *mUTangents = nullptr;
    double *mVTangents = nullptr;
    bool mPoles[4] = {};
    bool mRebuild = true;
    bool mChanged = true;
    bool mComplete = false;
    BuiltFor mBuilt;

    /// Frees the sample, product and tangent tables of the base.
    void ReleaseTables();

private:
    bool RebuildTables();
};

} // namespace pqxsdk_2012_0
