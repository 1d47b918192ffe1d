// What the start-up test and `make bench-web` watch in a page, installed before the page's own
// scripts (context.addInitScript({ content: PROBE })): the long tasks the browser reports, and for
// each animation frame the time its callbacks took and the draw calls and clears they made, in
// window.__tfPerf = { longTasks: [[start, duration]], frames: [[start, ms, draws, clears]] }.
export const PROBE = `(() => {
  const perf = window.__tfPerf = { longTasks: [], frames: [], draws: 0, clears: 0 };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) perf.longTasks.push([e.startTime, e.duration]);
    }).observe({ type: "longtask", buffered: true });
  } catch (e) {}
  const proto = window.WebGL2RenderingContext && WebGL2RenderingContext.prototype;
  if (proto) {
    for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced", "drawRangeElements"]) {
      const draw = proto[name];
      proto[name] = function () { perf.draws++; return draw.apply(this, arguments); };
    }
    const clear = proto.clear;
    proto.clear = function () { perf.clears++; return clear.apply(this, arguments); };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const draws = perf.draws, clears = perf.clears, start = performance.now();
    try { callback(t); } finally {
      perf.frames.push([start, performance.now() - start, perf.draws - draws, perf.clears - clears]);
    }
  });
})();`;

// Frames of `perf.frames` that drew anything.
export function drawnFrames(frames) {
  return frames.filter(([, , draws, clears]) => draws + clears > 0);
}
