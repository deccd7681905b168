# The web build's libraries: SDL2, SDL2_mixer, Bullet, FreeType, SQLite and
# ICU (its common library with only the NFKC data) built for wasm by
# scripts/web-deps.sh (their prefixes come in through CMAKE_FIND_ROOT_PATH);
# GLM and nlohmann-json are Debian's headers as they are. What the browser
# offers itself replaces the rest: WebGL 2 for epoxy's GL, fetch for libcurl,
# and a portable AES-256-GCM for libcrypto (web/README.md).
# Coroutines' symmetric transfer needs wasm tail calls (Chromium 112+).
set(DB_WEB_FLAGS -pthread -fexceptions -mtail-call)
add_compile_options(${DB_WEB_FLAGS})
# C++20 headers Emscripten's libc++ lacks (web/compat/std).
include_directories(SYSTEM ${DB_ROOT}/web/compat/std)
add_link_options(${DB_WEB_FLAGS})

# Debian's header-only packages, outside the Emscripten sysroot.
set(db_system_include /usr/include)
find_path(DB_JSON_INCLUDE nlohmann/json.hpp PATHS ${db_system_include} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(DB_GLM_INCLUDE glm/glm.hpp PATHS ${db_system_include} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(DB_STB_INCLUDE stb_image.h PATHS ${db_system_include}/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# One imported library: its header folder and its archives, from the prefixes.
function(db_web_dep name header_dir header)
  cmake_parse_arguments(D "" "" "LIBS" ${ARGN})
  find_path(DB_${name}_INCLUDE ${header} PATH_SUFFIXES ${header_dir} REQUIRED)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${DB_${name}_INCLUDE})
  foreach(lib ${D_LIBS})
    find_library(DB_${name}_${lib} NAMES ${lib} REQUIRED)
    target_link_libraries(${name} INTERFACE ${DB_${name}_${lib}})
  endforeach()
endfunction()

db_web_dep(db_dep_sdl SDL2 SDL.h LIBS SDL2)
get_filename_component(db_sdl_parent ${DB_db_dep_sdl_INCLUDE} DIRECTORY)
target_include_directories(db_dep_sdl SYSTEM INTERFACE ${db_sdl_parent})  # <SDL2/SDL.h>
target_compile_definitions(db_dep_sdl INTERFACE _DEFAULT_SOURCE _XOPEN_SOURCE=600)
db_web_dep(db_dep_mixer SDL2 SDL_mixer.h LIBS SDL2_mixer)
target_link_libraries(db_dep_mixer INTERFACE db_dep_sdl)
db_web_dep(db_dep_bullet bullet btBulletDynamicsCommon.h LIBS BulletDynamics BulletCollision LinearMath)
db_web_dep(db_dep_freetype freetype2 ft2build.h LIBS freetype)
db_web_dep(db_dep_sqlite "" sqlite3.h LIBS sqlite3)
db_web_dep(db_dep_icu "" unicode/uchar.h LIBS icuuc)

add_library(db_dep_json INTERFACE)
target_include_directories(db_dep_json SYSTEM INTERFACE ${DB_JSON_INCLUDE})
add_library(db_dep_glm INTERFACE)
# Only glm/ from the system folder: the rest of it is the host's C library.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include)
file(CREATE_LINK ${DB_GLM_INCLUDE}/glm ${CMAKE_BINARY_DIR}/web-include/glm SYMBOLIC)
file(CREATE_LINK ${DB_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/web-include/nlohmann SYMBOLIC)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include/stb)
file(CREATE_LINK ${DB_STB_INCLUDE}/stb_image.h ${CMAKE_BINARY_DIR}/web-include/stb/stb_image.h SYMBOLIC)
file(CREATE_LINK ${DB_STB_INCLUDE}/stb_image_write.h ${CMAKE_BINARY_DIR}/web-include/stb/stb_image_write.h SYMBOLIC)
set_target_properties(db_dep_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web-include)
target_include_directories(db_dep_glm SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/web-include)
target_compile_definitions(db_dep_glm INTERFACE GLM_FORCE_DEPTH_ZERO_TO_ONE=0 GLM_ENABLE_EXPERIMENTAL)
# Debian's stb is a library built for the host; its implementation is
# compiled here from the same headers.
add_library(db_dep_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/WebStb.c)
target_include_directories(db_dep_stb SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/web-include/stb)

# WebGL 2 through the GLES 3.0 headers of the sysroot.
add_library(db_dep_gl INTERFACE)
target_link_options(db_dep_gl INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# The browser's fetch.
add_library(db_dep_curl INTERFACE)
target_link_options(db_dep_curl INTERFACE -sFETCH=1)
add_library(db_dep_crypto INTERFACE)

# libcrypto's calls the game makes, for the web (web/compat).
add_library(db_web_compat STATIC ${DB_ROOT}/web/compat/AesGcm.cpp ${DB_ROOT}/web/compat/Evp.cpp)
target_include_directories(db_web_compat PUBLIC ${DB_ROOT}/web/compat)
target_link_libraries(db_dep_crypto INTERFACE db_web_compat)
