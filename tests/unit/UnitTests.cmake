# The unit tests' binaries, one per module: roadrules_tests_NAME of every .cpp under
# tests/unit/<the module's folder>/ (less the folders of the other modules inside it), linked to
# roadrules::NAME, the libraries of the modules it links (which their test headers use), and
# GoogleTest; the layering test holds each test's includes to what NAME may use. Its main registers the
# components of NAME and of the modules below it (those it links), as the game does at start-up for
# all of them. Each test suite of a binary is one ctest entry, unit.NAME.SUITE, run with
# --gtest_shuffle so that a case that leans on another's leftovers fails.

# The registration each module's components need before a scene names them: module, header, call.
# A module without components has no row.
set(roadrules_unit_registrations
  engine_core  platform/engine/core/CoreComponents.hpp            RegisterCoreComponents
  engine_ui    platform/engine/ui/EngineUiComponents.hpp         RegisterEngineUiComponents
  engine_sound platform/engine/sound/SoundComponents.hpp         RegisterSoundComponents
  vehicle      platform/vehicle/VehicleComponents.hpp            RegisterVehicleComponents
  text         platform/text/TextComponents.hpp                  RegisterTextComponents
  adsdk        platform/adsdk/AdSdkRegistration.hpp              RegisterAdSdk
  analyticssdk platform/analyticssdk/AnalyticsSdkRegistration.hpp RegisterAnalyticsSdk
  analytics    analytics/AnalyticsRegistration.hpp               RegisterAnalyticsComponents
  ads          ads/AdManagerRegistration.hpp                     RegisterAdManagerComponents
  ads          ads/AdsFacadeRegistration.hpp                     RegisterAdsFacadeComponents
  ui           ui/UiRegistration.hpp                             RegisterUiComponents
  level        level/LevelComponents.hpp                         RegisterLevelComponents
  frontend     frontend/FrontendRegistration.hpp                 RegisterFrontendComponents
  app          app/Registration.hpp                              RegisterEverything)

# Sets `out` to `module` and every module it reaches through DEPS, in declaration order.
function(roadrules_module_closure module out)
  set(todo ${module})
  set(reached "")
  while(todo)
    list(POP_FRONT todo next)
    if(next IN_LIST reached)
      continue()
    endif()
    list(APPEND reached ${next})
    get_property(deps GLOBAL PROPERTY ROADRULES_MODULE_DEPS_${next})
    list(APPEND todo ${deps})
  endwhile()
  get_property(modules GLOBAL PROPERTY ROADRULES_MODULES)
  set(ordered "")
  foreach(m IN LISTS modules)
    if(m IN_LIST reached)
      list(APPEND ordered ${m})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()

# Writes the main of module's test binary to `out_file`: the registrations of its closure.
function(roadrules_unit_main module out_file)
  roadrules_module_closure(${module} closure)
  set(includes "")
  set(calls "")
  set(rows ${roadrules_unit_registrations})
  while(rows)
    list(POP_FRONT rows owner header call)
    if(owner IN_LIST closure)
      string(APPEND includes "#include \"${header}\"\n")
      string(APPEND calls "    rr::${call}();\n")
    endif()
  endwhile()
  set(ROADRULES_UNIT_MODULE ${module})
  set(ROADRULES_UNIT_INCLUDES "${includes}")
  set(ROADRULES_UNIT_REGISTRATIONS "${calls}")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/unit/Main.cpp.in ${out_file} @ONLY)
endfunction()

function(roadrules_unit_tests)
  set(unit ${CMAKE_CURRENT_SOURCE_DIR}/unit)
  get_property(modules GLOBAL PROPERTY ROADRULES_MODULES)
  foreach(module IN LISTS modules)
    get_property(dir GLOBAL PROPERTY ROADRULES_MODULE_DIR_${module})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${unit} ${unit}/${dir}/*.cpp)
    foreach(other IN LISTS modules)
      get_property(other_dir GLOBAL PROPERTY ROADRULES_MODULE_DIR_${other})
      string(FIND "${other_dir}/" "${dir}/" at)
      if(NOT other STREQUAL module AND at EQUAL 0)
        list(FILTER sources EXCLUDE REGEX "^${other_dir}/")
      endif()
    endforeach()
    if(NOT sources)
      continue()
    endif()
    list(TRANSFORM sources PREPEND ${unit}/)

    set(target roadrules_tests_${module})
    set(main ${CMAKE_CURRENT_BINARY_DIR}/unit-main/${module}.cpp)
    roadrules_unit_main(${module} ${main})
    # The libraries of every module it links: its tests may include the test headers of the
    # modules below, which use theirs.
    roadrules_module_closure(${module} closure)
    set(libs "")
    foreach(linked IN LISTS closure)
      get_property(linked_libs GLOBAL PROPERTY ROADRULES_MODULE_LIBS_${linked})
      list(APPEND libs ${linked_libs})
    endforeach()
    list(REMOVE_DUPLICATES libs)
    add_executable(${target} ${sources} ${main})
    target_link_libraries(${target} PRIVATE roadrules::${module} ${libs} GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE ${unit})
    target_compile_definitions(${target} PRIVATE
      ROADRULES_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ROADRULES_BINARY="$<TARGET_FILE:roadrules>")
    if(module STREQUAL "app")
      # Its tests run the roadrules executable as a player would.
      add_dependencies(${target} roadrules)
    endif()

    # The suites are listed from the binary once it is built; ctest reads the list it leaves.
    set(suites ${CMAKE_CURRENT_BINARY_DIR}/unit-suites/${module}.cmake)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${target}> -DMODULE=${module} -DOUTPUT=${suites}
              -P ${unit}/ListSuites.cmake
      VERBATIM)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/unit-suites/${module}-include.cmake)
    file(WRITE ${include_file}
      "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n"
      "  add_test(unit.${module}.NOT_BUILT \"${target}\" \"--gtest_list_tests\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  endforeach()
endfunction()
