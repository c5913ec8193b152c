// Skinning for the filter requirement passes, included by their vertex programs: Skin()
// moves a vertex and its normal by the bone palette when bSkinning is 1.
//
// Per vertex: four bone indices in gl_MultiTexCoord1 (x, y, z, w); the weights of the
// second, third and fourth bone in gl_MultiTexCoord2 (x, y, z); the first bone takes the rest,
// 1 - (x + y + z). A renderer that sends neither leaves OpenGL's current values (0, 0, 0, 1)
// in both, so such a vertex follows bone 0 alone.
//
// The palette, as the scene view fills it:
// - Uniform form (the default): matrixpalette[i], 75 entries of 12 floats (mat3x4, column by
//   column). bMatrixMode 1: the first three rows of the bone's transposed Matrix, which are
//   the rows of the transformation acting on column vectors: (m0 m4 m8 m12), (m1 m5 m9 m13),
//   (m2 m6 m10 m14). bMatrixMode 0: a unit dual quaternion, floats 0-3 the real part and 4-7
//   the dual part, each as (w, x, y, z); floats 8-11 unused.
// - Texture form (a program that defines PALETTE_TEXTURE before including this file):
//   matTexture, matTextureWidth texels wide and 4 rows high, bone i in column i.
//   bMatrixMode 1: rows 3, 2 and 1 hold the first, second and third row of the transposed
//   Matrix. bMatrixMode 0: row 3 the real part, row 2 the dual part, each as (w, x, y, z).
// A program has matTextureWidth exactly when it uses the texture form.

uniform int bSkinning;
uniform int bMatrixMode;

#ifdef PALETTE_TEXTURE
uniform sampler2D matTexture;
uniform float matTextureWidth;

vec4 PaletteTexel(float fBone, float fRow)
{
    return texture2DLod(matTexture, vec2((fBone + 0.5) / matTextureWidth, (fRow + 0.5) / 4.0), 0.0);
}

mat3x4 PaletteEntry(float fBone)
{
    if (bMatrixMode != 0)
        return mat3x4(PaletteTexel(fBone, 3.0), PaletteTexel(fBone, 2.0), PaletteTexel(fBone, 1.0));
    return mat3x4(PaletteTexel(fBone, 3.0), PaletteTexel(fBone, 2.0), vec4(0.0));
}
#else
uniform mat3x4 matrixpalette[75];

mat3x4 PaletteEntry(float fBone)
{
    return matrixpalette[int(clamp(fBone, 0.0, 74.0))];
}
#endif

// Quaternions as (w, x, y, z) in a vec4's x, y, z and w.
vec3 QuaternionRotate(vec4 q, vec3 v)
{
    return v + 2.0 * cross(q.yzw, cross(q.yzw, v) + q.x * v);
}

vec3 DualQuaternionTranslation(vec4 r, vec4 d)
{
    return 2.0 * (r.x * d.yzw - d.x * r.yzw + cross(r.yzw, d.yzw));
}

// Matrix palette: the weighted sum of each bone's image of the point and the normal.
void AddMatrixBone(float fBone, float fWeight, vec3 p, vec3 n, inout vec3 pSum, inout vec3 nSum)
{
    if (fWeight == 0.0)
        return;
    mat3x4 m = PaletteEntry(floor(fBone + 0.5));
    pSum += fWeight * (vec4(p, 1.0) * m);
    nSum += fWeight * (vec4(n, 0.0) * m);
}

// Dual quaternion palette: the weighted sum of the bones' dual quaternions, each turned into
// the hemisphere of the first so that opposite signs of one rotation do not cancel.
void AddDualBone(float fBone, float fWeight, vec4 rFirst, inout vec4 rSum, inout vec4 dSum)
{
    if (fWeight == 0.0)
        return;
    mat3x4 m = PaletteEntry(floor(fBone + 0.5));
    float fSign = dot(m[0], rFirst) < 0.0 ? -1.0 : 1.0;
    rSum += fSign * fWeight * m[0];
    dSum += fSign * fWeight * m[1];
}

void Skin(inout vec4 p, inout vec3 n)
{
    if (bSkinning == 0)
        return;
    vec4 aBones = gl_MultiTexCoord1;
    vec4 aWeights = vec4(1.0 - gl_MultiTexCoord2.x - gl_MultiTexCoord2.y - gl_MultiTexCoord2.z, gl_MultiTexCoord2.xyz);
    if (bMatrixMode != 0)
    {
        vec3 pSum = vec3(0.0);
        vec3 nSum = vec3(0.0);
        AddMatrixBone(aBones.x, aWeights.x, p.xyz, n, pSum, nSum);
        AddMatrixBone(aBones.y, aWeights.y, p.xyz, n, pSum, nSum);
        AddMatrixBone(aBones.z, aWeights.z, p.xyz, n, pSum, nSum);
        AddMatrixBone(aBones.w, aWeights.w, p.xyz, n, pSum, nSum);
        p = vec4(pSum, 1.0);
        n = nSum;
        return;
    }
    vec4 rFirst = PaletteEntry(floor(aBones.x + 0.5))[0];
    vec4 rSum = vec4(0.0);
    vec4 dSum = vec4(0.0);
    AddDualBone(aBones.x, aWeights.x, rFirst, rSum, dSum);
    AddDualBone(aBones.y, aWeights.y, rFirst, rSum, dSum);
    AddDualBone(aBones.z, aWeights.z, rFirst, rSum, dSum);
    AddDualBone(aBones.w, aWeights.w, rFirst, rSum, dSum);
    float fLength = length(rSum);
    if (fLength == 0.0)
        return;
    rSum /= fLength;
    dSum /= fLength;
    p = vec4(QuaternionRotate(rSum, p.xyz) + DualQuaternionTranslation(rSum, dSum), 1.0);
    n = QuaternionRotate(rSum, n);
}
