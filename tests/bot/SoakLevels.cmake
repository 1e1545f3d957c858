# Levels the bot does not win yet, as env.level: each is an open fault of the bot or the content,
# shown by ctest as disabled until it is mended.
set(WILDSCOPE_SOAK_NOT_YET_WON
    forest.5 forest.8 forest.10 forest.11 forest.12 forest.14 snow.5 snow.8 snow.10 snow.11 snow.12 snow.14)
