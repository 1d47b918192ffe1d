#pragma once
// Everything game code needs of the tweens: the static shorthands and the two handle kinds.
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
