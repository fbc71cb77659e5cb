#pragma once
// The play-script commands of the analytics SDKs.
//
//   analytics deps STATUS     what the app-analytics SDK's dependency check answers (Available,
//                             UnavailableMissing, ...), for checks running now and later
//   expect event first "NAME" ["PARAM" "VALUE"]
//   expect event ad ACTION TYPE "SDK" "PLACEMENT"
//   expect event business CUR AMOUNT "ITEMTYPE" "ITEMID"
//                             an event of that kind was sent since the mark; a first-SDK event
//                             given by name alone matches with or without a parameter
//   expect noevent ...        no such event since the mark
//   expect dropped ...        such an event was sent since the mark and the real service would
//                             drop it
//
// Events count from the mark: `mark` is extended here so that an event sent just before it is
// never taken for one after it. Add these after the core commands.

#include "app/play/PlayCommands.hpp"

namespace rr::play {

void AddAnalyticsCommands(PlayCommands& commands);

}  // namespace rr::play
