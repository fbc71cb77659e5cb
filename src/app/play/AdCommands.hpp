#pragma once
// The play-script commands of the device, the simulated consent service and the simulated ad
// network, and the player's actions on the ad on screen.
//
//   device ram MB                        the device memory the engine reports
//   consent region eea|other             the device's region, kept for later runs on this device
//   consent form accept                  the player answers the consent form on screen
//   consent form error "MSG"             the form on screen fails with MSG (none on screen: the
//                                        next form that would be shown fails)
//   consent update error "MSG"           every later consent update in this run fails with MSG
//   ads fill FORMAT on|off               later loads of FORMAT fill / fail with no fill
//   ads latency FORMAT S                 later loads of FORMAT take S seconds of real time
//   ads error FORMAT CODE "MSG"          later loads of FORMAT fail with that code and message
//   ads paid FORMAT MICROS CUR           later impressions of FORMAT pay MICROS (64 bits) of CUR
//   ads init fail                        later starts of the ad SDK in this run fail
//   ad close | ad reward | ad click      the player closes the full-screen ad on screen (or an
//                                        open banner page), earns its reward, clicks it (with
//                                        none on screen: the banner on display)
//   ad showfail "MSG"                    the full-screen ad on screen fails with MSG (none on
//                                        screen: the next one shown fails)
//
// FORMAT: banner, interstitial, rewarded, rewardedinterstitial or appopen. What the network and
// the consent service do with these is described in AdNetwork and ConsentService. An action on an
// ad or form that is not on screen is an expectation that failed.

#include "app/play/PlayCommands.hpp"

namespace rr::play {

void AddAdCommands(PlayCommands& commands);

}  // namespace rr::play
