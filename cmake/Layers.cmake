# The layers of Road Rules, bottom up: each module, its folder under src/, the modules its code may
# include (DEPS) and the third-party libraries it uses. This table is the one place that says what
# may use what. The build makes a library per module linked to exactly these (RoadRulesModule.cmake);
# the `layering` test reads the same table and checks every #include in src/ against it
# (tests/layering/CheckLayering.cmake), since all modules share src/ as their include root.
#
# Only direct DEPS count: a module that includes another module's headers lists that module, even
# when it already reaches it through a third. A module's folder includes its subfolders, except
# those of modules declared before it.

# The platform: the engine at the bottom, in rooms by job, then the packages and SDKs built on it.
# The engine's rooms: what needs nothing (results, the log, maths, object identity and references,
# hook guards, the main-thread queue, screen sizes, paths as shown); the files the game must not
# lose (the only room that links SQLite); objects, components, scenes, the frame, routines,
# services, the host, reflection and the loader; the UI components, layout and key shortcuts; the
# audio source.
roadrules_module(engine_base  platform/engine/base)
roadrules_module(engine_store platform/engine/store DEPS engine_base PUBLIC_LIBS nlohmann_json::nlohmann_json
                                                    PRIVATE_LIBS SQLite::SQLite3)
roadrules_module(engine_core  platform/engine/core  DEPS engine_base engine_store
                                                    PUBLIC_LIBS nlohmann_json::nlohmann_json)
roadrules_module(engine_ui    platform/engine/ui    DEPS engine_base engine_core)
roadrules_module(engine_sound platform/engine/sound DEPS engine_core)
roadrules_module(vehicle      platform/vehicle      DEPS engine_base engine_core PRIVATE_LIBS box2d::box2d)
roadrules_module(text         platform/text         DEPS engine_base engine_core engine_ui
                                                    PRIVATE_LIBS SDL2_ttf::SDL2_ttf SDL2::SDL2)
roadrules_module(adsdk        platform/adsdk        DEPS engine_base engine_store engine_core engine_ui)
roadrules_module(analyticssdk platform/analyticssdk DEPS engine_base engine_store engine_core
                                                    PRIVATE_LIBS SQLite::SQLite3)

# The window front end's platform modules (empty until their folders have sources).
roadrules_module(render       platform/render       DEPS engine_base engine_core engine_ui vehicle text adsdk
                                                    PRIVATE_LIBS SDL2_image::SDL2_image SDL2::SDL2)
# Input in parts under one door (platform/input/InputRouter.hpp): what they all build on, then the
# pointers' arbitration, the only part that knows the ad SDK, and direct driving, the only part
# that knows the vehicle package.
roadrules_module(input_base    platform/input/base    DEPS engine_base engine_core engine_ui PRIVATE_LIBS SDL2::SDL2)
roadrules_module(input_pointer platform/input/pointer DEPS engine_base engine_core engine_ui adsdk input_base
                                                      PRIVATE_LIBS SDL2::SDL2)
roadrules_module(input_driving platform/input/driving DEPS engine_base vehicle)
roadrules_module(input        platform/input        DEPS engine_base engine_core engine_ui input_base input_pointer
                                                         input_driving
                                                    PRIVATE_LIBS SDL2::SDL2)
roadrules_module(audio        platform/audio        DEPS engine_base engine_core engine_sound vehicle
                                                    PRIVATE_LIBS SDL2_mixer::SDL2_mixer SDL2::SDL2)

# The game: the state the menu and the level share, then the components. `level` and `frontend`
# never include each other; they meet through `state` and the shared instances of ads and analytics.
roadrules_module(state        state                 DEPS engine_base engine_store engine_core
                                                    PRIVATE_LIBS SQLite::SQLite3)
roadrules_module(analytics    analytics             DEPS engine_base engine_core analyticssdk)
roadrules_module(ads          ads                   DEPS engine_base engine_core engine_ui engine_sound text adsdk
                                                         analyticssdk state analytics)
roadrules_module(ui           ui                    DEPS engine_base engine_core engine_ui vehicle state text)
roadrules_module(level        level                 DEPS engine_base engine_core engine_ui engine_sound vehicle state
                                                         ads analytics)
roadrules_module(frontend     frontend              DEPS engine_base engine_store engine_core engine_ui engine_sound vehicle
                                                         state ads analytics ui)

# The application: how every run of the game starts, `roadrules play` in a window, then the command
# line, the play-script runner, the autopilot and the demo. main.cpp is the executable's own source,
# PageMain.cpp the web page's.
roadrules_module(start        app/start             DEPS engine_base engine_core state)
roadrules_module(window       app/window            DEPS engine_base engine_store engine_core engine_ui engine_sound vehicle
                                                         text adsdk render input_base input audio state start
                                                    PRIVATE_LIBS SDL2::SDL2)
roadrules_module(app          app                   DEPS engine_base engine_store engine_core engine_ui engine_sound vehicle
                                                         text adsdk analyticssdk render input state analytics ads ui level frontend start window
                                                    PRIVATE_LIBS CLI11::CLI11
                                                    EXCLUDE app/main.cpp app/PageMain.cpp)
