#pragma once

// A test ad banner at the bottom of the screen, as the menus show it: the
// layout of a menu scene takes its height from the banner, so layout tests
// measure with one loaded.

#include <memory>

#include "ads/AdService.h"
#include "engine/Engine.h"

namespace twinpath {

struct TestBanner {
    std::unique_ptr<ads::AdService> service;
    std::shared_ptr<ads::BannerView> banner;

    explicit TestBanner(Engine& engine) {
        ads::AdServiceSettings settings;
        settings.loadDelay = 0.05;
        service = std::make_unique<ads::AdService>(engine, ads::AdConfig{}, settings);
        banner = service->CreateBannerView("banner", ads::AdSize::AdaptiveFullWidth(ads::ScreenOrientation::Portrait),
                                           ads::AdPosition::Bottom);
        banner->LoadAd(ads::AdRequest{});
    }
    ~TestBanner() {
        banner.reset();  // before the service it belongs to
        service.reset();
    }
    TestBanner(const TestBanner&) = delete;
    TestBanner& operator=(const TestBanner&) = delete;
};

}  // namespace twinpath
