# The layering test: every #include in src/ and in the unit tests (tests/unit/) checked against what
# its module may use, as cmake/Layers.cmake declares it. All modules share src/ as their include
# root, so an include of a module above (or beside) the includer compiles; this is what turns it into
# a failure. A unit test belongs to the module whose folder it mirrors (tests/unit/level/X.cpp to
# level): its binary links that module and the modules below it that it reaches, so it may include
# any of those (a test sets up what its module builds on, the car an input test drives, say), and
# the test headers of those modules under tests/unit/; never a module above or beside its own.
#
#   cmake -DSOURCE_DIR=<project root> -P CheckLayering.cmake
#
# A file belongs to the module with the longest folder that holds it. It may include its own
# module, the modules in its DEPS, and the headers of the third-party libraries its module lists
# or reaches through the PUBLIC_LIBS of the modules below it. A violation prints
#   src/level/X.cpp:12: includes "frontend/MainScript.hpp" (module frontend), which module level may not use
# and the test fails. Tests may also include GoogleTest's headers.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayering.cmake needs -DSOURCE_DIR=<project root>")
endif()
set(src ${SOURCE_DIR}/src)
set(unit ${SOURCE_DIR}/tests/unit)

# Third-party headers by library, first match wins (SDL's add-ons before SDL itself). Angle
# includes that match none of these are the standard library and the system's.
set(library_headers
  "SDL2_ttf::SDL2_ttf=^(SDL2/)?SDL_ttf\\.h$"
  "SDL2_mixer::SDL2_mixer=^(SDL2/)?SDL_mixer\\.h$"
  "SDL2_image::SDL2_image=^(SDL2/)?SDL_image\\.h$"
  "SDL2::SDL2=^(SDL2/)?SDL(_[a-z0-9_]+)?\\.h$"
  "SQLite::SQLite3=^sqlite3(ext)?\\.h$"
  "box2d::box2d=^box2d/"
  "nlohmann_json::nlohmann_json=^nlohmann/"
  "CLI11::CLI11=^CLI/"
  "GTest::gtest=^(gtest|gmock)/"
  "benchmark::benchmark=^benchmark/")

# --- the table ------------------------------------------------------------------------------

set(modules "")
function(roadrules_module name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS;EXCLUDE")
  set(reach ${arg_PUBLIC_LIBS})
  set(below ${name})
  foreach(dep IN LISTS arg_DEPS)
    if(NOT dep IN_LIST modules)
      message(FATAL_ERROR "cmake/Layers.cmake: module ${name} uses ${dep}, which is not declared before it")
    endif()
    list(APPEND reach ${reach_${dep}})
    list(APPEND below ${below_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  list(REMOVE_DUPLICATES below)
  set(libs ${reach} ${arg_PRIVATE_LIBS})
  list(REMOVE_DUPLICATES libs)
  set(modules ${modules} ${name} PARENT_SCOPE)
  set(dir_${name} ${dir} PARENT_SCOPE)
  set(uses_${name} ${name} ${arg_DEPS} PARENT_SCOPE)
  set(reach_${name} ${reach} PARENT_SCOPE)
  set(below_${name} ${below} PARENT_SCOPE)
  set(libs_${name} ${libs} PARENT_SCOPE)
endfunction()
include(${SOURCE_DIR}/cmake/Layers.cmake)
if(NOT modules)
  message(FATAL_ERROR "cmake/Layers.cmake declares no module")
endif()

# Sets `out` to the module whose folder holds `path` (relative to src/), or to "" for none.
function(owner_of path out)
  set(best "")
  set(best_length 0)
  foreach(module IN LISTS modules)
    string(FIND "${path}" "${dir_${module}}/" at)
    string(LENGTH "${dir_${module}}" length)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best ${module})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Sets `out` to the library whose headers `header` is one of, or to "" for none.
function(library_of header out)
  foreach(entry IN LISTS library_headers)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 library)
    list(GET entry 1 pattern)
    if(header MATCHES "${pattern}")
      set(${out} ${library} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Sets `out` to the 1-based line of `file` that first holds `text`.
function(line_of file text out)
  file(READ ${file} content)
  string(FIND "${content}" "${text}" at)
  if(at LESS 0)
    set(${out} "?" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" newlines "${before}")
  list(LENGTH newlines count)
  math(EXPR line "${count} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# --- the check ------------------------------------------------------------------------------

set(violations 0)
set(checked 0)
set(file_count 0)

# Checks every file under `root` (src/ or tests/unit/), shown as `shown_root`/FILE. A file's module
# is the one whose folder under src/ its path mirrors. `tests` is TRUE for the unit tests, whose
# quoted includes are found beside the includer, then under tests/unit/, then under src/.
function(check_tree root shown_root tests)
  file(GLOB_RECURSE files RELATIVE ${root} ${root}/*.cpp ${root}/*.hpp ${root}/*.h ${root}/*.inl)
  list(SORT files)
  list(LENGTH files count)
  math(EXPR file_count "${file_count} + ${count}")
  foreach(file IN LISTS files)
    owner_of(${file} module)
    if(NOT module)
      message("${shown_root}/${file}: lies in no module's folder; add its module to cmake/Layers.cmake")
      math(EXPR violations "${violations} + 1")
      continue()
    endif()
    set(allowed_libs ${libs_${module}})
    set(allowed_modules ${uses_${module}})
    if(tests)
      list(APPEND allowed_libs GTest::gtest)
      set(allowed_modules ${below_${module}})
    endif()
    get_filename_component(here ${file} DIRECTORY)
    file(STRINGS ${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(directive IN LISTS includes)
      if(NOT directive MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
        continue()
      endif()
      set(quote ${CMAKE_MATCH_1})
      set(header ${CMAKE_MATCH_2})
      math(EXPR checked "${checked} + 1")
      if(quote STREQUAL "<")
        set(shown "<${header}>")
      else()
        set(shown "\"${header}\"")
      endif()

      # A project header, found beside the includer first for a quoted include, as the compiler
      # does; a test's own headers are test support of the module whose folder holds them.
      set(target "")
      if(quote STREQUAL "\"" AND EXISTS ${root}/${here}/${header})
        cmake_path(SET target NORMALIZE "${here}/${header}")
      elseif(tests AND EXISTS ${root}/${header})
        cmake_path(SET target NORMALIZE "${header}")
      elseif(EXISTS ${src}/${header})
        cmake_path(SET target NORMALIZE "${header}")
      endif()

      set(problem "")
      if(target)
        owner_of(${target} used)
        if(NOT used)
          set(problem "includes ${shown}, which lies in no module's folder")
        elseif(NOT used IN_LIST allowed_modules)
          set(problem "includes ${shown} (module ${used}), which module ${module} may not use")
        endif()
      else()
        library_of("${header}" library)
        if(library AND NOT library IN_LIST allowed_libs)
          set(problem "includes ${shown} (${library}), which module ${module} may not use")
        elseif(NOT library AND quote STREQUAL "\"")
          set(problem "includes ${shown}, which is no file of the project")
        endif()
      endif()
      if(problem)
        line_of(${root}/${file} "${directive}" line)
        message("${shown_root}/${file}:${line}: ${problem}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
  set(violations ${violations} PARENT_SCOPE)
  set(checked ${checked} PARENT_SCOPE)
  set(file_count ${file_count} PARENT_SCOPE)
endfunction()

check_tree(${src} src FALSE)
if(IS_DIRECTORY ${unit})
  check_tree(${unit} tests/unit TRUE)
endif()

list(LENGTH modules module_count)
if(file_count EQUAL 0 OR checked EQUAL 0)
  message(FATAL_ERROR "layering: found no includes under ${src}; nothing was checked")
endif()
if(violations GREATER 0)
  message(FATAL_ERROR "layering: ${violations} problem(s) above; what each module may use is in cmake/Layers.cmake")
endif()
message("layering: ${checked} includes in ${file_count} files keep to the ${module_count} modules' layers")
