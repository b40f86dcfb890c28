# The web build (emcmake cmake -DKIVO_PLATFORM=web): the libraries the engine wraps, compiled
# with emcc from the Debian source packages in KIVO_WEB_SOURCES (scripts/web.sh fetches them),
# and the header-only ones from the host's /usr/include, which emscripten does not search.
enable_language(C)
# The game catches what its libraries throw (JSON it reads, among others).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A coroutine that resumes another hands over with a tail call.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
set(KIVO_WEB_SOURCES "" CACHE PATH "Where the Debian sources of zlib, libpng and pugixml are unpacked")
set(KIVO_WEB_CONTENT_DIR "" CACHE PATH "The content the native build made, to pack for the page")

function(kivo_web_source_dir variable pattern)
  file(GLOB found LIST_DIRECTORIES true "${KIVO_WEB_SOURCES}/${pattern}")
  if(NOT found)
    message(FATAL_ERROR "No ${pattern} in KIVO_WEB_SOURCES (${KIVO_WEB_SOURCES}): scripts/web.sh fetches it")
  endif()
  list(GET found 0 first)
  set(${variable} "${first}" PARENT_SCOPE)
endfunction()

# Compiled as they come, without our warnings.
function(kivo_web_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE -w -O2)
endfunction()

kivo_web_source_dir(zlib_dir "zlib-*")
kivo_web_library(kivo_web_zlib
  ${zlib_dir}/adler32.c ${zlib_dir}/compress.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c ${zlib_dir}/inffast.c
  ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c ${zlib_dir}/trees.c ${zlib_dir}/uncompr.c ${zlib_dir}/zutil.c)
target_include_directories(kivo_web_zlib SYSTEM PUBLIC ${zlib_dir})
add_library(ZLIB::ZLIB ALIAS kivo_web_zlib)

kivo_web_source_dir(png_dir "libpng1.6-*")
set(png_config "${CMAKE_CURRENT_BINARY_DIR}/web-png")
configure_file(${png_dir}/scripts/pnglibconf.h.prebuilt ${png_config}/pnglibconf.h COPYONLY)
kivo_web_library(kivo_web_png
  ${png_dir}/png.c ${png_dir}/pngerror.c ${png_dir}/pngget.c ${png_dir}/pngmem.c ${png_dir}/pngpread.c
  ${png_dir}/pngread.c ${png_dir}/pngrio.c ${png_dir}/pngrtran.c ${png_dir}/pngrutil.c ${png_dir}/pngset.c
  ${png_dir}/pngtrans.c ${png_dir}/pngwio.c ${png_dir}/pngwrite.c ${png_dir}/pngwtran.c ${png_dir}/pngwutil.c)
target_include_directories(kivo_web_png SYSTEM PUBLIC ${png_dir} ${png_config})
target_compile_definitions(kivo_web_png PRIVATE PNG_ARM_NEON_OPT=0)
target_link_libraries(kivo_web_png PUBLIC kivo_web_zlib)
add_library(PNG::PNG ALIAS kivo_web_png)

kivo_web_source_dir(pugixml_dir "pugixml-*")
kivo_web_library(kivo_web_pugixml ${pugixml_dir}/src/pugixml.cpp)
target_include_directories(kivo_web_pugixml SYSTEM PUBLIC ${pugixml_dir}/src)
add_library(pugixml::pugixml ALIAS kivo_web_pugixml)

# Header-only libraries, each through a folder of its own so no other host header leaks in.
set(header_dir "${CMAKE_CURRENT_BINARY_DIR}/web-include")
foreach(library nlohmann glm stb)
  file(MAKE_DIRECTORY ${header_dir})
  file(CREATE_LINK /usr/include/${library} ${header_dir}/${library} SYMBOLIC)
endforeach()
add_library(kivo_web_headers INTERFACE)
target_include_directories(kivo_web_headers SYSTEM INTERFACE ${header_dir})
add_library(nlohmann_json::nlohmann_json ALIAS kivo_web_headers)
add_library(glm::glm ALIAS kivo_web_headers)

# OpenAL on Web Audio comes with emscripten.
add_library(kivo_web_openal INTERFACE)
target_link_options(kivo_web_openal INTERFACE -lopenal)
add_library(OpenAL::OpenAL ALIAS kivo_web_openal)

# find_package takes what is defined above.
foreach(package glm nlohmann_json pugixml png openal)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${package}-config.cmake "")
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${package}-config-version.cmake
       "set(PACKAGE_VERSION_COMPATIBLE TRUE)\nset(PACKAGE_VERSION_EXACT TRUE)\n")
endforeach()

# What this toolchain's C++ library lacks, until a newer one has it (web/compat/README.md).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-include${PROJECT_SOURCE_DIR}/web/compat/std_compat.h>)
