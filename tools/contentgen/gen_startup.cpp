#include "output.h"
namespace contentgen {
void generateStartup(Output& out) {}
}  // namespace contentgen
