# The web page: match3.js + match3.wasm (the game), match3.data (the assets and the two font
# faces the scenes use, unpacked into the page's file system before the game starts) and the
# page's own files (src/app/web/page). Output in <build>/page.

set(M3_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(M3_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB_RECURSE M3_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB M3_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/page/*)

add_executable(match3_web src/app/web/WebMain.cpp)
target_link_libraries(match3_web PRIVATE match3tools engine_sdl)
set_target_properties(match3_web PROPERTIES OUTPUT_NAME match3 SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${M3_PAGE_DIR})
target_link_options(match3_web PRIVATE
    -fexceptions
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=ccall
    # SDL's sound code calls these library functions from its inline JavaScript (listed in a
    # file: their names begin with a dollar sign, which the shell would expand).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library-functions.json
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${M3_FONT_DIR}/DejaVuSans.ttf@${M3_FONT_DIR}/DejaVuSans.ttf"
    "SHELL:--preload-file ${M3_FONT_DIR}/DejaVuSans-Bold.ttf@${M3_FONT_DIR}/DejaVuSans-Bold.ttf")
set_property(TARGET match3_web APPEND PROPERTY LINK_DEPENDS ${M3_WEB_ASSETS}
    ${CMAKE_SOURCE_DIR}/tools/web/library-functions.json)

add_custom_target(match3_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${M3_PAGE_FILES} ${M3_PAGE_DIR}
    DEPENDS ${M3_PAGE_FILES} match3_web
    COMMENT "Copying the page's files")
