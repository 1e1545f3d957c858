#include "output.h"
namespace contentgen {
void generateSky(Output& out) {}
}  // namespace contentgen
