#pragma once
/// \file KPqxCurveNodeRemoval.h
/// Ends a curve node the writers made for the time of one write, with its curves.

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode;

/// Destroys every curve of the node's channels, then the node.
void KPqxDestroyCurveNodeWithCurves(KPqxAnimCurveNode *pNode);

} // namespace pqxsdk_2012_0
