#version 120
// Half the source's size: each texel is the mean of the 2 × 2 source texels it covers, in all
// four channels. "resolution" is the source's size, "inverseResolution" its reciprocal.

uniform sampler2D colorTexture;
uniform vec2 resolution;
uniform vec2 inverseResolution;

void main()
{
    vec2 s = 2.0 * floor(gl_FragCoord.xy);
    vec4 c = texture2D(colorTexture, (s + vec2(0.5, 0.5)) * inverseResolution) +
             texture2D(colorTexture, (s + vec2(1.5, 0.5)) * inverseResolution) +
             texture2D(colorTexture, (s + vec2(0.5, 1.5)) * inverseResolution) +
             texture2D(colorTexture, (s + vec2(1.5, 1.5)) * inverseResolution);
    gl_FragColor = 0.25 * c;
}
