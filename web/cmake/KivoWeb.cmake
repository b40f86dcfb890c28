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
set(KIVO_WEB_SOURCES "" CACHE PATH "Where the Debian sources of the libraries above are unpacked")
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

# "name = a b \ c" and "name += $(other)" of an automake Makefile.sources: the source lists
# cairo and pixman keep for their own builds.
function(kivo_makefile_sources variable file name)
  file(READ ${file} text)
  string(REPLACE "\\\n" " " text "${text}")
  string(REPLACE ";" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(sources "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^${name}[ \t]*\\+?=(.*)$")
      string(REGEX REPLACE "[ \t]+" ";" words "${CMAKE_MATCH_1}")
      foreach(word IN LISTS words)
        if(word MATCHES "^\\$\\((.+)\\)$")
          if(NOT CMAKE_MATCH_1 STREQUAL "NULL")
            kivo_makefile_sources(inner ${file} ${CMAKE_MATCH_1})
            list(APPEND sources ${inner})
          endif()
        elseif(word)
          list(APPEND sources ${word})
        endif()
      endforeach()
    endif()
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# cairo for the printable sheets, with only its PDF surface: pixman draws, FreeType reads the
# sheet's font. Each with a configuration of its own (web/library_config) in place of configure.
set(library_config ${PROJECT_SOURCE_DIR}/web/library_config)
kivo_web_source_dir(freetype_dir "freetype-*")
kivo_web_library(kivo_web_freetype
  ${freetype_dir}/src/base/ftsystem.c ${freetype_dir}/src/base/ftinit.c ${freetype_dir}/src/base/ftdebug.c
  ${freetype_dir}/src/base/ftbase.c ${freetype_dir}/src/base/ftbitmap.c ${freetype_dir}/src/base/ftglyph.c
  ${freetype_dir}/src/base/ftmm.c ${freetype_dir}/src/base/ftsynth.c ${freetype_dir}/src/base/ftbbox.c
  ${freetype_dir}/src/sfnt/sfnt.c ${freetype_dir}/src/truetype/truetype.c ${freetype_dir}/src/smooth/smooth.c
  ${freetype_dir}/src/psnames/psnames.c ${freetype_dir}/src/gzip/ftgzip.c)
target_include_directories(kivo_web_freetype SYSTEM PUBLIC ${freetype_dir}/include)
target_include_directories(kivo_web_freetype PRIVATE ${library_config}/freetype)
target_compile_definitions(kivo_web_freetype PRIVATE FT2_BUILD_LIBRARY FT_CONFIG_OPTION_SYSTEM_ZLIB
  "FT_CONFIG_MODULES_H=<kivo_ftmodule.h>")
target_link_libraries(kivo_web_freetype PRIVATE kivo_web_zlib)

kivo_web_source_dir(pixman_dir "pixman-*")
kivo_makefile_sources(pixman_sources ${pixman_dir}/pixman/Makefile.sources libpixman_sources)
list(TRANSFORM pixman_sources PREPEND ${pixman_dir}/pixman/)
kivo_web_library(kivo_web_pixman ${pixman_sources})
target_include_directories(kivo_web_pixman SYSTEM PUBLIC ${pixman_dir}/pixman)
target_compile_definitions(kivo_web_pixman PRIVATE PACKAGE="pixman" PIXMAN_NO_TLS TLS= HAVE_BUILTIN_CLZ=1)

kivo_web_source_dir(cairo_dir "cairo-*")
set(cairo_sources "")
foreach(part cairo_sources cairo_pdf_sources cairo_ft_sources)
  kivo_makefile_sources(part_sources ${cairo_dir}/src/Makefile.sources ${part})
  list(APPEND cairo_sources ${part_sources})
endforeach()
list(TRANSFORM cairo_sources PREPEND ${cairo_dir}/src/)
kivo_web_library(kivo_web_cairo ${cairo_sources})
target_include_directories(kivo_web_cairo SYSTEM PUBLIC ${cairo_dir}/src ${library_config}/cairo)
target_include_directories(kivo_web_cairo PRIVATE ${library_config}/cairo_build)
target_compile_definitions(kivo_web_cairo PRIVATE HAVE_CONFIG_H=1)
target_link_libraries(kivo_web_cairo PUBLIC kivo_web_pixman kivo_web_freetype kivo_web_zlib)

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
