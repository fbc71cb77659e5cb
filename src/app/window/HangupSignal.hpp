#pragma once
// The terminal that started `roadrules play` closing (SIGHUP) ends the game as a quit asked by the
// system does (SIGTERM, which SDL turns into a quit event): the frame ends, the progress is written
// and the game exits with its code, instead of dying where it stood.

namespace rr::window {

/// Call after SDL's events are set up (SDL_Init), so that SIGTERM is SDL's. A SIGHUP that is
/// ignored (nohup) stays ignored.
void TreatHangupAsTerminate();

}  // namespace rr::window
