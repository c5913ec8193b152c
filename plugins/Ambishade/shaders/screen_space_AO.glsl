#version 120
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
//   occlusion does not bleed across depth edges; "blurY_fp" then composites.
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
float ViewDepth(vec2 uv)
{
    float d = texture2D(pViewDepthTex, uv).r;
    if (pUseViewDepthTex != 0)
        return d;
    if (d >= 1.0)
        return 0.0;
    float n = pNearFar.x, f = pNearFar.y;
    return n * f / (f - d * (f - n));
}

vec3 ViewPosition(vec2 uv, float z)
{
    return vec3((uv * 2.0 - 1.0) * pTanAperture * z, -z);
}

vec2 ClampToTexels(vec2 uv)
{
    return clamp(uv, 0.5 * pResolution.zw, vec2(1.0) - 0.5 * pResolution.zw);
}

void ao_fp()
{
    vec2 uv = gl_TexCoord[0].xy;
    float z = ViewDepth(uv);
    vec3 n = texture2D(pNormalTex, uv).xyz;
    gl_FragColor = vec4(1.0);
    // The occlusion program shares the composition's names without using them; a branch no
    // value reaches keeps them in the compiled program, where they are looked up.
    if (pAmbientBlend < -1.0e30)
        gl_FragColor += texture2D(pAmbientTex, uv) + texture2D(pBlurTex, uv);
    if (z <= 0.0 || dot(n, n) < 0.25)
        return;
    n = normalize(n);
    vec3 p = ViewPosition(uv, z);
    float fPixels = min(0.5 * pRadius.x / (z * pZThresh), 0.25 * max(pResolution.x, pResolution.y));
    int iSteps = max(pNbSteps, 1);
    float fStep = fPixels / float(iSteps);
    if (fStep < 0.5)
        return;
    vec2 rot = vec2(1.0, 0.0);
    float fJitter = 0.5;
    if (pRandomizeDirs != 0)
    {
        vec4 r = texture2D(pRandomTex, fract(gl_FragCoord.xy / 64.0));
        rot = r.xy;
        fJitter = r.z;
    }
    float fOcclusion = 0.0;
    for (int d = 0; d < pNbDirs; ++d)
    {
        float fAngle = float(d) * pDirsDelta;
        vec2 dir = vec2(cos(fAngle), sin(fAngle));
        dir = vec2(dir.x * rot.x - dir.y * rot.y, dir.x * rot.y + dir.y * rot.x);
        float fHorizon = pAngleBias;
        float fRise = 0.0;
        for (int s = 0; s < iSteps; ++s)
        {
            vec2 suv = uv + dir * (fStep * (float(s) + fJitter)) * pResolution.zw;
            if (suv.x < 0.0 || suv.y < 0.0 || suv.x > 1.0 || suv.y > 1.0)
                break;
            float sz = ViewDepth(suv);
            if (sz <= 0.0)
                continue;
            vec3 v = ViewPosition(suv, sz) - p;
            float fDistance2 = dot(v, v);
            if (fDistance2 >= pRadius.y || fDistance2 < 1.0e-12)
                continue;
            float h = dot(n, v) * inversesqrt(fDistance2);
            if (h > fHorizon)
            {
                fRise += (h - fHorizon) * max(0.0, 1.0 - pAttenuation * fDistance2 / pRadius.y);
                fHorizon = h;
            }
        }
        fOcclusion += fRise;
    }
    float fAO = clamp(1.0 - pContrast * fOcclusion * pInvNbDirs, 0.0, 1.0);
    fAO = mix(1.0, fAO, pBlendDiffuse);
    gl_FragColor = vec4(fAO, fAO, fAO, 1.0);
}

// The occlusion blurred along the axis (in texels), weighted by distance and depth likeness.
float Blurred(sampler2D occlusion, vec2 uv, vec2 axis)
{
    float d0 = texture2D(pDepthTex, uv).r;
    int iRadius = int(pBlurRadius + 0.5);
    float fSum = 0.0, fWeights = 0.0;
    for (int i = -iRadius; i <= iRadius; ++i)
    {
        vec2 suv = ClampToTexels(uv + float(i) * axis * pResolution.zw);
        float dz = (texture2D(pDepthTex, suv).r - d0) * pBlurSharpness;
        float w = exp(-float(i * i) * pBlurFalloff - dz * dz);
        fSum += texture2D(occlusion, suv).r * w;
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
    float fAO = Blurred(pAmbientTex, gl_TexCoord[0].xy, vec2(1.0, 0.0));
    gl_FragColor = vec4(fAO, fAO, fAO, 1.0);
}

void blurY_fp()
{
    vec2 uv = gl_TexCoord[0].xy;
    gl_FragColor = Composite(Blurred(pBlurTex, uv, vec2(0.0, 1.0)), uv);
}

void noBlur_fp()
{
    vec2 uv = gl_TexCoord[0].xy;
    gl_FragColor = Composite(texture2D(pAmbientTex, uv).r, uv);
}
#endif
