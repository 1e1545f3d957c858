#include "output.h"
namespace contentgen {
void generateInterface(Output& out) {}
}  // namespace contentgen
