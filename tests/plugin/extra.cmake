# The catalogue reader of the disc-catalogue plug-in, tested directly with small
# limits; the fixture stores are written with sqlite3.
find_package(SQLite3 REQUIRED)
target_link_libraries(${exe} PRIVATE platterly_store SQLite::SQLite3)
target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/platterly)
