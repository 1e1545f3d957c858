# Seeds of the tireless player that still break an invariant, each an open fault of the game, shown
# by ctest as disabled until it is mended. What each broke, in five minutes of play:
#   1  frame 13673: the success panel is up but the time scale is 0.01 (the panel holds 0.001)
#   2  frame 3790: the paused panel is up but the time scale is 0.1255 (pause during the kill cam)
#   3  frame 9260: the paused panel is up but the time scale is 0.1255
#   4  frame 6337: the paused panel is up but the time scale is 0.1255
#   5  frame 2846: the loading panel is up but the time scale is 0.3 (restart while the bullet flies)
#   6  frame 3546: the loading panel is up but the time scale is 0.3
#   7  frame 1583: the loading panel is up but the time scale is 0.004
#   8  frame 6925: the loading panel is up but the time scale is 0.3
set(WILDSCOPE_MONKEY_NOT_YET_HELD
    1 2 3 4 5 6 7 8)
