#pragma once
/// \file KPqxGeometryConverter.h
/// Converts the geometry of nodes from one kind into another, on the manager it is made for.

namespace pqxsdk_2012_0 {

class KPqxNode;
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
    bool ConvertNurbsSurfaceToNurb(KPqxNode *pNode);
    /// The number of nodes converted so far.
    int GetConversionCount() const { return mConversions; }

private:
    KPqxSdkManager *mManager;
    int mConversions = 0;
};

} // namespace pqxsdk_2012_0
