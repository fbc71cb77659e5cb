# The web build (Emscripten): the game as a page in build/web/ (roadrules.html, .js, .wasm and the
# preloaded content and font), and the same game for node with the real file system, which runs
# the play scripts. The libraries come from scripts/install-web-deps, found through
# CMAKE_PREFIX_PATH (the web preset passes its prefix).

# The web preset compiles everything with -fexceptions (exceptions stop at the boundaries that
# call libraries, so they must work; emcc ignores them by default) and with web/include, which
# maps libc++ 13's std::experimental coroutines to std.

set(ROADRULES_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "the font the page preloads, at the same path")
set(ROADRULES_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "where the page is written")

set(web_common_link
    -sALLOW_MEMORY_GROWTH=1
    # SDL 2.26's audio and main loop call these library functions; their names start with $,
    # so they come from a file, out of the shell's way.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-functions.json)

# The page. The browser owns the loop (BrowserPage); the saves folder is IndexedDB-backed.
add_executable(roadrules_web src/app/main.cpp)
target_link_libraries(roadrules_web PRIVATE roadrules::app CLI11::CLI11)
target_compile_definitions(roadrules_web PRIVATE ROADRULES_CONTENT_DIR="/content")
set_target_properties(roadrules_web PROPERTIES OUTPUT_NAME roadrules SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${ROADRULES_WEB_OUT})
target_link_options(roadrules_web PRIVATE ${web_common_link}
    -sENVIRONMENT=web -lidbfs.js -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=[FS]"
    # SHELL: keeps CMake from folding the repeated option into one.
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/page.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${ROADRULES_WEB_FONT}@${ROADRULES_WEB_FONT}")
set_property(TARGET roadrules_web APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/page.js)
add_custom_command(TARGET roadrules_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html ${ROADRULES_WEB_OUT}/index.html)

# The command line's `roadrules` is the same game under node, on the machine's own files:
# `node roadrules.js run x.play`.
target_link_options(roadrules PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
