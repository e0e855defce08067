#pragma once
/// @file BuildSettings.h
/// Identifiers that depend on the build: the ad units, the cross-promotion id, store and maker
/// addresses, the feedback address and the version. Kept in one place so that a release build
/// changes them without touching the scenes.

namespace build {

/// The app's identifier in the maker's cross-promotion service.
inline constexpr const char* kCrossPromotionId = "brimble-park";
/// The app's page in the platform's store.
inline constexpr const char* kStorePage = "https://play.brimble.example/store/apps/details?id=com.brimble.park";
/// The store's search page listing the maker's apps.
inline constexpr const char* kStoreSearchMaker = "https://play.brimble.example/store/search?q=pub:Brimble";
/// The maker's social page ("like us").
inline constexpr const char* kSocialPage = "https://social.brimble.example/brimblegames";
/// The maker's page for parents.
inline constexpr const char* kParentsPage = "https://www.brimble.example/parents";
/// The feedback address ("contact us").
inline constexpr const char* kFeedbackAddress = "feedback@brimble.example";
/// The full-screen ad unit.
inline constexpr const char* kFullScreenAdUnit = "brimble-fullscreen";
/// The banner ad unit.
inline constexpr const char* kBannerAdUnit = "brimble-banner";
/// The app's Facebook application id (the photo upload names it).
inline constexpr const char* kFacebookAppId = "brimble-facebook";
/// The message of the rating prompts.
inline constexpr const char* kRateMessage =
    "If you like this game please rate it to keep free updates coming. Thanks!";

}  // namespace build
