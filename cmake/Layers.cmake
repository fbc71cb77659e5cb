# The layers of Road Rules, bottom up: each module, its folder under src/, the modules its code may
# include (DEPS) and the third-party libraries it uses. This table is the one place that says what
# may use what. The build makes a library per module linked to exactly these (RoadRulesModule.cmake);
# the `layering` test reads the same table and checks every #include in src/ against it
# (tests/layering/CheckLayering.cmake), since all modules share src/ as their include root.
#
# Only direct DEPS count: a module that includes another module's headers lists that module, even
# when it already reaches it through a third. A module's folder includes its subfolders, except
# those of modules declared before it.

# The platform: the engine at the bottom, then the packages and SDKs built on it.
roadrules_module(engine       platform/engine       PUBLIC_LIBS nlohmann_json::nlohmann_json
                                                    PRIVATE_LIBS SQLite::SQLite3)
roadrules_module(vehicle      platform/vehicle      DEPS engine PRIVATE_LIBS box2d::box2d)
roadrules_module(text         platform/text         DEPS engine PRIVATE_LIBS SDL2_ttf::SDL2_ttf SDL2::SDL2)
roadrules_module(adsdk        platform/adsdk        DEPS engine)
roadrules_module(analyticssdk platform/analyticssdk DEPS engine PRIVATE_LIBS SQLite::SQLite3)

# The window front end's platform modules (empty until their folders have sources).
roadrules_module(render       platform/render       DEPS engine vehicle text adsdk
                                                    PRIVATE_LIBS SDL2_image::SDL2_image SDL2::SDL2)
# Input in parts under one door (platform/input/InputRouter.hpp): what they all build on, then the
# pointers' arbitration, the only part that knows the ad SDK, and direct driving, the only part
# that knows the vehicle package.
roadrules_module(input_base    platform/input/base    DEPS engine PRIVATE_LIBS SDL2::SDL2)
roadrules_module(input_pointer platform/input/pointer DEPS engine adsdk input_base PRIVATE_LIBS SDL2::SDL2)
roadrules_module(input_driving platform/input/driving DEPS engine vehicle)
roadrules_module(input        platform/input        DEPS engine input_base input_pointer input_driving
                                                    PRIVATE_LIBS SDL2::SDL2)
roadrules_module(audio        platform/audio        DEPS engine vehicle
                                                    PRIVATE_LIBS SDL2_mixer::SDL2_mixer SDL2::SDL2)

# The game: the state the menu and the level share, then the components. `level` and `frontend`
# never include each other; they meet through `state` and the shared instances of ads and analytics.
roadrules_module(state        state                 DEPS engine PRIVATE_LIBS SQLite::SQLite3)
roadrules_module(analytics    analytics             DEPS engine analyticssdk)
roadrules_module(ads          ads                   DEPS engine text adsdk analyticssdk state analytics)
roadrules_module(ui           ui                    DEPS engine vehicle state text)
roadrules_module(level        level                 DEPS engine vehicle state ads analytics)
roadrules_module(frontend     frontend              DEPS engine vehicle state ads analytics ui)

# The application: `roadrules play` in a window, then the command line, the play-script runner,
# the autopilot and the demo. main.cpp is the executable's own source, PageMain.cpp the web page's.
roadrules_module(window       app/window            DEPS engine vehicle text adsdk render input_base input audio state
                                                    PRIVATE_LIBS SDL2::SDL2)
roadrules_module(app          app                   DEPS engine vehicle text adsdk analyticssdk render input
                                                         state analytics ads ui level frontend window
                                                    PRIVATE_LIBS CLI11::CLI11
                                                    EXCLUDE app/main.cpp app/PageMain.cpp)
