/*
 * Appends the number in decimal, so Gun(3) gives "Gun3".
 */
#include "state/Keys.h"

namespace game {

std::string PrefKeys::Gun(int n) { return "Gun" + std::to_string(n); }

}  // namespace game
