// Low-poly scenery shapes shared by the props and the landscape groups. They
// paint uvs into the scenery palette (see sceneryPalette).
#pragma once

#include "image.h"
#include "mesh.h"
#include "random.h"

namespace contentgen {

enum SceneryCell { kWood, kLeafDark, kLeafLight, kRock, kRoof, kPlank, kMetal, kGrass, kSceneryCells };
glm::vec2 sceneryCell(int c);
// 128x16 palette, eight 16x16 cells; the snow palette frosts foliage and roofs.
Image sceneryPalette(bool snow);

MeshData makeConifer(Rng& rng, float height);
MeshData makeBroadleaf(Rng& rng, float height);
MeshData makePine(Rng& rng, float height);
// Far stand-ins: a handful of triangles with the silhouette and colour of the near shape.
MeshData makeBlobFar(float size, int cell);
MeshData makeRock(Rng& rng, float size);
MeshData makeBush(Rng& rng, float size);
MeshData makeGrassTuft(Rng& rng, float size);
MeshData makeHutWalls(glm::vec3 size);
MeshData makeHutRoof(glm::vec3 size);
MeshData makeFence(float length);
MeshData makeBarrel();
MeshData makePlank(float length);
MeshData makeCrate(float size);
MeshData makeBridge(float length, float width);

}  // namespace contentgen
