/*
 * Gives a request tag's text; a value outside the enum, such as a cast 2, reads as "Unspecified".
 */
#include "platform/adsdk/RequestConfiguration.hpp"

namespace rr {

std::string_view RequestTagName(RequestTag tag) {
    switch (tag) {
        case RequestTag::Unspecified:
            return "Unspecified";
        case RequestTag::False:
            return "False";
        case RequestTag::True:
            return "True";
    }
    return "Unspecified";
}

}  // namespace rr
