#include "output.h"
namespace contentgen {
void generateTerrain(Output& out) {}
}  // namespace contentgen
