# The web build (Emscripten): the game as a page in build/web/ (index.html, roadrules.js, .wasm and
# the preloaded content and font, the service worker, manifest and icons, each beside its brotli
# and gzip copies), and the same game for node with the real file system, which runs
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

# The page's font, cut to the glyphs the game draws (web/cut-font.sh), and its app icons, drawn
# from the game's sprites (web/make-icons.py).
set(web_font ${CMAKE_BINARY_DIR}/web-font/DejaVuSans.ttf)
file(GLOB_RECURSE web_content_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json
     ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.hpp)
add_custom_command(OUTPUT ${web_font}
    COMMAND ${PROJECT_SOURCE_DIR}/web/cut-font.sh ${ROADRULES_WEB_FONT} ${PROJECT_SOURCE_DIR}/content
            ${PROJECT_SOURCE_DIR}/src ${web_font}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/cut-font.sh ${ROADRULES_WEB_FONT} ${web_content_texts}
    COMMENT "Cutting the page's font to the game's glyphs" VERBATIM)
set(web_icons_dir ${CMAKE_BINARY_DIR}/web-icons)
set(web_icons ${web_icons_dir}/icon-192.png ${web_icons_dir}/icon-512.png ${web_icons_dir}/icon-maskable-512.png)
add_custom_command(OUTPUT ${web_icons}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/web/make-icons.py ${PROJECT_SOURCE_DIR}/content/sprites ${web_icons_dir}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/make-icons.py ${PROJECT_SOURCE_DIR}/content/sprites/car-sports.svg
            ${PROJECT_SOURCE_DIR}/content/sprites/road-ns.svg
    COMMENT "Drawing the page's icons" VERBATIM)
add_custom_target(roadrules_web_font DEPENDS ${web_font})

# The page. The browser owns the loop (BrowserPage); the saves folder is IndexedDB-backed.
# Its main is the page's own (PageMain.cpp): `play` only, without the headless commands.
add_executable(roadrules_web src/app/PageMain.cpp)
target_link_libraries(roadrules_web PRIVATE roadrules::app)
target_compile_definitions(roadrules_web PRIVATE ROADRULES_CONTENT_DIR="/content")
set_target_properties(roadrules_web PROPERTIES OUTPUT_NAME roadrules SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${ROADRULES_WEB_OUT})
target_link_options(roadrules_web PRIVATE ${web_common_link}
    -sENVIRONMENT=web -lidbfs.js -sEXIT_RUNTIME=0
    # SDL's 2D renderer needs no WebGL extension; enabling every one the browser has, as
    # Emscripten does by default, held up the first frame by tens of milliseconds on a slow phone.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    "-sEXPORTED_RUNTIME_METHODS=[FS]"
    # SHELL: keeps CMake from folding the repeated option into one.
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/page.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${web_font}@${ROADRULES_WEB_FONT}")
add_dependencies(roadrules_web roadrules_web_font)
set_property(TARGET roadrules_web APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/page.js ${web_font})

# Then the page around the game (web/finish-page.mjs): index.html, the service worker, the
# manifest and icons, named after a hash of the build's files, and every file compressed.
set(web_page_done ${CMAKE_BINARY_DIR}/web-page.done)
add_custom_command(OUTPUT ${web_page_done}
    COMMAND node ${PROJECT_SOURCE_DIR}/web/finish-page.mjs --out ${ROADRULES_WEB_OUT}
            --web ${PROJECT_SOURCE_DIR}/web --icons ${web_icons_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${web_page_done}
    DEPENDS roadrules_web $<TARGET_FILE:roadrules_web> ${web_icons} ${PROJECT_SOURCE_DIR}/web/finish-page.mjs
            ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/sw.js
            ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
    COMMENT "Finishing the page: its worker, manifest, icons and compressed copies" VERBATIM)
add_custom_target(roadrules_page ALL DEPENDS ${web_page_done})

# The command line's `roadrules` is the same game under node, on the machine's own files:
# `node roadrules.js run x.play`.
target_link_options(roadrules PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
