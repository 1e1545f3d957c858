# Levels the bot does not win yet, as env.level: each is an open fault of the bot or the content,
# shown by ctest as disabled until it is mended.
set(WILDSCOPE_SOAK_NOT_YET_WON
    )
