#include "output.h"
namespace contentgen {
void generateWeapons(Output& out) {}
}  // namespace contentgen
