#version 120
// Shadow depth map, fragment program: stores the point's depth in the map's texture space,
// z over w of the shadow matrix's image, clamped to [0, 1]; the same value in the colour.

void main()
{
    float fDepth = clamp(gl_TexCoord[0].z / gl_TexCoord[0].w, 0.0, 1.0);
    gl_FragDepth = fDepth;
    gl_FragColor = vec4(fDepth, fDepth, fDepth, 1.0);
}
