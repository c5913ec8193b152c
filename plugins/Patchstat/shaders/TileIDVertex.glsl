#version 120
// Tile ID pass, vertex program: the vertex placed by "mTransformation" (local to clip space),
// its texture coordinate passed on for the footprint.

uniform mat4 mTransformation;

varying vec2 vCoordinate;

void VertexShaderMain()
{
    vCoordinate = gl_MultiTexCoord0.xy;
    gl_Position = mTransformation * gl_Vertex;
}
