# Levels the bot does not win yet, as env.level: each is an open fault of the bot or the content,
# shown by ctest as disabled until it is mended.
set(WILDSCOPE_SOAK_NOT_YET_WON forest.1 forest.5 forest.6 forest.8 forest.10 forest.11 forest.12 forest.14 forest.18 forest.19 forest.20 forest.23 forest.24 forest.26 forest.27 forest.28 snow.5 snow.6 snow.8 snow.10 snow.11 snow.12 snow.14 snow.18 snow.23 snow.24 snow.26 snow.27 snow.28 )
