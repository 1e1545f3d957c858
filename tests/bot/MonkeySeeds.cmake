# Seeds of the tireless player that still break an invariant, each an open fault of the game, shown
# by ctest as disabled until it is mended (one seed a line, with the frame and what it broke).
set(WILDSCOPE_MONKEY_NOT_YET_HELD
    )
