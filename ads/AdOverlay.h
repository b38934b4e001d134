#pragma once

#include <string>

#include "engine/Component.h"

namespace twinpath {
class Engine;
class GameObject;
class Text;
}  // namespace twinpath

namespace twinpath::ads {

class AdService;

// The service's persistent canvas: the bottom banner, the full-screen card
// of an interstitial, rewarded or app-open ad, and the inspector. Each frame
// it drives the service (clock, dispatcher) and shows what is on screen;
// while a full-screen ad or the inspector shows, the game is paused, and the
// close button or Escape closes it.
class AdOverlay : public Behaviour {
public:
    static constexpr char RootName[] = "AdOverlay";
    static constexpr char BannerPath[] = "AdOverlay/Banner";
    static constexpr char FullScreenPath[] = "AdOverlay/FullScreen";
    static constexpr char FullScreenClosePath[] = "AdOverlay/FullScreen/Card/PbClose";
    static constexpr char InspectorPath[] = "AdOverlay/Inspector";
    static constexpr char InspectorClosePath[] = "AdOverlay/Inspector/PbClose";
    static constexpr char PauseFullScreen[] = "fullscreen-ad";
    static constexpr char PauseInspector[] = "ad-inspector";
    static constexpr int SortingOrder = 1000;

    static AdOverlay* Create(Engine& engine, AdService& service);

    AdService* service() const { return service_; }
    // The service is going; the overlay hides and does nothing more.
    void Detach();

    void Update() override;
    void OnGUI() override;
    double IdleSeconds() const override;

private:
    // Scales the overlay to the window: the banner no wider than it, the
    // full-screen card and the inspector within its height.
    void Fit();
    void Sync();
    void Build();

    AdService* service_ = nullptr;
    GameObject* banner_ = nullptr;
    GameObject* fullScreen_ = nullptr;
    Text* fullScreenKind_ = nullptr;
    GameObject* inspector_ = nullptr;
    Text* inspectorText_ = nullptr;
};

}  // namespace twinpath::ads
