/*
 * Joins the C++ game to the page's JavaScript. The EM_JS functions hold the JavaScript bodies, and
 * the functions in platform::web below wrap them in C++ types. State that must last between calls
 * lives on Module: tfFit holds the last measured size, tfBack whether a back is waiting. Results
 * too large for one return value are written through a pointer into the WebAssembly heap, or come
 * back as a heap string the caller frees. InstallBackEntry has to run before BackPressed can
 * report anything.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
// The viewport is measured again only after the page was resized (a turn of the phone, the
// keyboard, a zoom): reading its size every frame costs the page a style pass each time.
EM_JS(double, tf_page_fit_canvas, (int* size), {
  var fit = Module["tfFit"];
  if (!fit) {
    // Starting as changed makes the first call measure, so width, height and ratio exist before
    // they are written out below.
    fit = Module["tfFit"] = {"changed" : true};
    var changed = function() { fit["changed"] = true; };
    addEventListener("resize", changed);
    addEventListener("orientationchange", changed);
    if (globalThis["visualViewport"]) globalThis["visualViewport"].addEventListener("resize", changed);
  }
  if (fit["changed"]) {
    fit["changed"] = false;
    var canvas = Module["canvas"];
    var view = globalThis["visualViewport"];
    var cssWidth = view ? view["width"] : innerWidth;
    var cssHeight = view ? view["height"] : innerHeight;
    var ratio = globalThis["devicePixelRatio"] || 1;
    // Rounded to whole pixels and kept at 1 or more: 412 CSS pixels at a ratio of 2.625 give
    // 1081.5, so 1082.
    var width = Math.max(1, Math.round(cssWidth * ratio));
    var height = Math.max(1, Math.round(cssHeight * ratio));
    // Assigning a canvas's width or height clears it, even when the value is the same, so an equal
    // size is left alone.
    if (canvas.width != width || canvas.height != height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = cssWidth + "px";
      canvas.style.height = cssHeight + "px";
    }
    fit["width"] = width;
    fit["height"] = height;
    // Taken from the rounded width, not from devicePixelRatio, so it matches the real buffer: 1082
    // / 412 is about 2.6262.
    fit["ratio"] = width / Math.max(1, cssWidth);
  }
  HEAP32[size >> 2] = fit["width"];
  HEAP32[(size >> 2) + 1] = fit["height"];
  return fit["ratio"];
});

// The page's style sheet copies env(safe-area-inset-*) into custom properties on the root.
EM_JS(void, tf_page_safe_insets, (double* insets), {
  var style = getComputedStyle(document.documentElement);
  var names = [ "--tf-safe-top", "--tf-safe-right", "--tf-safe-bottom", "--tf-safe-left" ];
  for (var i = 0; i < 4; i++) HEAPF64[(insets >> 3) + i] = parseFloat(style.getPropertyValue(names[i])) || 0;
});

EM_JS(void, tf_page_install_back, (), {
  Module["tfBack"] = 0;
  history.pushState({"trayfall" : 1}, "");
  addEventListener("popstate", function() {
    Module["tfBack"] = 1;
    // The back has just used up the entry, so another is pushed at once, or the next back would
    // leave the page. pushState itself fires no popstate, so this does not loop.
    history.pushState({"trayfall" : 1}, "");
  });
});

// A flag, not a count: two backs between two calls are answered once. The | 0 turns a flag that
// was never set into 0.
EM_JS(int, tf_page_take_back, (), {
  var back = Module["tfBack"] | 0;
  Module["tfBack"] = 0;
  return back;
});

EM_JS(void, tf_page_vibrate, (int milliseconds), {
  var nav = globalThis["navigator"];
  if (nav && nav["vibrate"]) try { nav["vibrate"](milliseconds); } catch (e) {}
});

EM_JS(void, tf_page_first_frame, (), {
  if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});

EM_JS(void, tf_page_show_error, (const char* message), {
  var text = UTF8ToString(message);
  if (Module["showError"]) Module["showError"](text);
  else console.error(text);
});
// The buffer comes from _malloc and belongs to the caller. lengthBytesUTF8 leaves out the
// terminator, hence the + 1: "zh-CN" takes 6 bytes.
EM_JS(char*, tf_page_language, (), {
  var nav = globalThis["navigator"];
  var language = (nav && nav["language"]) || "";
  var size = lengthBytesUTF8(language) + 1;
  var text = _malloc(size);
  stringToUTF8(language, text, size);
  return text;
});

EM_JS(void, tf_page_show_saved, (const char* caption, const char* text, const char* again), {
  if (Module["showSaved"]) Module["showSaved"](UTF8ToString(caption), UTF8ToString(text),
                                               UTF8ToString(again));
});
// clang-format on

namespace platform::web {

CanvasSize FitCanvas() {
  // These locals sit in the WebAssembly memory, so the JavaScript side can write them by address
  // through HEAP32.
  int size[2] = {1, 1};
  double ratio = tf_page_fit_canvas(size);
  return {size[0], size[1], ratio};
}

engine::Rect SafeArea(const CanvasSize& canvas) {
  double inset[4] = {0, 0, 0, 0};  // top, right, bottom, left in CSS pixels
  tf_page_safe_insets(inset);
  const float k = static_cast<float>(canvas.pixelsPerCssPixel);
  // For a 1170 x 2532 canvas at ratio 3 with insets of 47 at the top and 34 at the bottom, bottom
  // becomes 102 and the height 2532 - 141 - 102 = 2289.
  float left = static_cast<float>(inset[3]) * k, right = static_cast<float>(inset[1]) * k;
  float top = static_cast<float>(inset[0]) * k, bottom = static_cast<float>(inset[2]) * k;
  return {left, bottom, static_cast<float>(canvas.width) - left - right,
          static_cast<float>(canvas.height) - top - bottom};
}

void InstallBackEntry() { tf_page_install_back(); }
bool BackPressed() { return tf_page_take_back() != 0; }
void Vibrate(int milliseconds) { tf_page_vibrate(milliseconds); }
void NotifyFirstFrame() { tf_page_first_frame(); }
void ShowError(const char* message) { tf_page_show_error(message); }

std::string BrowserLanguage() {
  char* language = tf_page_language();
  std::string out = language ? language : "";
  // The text has been copied into out by now; free pairs with the _malloc in tf_page_language and
  // accepts null.
  std::free(language);
  return out;
}

void ShowSaved(const std::string& caption, const std::string& text, const std::string& playAgain) {
  tf_page_show_saved(caption.c_str(), text.c_str(), playAgain.c_str());
}

}  // namespace platform::web
