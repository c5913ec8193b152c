#version 130
// Screen-space ambient occlusion of the 3D view, four fragment entries over full-screen quads:
// - "ao_fp": horizon-based occlusion. From each pixel's view position (linear view depth and
//   the tangents of the half aperture) and face normal, "pNbDirs" directions (rotated per pixel
//   by the 64 × 64 random texture when "pRandomizeDirs" is set) are walked in "pNbSteps" steps
//   out to the cast length "pRadius".x (projected to pixels at the pixel's depth). Along a
//   direction each sample that rises above the highest horizon so far (sine of its elevation
//   over the tangent plane, starting at "pAngleBias") adds the rise, weighted by
//   1 − "pAttenuation" × d² / R²; samples beyond R or on nothing add none. The occlusion is
//   1 − "pContrast" × the mean over the directions, clamped to 0 … 1, written to r, g and b;
//   pixels with nothing drawn get 1.
// - "blurX_fp", "blurY_fp": a separable blur of the occlusion over ±"pBlurRadius" pixels with
//   the weights exp(−i² × "pBlurFalloff" − (Δdepth × "pBlurSharpness")²), normalised, so that
//   occlusion does not bleed across depth edges; "blurX_fp" keeps each pixel's window depth in
//   green for "blurY_fp", which then composites.
// - "noBlur_fp": composites the unblurred occlusion.
// The composition multiplies the colour's r, g and b by max(0, mix(1, occlusion,
// "pAmbientBlend")); alpha stays.

uniform sampler2D pNormalTex;    // view-space face normals, 0 where nothing was drawn
uniform sampler2D pViewDepthTex; // distance in front of the eye, 0 where nothing was drawn
uniform sampler2D pRandomTex;    // (cos a, sin a) of a turn within one direction step, start jitter
uniform sampler2D pDepthTex;     // the view's window depth
uniform sampler2D pAmbientTex;   // the occlusion
uniform sampler2D pBlurTex;      // the horizontally blurred occlusion
uniform sampler2D pColorTex;     // the view's colour

uniform vec2 pTanAperture;       // tangents of the half aperture, x and y
uniform vec2 pNearFar;
uniform vec4 pResolution;        // (w, h, 1 / w, 1 / h)
uniform int pNbDirs = 6;
uniform float pInvNbDirs = 0.16666667;
uniform float pDirsDelta = 1.0471976;
uniform int pNbSteps = 4;
uniform vec3 pRadius = vec3(20.0, 400.0, 0.05); // (R, R², 1 / R)
uniform float pAttenuation = 1.0;
uniform float pContrast = 1.5;
uniform float pAngleBias = 0.1;  // sine of the lowest horizon that occludes, against facet noise
uniform float pAmbientBlend = 1.0;
uniform int pRandomizeDirs = 1;
uniform float pBlendDiffuse = 1.0; // share of the occlusion kept in the occlusion pass
uniform int pUseViewDepthTex = 1;  // 0: "pViewDepthTex" holds window depths of "pNearFar"
uniform float pZThresh;          // half the size of one pixel at depth 1
uniform float pBlurRadius = 7.0;
uniform float pBlurFalloff = 0.1406;
uniform float pBlurSharpness = 400.0;

#ifdef KV_VERTEX
void VertexShaderMain()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
#endif

#ifdef KV_FRAGMENT
// Texels are fetched whole at pixel centres (the passes draw at the view's size): no filtering,
// which is most of the cost of a read on the software renderer.
ivec2 Size()
{
    return ivec2(pResolution.xy);
}

float ViewDepth(ivec2 p)
{
    float d = texelFetch(pViewDepthTex, p, 0).r;
    if (pUseViewDepthTex != 0)
        return d;
    if (d >= 1.0)
        return 0.0;
    float n = pNearFar.x, f = pNearFar.y;
    return n * f / (f - d * (f - n));
}

// The view position of the pixel's centre at the distance z in front of the eye.
vec3 ViewPosition(vec2 pixel, float z)
{
    return vec3(((pixel + 0.5) * pResolution.zw * 2.0 - 1.0) * pTanAperture * z, -z);
}

void ao_fp()
{
    ivec2 p0 = ivec2(gl_FragCoord.xy);
    float z = ViewDepth(p0);
    vec3 n = texelFetch(pNormalTex, p0, 0).xyz;
    gl_FragColor = vec4(1.0);
    // The occlusion program shares the composition's names without using them; a branch no
    // value reaches keeps them in the compiled program, where they are looked up.
    if (pAmbientBlend < -1.0e30)
        gl_FragColor += texelFetch(pAmbientTex, p0, 0) + texelFetch(pBlurTex, p0, 0);
    if (z <= 0.0 || dot(n, n) < 0.25)
        return;
    n = normalize(n);
    vec3 p = ViewPosition(vec2(p0), z);
    float fPixels = min(0.5 * pRadius.x / (z * pZThresh), 0.25 * max(pResolution.x, pResolution.y));
    int iSteps = max(pNbSteps, 1);
    float fStep = fPixels / float(iSteps);
    if (fStep < 0.5)
        return;
    vec2 rot = vec2(1.0, 0.0);
    float fJitter = 0.5;
    if (pRandomizeDirs != 0)
    {
        vec4 r = texelFetch(pRandomTex, p0 & 63, 0);
        rot = r.xy;
        fJitter = r.z;
    }
    // The directions turn by pDirsDelta from the pixel's own first one. The samples are taken
    // without branches: a sample off the view, on nothing, or beyond the cast length weighs 0.
    vec2 turn = vec2(cos(pDirsDelta), sin(pDirsDelta));
    vec2 dir = rot;
    vec2 size = pResolution.xy;
    vec2 scale = 2.0 * pResolution.zw * pTanAperture, offset = (pResolution.zw - 1.0) * pTanAperture;
    float fInverseR2 = 1.0 / pRadius.y;
    float fOcclusion = 0.0;
    for (int d = 0; d < pNbDirs; ++d)
    {
        float fHorizon = pAngleBias;
        float fRise = 0.0;
        vec2 step = dir * fStep;
        vec2 at = vec2(p0) + 0.5 + step * fJitter;
        for (int s = 0; s < iSteps; ++s, at += step)
        {
            vec2 q = floor(clamp(at, vec2(0.0), size - 1.0));
            float sz = ViewDepth(ivec2(q));
            vec3 v = vec3((q * scale + offset) * sz, -sz) - p;
            float fDistance2 = dot(v, v);
            float fInside = float(at.x >= 0.0 && at.y >= 0.0 && at.x < size.x && at.y < size.y && sz > 0.0 &&
                                  fDistance2 < pRadius.y && fDistance2 > 1.0e-12);
            float h = mix(-1.0, dot(n, v) * inversesqrt(max(fDistance2, 1.0e-12)), fInside);
            fRise += max(h - fHorizon, 0.0) * max(0.0, 1.0 - pAttenuation * fDistance2 * fInverseR2);
            fHorizon = max(fHorizon, h);
        }
        fOcclusion += fRise;
        dir = vec2(dir.x * turn.x - dir.y * turn.y, dir.x * turn.y + dir.y * turn.x);
    }
    float fAO = clamp(1.0 - pContrast * fOcclusion * pInvNbDirs, 0.0, 1.0);
    fAO = mix(1.0, fAO, pBlendDiffuse);
    gl_FragColor = vec4(fAO, fAO, fAO, 1.0);
}

// The occlusion blurred along the axis (in texels), weighted by distance and depth likeness.
// With bPacked the occlusion texture holds each texel's window depth in green (as the
// horizontal pass writes it), read with the occlusion in one fetch; otherwise the depth is read
// from the depth texture. Where nothing was drawn (depth 1) there is no occlusion.
float Blurred(sampler2D occlusion, ivec2 axis, bool bPacked)
{
    ivec2 p0 = ivec2(gl_FragCoord.xy);
    ivec2 last = ivec2(pResolution.xy) - 1;
    float d0 = texelFetch(pDepthTex, p0, 0).r;
    if (d0 >= 1.0)
        return 1.0;
    int iRadius = int(pBlurRadius + 0.5);
    float fSum = 0.0, fWeights = 0.0;
    for (int i = -iRadius; i <= iRadius; ++i)
    {
        ivec2 q = clamp(p0 + i * axis, ivec2(0), last);
        vec2 t = texelFetch(occlusion, q, 0).rg;
        float d = bPacked ? t.g : texelFetch(pDepthTex, q, 0).r;
        float dz = (d - d0) * pBlurSharpness;
        float w = exp(-float(i * i) * pBlurFalloff - dz * dz);
        fSum += t.r * w;
        fWeights += w;
    }
    return fSum / fWeights;
}

vec4 Composite(float fAO, vec2 uv)
{
    vec4 c = texture2D(pColorTex, uv);
    return vec4(c.rgb * max(0.0, mix(1.0, fAO, pAmbientBlend)), c.a);
}

void blurX_fp()
{
    float fAO = Blurred(pAmbientTex, ivec2(1, 0), false);
    gl_FragColor = vec4(fAO, texelFetch(pDepthTex, ivec2(gl_FragCoord.xy), 0).r, fAO, 1.0);
}

void blurY_fp()
{
    vec2 uv = gl_TexCoord[0].xy;
    gl_FragColor = Composite(Blurred(pBlurTex, ivec2(0, 1), true), uv);
}

void noBlur_fp()
{
    vec2 uv = gl_TexCoord[0].xy;
    gl_FragColor = Composite(texture2D(pAmbientTex, uv).r, uv);
}
#endif
