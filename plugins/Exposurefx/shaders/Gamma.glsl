#version 120
// The tone-mapped image: colour × "inverseLuminanceMax", plus "glareScale" × the downscaled
// colour sampled bilinearly between its texel centres (clamped at its edges) plus
// "glareBias", each of r, g and b raised to "inverseGamma" (negative sums count as 0); alpha is
// the colour's.

uniform sampler2D colorTexture;
uniform sampler2D downscaledColorTexture;
uniform float inverseGamma;
uniform float inverseLuminanceMax;
uniform float glareScale;
uniform float glareBias;
uniform vec2 downscaledTextureResolution;
uniform vec2 inverseDownscaledTextureResolution;

vec3 Downscaled(vec2 texel)
{
    texel = clamp(texel, vec2(0.0), downscaledTextureResolution - 1.0);
    return texture2D(downscaledColorTexture, (texel + 0.5) * inverseDownscaledTextureResolution).rgb;
}

vec3 Glare(vec2 uv)
{
    vec2 p = uv * downscaledTextureResolution - 0.5;
    vec2 i = floor(p);
    vec2 f = p - i;
    vec3 bottom = mix(Downscaled(i), Downscaled(i + vec2(1.0, 0.0)), f.x);
    vec3 top = mix(Downscaled(i + vec2(0.0, 1.0)), Downscaled(i + vec2(1.0, 1.0)), f.x);
    return mix(bottom, top, f.y);
}

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 c = texture2D(colorTexture, uv);
    vec3 v = max(c.rgb * inverseLuminanceMax + glareScale * Glare(uv) + glareBias, vec3(0.0));
    gl_FragColor = vec4(pow(v, vec3(inverseGamma)), c.a);
}
