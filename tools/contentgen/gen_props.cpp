#include "output.h"
namespace contentgen {
void generateProps(Output& out) {}
}  // namespace contentgen
