// Skinning for every skinned vertex program: Skin() moves a vertex and its
// normal by the joint palette when bSkinning is 1, by the same blend as the posing plug-in's
// CPU blend, so that the view, the filter textures and a finalised pose agree.
//
// Per vertex: four joint indices in generic attribute 4 and their four weights in generic
// attribute 5 (the program layer binds these names to those locations); the rest, 1 - (sum of the weights), stays on the identity. A renderer that sends
// no weights leaves attribute 5 at zeros, so such a vertex stays where it is. A joint index at
// or past fJointCount (a free slot past the table, or past what the palette form holds) acts as
// the identity.
//
// The blend:
// - matrices: the weighted sum of the joints' matrices and the rest times the identity;
// - dual quaternions: every term (the identity's rest too) is turned to the hemisphere of the
//   heaviest term before the weighted sum, so that joints turned more than half a turn apart
//   do not cancel; a sum whose real part is shorter than 1e-8 falls back to the matrix blend
//   of the same rigid motions.
// A program that defines SKIN_MATRICES or SKIN_DUAL_QUATERNIONS blends that way only;
// otherwise bMatrixMode chooses.
//
// The palette, as detail::ApplySkinning fills it:
// - Uniform form (the default): matrixpalette[i], 75 entries of 12 floats (mat3x4, column by
//   column). Matrix mode: the first three rows of the joint's transposed Matrix, which are
//   the rows of the transformation acting on column vectors: (m0 m4 m8 m12), (m1 m5 m9 m13),
//   (m2 m6 m10 m14). Dual-quaternion mode: a unit dual quaternion, floats 0-3 the real part and
//   4-7 the dual part, each as (w, x, y, z); floats 8-11 unused.
// - Texture form (a program that defines PALETTE_TEXTURE before including this file):
//   matTexture, matTextureWidth texels wide and 4 rows high, joint i in column i.
//   Matrix mode: rows 3, 2 and 1 hold the first, second and third row of the transposed
//   Matrix. Dual-quaternion mode: row 3 the real part, row 2 the dual part, each as (w, x, y, z).
// A program has matTextureWidth exactly when it uses the texture form.
attribute vec4 aJointIndices;
attribute vec4 aJointWeights;

uniform int bSkinning;
uniform float fJointCount;

#if defined(SKIN_MATRICES)
bool SkinsMatrices()
{
    return true;
}
#elif defined(SKIN_DUAL_QUATERNIONS)
bool SkinsMatrices()
{
    return false;
}
#else
uniform int bMatrixMode;

bool SkinsMatrices()
{
    return bMatrixMode != 0;
}
#endif

#ifdef PALETTE_TEXTURE
uniform sampler2D matTexture;
uniform float matTextureWidth;

vec4 PaletteTexel(float fJoint, float fRow)
{
    return texture2DLod(matTexture, vec2((fJoint + 0.5) / matTextureWidth, (fRow + 0.5) / 4.0), 0.0);
}

mat3x4 StoredEntry(float fJoint)
{
    if (SkinsMatrices())
        return mat3x4(PaletteTexel(fJoint, 3.0), PaletteTexel(fJoint, 2.0), PaletteTexel(fJoint, 1.0));
    return mat3x4(PaletteTexel(fJoint, 3.0), PaletteTexel(fJoint, 2.0), vec4(0.0));
}
#else
uniform mat3x4 matrixpalette[75];

mat3x4 StoredEntry(float fJoint)
{
    return matrixpalette[int(clamp(fJoint, 0.0, 74.0))];
}
#endif

// The joint's entry; the identity (in either form) for an index at or past the count.
mat3x4 PaletteEntry(float fJoint)
{
    float fIndex = floor(fJoint + 0.5);
    if (fIndex < fJointCount)
        return StoredEntry(fIndex);
    if (SkinsMatrices())
        return mat3x4(vec4(1.0, 0.0, 0.0, 0.0), vec4(0.0, 1.0, 0.0, 0.0), vec4(0.0, 0.0, 1.0, 0.0));
    return mat3x4(vec4(1.0, 0.0, 0.0, 0.0), vec4(0.0), vec4(0.0));
}

// Quaternions as (w, x, y, z) in a vec4's x, y, z and w.
vec3 QuaternionRotate(vec4 q, vec3 v)
{
    return v + 2.0 * cross(q.yzw, cross(q.yzw, v) + q.x * v);
}

vec3 DualQuaternionTranslation(vec4 r, vec4 d)
{
    return 2.0 * (r.x * d.yzw - d.x * r.yzw + cross(r.yzw, d.yzw));
}

// A unit dual quaternion's motion of a point (w 1) or a direction (w 0).
vec3 DualQuaternionMove(vec4 r, vec4 d, vec3 v, float w)
{
    return QuaternionRotate(r, v) + w * DualQuaternionTranslation(r, d);
}

// The matrices are blended first and applied once: the same sum as applying each and
// blending the images, with a third of the arithmetic.
void MatrixSkin(vec4 aJoints, vec4 aWeights, float fRest, inout vec4 p, inout vec3 n)
{
    mat3x4 m = fRest * mat3x4(vec4(1.0, 0.0, 0.0, 0.0), vec4(0.0, 1.0, 0.0, 0.0), vec4(0.0, 0.0, 1.0, 0.0));
    for (int i = 0; i < 4; ++i)
        m += aWeights[i] * PaletteEntry(aJoints[i]);
    p = vec4(vec4(p.xyz, 1.0) * m, 1.0);
    n = vec4(n, 0.0) * m;
}

void DualQuaternionSkin(vec4 aJoints, vec4 aWeights, float fRest, inout vec4 p, inout vec3 n)
{
    mat3x4 aEntries[4];
    for (int i = 0; i < 4; ++i)
        aEntries[i] = PaletteEntry(aJoints[i]);
    // The heaviest term sets the hemisphere; the identity's rest counts as a term.
    vec4 rPivot = vec4(1.0, 0.0, 0.0, 0.0);
    float fHeaviest = fRest;
    for (int i = 0; i < 4; ++i)
        if (aWeights[i] > fHeaviest)
        {
            fHeaviest = aWeights[i];
            rPivot = aEntries[i][0];
        }
    vec4 rSum = (rPivot.x < 0.0 ? -fRest : fRest) * vec4(1.0, 0.0, 0.0, 0.0);
    vec4 dSum = vec4(0.0);
    for (int i = 0; i < 4; ++i)
    {
        float fSigned = dot(aEntries[i][0], rPivot) < 0.0 ? -aWeights[i] : aWeights[i];
        rSum += fSigned * aEntries[i][0];
        dSum += fSigned * aEntries[i][1];
    }
    float fLength = length(rSum);
    if (fLength < 1e-8)
    {
        // The matrix blend of the same motions.
        vec3 pSum = fRest * p.xyz;
        vec3 nSum = fRest * n;
        for (int i = 0; i < 4; ++i)
        {
            pSum += aWeights[i] * DualQuaternionMove(aEntries[i][0], aEntries[i][1], p.xyz, 1.0);
            nSum += aWeights[i] * DualQuaternionMove(aEntries[i][0], aEntries[i][1], n, 0.0);
        }
        p = vec4(pSum, 1.0);
        n = nSum;
        return;
    }
    rSum /= fLength;
    dSum /= fLength;
    p = vec4(DualQuaternionMove(rSum, dSum, p.xyz, 1.0), 1.0);
    n = QuaternionRotate(rSum, n);
}

void Skin(inout vec4 p, inout vec3 n)
{
    if (bSkinning == 0)
        return;
    vec4 aWeights = aJointWeights;
    float fRest = 1.0 - aWeights.x - aWeights.y - aWeights.z - aWeights.w;
    if (SkinsMatrices())
        MatrixSkin(aJointIndices, aWeights, fRest, p, n);
    else
        DualQuaternionSkin(aJointIndices, aWeights, fRest, p, n);
}
