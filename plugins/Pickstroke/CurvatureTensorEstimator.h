#pragma once
// The principal curvatures and directions of a mesh around one point, from the normal-cycle
// curvature tensor of the faces nearby.

#include "AxisAlignedBoundingBox.h"
#include "FaceEnumerator.h"
#include "Store.h"
#include "Vector.h"

namespace kalvex {

class Mesh;

/// Gathers, through the mesh's flood fill from a face, the faces whose centres lie within one
/// hundredth of a box's diagonal of a corner of that face, and estimates there the normal and
/// the two principal curvature directions with their values. Each edge of a gathered face adds
/// the outer product of its direction, weighted by its length and the signed angle between the
/// normals of its two faces; the sum over twice the gathered area is diagonalised by the cyclic
/// Jacobi method, eigenvalues sorted by magnitude. One estimator serves one estimate.
/// Thread-safety: one thread at a time.
class CurvatureTensorEstimator : public FaceEnumerator
{
public:
    /// Around corner iCorner of face iFace; the radius is |box.low − box.high| / 100.
    CurvatureTensorEstimator(Mesh *pMesh, unsigned iFace, unsigned iCorner, const AxisAlignedBoundingBox &cBox);
    ~CurvatureTensorEstimator() override;
    CurvatureTensorEstimator(const CurvatureTensorEstimator &) = delete;
    CurvatureTensorEstimator &operator=(const CurvatureTensorEstimator &) = delete;

    void Operator(Mesh *pMesh, unsigned iFace) override;
    /// Takes (and crosses to) a face whose centroid lies within the radius of the centre.
    bool Tester(Mesh *pMesh, unsigned iFace) override;

    /// The normal, the directions of least and greatest curvature, the values paired with them
    /// and the eigenvalue of the normal. Without gathered area the values are 0 and the
    /// directions the axes x (normal), z (least) and y (greatest).
    void Estimate(Vector &outNormal, Vector &outMinDirection, Vector &outMaxDirection, double &outMin, double &outMax,
                  double &outNormalValue) const;
    /// The area of the gathered faces, a quad counting its triangles (0, 1, 2) and (3, 1, 2).
    double GatheredArea() const;

    /// Diagonalises the symmetric matrix a (rows and columns 1 to n, n at most 3): d the
    /// eigenvalues sorted by magnitude, the columns of v the eigenvectors. The upper triangle
    /// of a is destroyed. Stops after 50 sweeps, unsorted, when it has not converged.
    static void jacobi(double a[4][4], int n, double d[4], double v[4][4], int &outRotations);
    /// Doubles addressable from iLow to iHigh; raises "allocation failure in vector()".
    static double *vector_double(long iLow, long iHigh);
    static void free_vector_double(double *pVector, long iLow, long iHigh);

    float Radius() const { return m_fRadius; }
    const Store<unsigned int> &Faces() const { return m_aFaces; }

private:
    Store<unsigned int> m_aFaces{"unknown"};
    Mesh *m_pMesh;
    float m_fRadius;
    Vector m_cCentre;
};

} // namespace kalvex
