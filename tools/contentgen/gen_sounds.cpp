#include "output.h"
namespace contentgen {
void generateSounds(Output& out) {}
}  // namespace contentgen
