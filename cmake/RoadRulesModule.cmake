# roadrules_module(NAME DIR [DEPS module...] [PUBLIC_LIBS lib...] [PRIVATE_LIBS lib...] [EXCLUDE file...])
#
# Declares the module NAME built from src/DIR: the static library roadrules_NAME, alias
# roadrules::NAME, of every .cpp under DIR except the folders of modules declared before it and the
# EXCLUDE files (paths relative to src/). It links the modules in DEPS, which must be declared
# before it, so the declarations run bottom up and the graph cannot have a cycle. Third-party
# libraries in PRIVATE_LIBS stay with the module; PUBLIC_LIBS are for libraries its headers include.
#
# A module whose folder is absent or has no sources yet is an empty INTERFACE target, so the
# modules above it can already name it. The glob is CONFIGURE_DEPENDS: the first source added to
# such a folder makes the next build configure again and build the module.
function(roadrules_module name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS;EXCLUDE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "module ${name}: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(target roadrules_${name})
  if(TARGET ${target})
    message(FATAL_ERROR "module ${name} is declared twice")
  endif()
  foreach(dep IN LISTS arg_DEPS)
    if(NOT TARGET roadrules_${dep})
      message(FATAL_ERROR "module ${name} uses ${dep}, which is not declared before it")
    endif()
  endforeach()

  set(src ${PROJECT_SOURCE_DIR}/src)
  file(GLOB_RECURSE relative CONFIGURE_DEPENDS RELATIVE ${src} ${src}/${dir}/*.cpp)
  get_property(declared GLOBAL PROPERTY ROADRULES_MODULE_DIRS)
  foreach(other IN LISTS declared)
    string(FIND "${dir}/" "${other}/" at)
    if(at EQUAL 0)
      message(FATAL_ERROR "module ${name} (src/${dir}) lies inside a module declared before it "
                          "(src/${other}): declare the inner module first")
    endif()
    string(FIND "${other}/" "${dir}/" at)
    if(at EQUAL 0)
      list(FILTER relative EXCLUDE REGEX "^${other}/")
    endif()
  endforeach()
  if(arg_EXCLUDE)
    list(REMOVE_ITEM relative ${arg_EXCLUDE})
  endif()
  set_property(GLOBAL APPEND PROPERTY ROADRULES_MODULE_DIRS ${dir})
  # The modules in declaration order with their folders and DEPS, for the unit tests' binaries
  # (tests/CMakeLists.txt): one per module, built from the tests in the same folder under tests/unit.
  set_property(GLOBAL APPEND PROPERTY ROADRULES_MODULES ${name})
  set_property(GLOBAL PROPERTY ROADRULES_MODULE_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY ROADRULES_MODULE_DEPS_${name} ${arg_DEPS})
  set_property(GLOBAL PROPERTY ROADRULES_MODULE_LIBS_${name} ${arg_PUBLIC_LIBS} ${arg_PRIVATE_LIBS})

  list(TRANSFORM relative PREPEND ${src}/ OUTPUT_VARIABLE sources)
  list(TRANSFORM arg_DEPS PREPEND roadrules:: OUTPUT_VARIABLE deps)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${src})
    target_link_libraries(${target} PUBLIC roadrules_warnings ${deps} ${arg_PUBLIC_LIBS}
                                    PRIVATE ${arg_PRIVATE_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${src})
    target_link_libraries(${target} INTERFACE roadrules_warnings ${deps} ${arg_PUBLIC_LIBS})
  endif()
  add_library(roadrules::${name} ALIAS ${target})
endfunction()
