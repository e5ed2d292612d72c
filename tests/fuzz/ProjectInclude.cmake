# Given to the game's configure step by tools/fuzz (CMAKE_PROJECT_INCLUDE): adds the
# fuzz targets beside the game's own, which they link by name.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/fuzz)
