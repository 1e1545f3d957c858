# Seeds of the tireless player that still break an invariant, each an open fault of the game, shown
# by ctest as disabled until it is mended. What each broke, in five minutes of play: a restart
# during a shot leaves the old level's slow motion running (the kill cam or the action camera
# still asks for its scale while the loading bar fills, and into the level started again).
#   2  frame 16865: the objective panel is up but the time scale is 0.01
#   3  frame 11542: the loading panel is up but the time scale is 0.01 (the panel holds 1)
#   5  frame 3107: the loading panel is up but the time scale is 0.01 (the panel holds 1)
#   7  frame 2949: the loading panel is up but the time scale is 0.625 (the panel holds 1)
#   8  frame 17645: the loading panel is up but the time scale is 0.01 (the panel holds 1)
set(WILDSCOPE_MONKEY_NOT_YET_HELD
    2 3 5 7 8)
