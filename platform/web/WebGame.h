#pragma once
// The game in the page: the packed content, the browser's store, the scene, the page's input and
// the WebGL 2 context, stepped once per animation frame by the browser.
//
// One per page. Init() does everything that can fail and shows what failed in the page; after a
// successful Init() the browser calls Frame() for as long as the page lives.

#include <emscripten/html5_webgl.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/storage/web/LocalStorageKeyValueStore.h"
#include "game/scene/GameContent.h"
#include "game/scene/GameScene.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebPage.h"

namespace platform::web {

class WebGame {
 public:
  // Where the content is packed into the program's file system.
  static constexpr const char* kAssetsDir = "/assets";

  static WebGame* instance;

  WebGame();
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  bool Init();
  void Frame();
  // The page was hidden or shown (tab switch, app switch, screen off, page left).
  void OnFocus(bool focus);

  engine::Scene& scene() { return *scene_; }
  game::GameSceneRefs& refs() { return refs_; }
  const CanvasSize& canvas() const { return canvas_; }
  engine::LocalStorageKeyValueStore& store() { return *store_; }
  long frames() const { return frames_; }

 private:
  bool CreateContext();
  void FollowCanvas();

  std::unique_ptr<game::GameContent> content_;
  std::unique_ptr<engine::LocalStorageKeyValueStore> store_;
  std::unique_ptr<engine::Scene> scene_;
  game::GameSceneRefs refs_;
  WebInput input_;
  WebHaptics haptics_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  CanvasSize canvas_{0, 0, 1.0};
  double lastTime_ = 0.0;
  long frames_ = 0;
  int logSink_ = -1;
};

}  // namespace platform::web
