// What every paint program shares: the dab's colour and coverage at a texel, and the texel's
// current value. The texel's own value is read from a copy of the tile's texels under the dab
// (unit 1), never from the tile being drawn into, at the fragment's own texel.
//
// The dab image (unit 0) holds colour and falloff premultiplied: the dab's colour is rgb ÷ a
// and its coverage a × the strength. "maskMode" then says where colour and coverage come from:
//   0  the dab alone;
//   1, 2  the dab, coverage × (1 − v) or × v, v = the stencil's luminance × its alpha (unit 2);
//   3, 4  the stencil's colour (4: its inverse), coverage × the stencil's alpha;
//   5  the clone or blur source's colour (unit 2, premultiplied), coverage × its alpha;
//      nothing outside the source picture;
//   7  the stencil's colour, coverage × the opacity texture's value (unit 0) when there is
//      one, only on texels the view sees: a texel whose world position, projected by
//      "cameraMatrix", lies behind the view's depth (unit 3) by more than "depthTolerance"
//      gets nothing. A negative "stampSize" marks a flood: −1 without, −2 with an opacity
//      texture; in a stroke only texels within "stampSize" of "stampCenter" get paint.
// Coverage is further multiplied by the facing-angle falloff (1 below the start angle, the
// lookup on unit 5 across the range, 0 beyond) and, for the dry brush, by how far the texel
// lies above ("dryMode" 1) or below (2) the plane of the faces under the brush.
// Programs that define PAINT_DEPTH_TEST before including this file get the depth test.

uniform sampler2D dabImage;
uniform sampler2D tileImage;
uniform sampler2D stencilImage;
uniform sampler2D falloffLookup;
uniform float maskMode;
uniform vec3 stampCenter;
uniform float stampSize;
uniform float dryMode;
uniform float averagePlane;
uniform vec3 averageNormal;
uniform float isFalloffFacingAngleOn;
uniform float falloffStartAngle;
uniform float falloffAngleRange;
#ifdef PAINT_DEPTH_TEST
uniform sampler2D depthImage;
uniform mat4 cameraMatrix;
uniform float depthTolerance;
uniform float screenWidthInverse;
uniform float screenHeightInverse;
#endif

float paintStencilValue(vec4 c)
{
    return dot(c.rgb, vec3(0.3, 0.59, 0.11)) * c.a;
}

// The texel's value before this dab.
vec4 paintCurrent()
{
    return texelFetch(tileImage, ivec2(gl_FragCoord.xy), 0);
}

float paintFacing()
{
    if (isFalloffFacingAngleOn < 0.5)
        return 1.0;
    float angle = gl_TexCoord[4].x;
    if (angle < falloffStartAngle)
        return 1.0;
    if (angle >= falloffStartAngle + falloffAngleRange)
        return 0.0;
    return texture2D(falloffLookup, vec2((angle - falloffStartAngle) / falloffAngleRange, 0.5)).r;
}

float paintDry(vec3 p)
{
    float scale = 0.25 * stampSize;
    if (dryMode < 0.5 || scale <= 0.0)
        return 1.0;
    float h = dot(averageNormal, p) - averagePlane;
    return clamp((dryMode < 1.5 ? h : -h) / scale, 0.0, 1.0);
}

#ifdef PAINT_DEPTH_TEST
// Whether the view sees the point: its depth against the view's depth here and at four
// neighbours 1.5 pixels away, so that texels along silhouettes are not lost.
bool paintVisible(vec3 p)
{
    vec4 q = cameraMatrix * vec4(p, 1.0);
    if (q.w <= 0.0)
        return false;
    vec3 ndc = q.xyz / q.w;
    vec2 uv = ndc.xy * 0.5 + 0.5;
    float depth = ndc.z * 0.5 + 0.5;
    vec2 d = vec2(screenWidthInverse, screenHeightInverse);
    float scene = texture2D(depthImage, uv).r;
    scene = max(scene, max(texture2D(depthImage, uv + d).r, texture2D(depthImage, uv - d).r));
    scene = max(scene, max(texture2D(depthImage, uv + vec2(d.x, -d.y)).r, texture2D(depthImage, uv + vec2(-d.x, d.y)).r));
    return depth <= scene + depthTolerance;
}
#endif

// The dab's colour (rgb) and coverage (a) at this texel for the strength s.
vec4 paintDab(float s)
{
    int mode = int(maskMode + 0.5);
    vec3 p = gl_TexCoord[3].xyz;
    vec4 dab = texture2D(dabImage, gl_TexCoord[0].xy);
    vec3 colour = dab.a > 0.0 ? clamp(dab.rgb / dab.a, 0.0, 1.0) : vec3(0.0);
    float coverage = dab.a * s;
    vec4 stencil = texture2D(stencilImage, gl_TexCoord[2].xy);
    if (mode == 1)
        coverage *= 1.0 - paintStencilValue(stencil);
    else if (mode == 2)
        coverage *= paintStencilValue(stencil);
    else if (mode == 3 || mode == 4)
    {
        colour = mode == 3 ? stencil.rgb : 1.0 - stencil.rgb;
        coverage *= stencil.a;
    }
    else if (mode == 5)
    {
        vec2 c = gl_TexCoord[2].xy;
        bool inside = all(greaterThanEqual(c, vec2(0.0))) && all(lessThanEqual(c, vec2(1.0)));
        // The source holds colour times coverage (a picture of the view over nothing, and
        // its blur): its colour is rgb ÷ a, so that partly covered pixels keep their colour.
        colour = stencil.a > 0.0 ? clamp(stencil.rgb / stencil.a, 0.0, 1.0) : vec3(0.0);
        coverage = inside ? coverage * stencil.a : 0.0;
    }
    else if (mode == 7)
    {
        colour = stencil.rgb;
        bool floodWithoutOpacity = stampSize < -0.5 && stampSize > -1.5;
        coverage = floodWithoutOpacity ? s : s * paintStencilValue(dab);
        if (stampSize > 0.0 && distance(p, stampCenter) > stampSize)
            coverage = 0.0;
#ifdef PAINT_DEPTH_TEST
        if (!paintVisible(p))
            coverage = 0.0;
#endif
    }
    return vec4(colour, coverage * paintFacing() * paintDry(p));
}
