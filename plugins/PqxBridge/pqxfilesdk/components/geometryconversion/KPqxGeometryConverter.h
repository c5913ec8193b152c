#pragma once
/// \file KPqxGeometryConverter.h
/// Converts the geometry of nodes from one kind into another, on the manager it is made for.

namespace pqxsdk_2012_0 {

class KPqxNode;
class KPqxNurb;
class KPqxNurbsSurface;
class KPqxSdkManager;

class KPqxGeometryConverter
{
public:
    explicit KPqxGeometryConverter(KPqxSdkManager *pManager)
        : mManager(pManager)
    {
    }

    /// For a node whose attribute is a NURBS surface: makes a NURBS geometry on the manager and
    /// makes it the node's attribute; the answer is that replacement's (false, with nothing
    /// made, for any other node). The surface's shape is not carried over yet: the new
    /// geometry starts empty.
    bool NurbsSurfaceToNurbOnNode(KPqxNode *pNode);
    /// A new NURBS on the manager copied from the given one, which the caller destroys. With
    /// the U/V flip its U and V orders, counts, steps, forms, knot and multiplicity vectors are
    /// exchanged and its control-point grid is transposed. The copy holds no deformer links, so
    /// the link flip leaves it as it is. Null when the copy cannot be made.
    KPqxNurb *CopyNurbFlipped(const KPqxNurb &pSource, bool pFlipUV, bool pFlipLinks);
    /// The same for a NURBS surface (which has no multiplicities).
    KPqxNurbsSurface *CopyNurbsSurfaceFlipped(const KPqxNurbsSurface &pSource, bool pFlipUV, bool pFlipLinks);
    /// The number of nodes converted so far.
    int GetConversionCount() const { return mConversions; }

private:
    KPqxSdkManager *mManager;
    int mConversions = 0;
};

} // namespace pqxsdk_2012_0
