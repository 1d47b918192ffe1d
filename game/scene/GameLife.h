#pragma once
// The application's own decisions about its life, the same whichever front-end runs it: the music
// starts once sound can play, focus news goes to the reminders, and quitting sets the reminders
// before the application ends.

namespace game {

struct GameSceneRefs;

// Sound can play now (the output is there and the game has started): the background music.
void StartMusic(GameSceneRefs& refs);
// The application gained (true) or lost the focus.
void FocusChanged(GameSceneRefs& refs, bool focused);
// The player asked to leave (the quit control, the window's close button): the reminders are set,
// then the application is asked to quit.
void QuitAsked(GameSceneRefs& refs);
// Whether the pointing hand (the tutorial's or a hint's) is on the screen: its tap, pressed and
// lifted in a loop, changes the picture in every frame though nothing tweens, so the front-ends
// keep drawing while it shows, and only then.
bool HandTapping(const GameSceneRefs& refs);

}  // namespace game
