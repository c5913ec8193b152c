#version 120
// Tile ID pass, fragment program: red holds the tile identifier "vTileID", green the pixel's
// footprint in texture space (the longer of the coordinate's steps to the next pixel across
// and up), so that a tile's size in texels times green is the texels one pixel spans.

uniform float vTileID;

varying vec2 vCoordinate;

void main()
{
    float fFootprint = max(length(dFdx(vCoordinate)), length(dFdy(vCoordinate)));
    gl_FragColor = vec4(vTileID, fFootprint, 0.0, 1.0);
}
