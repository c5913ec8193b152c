#pragma once
/// \file KPqxParametricReading.h
/// What the three native readers share to read the fields of parametric geometries from the
/// current block: NURBS objects and surfaces, patches, NURBS curves, lines and the trimmed
/// surface's flag. Version 7 reads each array as one typed array; the older versions read
/// value by value. A failed check sets the container's error (9 "Count error" or 10 "Invalid
/// data" with the check's text), marks the reader's error with the container's text and makes
/// the result false; the reading goes on unless a check says otherwise.
///
/// Counts and orders from the file are checked before anything is sized: a negative count, an
/// order below 1, or a grid or knot count beyond the int range is refused as invalid data, and
/// a geometry of more than 65,536 control points or knots is sized only when its field holds
/// that many values, so that a few bytes cannot ask for gigabytes.

namespace pqxsdk_2012_0 {

class KPqxError;
class KPqxFile;
class KPqxLine;
class KPqxNurb;
class KPqxNurbsCurve;
class KPqxNurbsSurface;
class KPqxPatch;
class KPqxTrimNurbsSurface;

class KPqxParametricRecords
{
public:
    /// The file's fields, for the reader of the version (7, 6 or 5) whose error is marked.
    KPqxParametricRecords(KPqxFile &pFile, KPqxError &pReaderError, int pVersion)
        : mFile(pFile)
        , mReaderError(pReaderError)
        , mVersion(pVersion)
    {
    }

    /// "NurbOrder", "Form", "SurfaceDisplay", "Step", "Dimensions", "Points", the multiplicities
    /// and the knot vectors; "Closed" gives the closed form when the flag says so, else the
    /// periodic one.
    void ReadNurb(KPqxNurb &pNurb, bool pClosedIsClosed);
    /// The same fields with "NurbsSurfaceOrder" and without multiplicities, then "FlipNormals".
    void ReadNurbsSurface(KPqxNurbsSurface &pSurface);
    /// "PatchType", "Dimensions", "SurfaceDisplay", "Step", "Closed", "UCapped", "VCapped" and
    /// "Points" (three values a point, weight 1).
    void ReadPatch(KPqxPatch &pPatch);
    /// "Order", "Form", "Dimension", "Rational", then, unless the form was refused, "Points"
    /// and, unless the points were, "KnotVector".
    void ReadNurbsCurve(KPqxNurbsCurve &pCurve);
    /// "Points", then "PointsIndex" unless the points were refused; false when they were.
    bool ReadLine(KPqxLine &pLine);
    /// "FlipNormals" into the surface; false without the field.
    bool ReadTrimFlipNormals(KPqxTrimNurbsSurface &pSurface);

    /// The patch type of the keyword, without regard to letter case: "Bezier" 0,
    /// "BezierQuadric" 1, "Cardinal" 2, "BSpline" 3, any other text 4.
    static int PatchTypeFromName(const char *pName);

    /// False when a check failed since the records were made.
    bool IsSound() const { return !mFailed; }

private:
    template <typename Grid>
    void ReadGrid(Grid &pGrid, const char *pOrderField, int pClosedForm);
    /// Sets the container's error and marks the reader's.
    void Fail(int pCode, const char *pText);
    bool TypedArrays() const { return mVersion >= 7; }

    KPqxFile &mFile;
    KPqxError &mReaderError;
    int mVersion;
    bool mFailed = false;
};

} // namespace pqxsdk_2012_0
