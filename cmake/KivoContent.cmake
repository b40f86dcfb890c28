# The content build. Each generator writes its files under KIVO_CONTENT_DIR together with a
# catalog fragment, catalog.d/<name>.json, in the catalog's own format with files relative to
# KIVO_CONTENT_DIR; kivo_content_catalog() merges every fragment into catalog.json there, which
# the game loads. Nothing generated goes into the source tree.
set(KIVO_CONTENT_DIR "${CMAKE_BINARY_DIR}/content")
set(KIVO_STREAMING_ASSETS_DIR "${KIVO_CONTENT_DIR}/StreamingAssets")

# kivo_content_generator(NAME name TOOL tool [ARGS arg…] [OUTPUTS file…] [DEPENDS file…])
# Runs TOOL (a target or a program) with ARGS and then "--catalog <fragment>"; the tool must
# write every file of OUTPUTS (relative to KIVO_CONTENT_DIR, or absolute) and the fragment.
# It runs again when the tool is rebuilt or a file of DEPENDS (its sources) changes.
function(kivo_content_generator)
  cmake_parse_arguments(ARG "" "NAME;TOOL" "ARGS;OUTPUTS;DEPENDS" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_TOOL)
    message(FATAL_ERROR "kivo_content_generator needs NAME and TOOL")
  endif()
  set(fragment "${KIVO_CONTENT_DIR}/catalog.d/${ARG_NAME}.json")
  set(outputs "")
  foreach(output IN LISTS ARG_OUTPUTS)
    if(NOT IS_ABSOLUTE "${output}")
      set(output "${KIVO_CONTENT_DIR}/${output}")
    endif()
    list(APPEND outputs "${output}")
  endforeach()
  add_custom_command(
    OUTPUT "${fragment}" ${outputs}
    COMMAND ${ARG_TOOL} ${ARG_ARGS} --catalog "${fragment}"
    DEPENDS ${ARG_TOOL} ${ARG_DEPENDS}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    COMMENT "Generating content: ${ARG_NAME}"
    VERBATIM)
  add_custom_target(content_${ARG_NAME} DEPENDS "${fragment}" ${outputs})
  set_property(GLOBAL APPEND PROPERTY KIVO_CONTENT_FRAGMENTS "${fragment}")
  set_property(GLOBAL APPEND PROPERTY KIVO_CONTENT_GENERATORS content_${ARG_NAME})
endfunction()

# Call once, after the last generator: the target kivo_content (part of every build) makes
# catalog.json, merged again whenever a fragment changes. Its CONTENT_DIR property is
# KIVO_CONTENT_DIR, for whatever needs the built content (tests, the game's run settings).
function(kivo_content_catalog)
  get_property(fragments GLOBAL PROPERTY KIVO_CONTENT_FRAGMENTS)
  get_property(generators GLOBAL PROPERTY KIVO_CONTENT_GENERATORS)
  set(catalog "${KIVO_CONTENT_DIR}/catalog.json")
  add_custom_command(
    OUTPUT "${catalog}"
    COMMAND content_catalog --out "${catalog}" ${fragments}
    DEPENDS content_catalog ${fragments}
    COMMENT "Merging the content catalog"
    VERBATIM)
  add_custom_target(kivo_content ALL DEPENDS "${catalog}")
  if(generators)
    add_dependencies(kivo_content ${generators})
  endif()
  set_target_properties(kivo_content PROPERTIES CONTENT_DIR "${KIVO_CONTENT_DIR}")
endfunction()
