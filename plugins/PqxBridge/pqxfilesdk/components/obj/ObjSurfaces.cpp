// The OBJ reader's free-form surfaces: a "surf" block up to its "end" becomes a NURBS surface
// when it is a rational B-spline whose control points fill its knot grid.
#include "obj/KPqxReaderObj.h"

#include "collada/DaeParse.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "obj/ObjLines.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"

namespace pqxsdk_2012_0 {

namespace {

constexpr int cObjBSpline = 3;
constexpr int cObjDisplaySteps = 3;
const char *const cObjSurfaceSkipped = "Surface skipped: control points do not match its knots\n";

// Adds numbers until a piece of text does not parse, behind the knots already there, so several
// "parm" lines of one direction build up one vector.
void ObjAppendKnots(const char *pText, std::vector<double> &ioKnots)
{
    const char *p = pText;
    for (double lValue = 0.0; DaeParseNumber(lValue, p, &p);)
        ioKnots.push_back(lValue);
}

} // namespace

// Reads on to the "end" line, or to the last line when there is none. Curve type, degrees,
// material and texture are those in force at the "surf" line.
void KPqxReaderObj::ReadSurface(ObjLineCursor &pLines)
{
    ObjSurfaceRecord lSurface;
    lSurface.mCurveType = mCurveType;
    lSurface.mRational = mRational;
    lSurface.mDegreeU = mDegreeU;
    lSurface.mDegreeV = mDegreeV;
    lSurface.mMaterial = mCurrent.mMaterial;
    lSurface.mTexture = mCurrent.mTexture;

    int lWords = 0;
    // Counting stops at the fourth word. With fewer, neither ranges nor control points are taken,
    // and BuildNurbs has no points to fill a grid with.
    ObjForEachWord(pLines.GetRest(), [&](std::string_view) { return ++lWords < 4; });
    if (lWords >= 4) {
        int lPiece = 0;
        double *const lRanges[4] = {&lSurface.mS0, &lSurface.mS1, &lSurface.mT0, &lSurface.mT1};
        ObjForEachWord(pLines.GetRest(), [&](std::string_view pToken) {
            if (lPiece < 4) {
                // A string view need not end in a zero, hence the string copy.
                ObjReadNumbers(std::string(pToken).c_str(), lRanges[lPiece++], 1);
                return true;
            }
            ObjCorner lCorner;
            if (!ObjParseCorner(pToken, lCorner))
                return false;
            // A reference that does not resolve is left out instead of being stored as -1, so the
            // control point count no longer fits the knots.
            const int lVertex = lCorner.mVertexValid ? ObjResolveIndex(lCorner.mVertex, mVertices.size()) : -1;
            if (lVertex >= 0)
                lSurface.mControlPoints.push_back(lVertex);
            return true;
        });
    }
    while (pLines.Next() && pLines.GetKeyword() != "end") {
        if (pLines.GetKeyword() != "parm")
            continue;
        const std::string &lRest = pLines.GetRest();
        const char *p = lRest.c_str();
        if (*p == 'u')
            ObjAppendKnots(p + 1, lSurface.mUKnots);
        else if (*p == 'v')
            ObjAppendKnots(p + 1, lSurface.mVKnots);
    }

    // The node is named once it holds a surface, so that a skipped one takes no name.
    KPqxNode *lNode = KPqxNode::Create(mScene, "");
    if (!lNode)
        return;
    if (BuildNurbs(lSurface, lNode)) {
        lNode->SetName(UniqueName(mGroupName).BufferConst());
        mScene->GetRootNode()->AddChild(lNode);
    } else {
        lNode->Destroy();
    }
}

bool KPqxReaderObj::BuildNurbs(const ObjSurfaceRecord &pSurface, KPqxNode *pNode)
{
    // Other curve types and non-rational surfaces are dropped without a message; the message is
    // kept for mismatched counts.
    if (pSurface.mCurveType != cObjBSpline || !pSurface.mRational)
        return false;
    // A knot vector has control points + degree + 1 entries, so 8 knots of degree 3 give 4 points.
    // Signed arithmetic lets a vector that is too short come out below 1 instead of wrapping
    // around.
    const int64_t lNu = int64_t(pSurface.mUKnots.size()) - pSurface.mDegreeU - 1;
    const int64_t lNv = int64_t(pSurface.mVKnots.size()) - pSurface.mDegreeV - 1;
    // The placement needs exactly nu × nv control points; anything else has no grid to fill.
    if (lNu < 1 || lNv < 1 || pSurface.mDegreeU < 0 || pSurface.mDegreeV < 0 ||
        lNu * lNv != int64_t(pSurface.mControlPoints.size())) {
        mMessageText += cObjSurfaceSkipped;
        return false;
    }
    KPqxNurb *lNurb = KPqxNurb::Create(mScene, "");
    if (!lNurb)
        return false;
    // The file's v becomes the U of the NURBS and the file's u its V. Sizes, knots, control points
    // and texture below all follow this exchange.
    lNurb->SetOrder(pSurface.mDegreeV + 1, pSurface.mDegreeU + 1);
    lNurb->InitControlPoints(int(lNv), KPqxNurb::eOpen, int(lNu), KPqxNurb::eOpen);
    lNurb->SetStep(cObjDisplaySteps, cObjDisplaySteps);
    double *lUKnots = lNurb->GetUKnotVector();
    double *lVKnots = lNurb->GetVKnotVector();
    // Must come before the copies below, which rely on both arrays having exactly the exchanged
    // sizes.
    if (!lUKnots || !lVKnots || lNurb->GetUKnotCount() != int(pSurface.mVKnots.size()) ||
        lNurb->GetVKnotCount() != int(pSurface.mUKnots.size())) {
        lNurb->Destroy();
        mMessageText += cObjSurfaceSkipped;
        return false;
    }
    std::copy(pSurface.mVKnots.begin(), pSurface.mVKnots.end(), lUKnots);
    std::copy(pSurface.mUKnots.begin(), pSurface.mUKnots.end(), lVKnots);
    for (size_t k = 0; k < pSurface.mControlPoints.size(); ++k) {
        // The file runs through u first, the target through the file's v. With lNu 4 and lNv 3,
        // point 5 is u 1, v 1 and goes to 1 * 3 + 1 = 4.
        const int64_t lTarget = (int64_t(k) % lNu) * lNv + int64_t(k) / lNu;
        lNurb->SetControlPointAt(mVertices[size_t(pSurface.mControlPoints[k])], int(lTarget));
    }
    pNode->SetNodeAttribute(lNurb);
    if (pSurface.mMaterial)
        lNurb->AddMaterial(pSurface.mMaterial, 0, pNode, false);
    if (pSurface.mTexture) {
        pSurface.mTexture->SetSwapUV(true);
        lNurb->AddTexture(pSurface.mTexture, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
    }
    return true;
}

} // namespace pqxsdk_2012_0
