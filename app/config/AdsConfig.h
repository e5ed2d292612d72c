// Advert placement names that the advert manager passes to the native advert service.
#pragma once

namespace app::AdsConfig {

inline constexpr const char* Video_Interstitial = "VideoInterstitial";
inline constexpr const char* Video_Rewarded = "VideoRewarded";

}  // namespace app::AdsConfig
