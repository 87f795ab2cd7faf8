// OfferSchedule: the 26 levels at which the gameplay scene opens the offer panel, each once per install.
//
// When "MyLevel" is a scheduled level and its key ("OfferInGame1" … "OfferInGame26") is 0, the panel gets the
// offer's kind, shows, and the key is set to 1, so restarting the level shows no panel again.
#pragma once

#include <array>

namespace engine {
class World;
}

class GenerateSpecialOffer;

enum class OfferKind { Background, SpringSkin, Powers };

struct ScheduledOffer {
    int level;
    OfferKind kind;
};

struct OfferSchedule {
    static constexpr std::array<ScheduledOffer, 26> offers { {
        { 9, OfferKind::Background }, { 14, OfferKind::Background }, { 19, OfferKind::Powers }, { 26, OfferKind::Background },
        { 31, OfferKind::SpringSkin }, { 36, OfferKind::Powers }, { 44, OfferKind::Background }, { 50, OfferKind::Powers },
        { 55, OfferKind::Powers }, { 61, OfferKind::Background }, { 65, OfferKind::Powers }, { 71, OfferKind::Powers },
        { 76, OfferKind::SpringSkin }, { 81, OfferKind::Powers }, { 86, OfferKind::Powers }, { 91, OfferKind::Background },
        { 100, OfferKind::Powers }, { 104, OfferKind::Powers }, { 114, OfferKind::SpringSkin }, { 121, OfferKind::Powers },
        { 128, OfferKind::Powers }, { 135, OfferKind::SpringSkin }, { 144, OfferKind::Powers }, { 150, OfferKind::Powers },
        { 157, OfferKind::Background }, { 164, OfferKind::Powers },
    } };

    // Shows the panel with its kind when the level has an offer not yet shown; true when it did.
    static bool apply(engine::World& world, GenerateSpecialOffer& panel);
};
