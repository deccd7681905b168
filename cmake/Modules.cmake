# db_module(NAME DIR DEPS ...): every .cpp below DIR becomes the shared library
# NAME. Shared libraries keep every component's self-registration linked in.
# A folder with no sources yet becomes an interface target, so modules can be
# declared before they are written.
set(DB_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

# The heavy headers nearly every file includes, compiled once for all
# libraries and once for all executables (the two differ in -fPIC / -fPIE).
# One copy per target used to cost more build time than any module.
set(DB_PCH_HEADERS <string> <vector> <memory> <functional> <map> <unordered_map> <optional>
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(db_pch_host host kind)
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${host} ${DB_ROOT}/cmake/PchHost.cpp)
  else()
    add_library(${host} OBJECT ${DB_ROOT}/cmake/PchHost.cpp)
  endif()
  # Same flags as every module gets through engine_core (SDL brings -D_REENTRANT).
  target_link_libraries(${host} PRIVATE db_dep_sdl db_dep_json db_dep_glm)
  db_warnings(${host})
  foreach(h ${DB_PCH_HEADERS})
    target_precompile_headers(${host} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
endfunction()

function(db_pch target)
  if(DB_PCH)
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      set(host db_pch_exe)
    else()
      set(host db_pch_lib)
    endif()
    if(NOT TARGET ${host})
      db_pch_host(${host} ${kind})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

function(db_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's flow-based bounds warnings misfire inside std::string once
    # inlined; real overflows are caught by the sanitizer build instead.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
    if(DB_UNITY)
      # A combined file includes the sources, so GCC takes their anonymous
      # namespaces for a header's and warns wherever one is used.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(DB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A module's include scope: a folder in the build tree that holds a link to
# the module's own source folder and nothing else. A module sees its own scope
# and those of the modules it links, so including a header of a module it does
# not build on fails to compile. The folder need not exist yet.
function(db_scope name dir out)
  set(scope ${CMAKE_BINARY_DIR}/scopes/${name})
  get_filename_component(parent ${scope}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  set(link ${scope}/${dir})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} target)
    if(NOT target STREQUAL ${DB_ROOT}/${dir})
      file(REMOVE ${link})  # a build tree reused for a moved source tree
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${DB_ROOT}/${dir} ${link} SYMBOLIC)
  endif()
  set(${out} ${scope} PARENT_SCOPE)
endfunction()

# Shared libraries resolve every symbol at link time, so a module that calls
# into one it does not link fails there and not at load time. Skipped where
# the sanitizer runtime is left to the executable (clang).
set(DB_NO_UNDEFINED ON)
if(DB_FUZZ OR (DB_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  set(DB_NO_UNDEFINED OFF)
endif()

function(db_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${DB_ROOT}/${dir}/*.cpp ${DB_ROOT}/${dir}/*.c)
  db_scope(${name} ${dir} scope)
  if(srcs)
    # wasm has no shared libraries: the web build links archives whole.
    if(EMSCRIPTEN)
      add_library(${name} STATIC ${srcs})
    else()
      add_library(${name} SHARED ${srcs})
    endif()
    target_include_directories(${name} PUBLIC ${scope})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    if(DB_NO_UNDEFINED AND NOT EMSCRIPTEN)
      target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    db_warnings(${name})
    db_pch(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${scope})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# db_test(NAME DIR [SHARDS N] LIBS ...): every .cpp below tests/DIR becomes one
# GoogleTest executable, registered with CTest. SHARDS N registers it as N
# CTest entries that each run every Nth case (GoogleTest's own sharding), so
# a suite of long whole-game runs spreads over the cores.
function(db_test name dir)
  cmake_parse_arguments(T "" "SHARDS" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${DB_ROOT}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${DB_ROOT}/tests/support/TestMain.cpp ${DB_ROOT}/tests/support/TestEnv.cpp)
  target_include_directories(${name} PRIVATE ${DB_ROOT}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} engine_core engine_resources GTest::gtest GTest::gmock)
  db_warnings(${name})
  db_pch(${name})
  set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;DB_ASSETS_DIR=${DB_ROOT}/assets;DB_SOURCE_DIR=${DB_ROOT}")
  if(NOT T_SHARDS)
    set(tests ${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  else()
    set(tests)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${name}_${i} COMMAND ${name})
      set_tests_properties(${name}_${i} PROPERTIES
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}")
      list(APPEND tests ${name}_${i})
    endforeach()
  endif()
  set_tests_properties(${tests} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 600)
endfunction()
